// The headless day harness and its stand-in entities.
#include "tests/sim/DayHarness.h"

#include "engine/DebugLog.h"
#include "engine/EntIniLoader.h"
#include "engine/EntTree.h"
#include "engine/FrameClock.h"
#include "engine/PropDb.h"
#include "engine/Random.h"
#include "engine/Script/ScriptHost.h"
#include "engine/Script/ScriptLibs.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/WorldClass.h"
#include "engine/WorldStep/WorldStep.h"
#include "game/MtGameLinks.h"
#include "tests/support/NameOnlyDb.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// ---- hosts ----

void SimGameHost::SetClockSpeed(float factor) {
    // Every factor is kept in `speeds`, even when there is no clock, so a test can see each speed
    // the game object asked for. The clock takes it as fixed point with 1024 per unit, truncated
    // toward zero: 8 becomes 8192 and 0.5 becomes 512.
    speeds.push_back(factor);
    if (clock) FrameClockSetScale(clock, (int32_t)std::trunc((double)factor * 1024.0));
}

int SimGameHost::RunScriptFile(const char* path) {
    return ScriptMgrRunFile(path);
}

// Loads into the root and world that the constructor sets at its end, with the harness's data
// folder as the base. Called before then, both are null.
int SimScriptHost::LoadEntitiesIni(const char* path) {
    return EntLoadEntitiesIni(path, root, world, data.c_str());
}

// ---- the harness's own classes ----

namespace {
// The plain container of the root tree.
class SimNull : public ENTBASE {};

// The definition of EntNull, with the name-only database, the plain maker and nothing in the last
// slot. NullProc hands every class message to WorldClassProc with it.
const WorldClassDef kNull = {"EntNull", NameOnlyDb<SimNull, "EntNull">, WorldMake<SimNull>,
                             nullptr};
intptr_t NullProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kNull, node, message, a, b, c);
}

// Hears the game events at the root and notes the game clock of each.
std::vector<SimEvent> s_events;
// The game whose clock stamps each recorded event. It is set once the constructor has made the
// game and cleared by the destructor. This and s_events are shared by every harness, so the
// constructor empties the list.
MtGame* s_eventGame = nullptr;

class SimEventLog : public ENTBASE {
  public:
    // Only the hourly and end-of-day events are kept, each with the game time, or -1 when the game
    // is no longer live. Every event answers 1, kept or not.
    int OnGameEvent(int event, intptr_t) override {
        if (event == GE_HOURLY || event == GE_END_OF_DAY)
            s_events.push_back({event, EntIsLive(s_eventGame) ? s_eventGame->gameTime : -1.0f});
        return 1;
    }
};
const WorldClassDef kEventLog = {"SimEventLog", NameOnlyDb<SimEventLog, "SimEventLog">,
                                 WorldMake<SimEventLog>, nullptr};
intptr_t EventLogProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kEventLog, node, message, a, b, c);
}

// Stand-ins: message 6 takes the type name in a.
intptr_t StandInProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    // Creation is handled here because the type name must reach the constructor. The definition in
    // the default branch has no maker.
    switch (message) {
        case ENT_CLASS_MSG_BUILD_DB: NameOnlyDb<SimStandIn, "SimStandIn">(); return 0;
        case ENT_CLASS_MSG_CLASS_NAME:
            return WorldCopyClassName("SimStandIn", reinterpret_cast<char*>(b));
        case ENT_CLASS_MSG_CREATE: {
            // MakeStandIn passes its type pointer as a. A plain EntCreate with a of 0 gets the
            // type "SimStandIn".
            const char* type = a ? reinterpret_cast<const char*>(a) : "SimStandIn";
            return EntProcCreate(node, new SimStandIn(type),
                                 NameOnlyDb<SimStandIn, "SimStandIn">());
        }
        default:
            return WorldClassProc(
                {"SimStandIn", NameOnlyDb<SimStandIn, "SimStandIn">, nullptr, nullptr}, node,
                message, a, b, c);
    }
}

void StandInStartOfDay(ENTBASE* attraction) {
    ++static_cast<SimStandIn*>(attraction)->startOfDays;
}
int StandInValue(ENTBASE* attraction) {
    return static_cast<SimStandIn*>(attraction)->value;
}
// Each call is both kept and summed: calls with 3 then 5 leave extraCalls {3, 5} and extras 8.
void StandInAddExtra(ENTBASE* generator, int extra) {
    auto* gen = static_cast<SimStandIn*>(generator);
    gen->extraCalls.push_back(extra);
    gen->extras += extra;
}
// Succeeds with the last position given to SetPos, which is all zeros before any call.
bool StandInSpawnPosition(ENTBASE* generator, VECTOR3* out) {
    *out = static_cast<SimStandIn*>(generator)->pos;
    return true;
}

