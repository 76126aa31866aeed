// A sandbox day saved and played again on the default venue through the real screens: placed
// through the HUD, ended from its debug row, saved from the end of the day under a typed name,
// loaded from the main menu's sandbox road, and saved once more from the pause menu; the two
// files must hold the same entities. Then the sandbox's staff and money on the same roads: hired
// carnies saved, loaded and paid; a new sandbox after a loaded one showing and starting with its
// own cash; equipment built past $0 counted as no profit.
#include "tests/ui/Menus/HudFixture.h"

#include "engine/EntTree.h"
#include "engine/FrameClock.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/Carny.h"
#include "game/GameGridCore.h"
#include "game/MtGameSave.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Menus/EmployeesRoad.h"
#include "tests/ui/Menus/ReportTestWorld.h"
#include "ui/EditLine.h"
#include "ui/GraphicButton.h"
#include "ui/Menus/HudPlacement.h"
#include "ui/Menus/MenuClearScene.h"
#include "ui/Menus/MenuEndOfDay.h"
#include "ui/Menus/MenuGameRunningOpen.h"
#include "ui/Menus/MenuInGame.h"
#include "ui/Menus/MenuLoadList.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Menus/MenuMidwaySelector.h"
#include "ui/Menus/MenuPlayQuestion.h"
#include "ui/Menus/MenuReportBase.h"
#include "ui/Menus/MenuReports.h"
#include "ui/Menus/MenuSandbox.h"
#include "ui/Menus/MenuSaveDialog.h"
#include "ui/Menus/MenuVenueSetup.h"
#include "ui/StaticText.h"
#include "ui/StaticTextBox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a placed attraction is, as far as a save keeps it.
struct Placed {
    int32_t type;
    float yaw;
    int cx, cz;
    bool operator==(const Placed& o) const {
        return type == o.type && std::fabs(yaw - o.yaw) < 1e-4f && cx == o.cx && cz == o.cz;
    }
    bool operator<(const Placed& o) const { return cx != o.cx ? cx < o.cx : cz < o.cz; }
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{type " << p.type << ", yaw " << p.yaw << ", cell " << p.cx << "," << p.cz
               << "}";
}

// Every section of an ini text but the named one, as (section, its lines in order).
std::map<std::string, std::vector<std::string>> SectionsBut(const std::string& text,
                                                            const std::string& skipped) {
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line;
            if (section != "[" + skipped + "]") out[section];
            continue;
        }
        if (section != "[" + skipped + "]") out[section].push_back(line);
    }
    return out;
}

