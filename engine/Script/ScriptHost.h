// What the script manager and its libraries reach above themselves through, in one record the
// application installs at start-up (and removes, null, at shutdown): the game object's day start
// for Entity.StartNewDay, and the check for a request to close while a script runs on. A field
// left null is not called.
#pragma once

class ENTBASE;

using ScriptStartDayFn = void (*)(ENTBASE* game);
using ScriptCloseCheck = bool (*)(void* context);

struct ScriptHost {
    // Starts the game object's day; without it StartNewDay logs one line and does nothing.
    ScriptStartDayFn startDay;
    // Asked now and then while a script runs: true stops the running script (and every later
    // run) so that the program can end. Without it only the budget stops a script.
    ScriptCloseCheck closeCheck;
    void* closeContext; // passed to closeCheck
};

void ScriptSetHost(const ScriptHost* host);
const ScriptHost* ScriptGetHost();
