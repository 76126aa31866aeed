// The scheduler: when waiting scripts resume, svars, the script lifecycle, menu calls into a
// script and how errors are reported.
#include "engine/Script/ScriptMgr.h"
#include "engine/DebugLog.h"
#include "engine/System.h"
#include "tests/engine/Script/ScriptTestSupport.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---- waits ----

TEST_F(ScriptTest, WaitFrameResumesAfterItsCountAndAtLeastOneFrame) {
    // Each Run goes until its script's first wait, so all four globals are still 0 here. Each
    // Frames(1) is one frame: one, zero and neg wake in the first, and three wakes only in the
    // third.
    Run("one.lua", "WaitFrame(1) one = 1");
    Run("three.lua", "WaitFrame(3) three = 1");
    Run("zero.lua", "WaitFrame(0) zero = 1");
    Run("neg.lua", "WaitFrame(-3) neg = 1");
    EXPECT_EQ(Number("one"), 0) << "a wait must suspend the script";
    Frames(1);
    EXPECT_EQ(Number("one"), 1);
    // A count of -3 behaves the same way, so any count below 1 resumes in the first frame, just as
    // a count of 1 does.
    EXPECT_EQ(Number("zero"), 1) << "a count of 0 must wait one frame, not wrap into a hang";
    EXPECT_EQ(Number("neg"), 1);
    // After one frame three has two frames left. It is still 0 after the second frame and becomes
    // 1 after the third.
    EXPECT_EQ(Number("three"), 0);
    Frames(1);
    EXPECT_EQ(Number("three"), 0);
    Frames(1);
    EXPECT_EQ(Number("three"), 1);
}

// The second argument of Frames is the time added to each frame. WaitSec(1.5) starts at time 0 and
// wakes at 1.5. The second WaitSec(2) then starts at 1.5, so its target is 1.5 + 2 = 3.5.
TEST_F(ScriptTest, TimeWaitsFollowTheScriptsOwnClock) {
    LuaScript* sec = Run("sec.lua", "WaitSec(1.5) WaitSec(2) sec = 1");
    Run("abs.lua", "WaitTime(0.95) abs = 1");
    // Two steps of 0.5 reach 1.0, which passes the absolute target of 0.95. The first WaitSec,
    // with its target of 1.5, is still waiting.
    Frames(2, 0.5f); // script time 1.0
    EXPECT_EQ(Number("abs"), 1) << "WaitTime targets an absolute script time";
    Frames(1, 0.5f); // 1.5: the second wait starts here, target 3.5
    EXPECT_FLOAT_EQ(sec->targetTime, 3.5f);
    Frames(3, 0.5f); // 3.0
    EXPECT_EQ(Number("sec"), 0);
    Frames(1, 0.5f); // 3.5
    EXPECT_EQ(Number("sec"), 1);
}

TEST_F(ScriptTest, WaitSvarTrueSeesAnotherScriptsSharedSvar) {
    // The waiter is checked only when a frame runs. So even though set.lua runs to its end inside
    // Run, woke becomes 1 only after the next frame.
    LuaScript* waiter = Run("wait.lua", "WaitSvarTrue(70) woke = GetSvar(70)");
    Frames(3);
    EXPECT_EQ(Number("woke"), 0);
    Run("set.lua", "SetSvar(70, 1)");
    EXPECT_EQ(waiter->mgr->svars[6], 1) << "svar 70 is shared svar 6";
    Frames(1);
    EXPECT_EQ(Number("woke"), 1);
}

