// The world's step.
#include "engine/WorldStep/WorldStep.h"

#include "engine/EntTree.h"
#include "engine/Script/ScriptMgr.h"
#include "game/Ents/AttrBase.h"
#include "world/StaticObject.h"

void WorldStep(const EntRef& root, float gameSeconds, WorldStepBetween between, void* context) {
    ScriptMgrUpdate(gameSeconds);
    if (between) between(context);
    // The timers come before the tree, so every entity's update sees this frame's chaser step.
    StaticObjectFlashTick(gameSeconds);
    AttrFlashTick(gameSeconds);
    EntTreeUpdate(root.Get(), gameSeconds);
}
