// A game host for the world tests that run scripts: a real root tree (Root > Viewport, World),
// the real entity-list loader and a data folder of the test's choosing.
#pragma once

#include "engine/EntIniLoader.h"
#include "engine/Script/ScriptGameHost.h"
#include "engine/Script/ScriptLibs.h"
#include "engine/Script/ScriptMgr.h"
#include "tests/world/WorldTestClasses.h"

#include <lua.hpp>

#include <string>

class WorldHost : public ScriptGameHost {
  public:
    void Quit() override {}
    void BuildRootTree() override {
        root = Make("EntNull", nullptr, "Root");
        viewports = Make("EntNull", root, "Viewport");
        world = Make("EntNull", root, "World");
    }
    ENTBASE* GetRoot() override { return root; }
    ENTBASE* GetViewports() override { return viewports; }
    ENTBASE* GetWorld() override { return world; }
    ENTBASE* GetMenus() override { return nullptr; }
    const char* GetDataFolder() override { return dataFolder.c_str(); }
    void SetKeyboardEntity(ENTBASE*) override {}
    int LoadEntitiesIni(const char* path) override {
        return EntLoadEntitiesIni(path, root, world, dataFolder.c_str());
    }
    // The root tree built, and the script manager's state given the entity and game libraries
    // over this host.
    void StartScripts() {
        BuildRootTree();
        lua_State* L = ScriptMgrGet()->L;
        LuaOpenEntityLib(L);
        LuaOpenGameLib(L, this);
    }

    ENTBASE *root = nullptr, *viewports = nullptr, *world = nullptr;
    std::string dataFolder;
};

// Lua run on the script manager's state: "" when it ran, else the error message.
inline std::string WorldExec(const std::string& code) {
    lua_State* L = ScriptMgrGet()->L;
    if (luaL_dostring(L, code.c_str()) == LUA_OK) return "";
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return message;
}
