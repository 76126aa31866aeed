// The career menu, the career summary, the profile chooser and the whole career road from the
// career menu to the venue selector, on the real game object and real scripts.
#include "tests/ui/Menus/CareerMenuDoubles.h"

#include "I3d/Font.h"
#include "engine/EntTree.h"
#include "game/MtGame.h"
#include "ui/EditLine.h"
#include "ui/Menus/MenuCareerSummary.h"

#include <string>

namespace {
using MenuCareerTest = CareerMenuTest;

// Matches whole strings only; a text that merely contains s does not count.
bool Has(const std::vector<std::u16string>& texts, const std::u16string& s) {
    for (const auto& t : texts)
        if (t == s) return true;
    return false;
}

// Walks the menu's direct children for the first control whose label equals label exactly. A null
// menu, or one without a node, gives null.
Ctl3Base* Labelled(Menu3Base* menu, const std::u16string& label) {
    for (EntNode* c = menu && menu->node ? menu->node->firstChild : nullptr; c; c = c->next)
        if (auto* control = dynamic_cast<Ctl3Base*>(c->object); control && control->label == label)
            return control;
    return nullptr;
}
} // namespace

// Checks the fonts and alignment: the heading uses Georgia_14 centred (horizAlign 1), and choice
// ids 0 and 1 use CourierNew9o. The career menu is destroyed before the chooser opens, so the
// chooser's ids 2 and 3, left aligned (horizAlign 0), are looked up alone.
TEST_F(MenuCareerTest, TheChoiceScreensUseTheKitsTextAndTextButtons) {
    StartCareerUi();
    Menu3Base* career = Open("MenuCareer");
    ASSERT_TRUE(career);
    Ctl3Base* heading = Labelled(career, u"CAREER");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->font, FontFind("Georgia_14"));
    EXPECT_EQ(heading->horizAlign, 1) << "the title is centred on the screen's middle column";
    for (int32_t id : {0, 1})
        EXPECT_EQ(career->FindCtl(id)->font, FontFind("CourierNew9o")) << id;
    EntDestroyTree(career);
    Menu3Base* chooser = Open("MenuChooseProfile");
    ASSERT_TRUE(chooser);
    for (int32_t id : {2, 3}) {
        EXPECT_EQ(chooser->FindCtl(id)->font, FontFind("CourierNew9o")) << id;
        EXPECT_EQ(chooser->FindCtl(id)->horizAlign, 0) << id;
    }
}

TEST_F(MenuCareerTest, TheCareerMenuOpensLoadingAndGoesBack) {
    StartCareerUi();
    Menu3Base* career = Open("MenuCareer");
    ASSERT_TRUE(career);
    EXPECT_STREQ(career->GetName(), "MenuCareer");
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_POINTER) << "the career menu shows the pointer";
    // The choices are a ring: Up from New Career is Back, Down twice from there is Load.
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    // Opened records each menu class the doubles were asked to open. A single entry means Enter
    // asked for MenuLoadCareer and nothing else.
    ASSERT_EQ(Opened().size(), 1u) << "Down did not reach Load and Continue";
    EXPECT_EQ(Opened()[0].className, "MenuLoadCareer");
    EXPECT_EQ(Shown("MenuCareer"), nullptr);
    EntDestroyTree(Shown("MenuLoadCareer"));

    // A fresh career menu starts on New Career, so Enter alone opens it.
    ASSERT_TRUE(Open("MenuCareer"));
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Shown("NewCareer"));
    // Escape goes back from New Career as from every other screen.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Shown("NewCareer"), nullptr) << "Escape did not leave New Career";
    EXPECT_TRUE(Shown("MenuCareer"));
    EntDestroyTree(Shown("MenuCareer"));

    // Opened keeps entries from earlier steps, so only its last entry is checked for Back's
    // MenuMain.
    ASSERT_TRUE(Open("MenuCareer"));
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().back().className, "MenuMain") << "Escape presses Back";
}

