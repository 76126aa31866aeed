// The screens around play over the HUD's stand-in on an empty world: the pause menu with its
// dialogs as stand-ins, help from the main menu and from the HUD, and the venue intro.
#include "tests/ui/Menus/FrontEndStandIns.h"

#include "I3d/InfoIcon.h"
#include "I3d/Textures.h"
#include "datagen/Interface/InterfaceArt.h"
#include "engine/FrameClock.h"
#include "game/MtGame.h"
#include "game/RubeRules.h"
#include "ui/Ctl3SlideShow.h"
#include "ui/Ctl3TextStyle.h"
#include "ui/Menus/MenuHelp.h"
#include "ui/Menus/MenuInGame.h"
#include "ui/Menus/MenuVenueIntro.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticTextBox.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Script handed to StartFrontEnd: it creates a MenuGameRunning entity under the game's menu entity
// and starts it, giving the tests a HUD to pause from.
constexpr const char* kHud =
    "local h = Entity.Create (\"MenuGameRunning\", Game.GetMenuEntity ())\nEntity.Start (h)\n";

// Fixture for screens opened over the HUD. hud and game are set only by StartOverHud, so tests
// that begin with StartWith leave them null.
class InGameScreensTest : public FrontEndTest {
  protected:
    // Sets the timer scale to 2.0, which the clock holds as 2048. Later checks can then tell a
    // restored speed from the 1024 seen when help opens from the main menu.
    void StartOverHud() {
        StartFrontEnd(kHud);
        hud = FindClass("MenuGameRunning");
        game = dynamic_cast<MtGame*>(EntTreeFindType(app.GetRoot(), "MtGame"));
        ASSERT_TRUE(hud && game);
        MtGameSetTimerScale(game, 2.0f);
        ASSERT_EQ(app.clock->scale, 2048);
        g_standIns.clear(); // the HUD's own record
    }
    // Gives an empty name when no screen is up, so a comparison fails with a message rather than
    // dereferencing null.
    std::string Name() {
        Menu3Base* s = Screen();
        return s ? s->GetName() : "";
    }
    Menu3Base* Named(const char* name) {
        return dynamic_cast<Menu3Base*>(EntTreeFindName(app.GetMenus(), name));
    }
    // -100 marks no focus, keeping it apart from the 0 and INGAME ids the tests expect.
    int32_t FocusId() { return Ctl3GetFocus() ? Ctl3GetFocus()->id : -100; }
    Menu3Base* hud = nullptr;
    MtGame* game = nullptr;
};

TEST_F(InGameScreensTest, EscapePausesResumeGivesTheHudBackAtItsSpeed) {
    StartOverHud();
    Press(SDL_SCANCODE_ESCAPE);
    Menu3Base* pause = Named("InGameMenu");
    ASSERT_TRUE(pause) << "Escape on the HUD opened no pause menu";
    // Opening the pause menu sets the clock scale to 0 and makes the HUD inactive.
    EXPECT_EQ(app.clock->scale, 0) << "the game runs behind the pause menu";
    EXPECT_FALSE(hud->IsActive());
    EXPECT_EQ(FocusId(), INGAME_RESUME);
    EXPECT_EQ(pause->FindCtl(INGAME_LOAD), nullptr) << "the screen has no Load button";
    // The table's links: (up, down) around the four buttons; left and right stay put.
    const int32_t order[] = {INGAME_RESUME, INGAME_SAVE, INGAME_OPTIONS, INGAME_EXIT};
    for (int i = 0; i < 4; ++i) {
        Ctl3Base* c = pause->FindCtl(order[i]);
        ASSERT_TRUE(c);
        // Up of button i is (i+3)%4 and down is (i+1)%4, so the ring wraps: Resume's up is Exit
        // and Exit's down is Resume.
        EXPECT_EQ(c->navLinks[0], pause->FindCtl(order[(i + 3) % 4])) << order[i];
        EXPECT_EQ(c->navLinks[1], pause->FindCtl(order[(i + 1) % 4])) << order[i];
        EXPECT_EQ(c->navLinks[2], c);
        EXPECT_EQ(c->navLinks[3], c);
    }
    // Return on the focused Resume closes the pause menu and restores the 2048 set by
    // StartOverHud.
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Named("InGameMenu"));
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(app.clock->scale, 2048) << "Resume did not give the game its 2X back";

    // Escape leaves the pause menu as it opened it, wherever the focus is.
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Named("InGameMenu"));
    // Moving the focus to Save first shows that Escape resumes whatever button holds the focus.
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(FocusId(), INGAME_SAVE);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Named("InGameMenu")) << "Escape did not resume";
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(app.clock->scale, 2048);
}

