// The end-of-day summary: its figures, the three ways on in both game modes, and what a failed
// career save leaves.
#include "tests/ui/Menus/EndOfDayDoubles.h"

#include "engine/EntTree.h"
#include "engine/Files.h"
#include "game/Ents/AttrBase.h"
#include "game/MtGame.h"
#include "game/MtGameSave.h"
#include "ui/Menus/MenuEndOfDay.h"
#include "ui/Menus/MenuYesNo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {
using MenuEndOfDayTest = EndOfDayTest;

// Tests the end-of-day summary menu by opening it over the fixture's HUD with hand-set cash,
// deposits and career, then pressing its buttons and reading its text cells, the game's fields and
// the career file on disk. Button 0 runs another day and 1 is Save and Exit; in a sandbox, 2 is
// exit without saving. Failures are forced in two ways: a plain file placed where the career's
// folder must go, or the file layer's write fault. Each failure test then checks that cash,
// deposits, career and file are unchanged and that the summary returns when the box closes. The
// helpers turn a career name into its save path (empty when MtGameCareerPath fails), flatten a
// career record into one string, and test whether a path exists.
std::string CareerFile(const char* career) {
    char path[1024];
    return MtGameCareerPath(path, sizeof path, career) ? std::string(path) : std::string();
}

// The career record's fields, as text to compare.
std::string CareerText(const Career& c) {
    // Joined with spaces into one string, so a failed comparison prints every field and shows
    // which one changed.
    return std::string(c.name) + " " + std::to_string(c.cash) + " " + std::to_string(c.cashSave) +
           " " + c.venueUnlock + " " + c.attrUnlock + " " + std::to_string(c.difficulty) + " " +
           std::to_string(c.daysRun);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // stat succeeds for a folder as well as a file, so this is true for either kind of entry.
    return stat(path.c_str(), &st) == 0;
}
} // namespace