// Cash equal to tierAchievement[3] is expected to give the top-rank line. The summary is opened
// with MenuNewCareer as the screen to return to, and it keeps that name in returnTo.
TEST_F(MenuCareerTest, TheSummaryShowsTheRankAndIsPassedByKeys) {
    StartCareerUi();
    MtGame* game = Game();
    ASSERT_TRUE(game);
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "Top");
    game->career.cash = game->gameVals.tierAchievement[3];
    Menu3Base* summary = MenuCareerSummaryOpen(app.GetMenus(), "MenuNewCareer");
    ASSERT_TRUE(summary);
    Step();
    EXPECT_STREQ(dynamic_cast<MenuCareerSummary*>(summary)->returnTo, "MenuNewCareer");
    EXPECT_TRUE(Has(Texts(summary), u"You are a Master of the Midway!"));
    Tap(SDL_SCANCODE_B);
    // B and a raw SL_PADSTART event are both sent; the summary must still be the one shown
    // afterwards.
    SlPostEvent(SL_PADSTART, 0, 0);
    Step();
    EXPECT_EQ(Shown("MenuCareerSummary"), summary) << "key downs and 38 do nothing";
    // Enter presses Next, in focus; Escape presses Back; Right and Enter are Back as well.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Shown("MenuCareerSummary"), nullptr) << "Enter did not press Next";
    EXPECT_EQ(Opened().back().className, "MenuMidwaySelector");
    if (Menu3Base* selector = Shown("MenuMidwaySelector")) EntDestroyTree(selector);
    // Each pass reopens the summary, since the previous key closed it. The career menu that Back
    // opens is destroyed before the next pass, so Shown finds only the new one.
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RIGHT}) {
        ASSERT_TRUE(MenuCareerSummaryOpen(app.GetMenus(), "MenuNewCareer"));
        Step();
        Tap(key);
        if (key == SDL_SCANCODE_RIGHT) Tap(SDL_SCANCODE_RETURN);
        EXPECT_EQ(Shown("MenuCareerSummary"), nullptr) << key;
        ASSERT_TRUE(Shown("MenuCareer")) << key << ": not back on the career menu";
        EntDestroyTree(Shown("MenuCareer"));
        Step();
    }

    // Ranks without names, and thresholds all 0.
    for (auto& title : game->gameVals.tierName)
        title[0] = 0;
    game->career.cash = 100;
    summary = MenuCareerSummaryOpen(app.GetMenus(), nullptr);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(Has(Texts(summary), u"Current Rank: "));
    EntDestroyTree(summary);
    // With all thresholds at 0, any cash meets every threshold, so the top-rank line shows even
    // for 100.
    for (int32_t& at : game->gameVals.tierAchievement)
        at = 0;
    summary = MenuCareerSummaryOpen(app.GetMenus(), nullptr);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(Has(Texts(summary), u"You are a Master of the Midway!"));
    // A name longer than the summary shows is cut.
    EntDestroyTree(summary);
    // A 200-character name, however much of it career.name holds, must show as exactly 128
    // characters.
    std::string longName(200, 'n');
    std::snprintf(game->career.name, sizeof game->career.name, "%s", longName.c_str());
    summary = MenuCareerSummaryOpen(app.GetMenus(), nullptr);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(Has(Texts(summary), std::u16string(128, u'n')));
    Step();
}

// Clicks land at fixed screen points: 779, 668 on Next, and 200, 646 inside Back, by the messages.
// Opened's returnClass shows that the selector was told to come back to the summary.
TEST_F(MenuCareerTest, TheSummaryGoesOnToTheSelectorAndBack) {
    StartCareerUi();
    ASSERT_TRUE(MenuCareerSummaryOpen(app.GetMenus(), "MenuNewCareer"));
    Step();
    Click(779, 668);
    ASSERT_EQ(Opened().size(), 1u) << "Next opens the venue selector";
    EXPECT_EQ(Opened()[0].className, "MenuMidwaySelector");
    EXPECT_EQ(Opened()[0].returnClass, "MenuCareerSummary");
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Shown("MenuCareerSummary")) << "the selector's Back returns to the summary";
    Click(180 + 20, 636 + 10);
    EXPECT_TRUE(Shown("MenuCareer")) << "the summary's Back opens the career menu";
}