class SaveRoadTest : public EmployeesRoad<HudTest> {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        // The real game object and every real screen: no stand-in for what the HUD opens.
        registerFirst = [] { EntCreateClass(EcMtGameProc, 0, 0); };
    }

    Menu3Base* Shown(const char* name) { return ShownMenu(name); }

    void Click(Ctl3Base* control) { ClickOn(control); }

    // The HUD after its venue intro, which Enter closes.
    void PassIntro() {
        for (int i = 0; i < 4 && !Shown("MenuVenueIntro"); ++i)
            Step();
        ASSERT_NE(Shown("MenuVenueIntro"), nullptr) << "the HUD showed no venue intro";
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(Shown("MenuVenueIntro"), nullptr) << "Enter did not close the intro";
        hud = dynamic_cast<MenuGameRunning*>(Shown("MenuGameRunning"));
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->active);
    }

    // The name typed into the dialog's field as the player types it; Enter ends it and saves.
    void TypeAndSave(const char* className, const char* name) {
        auto* dialog = dynamic_cast<MenuSaveDialog*>(Shown(className));
        ASSERT_NE(dialog, nullptr) << className << " is not open";
        ASSERT_TRUE(dialog->field && dialog->field->Editing() == false);
        Tap(SDL_SCANCODE_RETURN); // the field has the focus: Enter edits it
        ASSERT_TRUE(dialog->field->Editing()) << "Enter did not edit the name";
        TypeText(name);
        Step();
        ASSERT_STREQ(dialog->field->Text(), name);
        Tap(SDL_SCANCODE_RETURN);
        Step();
        EXPECT_EQ(Shown(className), nullptr) << "Enter at the end of the name did not save it";
    }

    // Start opens the day; Ctrl+C shows the debug row, whose endDay ends it.
    void EndADay() {
        MouseMove(700, 600);
        Step();
        Click(hud->startButton);
        ASSERT_EQ(Game()->dayOver, 0) << "Start did not open the day";
        Key(SDL_SCANCODE_LCTRL, true);
        Step();
        Tap(SDL_SCANCODE_C);
        Key(SDL_SCANCODE_LCTRL, false);
        Step();
        Click(hud->FindCtl(HUD_END_DAY));
        Step();
        ASSERT_EQ(Game()->dayOver, 1);
    }

    // The type chosen as the catalogue hands it to the HUD, turned by Space, and placed by a
    // click on the first screen point with room for it. False when no point had room.
    bool PlaceByClick(int type, int turns) {
        static const float kPoints[][2] = {{560, 470}, {700, 470}, {420, 470}, {560, 560},
                                           {700, 380}, {420, 380}, {560, 380}, {700, 560}};
        for (const auto& point : kPoints) {
            hud->chosenType = Game()->attrList->Get(type);
            hud->chosenIndex = type;
            MouseMove(point[0], point[1]);
            Step();
            for (int i = 0; i < turns; ++i) {
                Key(SDL_SCANCODE_SPACE, true);
                Key(SDL_SCANCODE_SPACE, false);
                Step();
            }
            ClickAt(point[0], point[1]);
            if (!hud->chosenType) return true;
        }
        HudEndPlacement(hud);
        return false;
    }

    // The attractions under "First", as the grid holds them.
    std::vector<Placed> Attractions() {
        std::vector<Placed> out;
        ENTBASE* first = EntTreeFindName(app.GetRoot(), "First");
        GameGridCore* grid = GameGridFrom(EntTreeFindType(app.GetRoot(), "GameGrid"));
        if (!first || !grid) return out;
        for (EntNode* c = first->node->firstChild; c; c = c->next) {
            auto* a = c->deleteCount == 0 ? dynamic_cast<AttrBase*>(c->object) : nullptr;
            if (!a) continue;
            Placed p{a->type, a->yaw, 0, 0};
            GameGridWorldToCell(grid, a->pos.x, a->pos.z, &p.cx, &p.cz);
            EXPECT_TRUE(GameGridCellBlocked(grid, p.cx, p.cz)) << "the grid does not hold " << p;
            out.push_back(p);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST_F(SaveRoadTest, ASandboxDayIsSavedLoadedAndSavedAgainThroughTheScreens) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Placed> none = Attractions();

    // The catalogue's choice handed to the HUD (the catalogue has its own road), then a click
    // on free ground places it.
    const int32_t cash = game->cash;
    ASSERT_TRUE(PlaceByClick(2, 0)) << "the click placed nothing";
    EXPECT_EQ(game->cash, cash - game->attrList->Get(2)->deposit);
    const std::vector<Placed> placed = Attractions();
    ASSERT_EQ(placed.size(), none.size() + 1);

    EndADay();
    ASSERT_FALSE(HasFatalFailure());
    auto* summary = dynamic_cast<MenuEndOfDay*>(Shown("MenuEndOfDay"));
    ASSERT_NE(summary, nullptr) << "the day ended on no summary";

    // Save and Exit in a sandbox asks for a name; the save goes to the main menu.
    Click(summary->FindCtl(1));
    ASSERT_EQ(Shown("MenuEndOfDay"), nullptr);
    TypeAndSave("MenuSandboxSave", "Fair");
    ASSERT_FALSE(HasFatalFailure());
    const std::string saves = MtGameSaveFolder();
    ASSERT_TRUE(PathExistsOnDisk(saves + "Fair.sbx"));
    Menu3Base* main = Shown("MainMenu");
    ASSERT_NE(main, nullptr) << "the save did not go on to the main menu";
    EXPECT_EQ(EntTreeFindName(app.GetRoot(), "First"), nullptr) << "the scene was not cleared";

    // Sandbox, Load, Start on the one row.
    Click(main->FindCtl(MAIN_SANDBOX));
    Menu3Base* sandbox = Shown("MenuSandbox");
    ASSERT_NE(sandbox, nullptr);
    Click(sandbox->FindCtl(SANDBOX_LOAD));
    auto* list = dynamic_cast<MenuLoadList*>(Shown("MenuLoadSandbox"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_STREQ(list->entries[0].name, "Fair");
    Click(list->FindCtl(LOAD_START));
    ASSERT_EQ(Shown("MenuLoadSandbox"), nullptr) << "Start did not load the sandbox";
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Attractions(), placed) << "the HUD holds another carnival than was saved";

    // Escape pauses; Save Layout opens the sandbox dialog, which returns to the pause menu.
    MouseMove(700, 600);
    Tap(SDL_SCANCODE_ESCAPE);
    Menu3Base* pause = Shown("InGameMenu");
    ASSERT_NE(pause, nullptr) << "Escape opened no pause menu";
    Click(pause->FindCtl(INGAME_SAVE));
    TypeAndSave("MenuSandboxSave", "Fair2");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Shown("MenuSandboxSave"), nullptr);
    EXPECT_TRUE(pause->IsActive()) << "the pause menu is not back";
    ASSERT_TRUE(PathExistsOnDisk(saves + "Fair2.sbx"));
    const auto before = SectionsBut(ReadTextFile(saves + "Fair.sbx"), "Sandbox");
    const auto after = SectionsBut(ReadTextFile(saves + "Fair2.sbx"), "Sandbox");
    EXPECT_FALSE(before.empty()) << "the first save holds no entity";
    EXPECT_EQ(before, after) << "the carnival saved again differs from the one loaded";
}

TEST_F(SaveRoadTest, ASavedSandboxLoadsByStartWithEveryAttractionAtItsCell) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PlaceByClick(2, 0));
    ASSERT_TRUE(PlaceByClick(3, 1)) << "no free ground for a second attraction";
    const std::vector<Placed> saved = Attractions();
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_NE(saved[0].yaw, saved[1].yaw);
    ASSERT_TRUE(MtGameSaveSandbox(Game(), "Two"));
    // Left as the end of the day leaves it: the scene cleared and the HUD gone.
    MenuClearScene();
    EntDestroyTree(hud);
    Step();
    ASSERT_TRUE(Attractions().empty());

    auto* list = dynamic_cast<MenuLoadList*>(MenuOpen("MenuLoadSandbox", app.GetMenus(), nullptr));
    ASSERT_NE(list, nullptr);
    Step();
    Click(list->FindCtl(LOAD_START));
    ASSERT_EQ(Shown("MenuLoadSandbox"), nullptr) << "Start did not load the sandbox";
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Attractions(), saved);
}

