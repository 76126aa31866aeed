// The reports hub and the carnival summary: the pause and its end at each step, the choices, the
// way back to the HUD, and a hub whose report cannot be made.
#include "tests/ui/Menus/ReportTestWorld.h"

#include "game/Ents/AttrBase.h"
#include "game/MtGame.h"
#include "ui/Menus/MenuReportMaint.h"
#include "ui/Menus/MenuReportSummary.h"
#include "ui/Menus/MenuReports.h"
#include "ui/StaticText.h"
#include "ui/TextButton.h"

#include <set>

namespace {
// A class that refuses to be made, standing in for a report left out of the start-up.
intptr_t RefusedPowerProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    // Returns 0 for every message and fills in a name only when asked for its class name. It
    // writes that name, at most 64 bytes, into the buffer b points to.
    if (message == ENT_CLASS_MSG_CLASS_NAME)
        std::snprintf(reinterpret_cast<char*>(b), 64, "MenuReportPower");
    return 0;
}

// Adds helpers over ReportTest for the hub and summary tests.
class ReportsHubTest : public ReportTest {
  protected:
    // A timer scale of 2 is set before the hub opens, so a paused game (0) can be told apart from
    // one resumed at its own speed (2).
    MenuReports* OpenHub() {
        MtGameSetTimerScale(Game(), 2.0f);
        auto* hub = dynamic_cast<MenuReports*>(MenuReportsOpen(Menus(), &hud->pending, hud));
        Step();
        return hub;
    }
    // Collects the labels of the menu's direct StaticText children into a set; repeated labels
    // collapse, so the checks test presence only.
    std::set<std::u16string> Texts(Menu3Base* menu) {
        std::set<std::u16string> out;
        for (EntNode* c = menu->node->firstChild; c; c = c->next)
            if (auto* t = dynamic_cast<StaticText*>(c->object)) out.insert(t->label);
        return out;
    }
};
} // namespace

TEST_F(ReportsHubTest, TheHubOffersSixChoicesAndPausesTheGame) {
    StartReports();
    MenuReports* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(ClockSpeed(), 0.0f) << "the hub did not pause the game";
    EXPECT_STREQ(hub->name, "MenuReports");
    // Control ids 0 to 5 carry these labels in order. The first five stand 38 apart from y 276 to
    // 428, and Done stands at 485; all are at x 512 with horizAlign 1.
    const char16_t* labels[6] = {u"Summary",   u"Power",       u"Maintenance",
                                 u"Employees", u"Hourly Cost", u"Done"};
    const int ys[6] = {276, 314, 352, 390, 428, 485};
    for (int id = 0; id < 6; ++id) {
        auto* button = dynamic_cast<TextButton*>(hub->FindCtl(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(std::u16string(button->label), labels[id]);
        EXPECT_EQ(std::make_pair(button->pos.x, button->pos.y),
                  std::make_pair(512.0f, float(ys[id])));
        EXPECT_EQ(button->horizAlign, 1);
    }
    // Focus starts on Summary, so Enter opens the summary.
    EXPECT_EQ(Ctl3GetFocus(), hub->FindCtl(REPORTS_SUMMARY));

    // Enter on the focused "Summary", through the input layer.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr) << "the hub stayed";
    auto* summary = Find<MenuReportSummary>("MenuReportSummary");
    ASSERT_NE(summary, nullptr);
    // The summary is parented under the menus root and not under the hub, which is gone by now.
    EXPECT_EQ(EntGetParent(summary), Menus());
    EXPECT_EQ(ClockSpeed(), 0.0f) << "the summary did not pause the game again";
    // Control 4 is the summary's OK.
    ClickId(summary, 4);
    EXPECT_EQ(Find<MenuReportSummary>("MenuReportSummary"), nullptr);
    EXPECT_EQ(ClockSpeed(), 2.0f) << "OK did not resume the game at its speed";
    EXPECT_EQ(hud->activations, 1) << "OK did not return to the HUD";
    EXPECT_TRUE(hud->active);
}

TEST_F(ReportsHubTest, EachListChoiceOpensItsReportWhoseOkReturnsToTheHud) {
    // Keeps the log, so LogText can find the line printed when each report opens.
    keepLog = true;
    StartReports();
    const std::pair<int32_t, const char*> choices[] = {{REPORTS_POWER, "MenuReportPower"},
                                                       {REPORTS_MAINT, "MenuReportMaint"},
                                                       {REPORTS_EMPLOYEES, "MenuReportEmployees"},
                                                       {REPORTS_HOURLY, "MenuReportHourly"}};
    for (const auto& [id, cls] : choices) {
        // The HUD's counters are reset on each pass, so every choice is checked on its own.
        hud->activations = 0;
        hud->ClearActive();
        MenuReports* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        ClickId(hub, id);
        auto* report = Find<MenuReportBase>(cls);
        ASSERT_NE(report, nullptr) << cls;
        // The line a driver of the real program waits on before it answers the report.
        const std::string line = std::string("Menu: ") + cls + " (" + cls + ")\n";
        EXPECT_NE(LogText().find(line), std::string::npos) << cls;
        EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr) << cls;
        // The report's opener is the HUD and not the hub, and its viewed entity goes to the HUD's
        // pending slot; that is why OK returns to the HUD.
        EXPECT_EQ(report->opener.Get(), hud) << cls;
        EXPECT_EQ(report->viewedOut, &hud->pending) << cls;
        // The game stays paused through the hand-over from the hub to the report.
        EXPECT_EQ(ClockSpeed(), 0.0f) << cls;
        EXPECT_EQ(hud->activations, 0) << cls;
        ClickId(report, REPORT_OK);
        EXPECT_EQ(Find<MenuReportBase>(cls), nullptr) << cls;
        EXPECT_EQ(ClockSpeed(), 2.0f) << cls;
        EXPECT_EQ(hud->activations, 1) << cls;
        EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr) << cls << ": OK went back to the hub";
    }
}