// A dialog's own controls take the focus; when it closes, the pause menu's comes back.
TEST_F(InGameScreensTest, ThePauseMenuGetsItsFocusBackWhenADialogCloses) {
    StartOverHud();
    Press(SDL_SCANCODE_ESCAPE);
    Menu3Base* pause = Named("InGameMenu");
    ASSERT_TRUE(pause);
    // Up from Resume wraps to Exit, and Return on it opens the exit dialog.
    Press(SDL_SCANCODE_UP);
    ASSERT_EQ(FocusId(), INGAME_EXIT);
    Press(SDL_SCANCODE_RETURN);
    auto* exit = dynamic_cast<StandInMenu*>(Named("InGameConfirmExit"));
    ASSERT_TRUE(exit);
    Ctl3SetFocus(nullptr); // what the dialog's own controls do to the focus
    exit->Close();
    // One step lets the close take effect before the focus is checked.
    StepSixtieth();
    ASSERT_TRUE(pause->IsActive());
    EXPECT_EQ(FocusId(), INGAME_EXIT) << "the focus the menu had is not back";
    // Down from Exit wraps to Resume, so the restored focus is a live link in the ring and not
    // just a matching id.
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(FocusId(), INGAME_RESUME) << "the keys do not move on from it";
}

TEST_F(InGameScreensTest, SaveLayoutOpensTheModesSaveDialogWhichAloneHearsTheNextInput) {
    StartOverHud();
    // Each pass sets the mode, opens the pause menu, moves to Save and presses Return. Career mode
    // opens MenuLayoutSave and sandbox mode MenuSandboxSave.
    for (int32_t mode : {MTGAME_SANDBOX, MTGAME_CAREER}) {
        game->mode = mode;
        // Cleared each pass so the single record checked below is this pass's dialog.
        g_standIns.clear();
        Press(SDL_SCANCODE_ESCAPE);
        Menu3Base* pause = Named("InGameMenu");
        ASSERT_TRUE(pause);
        Press(SDL_SCANCODE_DOWN);
        Press(SDL_SCANCODE_RETURN);
        const char* want = mode == MTGAME_CAREER ? "MenuLayoutSave" : "MenuSandboxSave";
        auto* dialog = dynamic_cast<StandInMenu*>(FindClass(want));
        ASSERT_TRUE(dialog) << "mode " << mode;
        ASSERT_EQ(g_standIns.size(), 1u);
        EXPECT_EQ(g_standIns[0].returnMenu, pause);
        EXPECT_EQ(g_standIns[0].flag, 0) << "the end-of-day flag";
        EXPECT_FALSE(pause->IsActive());
        // The dialog keeps every event it hears; the press that opened it must not appear among
        // them as a click.
        for (const SlEvent& e : dialog->heard)
            EXPECT_FALSE(e.type == CTL3_EVENT && e.a == 1)
                << "the opening click reached the dialog";
        // A key pressed now must reach the dialog's heard list rather than stop at the inactive
        // pause menu.
        Press(SDL_SCANCODE_X);
        bool heardKey = false;
        for (const SlEvent& e : dialog->heard)
            heardKey |= e.type == SL_KEYDOWN;
        EXPECT_TRUE(heardKey) << "the inactive pause menu kept input from its dialog";
        dialog->Close();
        StepSixtieth();
        EXPECT_TRUE(pause->IsActive());
        // Resume closes the pause menu so the next pass's Escape opens a new one.
        PostClick(INGAME_RESUME);
        StepSixtieth();
    }
}