TEST_F(SaveRoadTest, RunAnotherDayGivesTheHudBackWithStartOfferedAndTheDayWaiting) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    EndADay();
    ASSERT_FALSE(HasFatalFailure());
    auto* summary = dynamic_cast<MenuEndOfDay*>(Shown("MenuEndOfDay"));
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(hud->IsActive());
    MtGame* game = Game();
    const int32_t ending = game->cash;
    Click(summary->FindCtl(0));
    EXPECT_EQ(Shown("MenuEndOfDay"), nullptr);
    EXPECT_TRUE(hud->IsActive());
    EXPECT_TRUE(hud->startButton->enabled) << "Start is not offered";
    EXPECT_EQ(game->cash, ending);
    EXPECT_EQ(game->career.cash, ending) << "start-of-day cash";
    Step(10);
    EXPECT_EQ(game->dayOver, 1) << "the day runs before Start";
    MouseMove(700, 600);
    Step();
    Click(hud->startButton);
    EXPECT_EQ(game->dayOver, 0) << "Start did not open the next day";
}

namespace {

// The road of a sandbox's money and staff: hiring through the reports, a day played at 8X to
// its first hour, the summary's lines, and leaving a game through the pause menu.
class SandboxRoadTest : public SaveRoadTest {
  protected:
    void TearDown() override {
        if (app.clock) app.clock->capMs = 33;
        SaveRoadTest::TearDown();
    }