TEST_F(ReportsHubTest, DoneLeavesTheGameAtItsSpeed) {
    StartReports();
    MenuReports* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ClickId(hub, REPORTS_DONE);
    EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr);
    EXPECT_EQ(ClockSpeed(), 2.0f);
    EXPECT_EQ(hud->activations, 1);
}

TEST_F(ReportsHubTest, AReportThatCannotBeMadeLeavesTheHubUpAndPaused) {
    // Registers the refusing class under the power report's name, along with the game class and
    // the HUD double.
    registerFirst = [] {
        EntCreateClass(RefusedPowerProc, 0, 0);
        EntCreateClass(EcMtGameProc, 0, 0);
        EntCreateClass(ReportHudDoubleProc, 0, 0);
    };
    keepLog = true;
    StartReports();
    MenuReports* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ClickId(hub, REPORTS_POWER);
    // The hub stays open and keeps the game paused, logs the failure and leaves the HUD inactive;
    // Done then closes it and resumes as usual.
    EXPECT_EQ(Find<MenuReports>("MenuReports"), hub) << "the hub went with no report in its place";
    EXPECT_EQ(ClockSpeed(), 0.0f) << "the hub left the game running under it";
    EXPECT_NE(LogText().find("MenuReports: cannot open MenuReportPower\n"), std::string::npos);
    EXPECT_EQ(hud->activations, 0);
    ClickId(hub, REPORTS_DONE);
    EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr);
    EXPECT_EQ(hud->activations, 1);
    EXPECT_EQ(ClockSpeed(), 2.0f);
}

TEST_F(ReportsHubTest, TheSummaryShowsMoneyAndTheRankOfTheDaysStart) {
    StartReports();
    MtGame* game = Game();
    std::snprintf(game->career.name, sizeof game->career.name, "Ada's Midway");
    const int32_t* tiers = game->gameVals.tierAchievement;
    // The cash at the start of the day sits in tier 1, so the rank shown is tier 1's name and the
    // next rank is at tiers[2].
    game->career.cash = tiers[1] + 12345; // the start of the day: tier 1
    // Today's cash reaches tier 3 but does not change the rank shown.
    game->cash = tiers[3] + 100;          // today's takings reach the top tier
    // On deposit: what the equipment standing gives back, as the end-of-day summary's returns
    // say, not the full deposits paid for it.
    game->onDeposit = 98765;
    // A wear of 0.625 leaves the ride worth less than its deposit; the On Deposit line shows that
    // worth, not onDeposit.
    AttrBase* worn = MakeAttr(0, 0.625f);
    ASSERT_NE(worn, nullptr);
    worn->inert = false;
    const int32_t worth = AttrBaseValue(worn);
    ASSERT_LT(worth, worn->info->deposit) << "a quarter worn off";
    MtGameSetTimerScale(game, 2.0f);
    Menu3Base* summary = MenuReportSummaryOpen(Menus(), hud);
    ASSERT_NE(summary, nullptr);
    Step();
    EXPECT_EQ(ClockSpeed(), 0.0f);
    const std::set<std::u16string> texts = Texts(summary);
    auto has = [&](const std::u16string& t) { return texts.count(t) == 1; };
    // Whole dollars are cut from cents, so 12345 cents gives "123".
    auto dollars = [](int32_t cents) {
        std::string s = std::to_string(cents / 100);
        return std::u16string(s.begin(), s.end());
    };
    EXPECT_TRUE(has(u"Carnival Summary"));
    EXPECT_TRUE(has(u"Ada's Midway"));
    EXPECT_TRUE(has(u"Cash Before Today: $" + dollars(tiers[1] + 12345)));
    EXPECT_TRUE(has(u"Current Cash: $" + dollars(tiers[3] + 100)));
    EXPECT_TRUE(has(u"On Deposit: $" + dollars(worth)));
    EXPECT_TRUE(has(u"Current Rank: " + std::u16string(game->gameVals.tierName[1])))
        << "the rank follows the cash at the start of the day";
    EXPECT_TRUE(has(u"Next rank at: $" + dollars(tiers[2])));
    ClickId(summary, 4);

    // Cash at the start of the day above tier 3's mark gives the top rank: the master line is
    // shown, and no text mentions a next rank.
    game->career.cash = tiers[3] + 1;
    summary = MenuReportSummaryOpen(Menus(), hud);
    ASSERT_NE(summary, nullptr);
    Step();
    const std::set<std::u16string> top = Texts(summary);
    EXPECT_EQ(top.count(u"You are a Master of the Midway!"), 1u);
    EXPECT_EQ(top.count(u"Current Rank: " + std::u16string(game->gameVals.tierName[3])), 1u);
    for (const std::u16string& t : top)
        EXPECT_EQ(t.find(u"Next rank"), std::u16string::npos) << Narrow(t);
    ClickId(summary, 4);
    EXPECT_EQ(ClockSpeed(), 2.0f);
    // Each of the two summaries activated the HUD once when it closed.
    EXPECT_EQ(hud->activations, 2);
}

