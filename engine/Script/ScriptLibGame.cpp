// The Game library: the application's quit flag, its root tree and data folder, and the
// game-function constants.
#include "engine/Script/ScriptArgs.h"
#include "engine/Script/ScriptConstants.h"
#include "engine/Script/ScriptGameHost.h"
#include "engine/Script/ScriptLibs.h"

#include <lua.hpp>

#include <cstring>
#include <string>

// The host the library was opened with, kept in the registry for the other libraries too; a
// library opened without one does nothing.
static ScriptGameHost* Host(lua_State* L) {
    return LuaGameHost(L);
}

static int Game_Shutdown(lua_State* L) {
    if (ScriptGameHost* host = Host(L)) host->Quit();
    return 0;
}

static int Game_CreateEntityTree(lua_State* L) {
    if (ScriptGameHost* host = Host(L)) host->BuildRootTree();
    return 0;
}

static int PushEntity(lua_State* L, ENTBASE* (ScriptGameHost::*getter)()) {
    ScriptGameHost* host = Host(L);
    LuaPushEntity(L, host ? (host->*getter)() : nullptr);
    return 1;
}

static int Game_GetRootEntity(lua_State* L) {
    return PushEntity(L, &ScriptGameHost::GetRoot);
}
static int Game_GetViewportEntity(lua_State* L) {
    return PushEntity(L, &ScriptGameHost::GetViewports);
}
static int Game_GetWorldEntity(lua_State* L) {
    return PushEntity(L, &ScriptGameHost::GetWorld);
}
static int Game_GetMenuEntity(lua_State* L) {
    return PushEntity(L, &ScriptGameHost::GetMenus);
}

static int Game_GetDataPath(lua_State* L) {
    ScriptGameHost* host = Host(L);
    std::string folder = host && host->GetDataFolder() ? host->GetDataFolder() : "";
    size_t cut = folder.find_last_of("\\/");
    folder.resize(cut == std::string::npos ? 0 : cut + 1);
    lua_pushstring(L, folder.c_str());
    return 1;
}

static int Game_SetKeyboardEnt(lua_State* L) {
    ScriptGameHost* host = Host(L);
    ENTBASE* entity = LuaArgEntity(L, 1);
    if (host && entity) host->SetKeyboardEntity(entity);
    return 0;
}

// How many entities were started, or nil and the reason when the file is missing or cannot be
// read (the loader logs it). A script that loads an optional list tests the result and goes on;
// a venue whose world cannot stand without its file stops itself ("assert(...)").
static int Game_LoadEntitiesIni(lua_State* L) {
    ScriptGameHost* host = Host(L);
    const char* path = LuaArgString(L, 1);
    if (!host) return 0;
    const int started = host->LoadEntitiesIni(path);
    if (started < 0) {
        lua_pushnil(L);
        lua_pushfstring(L, "%s is missing or cannot be read", path ? path : "");
        return 2;
    }
    lua_pushinteger(L, started);
    return 1;
}

static const luaL_Reg s_gameFunctions[] = {
    {"Shutdown", Game_Shutdown},
    {"CreateEntityTree", Game_CreateEntityTree},
    {"GetRootEntity", Game_GetRootEntity},
    {"GetViewportEntity", Game_GetViewportEntity},
    {"GetWorldEntity", Game_GetWorldEntity},
    {"GetMenuEntity", Game_GetMenuEntity},
    {"GetDataPath", Game_GetDataPath},
    {"SetKeyboardEnt", Game_SetKeyboardEnt},
    {"LoadEntitiesIni", Game_LoadEntitiesIni},
    {nullptr, nullptr},
};

// The registry key of the host, for the other libraries (LuaGameHost).
static char s_hostKey;

ScriptGameHost* LuaGameHost(lua_State* L) {
    ScriptGameHost* host = nullptr;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &s_hostKey) == LUA_TLIGHTUSERDATA)
        host = static_cast<ScriptGameHost*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return host;
}

void LuaOpenGameLib(lua_State* L, ScriptGameHost* host) {
    lua_pushlightuserdata(L, host);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &s_hostKey);
    lua_newtable(L);
    luaL_setfuncs(L, s_gameFunctions, 0);
    lua_setglobal(L, "Game");
    lua_pushinteger(L, 0);
    lua_setglobal(L, "FALSE");
    lua_pushinteger(L, 1);
    lua_setglobal(L, "TRUE");
    for (int i = 0; i < g_scriptGameConstantCount; ++i) {
        lua_pushinteger(L, g_scriptGameConstants[i].value);
        lua_setglobal(L, g_scriptGameConstants[i].name);
    }
}