TEST_F(ScriptTest, OwnSvarsAreSeparateAndOutOfRangeOnesIgnored) {
    // Trace of a: svar 5 is set to 11 and then 12. Svars 200 and -1 are out of range, so writing
    // them does nothing and reading 200 gives 0. Shared svar 127 becomes 4. Then a waits.
    LuaScript* a = Run("a.lua", "SetSvar(5, 11) IncSvar(5) SetSvar(200, 9) a200 = GetSvar(200)"
                                " SetSvar(-1, 9) SetSvar(127, 4) WaitFrame(1) a5 = GetSvar(5)");
    // b starts after a has suspended. b's own svar 5 starts at 0. It is set to 3, DecSvar makes it
    // 2, and WaitSeconds(5) makes it 1 without suspending. So b reads 127 and finishes inside Run.
    LuaScript* b = Run("b.lua", "b5 = GetSvar(5) SetSvar(5, 3) DecSvar(5) WaitSeconds(5)"
                                " b127 = GetSvar(127)");
    EXPECT_EQ(a->svars[5], 12);
    EXPECT_EQ(b->svars[5], 1) << "WaitSeconds counts down like DecSvar and does not wait";
    EXPECT_EQ(Number("b5"), 0) << "svars 0..63 belong to each script";
    EXPECT_EQ(Number("b127"), 4) << "svars 64..127 are shared";
    EXPECT_EQ(Number("a200"), 0);
    EXPECT_EQ(b->mode, SCRIPT_FINISHED);
    // Once a resumes, its own svar 5 still reads 12, even though b wrote its own svar 5.
    Frames(1);
    EXPECT_EQ(Number("a5"), 12);
}

TEST_F(ScriptTest, ResumeValueIsTheWaitsResultAndOtherModesWait) {
    // Resume(42) wakes the script long before its 100 frames have passed. The value passed becomes
    // the return value of WaitFrame.
    LuaScript* s = Run("r.lua", "got = WaitFrame(100)");
    s->Resume(42);
    EXPECT_EQ(Number("got"), 42);
    EXPECT_EQ(s->mode, SCRIPT_FINISHED);

    LuaScript* held = Run("held.lua", "WaitFrame(1) done = 1");
    // Each of the modes 3, 4 and 5 is set by hand and held for five frames. A plain WaitFrame(1)
    // script would have woken in the first of those frames.
    for (int mode : {3, 4, 5}) {
        held->mode = mode;
        Frames(5);
        EXPECT_EQ(Number("done"), 0) << "mode " << mode << " must never resume by itself";
    }
}

TEST_F(ScriptTest, AWaitInsideAProtectedCallFailsWithoutChangingTheMode) {
    // gsub calls its function from C without a continuation: no yield can cross it.
    LuaScript* s =
        Run("p.lua", "ok, msg = pcall(string.gsub, 'a', 'a', function() WaitFrame(1) end)"
                     " after = 1 WaitFrame(1) done = 1");
    // pcall catches the failed yield, so the script goes on to its real WaitFrame(1). The
    // SCRIPT_WAIT_FRAMES mode checked next comes from that outer wait.
    EXPECT_EQ(Number("after"), 1);
    EXPECT_NE(Text("msg").find("yield"), std::string::npos) << Text("msg");
    EXPECT_EQ(s->mode, SCRIPT_WAIT_FRAMES);
    Frames(1);
    EXPECT_EQ(Number("done"), 1);
}

// ---- lifecycle ----

