// The front-end tests' stand-ins and fixture.
#include "tests/ui/Menus/FrontEndStandIns.h"

#include "engine/DebugLog.h"
#include "engine/Input/SlInput.h"
#include "engine/WorldClass.h"
#include "game/MtGame.h"
#include "ui/Menus/MenuInGame.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

std::vector<StandInRecord> g_standIns;

// Names the menu after its class, except that MenuInGameConfirm is named "InGameConfirmExit". The
// record starts with no return menu, no return class and flag -1 until SetOpenArgs fills it in.
int StandInMenu::Create(EntNode* node) {
    Menu3Base::Create(node);
    SetName(std::string(m_class) == "MenuInGameConfirm" ? "InGameConfirmExit" : m_class);
    g_standIns.push_back({m_class, nullptr, "", -1});
    return 1;
}

void StandInMenu::SetOpenArgs(const MenuOpenArgs& args) {
    caller = args.returnMenu;
    // Searches from the back, so if a class was created twice the newest record gets these
    // arguments. If no record matches, only caller is set.
    for (auto it = g_standIns.rbegin(); it != g_standIns.rend(); ++it)
        if (it->className == m_class) {
            it->returnMenu = args.returnMenu;
            it->returnClass = args.returnClass ? args.returnClass : "";
            // The flag is the byte that out[0] points at, or -1 when there is no out pointer, so
            // -1 can never be mistaken for a byte value from 0 to 255.
            it->flag = args.out[0] ? *static_cast<uint8_t*>(args.out[0]) : -1;
            break;
        }
}

int StandInMenu::OnMessage(const SlEvent* event) {
    if (!active) return 0;
    if (event && event->type != SL_PADSTATE) heard.push_back(*event);
    return 1;
}

void StandInMenu::Close() {
    // The caller is read before EntDestroyTree(this), so nothing of this object is touched
    // afterwards. If the caller is no longer live, no menu is reactivated.
    ENTBASE* back = EntIsLive(caller) ? caller : nullptr;
    EntDestroyTree(this);
    if (back) back->SetActive();
}

int HudStandIn::OnMessage(const SlEvent* event) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (event && (event->type == SL_MENUBACK || event->type == SL_PADSTART)) {
        // The HUD only gives up input when the in-game menu really opened, so a failed open leaves
        // it answering. Back and start return 0 either way.
        if (MenuInGameOpen(EntGetParent(this), this)) ClearActive();
        return 0;
    }
    return 1;
}

namespace {
const char* const kStandIns[] = {"MenuSandbox",    "MenuCareer",      "MenuOptionsVideo",
                                 "MenuLayoutSave", "MenuSandboxSave", "MenuInGameConfirm",
                                 "MenuGameRunning"};

template <int N>
ENTBASE* MakeStandIn() {
    const char* name = kStandIns[N];
    return std::string(name) == "MenuGameRunning" ? static_cast<ENTBASE*>(new HudStandIn)
                                                  : static_cast<ENTBASE*>(new StandInMenu(name));
}

template <int N>
intptr_t StandInProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc(kStandIns[N], MakeStandIn<N>, node, message, a, b, c);
}

// Seven procs, one per name in kStandIns. RegisterFrontEndStandIns indexes both arrays with the
// same i, so their lengths and order must agree.
const EntClassProc kProcs[] = {StandInProc<0>, StandInProc<1>, StandInProc<2>, StandInProc<3>,
                               StandInProc<4>, StandInProc<5>, StandInProc<6>};

std::string s_refused;
// Reports s_refused as its class name, written into b at no more than 64 bytes with the
// terminator, and answers create with -1. There is one shared name, so a second
// RegisterRefusedClass renames the first registration too.
intptr_t RefusedProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    switch (message) {
        case ENT_CLASS_MSG_CLASS_NAME:
            std::snprintf(reinterpret_cast<char*>(b), 64, "%s", s_refused.c_str());
            return 0;
        case ENT_CLASS_MSG_CREATE: return -1;
        default: return 0;
    }
}
} // namespace

void RegisterFrontEndStandIns(const std::string& skip) {
    for (size_t i = 0; i < sizeof kProcs / sizeof kProcs[0]; ++i)
        if (skip != kStandIns[i]) EntCreateClass(kProcs[i], 0, 0);
}

void RegisterRefusedClass(const char* className) {
    s_refused = className;
    EntCreateClass(RefusedProc, 0, 0);
}

// ---- the fixture ----

void FrontEndTest::SetUp() {
    UiTest::SetUp();
    g_standIns.clear();
    keepLog = true;
}