TEST_F(MenuEndOfDayTest, TheFiguresShowTheDaysMoney) {
    keepLog = true;
    // Cash is in cents: 100000 opens the day at $1000 and 85000 ends it at $850.
    StartDay(MTGAME_SANDBOX, "Ann", 100000, 85000);
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    EXPECT_STREQ(eod->GetName(), "MenuEndOfDay");
    std::vector<std::u16string> texts = Texts(eod);
    ASSERT_GE(texts.size(), 5u);
    // The five figure lines are the last texts in the menu; any texts before them are not checked
    // here.
    const size_t first = texts.size() - 5;
    EXPECT_EQ(texts[first], u"Starting Cash: $1000");
    EXPECT_EQ(texts[first + 1], u"Ending Cash: $850");
    EXPECT_EQ(texts[first + 2], u" - equipment at the day's start: $0");
    EXPECT_EQ(texts[first + 3], u" + deposit returns: $0");
    // 850 - 1000 = -150, printed with the sign after the dollar mark.
    EXPECT_EQ(texts[first + 4], u" LOSS: $-150") << "a loss prints negative";
    // The log keeps the raw cent values, unlike the dollar lines on screen.
    EXPECT_NE(LogText().find("MenuEndOfDay: start 100000 end 85000 deposits 0 returns 0\n"),
              std::string::npos);
    EntDestroyTree(eod);

    // No difference is a loss of 0. The line taken off is not the deposits placed but the worth
    // the day opened on, cut toward zero as every line is, and the profit is the lines as shown.
    Game()->cash = 100000;
    // Ending cash equals starting cash again, and 199 cents sit on deposit, yet the equipment line
    // stays $0 because it is not taken from onDeposit.
    Game()->onDeposit = 199;
    eod = OpenSummary();
    texts = Texts(eod);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts.back(), u" LOSS: $0");
    EXPECT_EQ(texts[texts.size() - 3], u" - equipment at the day's start: $0");
    EntDestroyTree(eod);
    // 199 cents of worth at the day's start shows as $1, because 199 / 100 is cut toward zero.
    Game()->day.startValue = 199;
    eod = OpenSummary();
    texts = Texts(eod);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[texts.size() - 3], u" - equipment at the day's start: $1");
    // The profit comes from the shown dollars: 1000 - 1000 - 1 + 0 = -1, not a rounded -1.99.
    EXPECT_EQ(texts.back(), u" LOSS: $-1") << "1000 - 1000 - 1 + 0, as the lines read";
    EntDestroyTree(eod);
    // Reset so that the start value does not also come off the profit checked below.
    Game()->day.startValue = 0;

    // An attraction's value comes back: cash = start still makes a profit of it.
    AttrBase* attr = MakeAttr(0, 0.625f);
    ASSERT_NE(attr, nullptr);
    ASSERT_NE(attr->info, nullptr);
    attr->inert = false; // an inert attraction is worth nothing
    int32_t returns = 0;
    MtGameSumAttrValue(app.GetRoot(), &returns);
    EXPECT_EQ(returns, int32_t(attr->info->deposit * 0.75)) << "a quarter worn off";
    // At least 100 cents, so the dollar figure is at least 1 and a returns line that stays at $0
    // would fail.
    ASSERT_GE(returns, 100);
    // A large onDeposit with no effect on the lines shows that the returns line comes from the
    // attractions' worth.
    Game()->onDeposit = 50000;
    eod = OpenSummary();
    texts = Texts(eod);
    ASSERT_GE(texts.size(), 5u);
    // Widens each ASCII digit of the whole dollars, so returns of 3750 cents give u"37".
    const std::u16string dollars = [&] {
        std::u16string s;
        for (char c : std::to_string(returns / 100))
            s += char16_t(c);
        return s;
    }();
    EXPECT_EQ(texts[texts.size() - 2], u" + deposit returns: $" + dollars);
    // Cash equals the start, so the profit is the returns alone.
    EXPECT_EQ(texts.back(), u" PROFIT: $" + dollars);
    // Only control events while active.
    eod->ClearActive();
    // Button 0 would run another day and destroy the summary; inactive, it must stay.
    Press(0);
    EXPECT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), eod) << "an inactive summary ignores presses";
}

TEST_F(MenuEndOfDayTest, RunAnotherDayGoesOnWithTheEndingCash) {
    StartDay(MTGAME_CAREER, "Ann", 100000, 90000);
    // This deposit must not reach the saved cash, which the last check confirms.
    Game()->onDeposit = 20000;
    Game()->career.daysRun = 4;
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    // The real button, pressed with the pointer.
    Click(eod->FindCtl(0));
    EXPECT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), nullptr) << "the summary is gone";
    MtGame* game = Game();
    EXPECT_EQ(game->cash, 90000);
    EXPECT_EQ(game->career.cash, 90000) << "start-of-day cash is the ending cash";
    EXPECT_EQ(game->career.daysRun, 5);
    EXPECT_EQ(game->dayOver, 1) << "the day waits for the HUD's Start";
    EXPECT_EQ(hud->activations, 1);
    EXPECT_TRUE(hud->IsActive());
    // Read back from disk, so the test checks what was written and not only the fields in memory.
    const std::string saved = ReadText(CareerFile("Ann"));
    EXPECT_NE(saved.find("daysRun=5"), std::string::npos) << saved;
    // The newline on each side makes the match a whole line, so a key ending in "cash" or a longer
    // number cannot pass.
    EXPECT_NE(saved.find("\ncash=90000\n"), std::string::npos)
        << "nothing stands: the career holds the ending cash alone, whatever onDeposit says";
}

TEST_F(MenuEndOfDayTest, ASandboxDayWritesNoCareer) {
    StartDay(MTGAME_SANDBOX, "Bob", 5000, 6000);
    ASSERT_NE(OpenSummary(), nullptr);
    Press(0);
    EXPECT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), nullptr);
    // The sandbox path writes no career file at all, even though a name is set.
    EXPECT_FALSE(Exists(CareerFile("Bob")));
    EXPECT_EQ(Game()->cash, 6000);
    EXPECT_EQ(Game()->career.cash, 6000);
}