// Opened straight from the HUD, without the hub, a report still pauses the game and resumes it
// when it closes.
TEST_F(ReportsHubTest, AReportOpenedStraightFromTheHudPausesAndResumes) {
    StartReports();
    MtGameSetTimerScale(Game(), 2.0f);
    Menu3Base* report = MenuReportMaintOpen(Menus(), &hud->pending, hud);
    ASSERT_NE(report, nullptr);
    Step();
    EXPECT_EQ(ClockSpeed(), 0.0f);
    ClickId(report, REPORT_OK);
    EXPECT_EQ(ClockSpeed(), 2.0f);
    EXPECT_TRUE(hud->active);
    EXPECT_EQ(hud->activations, 1);

    // No opener and nowhere to store a viewed entity: OK still closes and resumes.
    report = MenuReportMaintOpen(Menus(), nullptr, nullptr);
    ASSERT_NE(report, nullptr);
    Step();
    EXPECT_EQ(ClockSpeed(), 0.0f);
    ClickId(report, REPORT_OK);
    EXPECT_EQ(Find<Menu3Base>("MenuReportMaint"), nullptr);
    EXPECT_EQ(ClockSpeed(), 2.0f);
    // With no opener, closing the report activates nothing, so the count stays at 1.
    EXPECT_EQ(hud->activations, 1);
}

// By keys alone: Down and Enter open each report, Up and Down move its rows, Escape leaves it
// for the HUD; Escape leaves the hub and the summary too.
TEST_F(ReportsHubTest, EachReportIsUsedAndLeftByTheKeys) {
    StartReports();
    // Gives the lists rows to move through; a report with fewer than two rows skips the Down and
    // Up check.
    for (int i = 0; i < 3; ++i)
        MakeAttr(0);
    const char* const names[] = {"MenuReportSummary", "MenuReportPower", "MenuReportMaint",
                                 "MenuReportEmployees", "MenuReportHourly"};
    // The choice ids start at REPORTS_SUMMARY and index names directly. Focus starts on Summary,
    // so id presses of Down reach choice id.
    for (int32_t id = REPORTS_SUMMARY; id < REPORTS_DONE; ++id) {
        hud->activations = 0;
        hud->ClearActive();
        ASSERT_NE(OpenHub(), nullptr);
        for (int32_t down = 0; down < id; ++down)
            Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(Find<MenuReports>("MenuReports"), nullptr) << id;
        ASSERT_NE(Find<Menu3Base>(names[id]), nullptr) << names[id];
        if (auto* report = Find<MenuReportBase>(names[id]); report && report->rowCount >= 2) {
            Tap(SDL_SCANCODE_DOWN);
            EXPECT_EQ(report->selected, 1) << names[id] << ": Down did not move the row";
            Tap(SDL_SCANCODE_UP);
            EXPECT_EQ(report->selected, 0) << names[id];
        }
        // Escape must close the report, activate the HUD once and resume the game at 2.
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(hud->activations, 1) << id << ": Escape did not leave the report";
        EXPECT_EQ(ClockSpeed(), 2.0f) << id;
    }
    // The hub itself is checked last: Escape closes it and activates the HUD.
    hud->activations = 0;
    hud->ClearActive();
    ASSERT_NE(OpenHub(), nullptr);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Find<MenuReports>("MenuReports"), nullptr) << "Escape did not leave the hub";
    EXPECT_EQ(hud->activations, 1);
}
