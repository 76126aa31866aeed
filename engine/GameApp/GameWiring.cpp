// The wiring table: the host records and hooks through which a library below the application
// reaches what sits above it, one record a library where it has several needs: the engine core's
// (the beep and the editor's removals), the render kernel's (the model library's bindings), the
// scripts' (the day start and the close check), the screens' (the application and its scene
// clearing), the simulation's three rows (the game object's host and its links to the attraction
// and generator classes, in one call the test harnesses make too), the camera's host and fly-to,
// and the editor's event routing and made entities. WireHooks installs each row at start-up and
// UnwireHooks removes it at shutdown; g_gameWiring below lists them for the tests. The camera
// class also drops its fly-to as it is unregistered, a second removal, never an install.
// Two hooks stay outside the table on purpose: the log's sink (PlatSetLogSink), which the debug
// log installs as the program loads, so that the platform's first lines reach the log before the
// application exists; and the editor view's compose hook (I3dSetComposeHook), which editor mode
// holds only while it is on.
// The program's own tools are chosen here too (GameInstallShippedTools).
#include "engine/GameApp/GameApp.h"

#include "I3d/KernelHost.h"
#include "engine/EngineHost.h"
#include "engine/Ent3d/Ent3dBase.h"
#include "engine/Script/ScriptHost.h"
#include "engine/Sound/Sound.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/RubeGen.h"
#include "game/MtGame.h"
#include "game/MtGameHost.h"
#include "game/MtGameLinks.h"
#include "gi/Render/DynBuf.h"
#include "tools/Editor.h"
#include "tools/HwConfig.h"
#include "tools/MasterEdit.h"
#include "ui/Menus/MenuHost.h"
#include "world/CameraVantor1.h"

#include <SDL.h>

namespace {
// The editor hands over what it made; it starts like anything else made at run time.
void StartMadeEntity(ENTBASE* made, void*) {
    if (made) made->Start();
}

// While editor mode is on, the editor sees the window's events first.
bool EditorEventHook(SDL_Event& event, void* context) {
    Editor* editor = static_cast<GameApp*>(context)->editor;
    return EditorIsActive(editor) && EditorHandleEvent(editor, event);
}

// SIGTERM and a window close arrive as SDL's quit event; a script that runs on without waiting
// would keep the loop from ever seeing it, so the script manager looks now and then. The event
// stays queued for the loop.
bool CloseRequestPending(void*) {
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// The editor drops what it holds of an entity that goes; it is deleted before the tree goes.
void TellEditorEntityGone(const ENTBASE* gone, void* context) {
    EditorEntityGone(static_cast<GameApp*>(context)->editor, gone);
}

// The scripts start the game object's days, and stop for a close request.
const ScriptHost kScriptHost = {MtGameStartDay, CloseRequestPending, nullptr};

// The kernel and the model library forget each other's buffer choice; no loading screen.
const I3dHost kKernelHost = {DynBufResetBindings, nullptr};
} // namespace

void GameApp::WireHooks() {
    if (editor) {
        EditorSetCallback(StartMadeEntity, this);
        AppSetEventHook(EditorEventHook, this);
    }
    m_engineHost = {SndBeep, TellEditorEntityGone, this};
    EngineSetHost(&m_engineHost);
    I3dSetHost(&kKernelHost);
    // The game object is made by the start-up script's tree; the scripts start its days.
    MtGameWireSimulation(&m_gameHost, AttrBaseLinks(), RubeGenLinks());
    CameraVantorSetHost(&m_cameraHost);
    CameraVantorSetFlyTo(CameraVantorFlyTo);
    ScriptSetHost(&kScriptHost);
    // The exit confirmation ends the program through the same quit flag as the scripts.
    m_menuHost = {this, [](void* app) { static_cast<GameApp*>(app)->ClearScene(); }, this};
    MenuSetHost(&m_menuHost);
}

void GameApp::UnwireHooks() {
    AppSetEventHook(nullptr, nullptr);
    EditorSetCallback(nullptr, nullptr);
    ScriptSetHost(nullptr);
    EngineSetHost(nullptr);
    I3dSetHost(nullptr);
    MtGameUnwireSimulation();
    CameraVantorSetHost(nullptr);
    CameraVantorSetFlyTo(nullptr);
    MenuSetHost(nullptr);
}

namespace {
const GameWire kWiring[] = {
    {"EngineSetHost", [] { return EngineGetHost() != nullptr; }},
    {"I3dSetHost", [] { return I3dGetHost() != nullptr; }},
    {"ScriptSetHost", [] { return ScriptGetHost() != nullptr; }},
    {"MenuSetHost", [] { return MenuGetHost() != nullptr; }},
    {"MtGameSetHost", [] { return MtGameGetHost() != nullptr; }},
    {"MtGameSetAttrLinks", MtGameHasAttrLinks},
    {"MtGameSetRubeGenLinks", MtGameHasRubeGenLinks},
    {"CameraVantorSetHost", [] { return CameraVantorGetHost() != nullptr; }},
    {"CameraVantorSetFlyTo", [] { return CameraVantorGetFlyTo() != nullptr; }},
    {"AppSetEventHook", [] { return AppGetEventHook() != nullptr; }},
    {"EditorSetCallback", [] { return EditorGetCallback() != nullptr; }},
};
} // namespace

const std::span<const GameWire> g_gameWiring{kWiring};

void GameInstallShippedTools() {
    HwConfigSetDriver(HwConfigRun);
    EditorSetMaker(MasterEditNew);
}