TEST_F(MenuEndOfDayTest, AFailedCareerSaveOnRunAnotherDayIsShownOverTheSummary) {
    StartDay(MTGAME_CAREER, "Ann", 1000, 2000);
    // A file where the career's folder must go: the save cannot be written, even by root.
    std::ofstream(std::string(MtGameSaveFolder()) + "Ann") << "sentinel";
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    Press(0);
    // Run another day must not go ahead when the save fails.
    ASSERT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), eod) << "the day went on unsaved";
    auto* box = Find<MenuYesNo>("MenuYesNo");
    ASSERT_NE(box, nullptr) << "the failure is shown";
    EXPECT_EQ(std::u16string(box->title), u"SAVE FAILED");
    // The box's first line names the save that failed.
    EXPECT_EQ(std::u16string(box->lines[0]), u"Ann");
    EXPECT_EQ(hud->activations, 0) << "the HUD waits for the summary";
    EXPECT_EQ(Game()->cash, 2000);
    // Still the start cash, not 2000: the day's start is not advanced until a save succeeds.
    EXPECT_EQ(Game()->career.cash, 1000) << "the day's start is as it was";
    Press(0); // the box's OK
    EXPECT_EQ(Find<MenuYesNo>("MenuYesNo"), nullptr);
    EXPECT_TRUE(eod->IsActive()) << "the summary is given back, to try again or leave";
    // The failed save neither overwrote nor removed the file in its way.
    EXPECT_EQ(ReadText(std::string(MtGameSaveFolder()) + "Ann"), "sentinel");
}

// A write that fails halfway, on each way on from a career's day: the old career file, the live
// cash, deposits and career stay exactly as they were, and the summary waits under the box.
TEST_F(MenuEndOfDayTest, AFailedEndOfDayWriteLeavesTheGameAndTheCareerFileAsTheyWere) {
    StartDay(MTGAME_CAREER, "Ann", 1000, 2000);
    MtGame* game = Game();
    AttrBase* attr = MakeAttr(0, 0.5f);
    ASSERT_NE(attr, nullptr);
    attr->inert = false;
    game->onDeposit = 700;
    game->career.daysRun = 6;
    // A first save that succeeds gives a career file on disk to compare against after the failing
    // writes.
    ASSERT_TRUE(MtGameSaveCareer(game, "Ann"));
    const std::string file = ReadText(CareerFile("Ann"));
    const std::string career = CareerText(game->career);
    // Road 0 is Run Another Day and road 1 is Save and Exit; both must leave everything as it was.
    for (int32_t road : {0, 1}) {
        MenuEndOfDay* eod = OpenSummary();
        ASSERT_NE(eod, nullptr);
        // The fault is on only for the press and is cleared before the reads below, which use the
        // same file layer.
        FileSetWriteFault(true);
        Press(road);
        FileSetWriteFault(false);
        EXPECT_EQ(game->cash, 2000) << "road " << road;
        EXPECT_EQ(game->onDeposit, 700) << "road " << road;
        EXPECT_EQ(CareerText(game->career), career) << "road " << road;
        EXPECT_EQ(ReadText(CareerFile("Ann")), file) << "road " << road;
        // The one child is the attraction, so even Save and Exit left the world in place.
        EXPECT_EQ(Children(app.GetWorld()), 1) << "the carnival stands, road " << road;
        ASSERT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), eod) << "road " << road;
        ASSERT_NE(Find<MenuYesNo>("MenuYesNo"), nullptr) << "road " << road;
        // Closes the failure box; the summary it covered must then be active again.
        Press(1);
        EXPECT_TRUE(eod->IsActive()) << "road " << road;
        // Destroyed and stepped so that the next road opens a fresh summary.
        EntDestroyTree(eod);
        Step();
    }
}