TEST_F(ScriptTest, FinishedAutoDeletingScriptsGoAtTheNextUpdate) {
    // The log is sent to a file at the entity level, so the auto-delete lines can be searched for
    // at the end of the test.
    DbgSetLogFile((dir / "Debug.txt").c_str());
    DbgSetLevelMask(DBG_ENTITY);
    DbgSetOutputMask(DBG_OUT_FILE);
    ScriptMgr* mgr = ScriptMgrGet();
    // The third argument turns auto-delete on. Menu.lua passes false and is the only script left
    // at the end.
    Run("Startup.lua", "x = 1", true);
    Run("Later.lua", "WaitFrame(2)", true);
    LuaScript* kept = Run("Menu.lua", "y = 1", false);
    LuaScript* missing = LuaScriptNew();
    missing->SetAutoDelete(1);
    // The script whose file is missing is never started, so its mode stays SCRIPT_FRESH. It is
    // still counted among the four listed scripts: Startup, Later, Menu and this one.
    EXPECT_EQ(missing->RunFile((dir / "Gone.lua").c_str()), -1);
    EXPECT_EQ(missing->mode, SCRIPT_FRESH);
    EXPECT_EQ(mgr->count, 4);
    // The first frame removes Startup, which finished inside Run, and the script with the missing
    // file. Later is still waiting.
    Frames(1);
    EXPECT_EQ(mgr->count, 2) << "the finished script and the one whose file is missing go";
    Frames(1);
    EXPECT_EQ(mgr->count, 2) << "the waiting one resumed this frame and goes at the next";
    Frames(1);
    EXPECT_EQ(mgr->count, 1);
    EXPECT_EQ(mgr->scripts, kept) << "a script without auto-delete stays listed";
    // Each auto-deleted script leaves a line ending with its path. The line for the missing file
    // must end with Gone.lua.
    std::string log = ReadTextFile(dir / "Debug.txt");
    EXPECT_NE(log.find("SCRIPT::Auto deleting " + (dir / "Startup.lua") + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Gone.lua\n"), std::string::npos);
    // Both masks are cleared so that later tests do not write to this log.
    DbgSetLevelMask(0);
    DbgSetOutputMask(0);
}

TEST_F(ScriptTest, AVenueScriptFreesItselfAndFailsOnlyOnAnErrorBeforeItsFirstWait) {
    ScriptMgr* mgr = ScriptMgrGet();
    // ScriptMgrRunFile returns 1 once a script reaches a wait. It returns -1 for an error before
    // the first wait or for a file that cannot be opened.
    EXPECT_EQ(ScriptMgrRunFile(Write("Venue.lua", "WaitFrame(1) venue = 1").c_str()), 1);
    EXPECT_EQ(ScriptMgrRunFile(Write("Broken.lua", "error('no venue')").c_str()), -1);
    EXPECT_EQ(ScriptMgrRunFile((dir / "Gone.lua").c_str()), -1);
    EXPECT_EQ(ScriptMgrRunFile(Write("Late.lua", "WaitFrame(1) error('later')").c_str()), 1)
        << "an error after the first wait is the script's own affair";
    // Two frames are enough: Venue and Late resume in the first frame and then end, by finishing
    // or by failing.
    Frames(2);
    EXPECT_EQ(Number("venue"), 1.0);
    EXPECT_EQ(mgr->count, 0) << "every one of them frees itself";
}

TEST_F(ScriptTest, ReleasedScriptsAreFreedAndNeverResumed) {
    ScriptMgr* mgr = ScriptMgrGet();
    // Passing false leaves the script listed after it ends or fails. The next frame shows that
    // count staying at 3.
    LuaScript* waiting = Run("Waits.lua", "WaitFrame(2) woke = 1", false);
    LuaScript* missing = LuaScriptNew();
    EXPECT_EQ(missing->RunFile((dir / "Gone.lua").c_str()), -1);
    LuaScript* done = Run("Done.lua", "z = 1", false);
    EXPECT_EQ(mgr->count, 3);
    Frames(1);
    EXPECT_EQ(mgr->count, 3) << "scripts without auto-delete must stay until released";
    waiting->Release();
    missing->Release();
    done->Release();
    // Five frames are more than the two that Waits.lua asked for. So woke staying 0 shows that the
    // release stopped the script from ever being resumed.
    Frames(5);
    EXPECT_EQ(mgr->count, 0) << "a released script stayed listed";
    EXPECT_EQ(Number("woke"), 0) << "a released script resumed";
}

TEST_F(ScriptTest, MenuCallsReachCreateInEveryStateOfTheScript) {
    int menu = 0;
    const char* create = "function Create(m) created = (created or 0) + 1 who = m end ";
    // Each script defines Create before doing anything else. So Create exists even when the main
    // chunk then fails or suspends.
    LuaScript* finished = Run("Done.lua", create);
    LuaScript* failed = Run("Failed.lua", std::string(create) + "error('late')");
    LuaScript* waiting = Run("Waiting.lua", std::string(create) + "WaitFrame(5)");
    EXPECT_EQ(failed->mode, SCRIPT_FINISHED);
    for (LuaScript* s : {finished, failed, waiting}) {
        // Each Call runs Create with the menu pointer as its one argument and expects no results.
        // The thread's stack depth is measured before and after.
        int before = lua_gettop(s->thread);
        s->GetGlobal("Create");
        s->PushPtr(&menu);
        EXPECT_EQ(s->Call(1, 0), 0) << s->fileName;
        EXPECT_EQ(lua_gettop(s->thread), before) << "a call leaves nothing behind on the thread";
        EXPECT_EQ(s->callThreadRef, -1) << "a helper thread is released after its call";
    }
    EXPECT_EQ(Number("created"), 3);
    // created reaches 3 and who is read from the manager's main state. So every script sets
    // globals in that one shared table.
    lua_State* L = ScriptMgrGet()->L;
    lua_getglobal(L, "who");
    EXPECT_EQ(lua_touserdata(L, -1), &menu);
    lua_pop(L, 1);
    EXPECT_EQ(waiting->mode, SCRIPT_WAIT_FRAMES) << "a call must not disturb a waiting script";
    // Five frames are the waiting script's own WaitFrame(5). The calls made in between did not
    // shorten or reset it.
    Frames(5);
    EXPECT_EQ(waiting->mode, SCRIPT_FINISHED);
}

TEST_F(ScriptTest, AnErrorInCreateIsReportedAndTheMenuGoesOn) {
    // Other's WaitFrame cannot suspend inside a call, so calling Other fails just as a missing
    // function does. Together with Create's error, that makes three runtime error boxes.
    LuaScript* s = Run("Menu.lua", "function Create(m) error('bad layout 100%d') end "
                                   "function Other() WaitFrame(1) end");
    s->GetGlobal("Create");
    s->PushPtr(nullptr);
    EXPECT_EQ(s->Call(1, 0), -1);
    EXPECT_NE(Boxes().find("[LuaScript Runtime Error]"), std::string::npos);
    // The literal %d survives into errorText, so the message is never used as a format string.
    EXPECT_NE(std::string(s->errorText).find("bad layout 100%d\n"), std::string::npos);
    s->GetGlobal("Other");
    EXPECT_EQ(s->Call(0, 0), -1) << "a call cannot wait: it must fail, not suspend";
    s->GetGlobal("Missing");
    EXPECT_EQ(s->Call(0, 0), -1);
    EXPECT_EQ(BoxCount("LuaScript Runtime Error"), 3);
    EXPECT_EQ(s->mode, SCRIPT_FINISHED);
}

// ---- errors ----

TEST_F(ScriptTest, SyntaxErrorsAreShownAndNothingRuns) {
    LuaScript* s = Run("Broken.lua", "ran = 1\nif then");
    EXPECT_EQ(s->mode, SCRIPT_FRESH);
    EXPECT_EQ(Number("ran"), 0);
    std::string boxes = Boxes();
    EXPECT_NE(boxes.find("[Syntax Error]"), std::string::npos);
    EXPECT_NE(boxes.find("Broken.lua:2:"), std::string::npos) << boxes;
    const std::string text = s->errorText;
    EXPECT_EQ(text.back(), '\n') << "a load error's text ends its line as a run error's does";

    LuaScript* missing = LuaScriptNew();
    EXPECT_EQ(missing->RunFile((dir / "Nowhere.lua").c_str()), -1);
    EXPECT_NE(std::string(missing->errorText).find("cannot open"), std::string::npos);
    Frames(2);
    // Broken.lua was started without auto-delete, and the missing-file script was made directly.
    // Neither is removed by the frames.
    EXPECT_EQ(ScriptMgrGet()->count, 2) << "scripts without auto-delete stay listed";
}

// A menu opened again and again runs its script each time: a missing or broken file is named
// once, and a file that cannot be read is not called a syntax error.
TEST_F(ScriptTest, AScriptThatCannotBeLoadedIsReportedOncePerFault) {
    const std::string nowhere = (dir / "Nowhere.lua");
    // Four attempts on the same missing file show only one Compile/Load box.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LuaScriptNew()->RunFile(nowhere.c_str()), -1);
    EXPECT_EQ(BoxCount("LuaScript Compile/Load Error"), 1) << Boxes();
    EXPECT_EQ(BoxCount("Syntax Error"), 0) << "a missing file has no syntax: " << Boxes();
    EXPECT_NE(Boxes().find("cannot open " + nowhere), std::string::npos) << Boxes();

    for (int i = 0; i < 3; ++i)
        Run("Broken.lua", "if then");
    EXPECT_EQ(BoxCount("Syntax Error"), 1) << Boxes();
    Run("Broken.lua", "ran = 1\nif then"); // edited, and broken elsewhere: a new fault
    EXPECT_EQ(BoxCount("Syntax Error"), 2) << Boxes();
}

TEST_F(ScriptTest, RuntimeErrorsFinishTheScriptAndKeepTheirText) {
    // The error is raised after the wait resumes, during Frames(1).
    LuaScript* s = Run("Fail.lua", "WaitFrame(1) error('boom 100%s%n')");
    Frames(1);
    EXPECT_EQ(s->mode, SCRIPT_FINISHED);
    std::string text = s->errorText;
    // The %s and %n are kept exactly as written, and a newline is added after them.
    EXPECT_NE(text.find("boom 100%s%n\n"), std::string::npos) << text;
    EXPECT_NE(Boxes().find("[LuaScript Runtime Error]"), std::string::npos);
    EXPECT_NE(Boxes().find("boom 100%s%n"), std::string::npos) << "an error text is no format";

    LuaScript* table = Run("Table.lua", "error({})");
    EXPECT_STREQ(table->errorText, "(error with no message)\n");

    // Level 0 adds no position prefix, so the text is only the x's. It is cut to 126 x's followed
    // by '\n', 127 characters in all.
    LuaScript* longer = Run("Long.lua", "error(string.rep('x', 300), 0)");
    EXPECT_EQ(std::strlen(longer->errorText), 127u);
    EXPECT_EQ(longer->errorText[126], '\n') << "a cut error text still ends its line";
    Frames(3);
}

namespace {
std::string s_boxShown;
// Records the text given to the message-box hook, so the test can measure it.
int ShowBox(const char*, const char* text) {
    s_boxShown = text;
    return 1;
}
} // namespace

// An error message a page long (one line of it a single 3,000-letter word) made a box tens of
// thousands of pixels wide: the box shows it broken and cut to fit the screen, the log whole.
TEST_F(ScriptTest, ALongErrorGivesABoxThatFitsTheScreenAndTheLogKeepsItWhole) {
    // The headless setting is saved and removed for the run, so the box reaches the hook. It is
    // put back afterwards only if it was set before.
    const char* const headlessSet = std::getenv("FAIRLARK_HEADLESS");
    const std::string headless = headlessSet ? headlessSet : "";
    SysWindowHooks hooks{};
    hooks.messageBox = ShowBox;
    SysSetWindowHooks(&hooks);
    unsetenv("FAIRLARK_HEADLESS");
    s_boxShown.clear();
    // The message is 400 copies of "word " (2,000 characters), then 3,000 x's, then 60 lines
    // reading "line", then THE END.
    LuaScript* s = Run("Long.lua", "error(string.rep('word ', 400) .. string.rep('x', 3000) .. "
                                   "string.rep('\\nline', 60) .. '\\nTHE END', 0)");
    if (headlessSet) setenv("FAIRLARK_HEADLESS", headless.c_str(), 1);
    SysSetWindowHooks(nullptr);
    EXPECT_TRUE(s->runFailed);
    ASSERT_FALSE(s_boxShown.empty()) << "no box was shown";
    size_t lines = 0, widest = 0;
    // Each pass measures one line, up to the next newline or to the end. For example, "ab\nc"
    // gives 2 lines with the widest being 2.
    for (size_t at = 0; at != std::string::npos; ++lines) {
        const size_t end = s_boxShown.find('\n', at);
        widest = std::max(widest, (end == std::string::npos ? s_boxShown.size() : end) - at);
        at = end == std::string::npos ? end : end + 1;
    }
    EXPECT_LE(widest, size_t(SYS_BOX_COLUMNS)) << "a line of the box is wider than the screen";
    EXPECT_LE(lines, size_t(SYS_BOX_LINES)) << "the box is taller than the screen";
    EXPECT_EQ(s_boxShown.compare(0, 10, "word word "), 0) << "the box does not begin the message";
    EXPECT_NE(s_boxShown.find("in the log"), std::string::npos) << "the cut is not said";
    // Boxes() must still hold the 3,000 x's unbroken before the first "\nline", and must end with
    // THE END.
    const std::string err = Boxes();
    EXPECT_NE(err.find(std::string(3000, 'x') + "\nline"), std::string::npos)
        << "the long word is not whole in the log";
    EXPECT_NE(err.find("THE END"), std::string::npos) << "the log lost the message's end";
}

TEST_F(ScriptTest, CoroutinesAScriptMakesAreNotScripts) {
    // The coroutine is not the script's own thread. So SetSvar inside it raises an error, which
    // coroutine.resume returns as msg, and svar 1 stays 0.
    LuaScript* s = Run("co.lua", "ok, msg = coroutine.resume(coroutine.create(function() "
                                 "SetSvar(1, 5) WaitFrame(1) end)) after = 1");
    EXPECT_EQ(Number("after"), 1);
    EXPECT_NE(Text("msg").find("not called from a script"), std::string::npos) << Text("msg");
    EXPECT_EQ(s->svars[1], 0);
    EXPECT_EQ(s->mode, SCRIPT_FINISHED) << "the inner wait must not set the outer script's mode";
}

TEST_F(ScriptTest, GlobalsSetFromTheEngineAreVisibleToScripts) {
    int object = 0;
    // The number comes first and the global's name second. The pointer reaches scripts as
    // userdata.
    LuaSetGlobalNumber(3, "C_OK");
    LuaSetGlobalPtr(&object, "EcThing");
    Run("g.lua", "ok = C_OK + 1 same = (EcThing ~= nil) and type(EcThing) == 'userdata'");
    EXPECT_EQ(Number("ok"), 4);
    EXPECT_EQ(Exec("assert(same)"), "");
    // Checks that io, os and package are absent while string and coroutine are present.
    EXPECT_EQ(Exec("assert(io == nil and os == nil and package == nil and string and coroutine)"),
              "")
        << "scripts get no file or process access beyond the base library";
}

TEST_F(ScriptTest, ScriptsRunOnTheNewerLanguageWithoutTheOldIdioms) {
    // The / operator gives a float, 3.0, while // gives the integer 3. unpack, loadstring and the
    // table library are all absent.
    Run("v.lua", "half = tostring(6 / 2) whole = tostring(6 // 2) "
                 "old = (unpack == nil and loadstring == nil and table == nil) and 1 or 0");
    EXPECT_EQ(Text("half"), "3.0") << "a division makes a float, which prints with its point";
    EXPECT_EQ(Text("whole"), "3");
    EXPECT_EQ(Number("old"), 1);
    // Because table is nil, table.getn raises a runtime error, and the script ends as finished.
    LuaScript* s = Run("getn.lua", "n = table.getn({1, 2})");
    EXPECT_EQ(s->mode, SCRIPT_FINISHED);
    EXPECT_NE(Boxes().find("[LuaScript Runtime Error]"), std::string::npos);
}

TEST_F(ScriptTest, ReturnAndMakeAbortableLetTheScriptGoOn) {
    // Neither call suspends the script, and MakeAbortable records this script as the manager's
    // abortable one.
    LuaScript* s = Run("a.lua", "Script.Return(1, 'two') MakeAbortable() after = 1");
    EXPECT_EQ(Number("after"), 1);
    EXPECT_EQ(ScriptMgrGet()->abortable, s);
    // Exec runs code outside any script, so SetSvar returns an error text there.
    EXPECT_NE(Exec("SetSvar(1, 1)"), "") << "svars outside a script are an error, not a crash";
}