TEST_F(InGameScreensTest, OptionsAndExitOpenOverThePauseMenuAndCancelWakesIt) {
    StartOverHud();
    Press(SDL_SCANCODE_ESCAPE);
    Menu3Base* pause = Named("InGameMenu");
    ASSERT_TRUE(pause);
    // Options opens MenuOptionsVideo, which records the pause menu's class and pointer as the
    // place to return to.
    PostClick(INGAME_OPTIONS);
    StepSixtieth();
    ASSERT_TRUE(FindClass("MenuOptionsVideo"));
    ASSERT_EQ(g_standIns.size(), 1u);
    EXPECT_EQ(g_standIns[0].returnClass, "MenuInGame");
    EXPECT_EQ(g_standIns[0].returnMenu, pause);
    EXPECT_FALSE(pause->IsActive());
    // static_cast is enough here because the assert above already found this class.
    static_cast<StandInMenu*>(FindClass("MenuOptionsVideo"))->Close();

    PostClick(INGAME_EXIT);
    StepSixtieth();
    auto* exit = dynamic_cast<StandInMenu*>(Named("InGameConfirmExit"));
    ASSERT_TRUE(exit);
    EXPECT_EQ(g_standIns.back().returnClass, "MenuInGame");
    EXPECT_FALSE(pause->IsActive());
    exit->Close();
    StepSixtieth();
    EXPECT_TRUE(pause->IsActive()) << "Cancel did not return to an active pause menu";
    // Cancelling the exit leaves the pause menu up, so the clock stays stopped at 0.
    EXPECT_EQ(app.clock->scale, 0);
}

TEST_F(InGameScreensTest, HelpFromTheMainMenuNeitherPausesNorDimsAndReturnsToAFreshMainMenu) {
    StartWith("MenuMain");
    // Control id 3 on the main menu opens help.
    PostClick(3);
    StepSixtieth();
    ASSERT_EQ(Name(), "Help");
    Menu3Base* help = Screen();
    auto* background = dynamic_cast<StaticGraphic*>(EntTreeFindName(help, "Background"));
    ASSERT_TRUE(background);
    // From the main menu, help uses the front end's purple background texture and its logo.
    EXPECT_STREQ(background->textureName, "Menu\\Common\\ZobPurpleBackground.dds");
    EXPECT_TRUE(EntTreeFindName(help, "AnimLogo")) << "the front end's logo";
    EXPECT_EQ(app.clock->scale, 1024) << "help from the main menu paused";
    Press(SDL_SCANCODE_X);
    EXPECT_EQ(Name(), "Help") << "other keys do nothing in help";
    // OK holds the focus: Enter leaves, as a click on it would.
    Press(SDL_SCANCODE_RETURN);
    StepSixtieth();
    EXPECT_EQ(Name(), "MainMenu");
    // The main menu comes back with the focus on id 0.
    EXPECT_EQ(FocusId(), 0);
}

// The ARGB texel (x, y) of a locked 32-bit image.
uint32_t Texel(const I3dImage& img, uint32_t x, uint32_t y) {
    // Reads four bytes at row y, stepping by the image's pitch, and column x times four; memcpy
    // avoids an unaligned 32-bit read. Example: with pitch 4096, texel (3, 2) starts at byte 8204.
    uint32_t c = 0;
    std::memcpy(&c, img.pixels + size_t(y) * size_t(img.pitch) + size_t(x) * 4, 4);
    return c;
}