// Both ways on save the same career for the same carnival: the ending cash and the worth the
// summary's deposit returns show, not the price the worn equipment was bought at.
TEST_F(MenuEndOfDayTest, BothRoadsSaveTheSameCashForTheSameCarnival) {
    StartDay(MTGAME_CAREER, "Ann", 1000, 2000);
    MtGame* game = Game();
    AttrBase* attr = MakeAttr(0, 0.625f);
    ASSERT_NE(attr, nullptr);
    attr->inert = false;
    int32_t returns = 0;
    MtGameSumAttrValue(app.GetRoot(), &returns);
    ASSERT_GT(returns, 0);
    // The worth must be below the price, or the test could not tell which of the two was saved.
    ASSERT_LT(returns, attr->info->deposit) << "nothing wore: worth and price are one";
    std::string saved[2];
    for (int32_t road : {0, 1}) {
        // The first road changes cash, career and days, so every road starts again from the same
        // state.
        game->cash = 2000;
        game->career.cash = 1000;
        game->career.daysRun = 4;
        game->onDeposit = attr->info->deposit;
        ASSERT_NE(OpenSummary(), nullptr);
        Press(road);
        ASSERT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), nullptr) << "road " << road;
        saved[road] = ReadText(CareerFile("Ann"));
        // With a price of 1000 cents, the worn worth would be 750 and the saved line would read
        // cash=2750.
        EXPECT_NE(saved[road].find("\ncash=" + std::to_string(2000 + returns) + "\n"),
                  std::string::npos)
            << "road " << road << ":\n"
            << saved[road];
    }
    EXPECT_EQ(saved[0], saved[1]) << "the two roads saved two careers";
}

TEST_F(MenuEndOfDayTest, CareerSaveAndExitSavesClearsAndShowsTheSummary) {
    StartDay(MTGAME_CAREER, "Ann", 1000, 2000);
    Game()->career.daysRun = 2;
    AttrBase* attr = MakeAttr(0);
    ASSERT_NE(attr, nullptr);
    attr->inert = false;
    int32_t returns = 0;
    MtGameSumAttrValue(app.GetRoot(), &returns);
    // An extra viewport child, so the check below shows that Save and Exit empties the viewports
    // too.
    ASSERT_NE(EntCreateChild("EntNull", app.GetViewports()), nullptr);
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    const std::vector<std::u16string> texts = Texts(eod);
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), u"A layout not saved is lost with Save and Exit."),
        texts.end())
        << "nothing says the layout goes with Save and Exit";
    Press(1);
    // The attractions' worth is added to the live cash before it is saved.
    EXPECT_EQ(Game()->cash, 2000 + returns) << "the attractions' value is returned";
    EXPECT_EQ(Game()->career.daysRun, 3);
    const std::string saved = ReadText(CareerFile("Ann"));
    EXPECT_NE(saved.find("daysRun=3"), std::string::npos) << saved;
    // The world and viewports are emptied only after a save that succeeds.
    EXPECT_EQ(Children(app.GetWorld()), 0);
    EXPECT_EQ(Children(app.GetViewports()), 0);
    EXPECT_EQ(Children(Menus()), 1) << "nothing but the career summary";
    EXPECT_NE(Find<Menu3Base>("MenuCareerSummary"), nullptr);
}