    // The names the employees' report lists after `hires` hires, in order.
    std::vector<std::string> Employees(int hires) {
        std::vector<std::string> names = HireInReports(hud, hires);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Start, 8X, and frames of 8 game-clock seconds until the first hourly report: its rows
    // (label and cost), then OK. The day's costs before and after that hour are kept.
    std::map<std::string, std::string> FirstHour(int64_t* costsBefore, int64_t* costsAfter) {
        std::map<std::string, std::string> rows;
        MtGame* game = Game();
        MouseMove(700, 600);
        Step();
        Click(hud->startButton);
        EXPECT_EQ(game->dayOver, 0) << "Start did not open the day";
        Click(hud->FindCtl(HUD_SPEED_8X));
        *costsBefore = game->day.costs; // the day's rent, charged on its first frame
        app.clock->capMs = 1000;
        frameMs = 1000;
        MenuReportBase* report = nullptr;
        for (int i = 0; i < 60 && !report; ++i) {
            Step();
            report = dynamic_cast<MenuReportBase*>(Shown("MenuReportHourly"));
        }
        frameMs = 20;
        EXPECT_NE(report, nullptr) << "no hourly report in the day's first hour";
        if (!report) return rows;
        *costsAfter = game->day.costs;
        Step();
        const ReportCellReader cells = ReportCells(report);
        for (const ReportCellReader::Cell& c : cells.cells)
            if (c.x == 160.0f && c.colour == kReportRowColour)
                rows[Narrow(c.text)] = Narrow(cells.At(410, c.y));
        Click(report->FindCtl(REPORT_OK));
        return rows;
    }

    // Escape, Exit, OK: the main menu.
    Menu3Base* LeaveToMainMenu() {
        MouseMove(700, 600);
        Tap(SDL_SCANCODE_ESCAPE);
        Menu3Base* pause = Shown("InGameMenu");
        EXPECT_NE(pause, nullptr) << "Escape opened no pause menu";
        if (!pause) return nullptr;
        Click(pause->FindCtl(INGAME_EXIT));
        Menu3Base* confirm = Shown("InGameConfirmExit");
        EXPECT_NE(confirm, nullptr) << "Exit asked nothing";
        if (!confirm) return nullptr;
        Click(confirm->FindCtl(MENU_QUESTION_OK));
        return Shown("MainMenu");
    }

    // Sandbox, Load, the named row and Start: the HUD after its intro.
    void LoadByScreens(Menu3Base* main, const char* name) {
        ASSERT_NE(main, nullptr);
        Click(main->FindCtl(MAIN_SANDBOX));
        Menu3Base* sandbox = Shown("MenuSandbox");
        ASSERT_NE(sandbox, nullptr);
        Click(sandbox->FindCtl(SANDBOX_LOAD));
        auto* list = dynamic_cast<MenuLoadList*>(Shown("MenuLoadSandbox"));
        ASSERT_NE(list, nullptr);
        size_t row = 0;
        while (row < list->entries.size() && std::string(list->entries[row].name) != name)
            ++row;
        ASSERT_LT(row, list->entries.size()) << name << " is not listed";
        for (size_t i = 0; i < row; ++i)
            Tap(SDL_SCANCODE_DOWN);
        Click(list->FindCtl(LOAD_START));
        ASSERT_EQ(Shown("MenuLoadSandbox"), nullptr) << "Start did not load " << name;
        PassIntro();
    }

    // The labels of a menu's static texts, in order.
    static std::vector<std::string> Lines(ENTBASE* menu) {
        std::vector<std::string> out;
        for (EntNode* c = menu->node->firstChild; c; c = c->next)
            if (auto* text = dynamic_cast<StaticText*>(c->object))
                out.push_back(Narrow(text->label));
        return out;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(SandboxRoadTest, TwoHiredCarniesAreSavedAndLoadedWithTheCarnivalAndPaidTheNextDay) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> hired = Employees(2);
    ASSERT_EQ(hired, (std::vector<std::string>{"Carny 0", "Carny 1"}));

    // The day played and saved from its summary.
    EndADay();
    ASSERT_FALSE(HasFatalFailure());
    auto* summary = dynamic_cast<MenuEndOfDay*>(Shown("MenuEndOfDay"));
    ASSERT_NE(summary, nullptr);
    Click(summary->FindCtl(1));
    TypeAndSave("MenuSandboxSave", "Lake Day1");
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = ReadTextFile(std::string(MtGameSaveFolder()) + "Lake Day1.sbx");
    EXPECT_EQ(CountOccurrences(file, "\nclass=Carny\n"), 2) << "the save holds not both carnies:\n"
                                                            << file;

    // Loaded by the screens: both come back, and a new hire takes a name of its own.
    LoadByScreens(Shown("MainMenu"), "Lake Day1");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Employees(0), hired) << "the loaded carnival has other staff than was saved";
    EXPECT_EQ(Employees(1), (std::vector<std::string>{"Carny 0", "Carny 1", "Carny 2"}))
        << "a carny hired after the load took a loaded carny's name";

    // Their wages run on the day: the first hour lists and charges three.
    int64_t before = 0, after = 0;
    const std::map<std::string, std::string> rows = FirstHour(&before, &after);
    for (const char* name : {"Carny 0", "Carny 1", "Carny 2"})
        EXPECT_EQ(rows.count(name) ? rows.at(name) : "<none>", "$ 8.00") << name;
    EXPECT_EQ(after - before, 3 * CARNY_WAGE) << "the hour did not charge three wages";
}

TEST_F(SandboxRoadTest, ANewSandboxAfterALoadedOneShowsAndStartsWithItsOwnCash) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PlaceByClick(2, 0));
    const int32_t spent = Game()->cash;
    ASSERT_LT(spent, MTGAME_NEW_GAME_CASH);
    // Saved from the pause menu, left, and loaded again from the main menu.
    MouseMove(700, 600);
    Tap(SDL_SCANCODE_ESCAPE);
    Menu3Base* pause = Shown("InGameMenu");
    ASSERT_NE(pause, nullptr);
    Click(pause->FindCtl(INGAME_SAVE));
    TypeAndSave("MenuSandboxSave", "Lake");
    ASSERT_FALSE(HasFatalFailure());
    Click(pause->FindCtl(INGAME_RESUME));
    LoadByScreens(LeaveToMainMenu(), "Lake");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Game()->cash, spent);

    // Left again; Sandbox, New: the selector and the set-up show the new sandbox's cash.
    Menu3Base* main = LeaveToMainMenu();
    ASSERT_NE(main, nullptr);
    Click(main->FindCtl(MAIN_SANDBOX));
    Menu3Base* sandbox = Shown("MenuSandbox");
    ASSERT_NE(sandbox, nullptr);
    Click(sandbox->FindCtl(SANDBOX_NEW));
    Menu3Base* selector = Shown("MidwaySelector");
    ASSERT_NE(selector, nullptr);
    const std::string cash = "Cash: $" + std::to_string(MTGAME_NEW_GAME_CASH / 100);
    EXPECT_TRUE(Holds(Lines(selector), cash)) << "the selector does not say " << cash;
    EXPECT_FALSE(Holds(Lines(selector), "Cash: unlimited"));
    Click(selector->FindCtl(MIDWAY_NEXT));
    Menu3Base* setup = Shown("MenuVenueSetup");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(Holds(Lines(setup), cash))
        << "the set-up shows the cash of the sandbox loaded before";
    Click(setup->FindCtl(SETUP_START));
    // The welcome box says what the counter does; the HUD starts where the set-up said.
    for (int i = 0; i < 10 && !Shown("MenuVenueIntro"); ++i)
        Step();
    Menu3Base* intro = Shown("MenuVenueIntro");
    ASSERT_NE(intro, nullptr);
    std::string welcome;
    for (EntNode* c = intro->node->firstChild; c; c = c->next)
        if (auto* box = dynamic_cast<StaticTextBox*>(c->object))
            welcome += Narrow(box->Shown().text);
    EXPECT_EQ(welcome.find("unlimited money"), std::string::npos) << welcome;
    EXPECT_NE(welcome.find("$10,000"), std::string::npos) << welcome;
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Game()->cash, MTGAME_NEW_GAME_CASH);
    Step();
    EXPECT_EQ(Narrow(hud->cashText->label), "$" + std::to_string(MTGAME_NEW_GAME_CASH / 100));
}

