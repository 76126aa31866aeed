// The interface harness.
#include "tests/harness/UiHarness.h"

#include "I3d/Device.h"
#include "I3d/Font.h"
#include "engine/DebugLog.h"
#include "engine/EntTree.h"
#include "engine/Input/SlInput.h"
#include "engine/PropDb.h"
#include "engine/Timers.h"
#include "tests/harness/AppFixture.h"
#include "tests/support/TexturedQuad.h"
#include "ui/Menu3Base.h"
#include "world/CursorFrame.h"
#include "world/EntViewport.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

// ---- the test menu ----

intptr_t TestMenuProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    // Built on the first BUILD_DB and reused for every TestMenu object in the process.
    static PropDb s_db;
    switch (message) {
        case ENT_CLASS_MSG_BUILD_DB:
            if (!s_db.first) {
                PropDbSetName(&s_db, "TestMenu");
                PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(MenuDouble, name), 32);
            }
            return 0;
        case ENT_CLASS_MSG_CLASS_NAME:
            std::snprintf(reinterpret_cast<char*>(b), 64, "TestMenu");
            return 0;
        case ENT_CLASS_MSG_CREATE: return EntProcCreate(node, new MenuDouble, &s_db);
        default: return EntProcForward(node, message, a, b, c);
    }
}

intptr_t DrawProbeProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    switch (message) {
        // DrawProbe objects have no properties, so no database is built or passed.
        case ENT_CLASS_MSG_BUILD_DB: return 0;
        case ENT_CLASS_MSG_CLASS_NAME:
            std::snprintf(reinterpret_cast<char*>(b), 64, "DrawProbe");
            return 0;
        case ENT_CLASS_MSG_CREATE: return EntProcCreate(node, new DrawProbe, nullptr);
        default: return EntProcForward(node, message, a, b, c);
    }
}

// A shared procedure body for classes whose objects come from make(). Reset and unregister need no
// work.
intptr_t TestClassProc(const char* name, ENTBASE* (*make)(), EntNode* node, int message, intptr_t a,
                       intptr_t b, intptr_t c) {
    switch (message) {
        case ENT_CLASS_MSG_BUILD_DB:
        case ENT_CLASS_MSG_RESET:
        case ENT_CLASS_MSG_UNREGISTER: return 0;
        case ENT_CLASS_MSG_CLASS_NAME:
            std::snprintf(reinterpret_cast<char*>(b), 64, "%s", name);
            return 0;
        // make is called once per created object.
        case ENT_CLASS_MSG_CREATE: return EntProcCreate(node, make(), nullptr);
        default: return EntProcForward(node, message, a, b, c);
    }
}

// Sets scale, glyph offset, both alignments and colour on every call, so settings left on the font
// by an earlier draw do not carry over.
void DrawPlainText(Font* font, float x, float y, const char16_t* text, uint32_t colour) {
    FontSetScale(font, 1.0f, 1.0f);
    FontSetGlyphOffsetX(font, 0.0f);
    font->hAlign = 0;
    font->vAlign = 0;
    font->colour = colour;
    FontDraw(font, x, y, text);
}

// ---- the fixture ----

void UiTest::SetUp() {
    GameAppTest::SetUp();
    // Rewrites the base settings with a windowed 1024 × 768 window and a lockable back buffer
    // before Start reads them.
    WriteConfig(
        "[Xq "
        "Config]\nrunHwConfig=0\nwindowed=1\nwinWidth=1024\nwinHeight=768\nlockableBackbuffer=1\n");
    // Everything the build generated, beside the test's own Startup.lua.
    const std::string data = m_program + "Data/";
    // Links each entry of the build data folder into Data/. Fonts is skipped because the base
    // SetUp already linked it, and Startup.lua because each test writes its own. If the folder
    // cannot be opened, nothing is linked.
    if (DIR* dir = opendir(FAIRLARK_BUILD_DATA_DIR)) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == "Startup.lua" || name == "Fonts") continue;
            ASSERT_EQ(symlink((FAIRLARK_BUILD_DATA_DIR + name).c_str(), (data + name).c_str()), 0)
                << name;
        }
        closedir(dir);
    }
    Ctl3SetNavEnabled(true);
    // A game an earlier test paused stopped the process-wide application timer: each test starts
    // with it running.
    AppTimer(APPTIMER_START);
    // Saves the global cursor frame so TearDown can undo what the test sets.
    m_cursorIndex = g_cursorFrameIndex;
}