TEST_F(MenuEndOfDayTest, AFailedCareerSaveAndExitRestoresTheGameAndKeepsTheWorld) {
    StartDay(MTGAME_CAREER, "Ann", 1000, 2000);
    MtGame* game = Game();
    game->onDeposit = 700;
    game->career.daysRun = 6;
    ASSERT_NE(MakeAttr(0), nullptr);
    // A file in the career folder's place again makes the save fail.
    std::ofstream(std::string(MtGameSaveFolder()) + "Ann") << "sentinel";
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    Press(1);
    EXPECT_EQ(game->cash, 2000);
    EXPECT_EQ(game->onDeposit, 700);
    EXPECT_EQ(game->career.cash, 1000);
    EXPECT_EQ(game->career.daysRun, 6);
    EXPECT_EQ(Children(app.GetWorld()), 1) << "the world stays";
    ASSERT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), eod);
    // The summary stays but is inactive while the failure box covers it.
    EXPECT_FALSE(eod->IsActive());
    auto* box = Find<MenuYesNo>("MenuYesNo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->title), u"SAVE FAILED");
    EXPECT_EQ(std::u16string(box->lines[1]), u"The file could not be written.");
    // EEXIST comes from creating the folder over the existing file.
    EXPECT_EQ(Narrow(box->lines[2]), std::strerror(EEXIST)) << "the system's reason";
    Press(1); // the box's Cancel gives the summary back
    EXPECT_TRUE(eod->IsActive());
    EXPECT_EQ(ReadText(std::string(MtGameSaveFolder()) + "Ann"), "sentinel");
}

TEST_F(MenuEndOfDayTest, SandboxSaveAndExitAndExitWithoutSavingOpenTheirDialogs) {
    StartDay(MTGAME_SANDBOX, "Ann", 1000, 2000);
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    // In a sandbox, Save and Exit hands off to the sandbox save dialog and closes the summary.
    Press(1);
    EXPECT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), nullptr);
    ASSERT_EQ(Opened().size(), 1u);
    EndOfDayStandIn* save = Opened()[0];
    EXPECT_STREQ(save->GetName(), "MenuSandboxSave");
    EXPECT_EQ(save->returnClass, "MenuEndOfDay") << "the dialog comes back to the summary";
    // The dialog gets the summary's opener, the HUD, so it can open the summary again over the
    // same menu.
    EXPECT_EQ(save->returnMenu.Get(), hud) << "with the summary's opener";
    EXPECT_EQ(Children(app.GetWorld()), 0);
    // Only the dialog is destroyed; the summary is reopened fresh below.
    EntDestroyTree(save);

    eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    // Button 2 exits without saving, which first asks for confirmation.
    Press(2);
    ASSERT_EQ(Opened().size(), 2u);
    EndOfDayStandIn* confirm = Opened()[1];
    EXPECT_STREQ(confirm->GetName(), "MenuInGameConfirm");
    EXPECT_EQ(confirm->returnClass, "MenuInGame");
    EXPECT_EQ(confirm->returnMenu.Get(), eod);
    EXPECT_FALSE(eod->IsActive()) << "the summary waits behind the confirmation";
    confirm->Cancel();
    // The step lets the cancelled confirmation give control back to the summary.
    Step();
    EXPECT_TRUE(eod->IsActive());
    EXPECT_EQ(Find<MenuEndOfDay>("MenuEndOfDay"), eod);
}

TEST_F(MenuEndOfDayTest, EquipmentStandingSinceTheMorningIsNoProfitOfTheDay) {
    StartDay(MTGAME_CAREER, "Ann", 100000, 100000);
    AttrBase* attr = MakeAttr(0);
    ASSERT_NE(attr, nullptr);
    attr->inert = false;
    MtGame* game = Game();
    // Bought on an earlier day: standing when this one starts, then a day of $100 of costs.
    MtGameStartDay(game);
    ASSERT_EQ(game->cash, 100000);
    // 10000 cents spent: the day's $100 of costs.
    game->cash = 90000;
    MtGameEndOfDay(game);
    MenuEndOfDay* eod = OpenSummary();
    ASSERT_NE(eod, nullptr);
    const std::vector<std::u16string> texts = Texts(eod);
    ASSERT_GE(texts.size(), 5u);
    // The standing worth W comes off as the start value and comes back as returns: 900 - 1000 - W
    // + W = -100.
    EXPECT_EQ(texts.back(), u" LOSS: $-100") << "the morning's equipment was counted as a return";
}