// Paged with Down, help shows its pages in turn: one says where carnies are hired, and its
// legend shows the picture of each want, as the sheet over the patrons has it, beside the words
// of its meaning.
TEST_F(InGameScreensTest, HelpSaysWhereToHireAndShowsEachWantsPictureBesideItsMeaning) {
    StartWith("MenuMain");
    PostClick(3);
    StepSixtieth();
    ASSERT_EQ(Name(), "Help");
    auto* show = dynamic_cast<Ctl3SlideShow*>(EntTreeFindName(Screen(), "SlideShow"));
    // SlideTable entry 1 is the help series; the asserts pin its base name and one frame per page
    // in the show.
    const SlideSeries& pages = SlideTable()[1];
    ASSERT_TRUE(show && std::string(pages.base) == "Menu/Help/ZobHelp");
    ASSERT_EQ(show->frameCount, int(pages.count));
    // A negative index means no icon sheet was found.
    const int sheet = InfoIconsSheet();
    ASSERT_GE(sheet, 0) << "the game object holds no icon sheet";
    const struct {
        int need;
        const char* meaning;
    } wants[] = {{RUBE_EAT, "Food"},       {RUBE_DRINK, "drink"},   {RUBE_RIDE, "ride"},
                 {RUBE_GAME, "game"},      {RUBE_REST, "rest"},     {RUBE_TRASH, "trash"},
                 {RUBE_POTTY, "restroom"}, {RUBE_TICKET, "Tickets"}};
    std::string words;
    int legends = 0;
    for (uint32_t page = 0; page < pages.count; ++page) {
        char title[32];
        // Page names are zero-padded to two digits, e.g. page 3 looks for zobhelp03 in the current
        // slot's name.
        std::snprintf(title, sizeof title, "zobhelp%02u", page);
        const I3dTexSlot* slide = I3dTexGetSlot(show->currentSlot);
        ASSERT_TRUE(slide);
        ASSERT_NE(std::string(slide->name).find(title), std::string::npos) << slide->name;
        words += SlideWords(pages, page);
        // Only pages with an icon column are checked as a legend, and the test expects exactly one
        // such page.
        if (const int32_t* icons = pages.pages[page].icons) {
            ++legends;
            I3dImage shown{}, cells{};
            ASSERT_EQ(I3dTexLockImage(show->currentSlot, 0, &shown), 0);
            ASSERT_EQ(I3dTexLockImage(sheet, 0, &cells), 0);
            ASSERT_TRUE(shown.bytesPerPixel == 4 && cells.bytesPerPixel == 4);
            for (const auto& want : wants) {
                // RubeNeedIcon gives the need's sheet cell. The loop below finds the first row of
                // the page whose icon is that cell, stopping at kSlideMaxLines or at the first
                // null paragraph.
                const int cell = RubeNeedIcon(want.need);
                uint32_t row = 0;
                while (row < kSlideMaxLines && pages.pages[page].paragraphs[row] &&
                       icons[row] != cell)
                    ++row;
                ASSERT_TRUE(row < kSlideMaxLines && pages.pages[page].paragraphs[row])
                    << want.meaning << ": no row shows cell " << cell;
                EXPECT_NE(std::string(pages.pages[page].paragraphs[row]).find(want.meaning),
                          std::string::npos)
                    << "cell " << cell << " stands beside: " << pages.pages[page].paragraphs[row];
                uint32_t x = 0, y = 0, wrong = 0;
                ASSERT_TRUE(SlideIconAt(row, &x, &y));
                // The page draws each 32-pixel sheet cell at kSlideIconSide pixels, so u / scale
                // and v / scale map a page pixel back to its sheet texel.
                const uint32_t scale = kSlideIconSide / 32;
                for (uint32_t v = 0; v < kSlideIconSide; ++v)
                    for (uint32_t u = 0; u < kSlideIconSide; ++u) {
                        // Cells run in columns of four: cell / 4 picks the 32-pixel column and
                        // cell % 4 the row, so cell 6 starts at sheet (32, 64).
                        const uint32_t c = Texel(cells, uint32_t(cell / 4 * 32) + u / scale,
                                                 uint32_t(cell % 4 * 32) + v / scale);
                        // Only fully opaque sheet texels, top byte 255 in ARGB, are compared, so
                        // see-through parts of a cell may show anything on the page.
                        wrong += c >> 24 == 255 && Texel(shown, x + u, y + v) != c;
                    }
                EXPECT_EQ(wrong, 0u) << want.meaning << ": the page's picture is not cell " << cell;
            }
            // Both images are unlocked before paging on, matching the two locks above.
            D3dTextureUnlock(sheet, 0);
            D3dTextureUnlock(show->currentSlot, 0);
        }
        PostClick(1); // Down
        // Two steps let the show move to the next page before its slot is read.
        StepSixtieth(2);
    }
    EXPECT_EQ(legends, 1);
    EXPECT_NE(words.find("Hire carnies under Reports, then Employees, then Hire"),
              std::string::npos);
    // After one Down per page the show has wrapped back to page 0.
    EXPECT_NE(std::string(I3dTexGetSlot(show->currentSlot)->name).find("zobhelp00"),
              std::string::npos)
        << "the pages do not come round again";
}