void FrontEndTest::TearDown() {
    UiTest::TearDown();
    // Cleared after the base TearDown so a test's records never reach the next test.
    g_standIns.clear();
}

void FrontEndTest::StartFrontEnd(const std::string& body) {
    registerFirst = [this] {
        if (extraFirst) extraFirst();
        EntCreateClass(EcMtGameProc, 0, 0);
        RegisterFrontEndStandIns(skipStandIn);
    };
    StartUi(body);
}

void FrontEndTest::StartWith(const char* className) {
    StartFrontEnd(std::string("local m = Entity.Create (\"") + className +
                  "\", Game.GetMenuEntity ())\nif m then Entity.Start (m) end\n");
}

void FrontEndTest::StepSixtieth(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Whole microseconds that add up to 1/60 s on average: the clock counts milliseconds.
        const uint64_t before = m_sixtiethUs * 1000000 / 60;
        ++m_sixtiethUs;
        // Frames from k to k+1 advance floor((k+1)·1e6/60) − floor(k·1e6/60). From 0 that gives
        // 16666, 16667 and 16667, which is exactly 50000 µs for three frames.
        clock.AdvanceUs(m_sixtiethUs * 1000000 / 60 - before);
        Frame();
    }
    // Events still queued after the last frame are dropped so they cannot reach a later step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

Menu3Base* FrontEndTest::FindClass(const char* className) {
    return dynamic_cast<Menu3Base*>(EntTreeFindType(app.GetMenus(), className));
}

Menu3Base* FrontEndTest::Screen() {
    ENTBASE* menus = app.GetMenus();
    // Returns the first direct child of the menus that is a Menu3Base with deleteCount 0. Returns
    // null when the menus or their node are missing.
    for (EntNode* n = menus && menus->node ? menus->node->firstChild : nullptr; n; n = n->next) {
        auto* m = dynamic_cast<Menu3Base*>(n->object);
        if (m && n->deleteCount == 0) return m;
    }
    return nullptr;
}

int FrontEndTest::LogCount(const std::string& text) const {
    const std::string log = LogText();
    int count = 0;
    // The search resumes one past each hit, so overlaps count: "aa" in "aaa" gives 2.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

void FrontEndTest::Press(SDL_Scancode code) {
    // Key down and key up land in separate frames.
    Key(code, true);
    StepSixtieth();
    Key(code, false);
    StepSixtieth();
}

void FrontEndTest::PostClick(int32_t id) {
    SlPostEvent(CTL3_EVENT, id, CTL3_CLICK);
}

namespace {
// The folder becomes a real one whose entries link to where the link pointed.
void Unlink(const std::string& folder) {
    char target[4096];
    // Keeps one byte free for the terminator. A folder that is not a link fails readlink and is
    // left untouched.
    const ssize_t n = readlink(folder.c_str(), target, sizeof target - 1);
    if (n <= 0) return;
    target[n] = 0;
    const std::string from = std::string(target) + "/";
    ASSERT_EQ(unlink(folder.c_str()), 0) << folder;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
    DIR* dir = opendir(from.c_str());
    ASSERT_TRUE(dir) << from;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        ASSERT_EQ(symlink((from + name).c_str(), (folder + "/" + name).c_str()), 0) << name;
    }
    closedir(dir);
}
} // namespace

// Parents go first: for "Menu/MainMenu/MenuMain.lua", Data/Menu becomes real, which makes
// Data/Menu/MainMenu a link that the next turn can replace.
void FrontEndTest::HideDataFile(const std::string& path) {
    std::string at = m_program + "Data";
    for (size_t start = 0, slash; (slash = path.find('/', start)) != std::string::npos;
         start = slash + 1) {
        at += "/" + path.substr(start, slash - start);
        Unlink(at);
    }
    // A link to the build's file: never written through.
    unlink((m_program + "Data/" + path).c_str());
}

void FrontEndTest::ShadowDataFile(const std::string& path, const std::string& text) {
    HideDataFile(path);
    // Hiding first means the write makes a new file instead of writing through the link.
    WriteTextFile(m_program + "Data/" + path, text);
}

void FrontEndTest::StartShipped(const std::string& startup) {
    const std::string log = m_dir / "UiLog.txt";
    // log is captured by value so the lambda outlives this call. The lambda sends every debug
    // level to UiLog.txt and makes no editor.
    g_makeEditor = [log]() -> Editor* {
        DbgSetLogFile(log.c_str());
        DbgSetOutputMask(DBG_OUT_FILE);
        DbgSetLevelMask(0xFFFFFFFFu);
        return nullptr;
    };
    WriteStartup(startup);
    Start();
}