// Opened accumulates across the steps below. New Career is shown without adding an entry, so the
// count goes 1 (sandbox), 2 (selector), then 3 with MenuMain from Escape.
TEST_F(MenuCareerTest, TheProfileChooserGoesByTheGameMode) {
    // No screen opens it: a script does.
    StartCareerUi("local chooser = Entity.Create(\"MenuChooseProfile\", Game.GetMenuEntity())\n"
                  "if chooser then Entity.Start(chooser) end\n");
    MtGame* game = Game();
    ASSERT_TRUE(game);
    Menu3Base* chooser = Shown("MenuChooseProfile");
    ASSERT_TRUE(chooser) << "the script made the chooser";
    Step();
    EXPECT_EQ(Ctl3GetFocus(), chooser->FindCtl(2)) << "SELECT has the focus";
    // A click event for control id 1 is posted straight into the event queue, with no mouse
    // position involved.
    SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
    Step();
    EXPECT_EQ(Shown("MenuChooseProfile"), chooser) << "DELETE does nothing";
    // Which menu SELECT opens depends on game->mode at the moment of the press, so the mode is set
    // just before Enter.
    game->mode = MTGAME_SANDBOX;
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].className, "MenuSandbox");
    EntDestroyTree(Shown("MenuSandbox"));

    game->mode = MTGAME_CAREER;
    ASSERT_TRUE(Open("MenuChooseProfile"));
    SlPostEvent(CTL3_EVENT, 2, CTL3_CLICK);
    Step();
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened()[1].className, "MenuMidwaySelector");
    EXPECT_EQ(Opened()[1].returnClass, "MenuChooseProfile");
    if (Menu3Base* selector = Shown("MenuMidwaySelector")) EntDestroyTree(selector);

    ASSERT_TRUE(Open("MenuChooseProfile"));
    SlPostEvent(CTL3_EVENT, 0, CTL3_CLICK);
    Step();
    EXPECT_TRUE(Shown("NewCareer"));
    EntDestroyTree(Shown("NewCareer"));
    ASSERT_TRUE(Open("MenuChooseProfile"));
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Opened().size(), 3u);
    EXPECT_EQ(Opened()[2].className, "MenuMain");
}

// Ten backspaces clear up to ten characters of whatever name the field starts with before Ann is
// typed. Start writes Ann/Ann.car under the saves folder and opens the summary, which shows the
// name and cash of $5000.
TEST_F(MenuCareerTest, TheCareerRoadByKeyboardMakesTheCareerAndReachesTheSelector) {
    StartCareerUi();
    ASSERT_TRUE(Open("MenuCareer"));
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Shown("NewCareer"));
    Tap(SDL_SCANCODE_RETURN);
    auto* field = dynamic_cast<EditLine*>(Shown("NewCareer")->FindCtl(2));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->Editing()) << "the screen opens on the name, Enter edits it";
    for (int i = 0; i < 10; ++i)
        Tap(SDL_SCANCODE_BACKSPACE);
    TypeText("Ann");
    Step();
    EXPECT_STREQ(field->Text(), "Ann");
    Tap(SDL_SCANCODE_RETURN); // ends the name and presses Start
    Step();
    EXPECT_TRUE(PathExistsOnDisk(Saves() + "Ann/Ann.car"));
    Menu3Base* summary = Shown("MenuCareerSummary");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(Has(Texts(summary), u"Ann"));
    EXPECT_TRUE(Has(Texts(summary), u"Cash: $5000"));
    Tap(SDL_SCANCODE_RETURN); // Next
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].className, "MenuMidwaySelector");
}