void UiTest::TearDown() {
    // The base TearDown shuts the app down before the globals are restored.
    GameAppTest::TearDown();
    g_cursorFrameIndex = m_cursorIndex;
    if (keepLog) {
        DbgSetLevelMask(0);
        DbgSetOutputMask(0);
        // After a test that kept its own log, logging goes back to Debug.txt with both masks
        // cleared.
        DbgSetLogFile("Debug.txt");
    }
    Ctl3SetNavEnabled(true);
    // Drops SDL events a test pushed but no frame consumed, so they cannot reach the next test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void UiTest::StartUi(const std::string& body) {
    const std::string log = m_dir / "UiLog.txt";
    // Runs during start-up, once the entity system exists. It captures this and its own copy of
    // the log path, and returns null so no editor is made.
    g_makeEditor = [this, log]() -> Editor* {
        // The log the start-up set is replaced before any script runs.
        if (keepLog) {
            DbgSetLogFile(log.c_str());
            DbgSetOutputMask(DBG_OUT_FILE);
            DbgSetLevelMask(0xFFFFFFFFu);
        }
        // The entity system is up by the editor's turn. The menu root and the mouse cursor are
        // the real ones; the game object stays a double unless the test registered the real one.
        if (registerFirst) registerFirst();
        EntCreateClass(MtGameDoubleProc, 0, 0);
        EntCreateClass(TestMenuProc, 0, 0);
        EntCreateClass(DrawProbeProc, 0, 0);
        return nullptr;
    };
    // The start-up script registers every published class, builds the entity tree, then runs the
    // test's body.
    WriteStartup(std::string(kRegisterAll) + "Game.CreateEntityTree()\n" + body);
    Start();
    ASSERT_TRUE(app.GetMenus()) << "the root tree has no \"Menus\"";
    // Nothing else clears between frames: each frame starts black under the menus.
    if (auto* vp = dynamic_cast<EntViewport*>(app.menuViewport.Get())) {
        vp->clear = 1;
        vp->color = {0.0f, 0.0f, 0.0f};
    }
    // Null if creation failed or the object is not a MenuDouble, which the next assert catches.
    menu = dynamic_cast<MenuDouble*>(EntCreateChild("TestMenu", app.GetMenus()));
    ASSERT_TRUE(menu);
    // The test menu hides the mouse cursor, as a menu may: pixel tests see their controls only.
    // Tests of the cursor show it again.
    g_cursorFrameIndex = CURSOR_FRAME_HIDDEN;
    // One frame runs with the menu in place, then what it heard during start-up is dropped so
    // tests see only their own events.
    Step();
    Forget();
}

void UiTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock.AdvanceMs(uint64_t(frameMs));
        Frame();
    }
    // Events pushed before Step are handled by its frames, and anything still queued afterwards is
    // discarded.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void UiTest::Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    // Pushed onto the SDL queue, so the key takes effect during the next Step, not now.
    SDL_PushEvent(&e);
}

void UiTest::Tap(SDL_Scancode code) {
    Key(code, true);
    Step();
    Key(code, false);
    Step();
}

void UiTest::TypeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    // Unlike Key and MouseButton, text and mouse motion go straight to the app's handler and take
    // effect at once.
    app.AppHandleEvent(e);
}

void UiTest::MouseMove(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Coordinates are truncated to whole pixels, so 100.7 becomes 100.
    e.motion.x = int(x);
    e.motion.y = int(y);
    app.AppHandleEvent(e);
}

void UiTest::MouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    // Only the left button is sent.
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void UiTest::ClickAt(float x, float y) {
    // Three frames: the move settles before the press, and the release comes a frame later.
    MouseMove(x, y);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
}

void UiTest::ClickOn(const Ctl3Base* control) {
    // ASSERT_NE returns from ClickOn on null, so no click is made.
    ASSERT_NE(control, nullptr);
    // Clicks the rect's centre: a rect from 100 to 300 across gives x 200.
    ClickAt((control->rect.left + control->rect.right) * 0.5f,
            (control->rect.top + control->rect.bottom) * 0.5f);
}

Menu3Base* UiTest::ShownMenu(const char* name) {
    // Null when nothing of that name is under Menus, or when it is not a Menu3Base.
    return dynamic_cast<Menu3Base*>(EntTreeFindName(app.GetMenus(), name));
}

std::vector<std::pair<intptr_t, intptr_t>> UiTest::ControlEvents() const {
    std::vector<std::pair<intptr_t, intptr_t>> out;
    if (!menu) return out;
    for (const SlEvent& e : menu->heard)
        if (e.type == CTL3_EVENT) out.emplace_back(e.a, e.b);
    return out;
}

void UiTest::Forget() {
    if (menu) menu->heard.clear();
}

std::string UiTest::LogText() const {
    const std::string log = m_dir / "UiLog.txt";
    // Empty when no log file was written, as when keepLog is off.
    return PathExistsOnDisk(log) ? ReadTextFile(log) : std::string();
}

std::vector<uint32_t> UiTest::ReadPixels() const {
    return TexQuadReadBack(D3dDevice());
}

Font* UiAcquireFont(const char* title) {
    // The font is looked up by title under the control data folder's Fonts/ subfolder.
    return FontAcquire((std::string(Ctl3DataFolder()) + "Fonts/" + title).c_str());
}