// Notes whether the variable existed and what it held, so RestoreEnv can either put it back or
// remove it.
void SetEnv(const char* name, const std::string& value, bool* had, std::string* old) {
    const char* now = std::getenv(name);
    *had = now != nullptr;
    if (now) *old = now;
    setenv(name, value.c_str(), 1);
}
void RestoreEnv(const char* name, bool had, const std::string& old) {
    if (had)
        setenv(name, old.c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

// Every name is kept in `floats`, and "time" is mirrored into its own field as well. Any name is
// accepted.
bool SimStandIn::SetFloat(const char* name, float value) {
    floats[name] = value;
    if (std::strcmp(name, "time") == 0) time = value;
    return true;
}

void SimRegisterStandIns() {
    if (!EntClassFind("SimStandIn")) EntCreateClass(StandInProc, 0, 0);
    static const MtGameAttrLinks attr = {StandInStartOfDay, StandInValue};
    static const MtGameRubeGenLinks gen = {StandInAddExtra, StandInSpawnPosition, nullptr};
    MtGameWireSimulation(MtGameGetHost(), &attr, &gen);
}

SimStandIn* MakeStandIn(ENTBASE* parent, const char* type, const char* name) {
    // A null parent gives no parent node. The name falls back to the type, so MakeStandIn(p,
    // "Rube1") is named "Rube1".
    EntNode* node = EntCreate("SimStandIn", parent ? parent->node : nullptr,
                              reinterpret_cast<intptr_t>(type), 0, 0);
    auto* made = node ? static_cast<SimStandIn*>(node->object) : nullptr;
    if (made) made->SetName(name ? name : type);
    return made;
}

// ---- the harness ----

DayHarness::DayHarness() : DayHarness(Options{}) {}

DayHarness::DayHarness(const Options& opts) : options(opts) {
    // HOME and XDG_DOCUMENTS_DIR point into the scratch folder, and writing the empty .keep file
    // creates its Documents folder. Both random generators get the same seed.
    if (options.data.empty()) options.data = FAIRLARK_BUILD_DATA_DIR;
    WriteTextFile(dir / "home/Documents/.keep", "");
    SetEnv("HOME", dir / "home", &m_hadHome, &m_oldHome);
    SetEnv("XDG_DOCUMENTS_DIR", dir / "home/Documents", &m_hadDocuments, &m_oldDocuments);
    CrtSrand(options.seed);
    MsSeed(options.seed);
    s_events.clear();

    // The host gets its clock and folders before it is wired, and it gets no attraction or
    // generator links here.
    host.clock = FrameClockNew();
    host.data = options.data;
    host.program = dir / "program/";
    MtGameWireSimulation(&host, nullptr, nullptr);

    EntSystemInit();
    // The three libraries are opened only when a manager exists. The Game library reaches the root
    // and world through scriptHost, which receives them at the end of this constructor.
    if (ScriptMgr* mgr = ScriptMgrGet()) {
        LuaOpenEntityLib(mgr->L);
        LuaOpenSystemLib(mgr->L);
        scriptHost.data = options.data;
        LuaOpenGameLib(mgr->L, &scriptHost);
    }
    // Static, so the pointer handed to ScriptSetHost outlives the constructor. The destructor
    // clears it.
    static const ScriptHost kScriptHost = {MtGameStartDay, nullptr, nullptr};
    ScriptSetHost(&kScriptHost);
    // These classes must be registered before EntCreateChild names them below.
    EntCreateClass(NullProc, 0, 0);
    EntCreateClass(EventLogProc, 0, 0);
    EntCreateClass(EcMtGameProc, 0, 0);

    // The application's order: the game is made and started before the world exists.
    root = EntCreateChild("EntNull", nullptr);
    root->SetName("Root");
    // Frame steps from this reference, not from the raw pointer.
    m_root = root;
    game = static_cast<MtGame*>(EntCreateChild("MtGame", root));
    game->SetName("Game");
    game->Start();
    world = EntCreateChild("EntNull", root);
    world->SetName("World");
    first = EntCreateChild("EntNull", world);
    first->SetName("First");
    // Made under the root, where the game events are heard.
    recorder = EntCreateChild("SimEventLog", root);
    recorder->SetName("Events");
    s_eventGame = game;
    scriptHost.root = root;
    scriptHost.world = world;
}

DayHarness::~DayHarness() {
    // The tree goes first, while the entity system and the script manager still exist. The
    // environment is restored last.
    EntDestroyTree(root);
    s_eventGame = nullptr;
    ScriptSetHost(nullptr);
    ScriptMgrDestroy();
    EntSystemShutdown();
    MtGameUnwireSimulation();
    FrameClockFree(host.clock);
    RestoreEnv("HOME", m_hadHome, m_oldHome);
    RestoreEnv("XDG_DOCUMENTS_DIR", m_hadDocuments, m_oldDocuments);
}

void DayHarness::Frame() {
    // The fixed options.dt is passed on every frame. The frame clock is not read here.
    WorldStep(m_root, options.dt);
}

void DayHarness::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void DayHarness::ClearScene(bool resetClasses) {
    // A frame passes after the children go, as in the application, and only then may the classes
    // be reset.
    EntDestroyChildren(world);
    Frame();
    if (resetClasses) EntResetClasses();
}

// Returns the frame on which the day ended, counted from 1, so a day over during the third frame
// gives 3. A game that is no longer live counts as over. A maxFrames of 0 or less runs nothing and
// gives -1.
int DayHarness::RunToDayOver(int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        Frame();
        if (!EntIsLive(game) || game->dayOver) return i;
    }
    return -1;
}

std::string DayHarness::Log() const {
    return log.Text();
}

const std::vector<SimEvent>& DayHarness::Events() const {
    // The list is shared, so the reference stays usable after the harness goes, but the next
    // harness's constructor empties it.
    return s_events;
}
