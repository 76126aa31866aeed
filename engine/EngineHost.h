// What the engine core reaches above itself through, in one record the application installs at
// start-up (and removes, null, at shutdown), so that this core links no sound library and knows
// no editor: the sound layer's beep, and whoever keeps entity pointers across frames (the
// editor), told of every entity that leaves the live set. A field left null is not called.
#pragma once

class ENTBASE;

struct EngineHost {
    // Plays SysBeep's tone; without it SysBeep only logs.
    void (*beep)(int frequency, int milliseconds);
    // Told of each entity as it leaves the live set; it must not create or destroy entities.
    void (*entityGone)(const ENTBASE* gone, void* context);
    void* context; // passed to entityGone
};

void EngineSetHost(const EngineHost* host);
const EngineHost* EngineGetHost();