TEST_F(SandboxRoadTest, EquipmentPlacedPastTheCashIsNoProfit) {
    StartHud(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuGameRunningOpen(app.GetMenus()), nullptr);
    PassIntro();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    // A grand wheel: a $12,000 deposit on $10,000, the last $2,000 of it unpaid.
    constexpr int kGrandWheel = 51;
    const int32_t start = game->cash;
    ASSERT_EQ(start, MTGAME_NEW_GAME_CASH);
    const int32_t placed = game->attrList->Get(kGrandWheel)->deposit;
    ASSERT_GT(placed, start);
    ASSERT_TRUE(PlaceByClick(kGrandWheel, 0)) << "a sandbox did not build past its cash";
    ASSERT_EQ(game->cash, 0);
    EndADay();
    ASSERT_FALSE(HasFatalFailure());
    auto* summary = dynamic_cast<MenuEndOfDay*>(Shown("MenuEndOfDay"));
    ASSERT_NE(summary, nullptr);
    std::vector<std::string> lines = Lines(summary);
    ASSERT_GE(lines.size(), 6u);
    lines.erase(lines.begin(), lines.end() - 6);
    int32_t returns = 0;
    MtGameSumAttrValue(app.GetRoot(), &returns);
    const int64_t unpaid = (int64_t(placed) - start) / 100;
    const int64_t profit = game->cash / 100 - start / 100 - unpaid + returns / 100;
    // Each line says what it is: no equipment stood when the day began, and what the cash
    // could not pay for is a line of its own, taken off.
    EXPECT_EQ(lines[0], "Starting Cash: $" + std::to_string(start / 100));
    EXPECT_EQ(lines[1], "Ending Cash: $0");
    EXPECT_EQ(lines[2], " - equipment at the day's start: $0");
    EXPECT_EQ(lines[3], " - equipment not paid for: $" + std::to_string(unpaid))
        << "the deposits the cash could not pay are not taken off";
    EXPECT_EQ(lines[4], " + deposit returns: $" + std::to_string(returns / 100));
    EXPECT_EQ(lines[5],
              std::string(profit > 0 ? " PROFIT: $" : " LOSS: $") + std::to_string(profit))
        << "equipment that was never paid for counts as profit";
}