// Help from the HUD pauses and dims, also after help was once opened from the main menu.
TEST_F(InGameScreensTest, HelpFromTheHudPausesUntilOkEvenAfterFrontEndHelp) {
    StartOverHud();
    // Opened with no return menu, as from the front end, the clock keeps its 2048.
    ASSERT_TRUE(MenuHelpOpen(app.GetMenus(), nullptr));
    EXPECT_EQ(app.clock->scale, 2048);
    // Destroyed and stepped so the help opened from the HUD below is built anew.
    EntDestroyTree(Named("Help"));
    StepSixtieth();

    // The HUD is made inactive first and named as the menu to return to.
    hud->ClearActive();
    MenuOpenArgs args;
    args.returnMenu = hud;
    Menu3Base* help = MenuOpen("MenuHelp", app.GetMenus(), &args);
    ASSERT_TRUE(help);
    // g_helpFromFrontEnd is shared between opens, so the front-end open above must not leave it
    // set.
    EXPECT_FALSE(g_helpFromFrontEnd) << "the shared flag kept the front end's value";
    EXPECT_EQ(app.clock->scale, 0) << "help from the HUD did not pause";
    auto* background = dynamic_cast<StaticGraphic*>(EntTreeFindName(help, "Background"));
    ASSERT_TRUE(background);
    // Over the game the background has no texture but a flat colour, and no logo is drawn.
    EXPECT_STREQ(background->textureName, "") << "the purple background over the game";
    EXPECT_EQ(background->colour, 0x8F000000u);
    EXPECT_FALSE(EntTreeFindName(help, "AnimLogo"));
    StepSixtieth(30);
    // Escape goes back, as OK does.
    Press(SDL_SCANCODE_ESCAPE);
    StepSixtieth();
    EXPECT_FALSE(Named("Help"));
    // Closing makes the HUD active again and puts back the 2048 that the pause replaced.
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(app.clock->scale, 2048) << "the clock did not come back at its old speed";
}

TEST_F(InGameScreensTest, TheVenueIntroNamesTheVenueAndModeAndOkGivesTheHudBack) {
    StartOverHud();
    // venueList comes from Venue.ini, and the test cannot run with no venues.
    ASSERT_TRUE(game->venueList && game->venueList->Count() > 0) << "no venues in Venue.ini";
    MtGameSetVenue(game, 0);
    const std::string venue = Narrow(game->venueList->Get(0)->name);
    struct Case {
        int32_t mode;
        const char* suffix;
        const char* opening;
    } const cases[] = {
        {MTGAME_SANDBOX, " - Sandbox Mode", "You start with $10,000 and have unlimited time"},
        {MTGAME_CAREER, " - Career Mode", "Use your money wisely"}};
    for (const Case& c : cases) {
        game->mode = c.mode;
        // Zeroed so the last check in the pass tells whether the intro started the day.
        game->chargeCostsPending = 0;
        hud->ClearActive();
        auto* intro = dynamic_cast<MenuVenueIntro*>(MenuVenueIntroOpen(app.GetMenus(), hud));
        ASSERT_TRUE(intro);
        // venueLine is the venue's name followed by the mode's suffix.
        EXPECT_EQ(Narrow(intro->venueLine), venue + c.suffix);
        StaticTextBox* box = nullptr;
        // The first StaticTextBox child of the intro is the opening paragraph; rfind(opening, 0)
        // == 0 checks that its text starts with the mode's sentence.
        for (EntNode* n = intro->node->firstChild; n && !box; n = n->next)
            box = dynamic_cast<StaticTextBox*>(n->object);
        ASSERT_TRUE(box);
        EXPECT_EQ(Narrow(box->Shown().text).rfind(c.opening, 0), 0u) << Narrow(box->Shown().text);
        // The tips start below the paragraph's last line.
        StaticTextBox* tips = nullptr;
        // The tips are the next StaticTextBox sibling. They must start at or below the paragraph's
        // top plus its line count times the line height, e.g. 5 lines of 16 pixels from y 100 puts
        // them at y 180 or more.
        for (EntNode* n = box->node->next; n && !tips; n = n->next)
            tips = dynamic_cast<StaticTextBox*>(n->object);
        ASSERT_TRUE(tips) << c.suffix;
        EXPECT_GE(tips->pos.y, box->pos.y + float(box->Shown().lineCount) * Ctl3LineHeight(box))
            << c.suffix << ": the paragraph runs into the tips";
        EXPECT_EQ(FocusId(), 0);
        // Return on the focused OK closes the intro and makes the HUD active again.
        Press(SDL_SCANCODE_RETURN);
        EXPECT_FALSE(FindClass("MenuVenueIntro"));
        EXPECT_TRUE(hud->IsActive());
        EXPECT_EQ(game->chargeCostsPending, 0) << "the intro started the day";
    }
    // A venue outside the list.
    game->venueId = 99;
    auto* intro = dynamic_cast<MenuVenueIntro*>(MenuVenueIntroOpen(app.GetMenus(), hud));
    ASSERT_TRUE(intro);
    EXPECT_EQ(Narrow(intro->venueLine), "? - Career Mode");
}
} // namespace
