// One step of the world, in the game's frame order: the scripts, then what the caller runs
// between (the game's sound and input), then the class-wide light-chaser timers of static objects
// and attractions, then the entity tree from the root, all with the game-time step in seconds.
// The game application's frame calls it once per frame; the headless days call it for theirs,
// so a day in a test moves exactly as a day in the game.
#pragma once

#include "engine/EntRef.h"

// What the caller runs after the scripts and before the timers; null for nothing.
using WorldStepBetween = void (*)(void* context);

// The root is read after the scripts and the caller's part, which may have destroyed it: a root
// gone by then walks nothing.
void WorldStep(const EntRef& root, float gameSeconds, WorldStepBetween between = nullptr,
               void* context = nullptr);
