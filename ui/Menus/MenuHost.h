// What the screens reach of the application above them, in one record the application installs
// at start-up (and removes, null, at shutdown): the application itself, whose quit flag the exit
// confirmation raises, and its scene clearing, which a screen that leaves a world behind calls.
#pragma once

class ScriptGameHost;

struct MenuHost {
    ScriptGameHost* app;
    // Forgets the keyboard entity, empties "Viewport" and "World" and resets the classes.
    void (*clearScene)(void* context);
    void* context; // passed to clearScene
};

void MenuSetHost(const MenuHost* host);
const MenuHost* MenuGetHost();
