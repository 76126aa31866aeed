// The screens' host record, and the scene clearing that goes through it.
#include "ui/Menus/MenuHost.h"

#include "engine/DebugLog.h"
#include "ui/Menus/MenuClearScene.h"

namespace {
const MenuHost* s_host = nullptr;
} // namespace

void MenuSetHost(const MenuHost* host) {
    s_host = host;
}

const MenuHost* MenuGetHost() {
    return s_host;
}

bool MenuClearScene() {
    if (!s_host || !s_host->clearScene) {
        DbgPrintf(DBG_GENERAL, "Menu: no scene to clear\n");
        return false;
    }
    s_host->clearScene(s_host->context);
    return true;
}
