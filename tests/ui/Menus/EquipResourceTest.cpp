// The build catalogue over the HUD: the categories, the rows and scrolling, the career's locks,
// what OK and Cancel hand back, the pause, and the return to the HUD that opened it.
#include "tests/ui/Menus/HudFixture.h"

#include "I3d/Font.h"
#include "I3d/Math/Pick.h"
#include "datagen/Interface/InterfaceArt.h"
#include "engine/EntIniLoader.h"
#include "engine/Input/SlInput.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/WideFormat.h"
#include "game/AttrInfo.h"
#include "game/Career.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/GroundHeight.h"
#include "game/GameGridCore.h"
#include "game/MtGameSave.h"
#include "tests/support/PixelChannels.h"
#include "tests/support/TestSupport.h"
#include "tests/venue/VenuePixels.h"
#include "ui/Ctl3TextStyle.h"
#include "ui/Menus/MenuEquipResource.h"
#include "ui/MouseCursor1.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"
#include "ui/StaticTextBox.h"

#include <SDL.h>
#include <lua.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

// Runs the real catalogue over a live HUD. The shared catalogue category is reset to 4 before and
// after each test, so every test starts on the utilities.
class EquipResourceTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        g_catalogueCategory = 4;
    }
    void TearDown() override {
        // Tests that shrink the type list set shrunk and savedCount. The count is restored here,
        // before the harness tears down, so later code sees the full list.
        if (shrunk) Game()->attrList->count = savedCount;
        HudTest::TearDown();
        g_catalogueCategory = 4;
    }

    // The HUD up, and the real catalogue in place of the HUD tests' stand-in.
    void StartCatalogue(bool withOtherMenuFirst = false) {
        StartHud(false);
        if (HasFatalFailure()) return;
        if (EntClass* stand = EntClassFind("MenuEquipResource"))
            std::snprintf(stand->name, sizeof stand->name, "~EquipResourceStandIn");
        ASSERT_EQ(EntCreateClass(EcMenuEquipResourceProc, 0, 0), 0);
        // A screen that comes before the HUD under "Menus".
        if (withOtherMenuFirst) {
            // Puts another screen ahead of the HUD under "Menus". CloseReturnsToTheHudThatOpenedIt
            // relies on this.
            ASSERT_NE(MenuOpen("MenuHelp", app.GetMenus(), nullptr), nullptr);
        }
        hud = OpenHud();
        ASSERT_NE(hud, nullptr);
    }

    MenuEquipResource* Open() {
        // The catalogue writes its result into the HUD's chosenType and chosenIndex. The HUD is
        // made inactive, as its Equipment button leaves it, and one step lets the catalogue start.
        auto* made = dynamic_cast<MenuEquipResource*>(
            MenuEquipResourceOpen(app.GetMenus(), hud, &hud->chosenType, &hud->chosenIndex));
        if (made) hud->ClearActive();
        Step();
        return made;
    }
    // A control only counts as usable when it exists, is enabled and is visible. A missing id
    // reads as not live.
    bool Live(MenuEquipResource* menu, int32_t id) {
        Ctl3Base* c = menu->FindCtl(id);
        return c && c->enabled && c->visible;
    }

    bool shrunk = false;
    int savedCount = 0;
};

TEST_F(EquipResourceTest, TheEquipmentButtonOpensItPausedOnTheLastCategory) {
    // Keeps the log so the menu-open line can be searched for below.
    keepLog = true;
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    venue.OpenDay();
    Step(3);
    MtGame* game = Game();
    PostClick(HUD_EQUIPMENT);
    // Read after the opening click. If five more steps leave it unchanged, the catalogue has
    // paused the game.
    const float before = game->gameTime;
    auto* menu = dynamic_cast<MenuEquipResource*>(EntTreeFindName(app.GetMenus(), "EquipResource"));
    ASSERT_NE(menu, nullptr) << "the Equipment button opened no catalogue";
    EXPECT_NE(LogText().find("Menu: EquipResource (MenuEquipResource)"), std::string::npos);
    EXPECT_FALSE(hud->active);
    // Counts the types of category 4. A catalogue that opens on the utilities shows exactly that
    // many rows.
    int utilities = 0;
    for (int i = 0; i < game->attrList->Count(); ++i)
        utilities += game->attrList->Get(i)->attrType == 4;
    EXPECT_EQ(menu->shownCount, utilities) << "it did not open on the utilities";
    Step(5);
    EXPECT_EQ(game->gameTime, before) << "the game ran under the catalogue";

    // Rides, then Cancel: no type, the index kept, the HUD back and the game running again.
    hud->chosenIndex = 7;
    PostClick(EQUIP_RIDES);
    EXPECT_EQ(g_catalogueCategory, 2);
    PostClick(EQUIP_CANCEL);
    EXPECT_FALSE(EntIsLive(menu));
    EXPECT_EQ(hud->chosenType, nullptr);
    EXPECT_EQ(hud->chosenIndex, 7);
    EXPECT_TRUE(hud->active);
    Step(5);
    EXPECT_GT(game->gameTime, before) << "the game stayed paused";

    // The next opening starts on the rides.
    menu = Open();
    ASSERT_NE(menu, nullptr);
    int rides = 0;
    for (int i = 0; i < game->attrList->Count(); ++i)
        rides += game->attrList->Get(i)->attrType == 2;
    EXPECT_EQ(menu->shownCount, rides);
}

// The chosen category's tab shows its pressed frame on screen, the others theirs, and a second
// click on the chosen tab keeps it chosen.
TEST_F(EquipResourceTest, TheChosenTabLooksPressed) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    auto* pointer = dynamic_cast<MouseCursor1*>(EntTreeFindType(app.GetRoot(), "MouseCursor1"));
    ASSERT_NE(pointer, nullptr);
    // The cursor is turned off so it cannot draw over the tab pixels that are read back.
    pointer->enabled = 0;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Texel (4, 4) of a tab's frame is its plain fill: the pressed one is the darkest.
    const auto pressed = [&](int32_t id) {
        Ctl3Base* tab = menu->FindCtl(id);
        if (!tab) return false;
        // Reads the pixel 4 in from each tab's top-left corner. It must be within 4 of
        // kArtStateFill[2] on every channel to count as pressed.
        const uint32_t c = PixelAt(ReadPixels(), int(tab->rect.left) + 4, int(tab->rect.top) + 4);
        const uint32_t want = kArtStateFill[2];
        return std::abs(int(Red(c)) - int(Red(want))) <= 4 &&
               std::abs(int(Green(c)) - int(Green(want))) <= 4 &&
               std::abs(int(Blue(c)) - int(Blue(want))) <= 4;
    };
    const auto click = [&](int32_t id) {
        Ctl3Base* tab = menu->FindCtl(id);
        ASSERT_NE(tab, nullptr);
        ClickAt((tab->rect.left + tab->rect.right) / 2.0f,
                (tab->rect.top + tab->rect.bottom) / 2.0f);
        // Off every tab, so that no hover frame shows.
        MouseMove(512.0f, 740.0f);
        Step(20);
    };
    Step(20);
    EXPECT_TRUE(pressed(EQUIP_UTILITY)) << "the catalogue opens on the utilities";
    EXPECT_FALSE(pressed(EQUIP_RIDES));
    click(EQUIP_RIDES);
    EXPECT_EQ(g_catalogueCategory, 2);
    EXPECT_TRUE(pressed(EQUIP_RIDES));
    EXPECT_FALSE(pressed(EQUIP_UTILITY)) << "two tabs look chosen";
    click(EQUIP_RIDES);
    EXPECT_EQ(g_catalogueCategory, 2);
    EXPECT_TRUE(pressed(EQUIP_RIDES)) << "a second click let the chosen tab go";
    click(EQUIP_FOOD);
    EXPECT_TRUE(pressed(EQUIP_FOOD));
    EXPECT_FALSE(pressed(EQUIP_RIDES));
}

TEST_F(EquipResourceTest, RowsScrollAndStopAtTheEndOfTheList) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    OnlyRides(5);
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->shownCount, 5);
    EXPECT_FALSE(Live(menu, EQUIP_UP));
    // Four Down clicks from row 0 leave top 2 and row 2. That is entry 2 + 2 = 4, the fifth and
    // last ride, so Down is no longer live and Up is.
    for (int i = 0; i < 4; ++i)
        PostClick(EQUIP_DOWN);
    EXPECT_EQ(menu->top, 2);
    EXPECT_EQ(menu->row, 2);
    EXPECT_FALSE(Live(menu, EQUIP_DOWN));
    EXPECT_TRUE(Live(menu, EQUIP_UP));
    AttrInfoList* list = Game()->attrList;
    // rfind with position 0 is a prefix test: the third row's title must begin with the name of
    // list entry 4.
    const std::string title = Narrow(menu->FindCtl(EQUIP_TITLE + 2)->label);
    EXPECT_EQ(title.rfind(Narrow(list->Get(4)->name), 0), 0u) << "the last row shows " << title;
    // The bar glides to the last row within 0.3 s, pulsing between 0.35 and 0.45.
    for (int i = 0; i < 20; ++i) {
        Step();
        // The top byte of the colour is the bar's alpha. A pulse between 0.35 and 0.45 gives 0.35
        // × 255 ≈ 89 up to 0.45 × 255 ≈ 114.
        const uint32_t a = menu->highlight->colour >> 24;
        EXPECT_GE(a, 89u);
        EXPECT_LE(a, 114u);
    }
    EXPECT_NEAR(menu->highlight->pos.y, MenuEquipResource::RowY(2), 1.0f);
    // A new row is reached within 0.3 s of frames.
    ASSERT_EQ(frameMs, 20);
    PostClick(EQUIP_SELECT + 1);
    Step(14);
    EXPECT_NEAR(menu->highlight->pos.y, MenuEquipResource::RowY(1), 4.0f);
    PostClick(EQUIP_SELECT + 2);

    // OK hands back the type and its list index.
    PostClick(EQUIP_OK);
    // With only five rides in the list, the chosen row index and the list index are both 4.
    EXPECT_EQ(hud->chosenType, list->Get(4));
    EXPECT_EQ(hud->chosenIndex, 4);
    EXPECT_FALSE(EntIsLive(menu));
}

TEST_F(EquipResourceTest, ShortListsAndTheTitleLine) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    OnlyRides(2);
    AttrInfoList* list = Game()->attrList;
    // Costs are held in cents. An idle cost of 1250 shows as $12.50/hr and a deposit of 50000 as
    // $500, as the expected title text gives.
    list->Get(0)->idleCost = 1250;
    list->Get(0)->deposit = 50000;
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    const std::string title = Narrow(menu->FindCtl(EQUIP_TITLE)->label);
    EXPECT_NE(title.find("  -  $12.50/hr  deposit:$500"), std::string::npos)
        << "the cents of the hourly cost were dropped: " << title;
    lua_State* L = ScriptMgrGet()->L;
    // The highlight bar's id must not appear as a Lua global named C_UNUSED. The pushed value is
    // popped so the Lua stack stays balanced.
    EXPECT_EQ(lua_getglobal(L, "C_UNUSED"), LUA_TNIL) << "the highlight bar's id has no name";
    lua_pop(L, 1);
    PostClick(EQUIP_DOWN);
    EXPECT_EQ(menu->row, 1);
    // With two rides, row 1 is the last one, so Down becomes unusable and the third row's select
    // button stays disabled.
    EXPECT_FALSE(Live(menu, EQUIP_DOWN)) << "Down goes on past the last type";
    EXPECT_FALSE(menu->FindCtl(EQUIP_SELECT + 2)->enabled);
    PostClick(EQUIP_CANCEL);

    // One type in all: only the first row's controls exist, and nothing fills the others.
    savedCount = list->count;
    shrunk = true;
    list->count = 1;
    menu = Open();
    ASSERT_NE(menu, nullptr);
    // With one type, no second thumbnail control is created, and neither Down nor a click on row 1
    // moves off row 0.
    EXPECT_EQ(menu->FindCtl(EQUIP_THUMB + 1), nullptr);
    PostClick(EQUIP_DOWN);
    EXPECT_EQ(menu->row, 0);
    PostClick(EQUIP_SELECT + 1);
    EXPECT_EQ(menu->row, 0);
    PostClick(EQUIP_OK);
    EXPECT_EQ(hud->chosenIndex, 0);
}

TEST_F(EquipResourceTest, ACareerLocksTypesAndTheCash) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    OnlyRides(3);
    MtGame* game = Game();
    game->mode = MTGAME_CAREER;
    // One character per type: type 0 is open, type 1 is locked and type 2 is open. Type 2's
    // deposit of 5000 is more than the cash of 1000, so it is locked by money.
    std::snprintf(game->career.attrUnlock, sizeof game->career.attrUnlock, "+-+");
    game->cash = 1000;
    AttrInfoList* list = game->attrList;
    list->Get(0)->deposit = 500;
    list->Get(2)->deposit = 5000;
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Live(menu, EQUIP_OK));
    EXPECT_FALSE(menu->FindCtl(EQUIP_LOCKED)->visible);
    EXPECT_TRUE(menu->FindCtl(EQUIP_LOCKED + 1)->visible);
    auto* rank = static_cast<StaticText*>(menu->FindCtl(EQUIP_RANK + 1));
    EXPECT_TRUE(rank->visible);
    // The rank label is the rank name that MtGameRankName gives for the locked type's unlock
    // price.
    EXPECT_EQ(Narrow(rank->label), Narrow(MtGameRankName(game, list->Get(1)->unlockPrice)));
    // The lock and the rank stand in a column at the description's right end, clear of the
    // thumbnail (and the name painted on it) and of the description, wrapped short of them;
    // even a long rank stops at the row's right end.
    auto* text = static_cast<StaticTextBox*>(menu->FindCtl(EQUIP_TEXT + 1));
    Ctl3Base* lock = menu->FindCtl(EQUIP_LOCKED + 1);
    Ctl3Base* thumb = menu->FindCtl(EQUIP_THUMB + 1);
    EXPECT_GT(lock->rect.left, thumb->rect.right) << "the lock covers the thumbnail";
    EXPECT_GT(lock->rect.left, text->pos.x + text->width) << "the lock covers the description";
    EXPECT_GT(rank->pos.x, lock->rect.right);
    EXPECT_EQ(rank->pos.y, text->pos.y);
    const Ctl3TextPage& page = text->Shown();
    // Each wrapped line of the description must end at or before the lock's left edge.
    for (int i = 0; i < page.lineCount; ++i) {
        char16_t line[CTL3_PAGE_UNITS];
        Ctl3PageLine(page, i, line);
        EXPECT_LE(text->pos.x + FontTextWidth(text->font, line), lock->rect.left) << i;
    }
    rank->SetTextW(u"Grand Master of the Whole Midway and Beyond");
    // Takes one frame with the long rank shown and one with it hidden. Only pixels of the rank can
    // differ between the two.
    std::vector<uint32_t> shots[2];
    for (int i = 0; i < 2; ++i) {
        Ctl3SetVisible(rank, i == 0);
        Step();
        shots[i] = ReadPixels();
    }
    int over = 0, own = 0;
    // Any difference in a 20-pixel band from the rank's x to 840 counts as the rank's own. A
    // difference anywhere else on those lines means it ran past the row's end or over the title.
    for (int y = int(rank->pos.y); y < int(rank->pos.y) + 20; ++y)
        for (int x = 0; x < 1024; ++x)
            if (PixelAt(shots[0], x, y) != PixelAt(shots[1], x, y))
                ++(x >= int(rank->pos.x) && x <= 840 ? own : over);
    EXPECT_GT(own, 20) << "the rank does not show";
    EXPECT_EQ(over, 0) << "the rank runs past the row's end or over the title";
    Ctl3SetVisible(rank, true);
    // The money icon is the lock for type 2, whose deposit is more than the cash.
    EXPECT_TRUE(menu->FindCtl(EQUIP_MONEY + 2)->visible) << "the dear type shows no money icon";
    PostClick(EQUIP_SELECT + 1);
    EXPECT_FALSE(Live(menu, EQUIP_OK)) << "a locked type can be chosen";
    PostClick(EQUIP_SELECT + 2);
    EXPECT_FALSE(Live(menu, EQUIP_OK)) << "a type the cash cannot cover can be chosen";
    PostClick(EQUIP_CANCEL);

    // In a sandbox everything can be chosen.
    game->mode = MTGAME_SANDBOX;
    menu = Open();
    ASSERT_NE(menu, nullptr);
    PostClick(EQUIP_SELECT + 2);
    EXPECT_TRUE(Live(menu, EQUIP_OK));
    EXPECT_FALSE(menu->FindCtl(EQUIP_MONEY + 2)->visible);
}

namespace {
bool Overlap(const Ctl3Rect& a, const Ctl3Rect& b) {
    // Strict comparisons, so rectangles that only share an edge do not count as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
} // namespace

// Opened from the HUD's Equipment button: the four tabs are one size, side by side, each taking
// a click at its middle, and the logo leaves every HUD button free.
TEST_F(EquipResourceTest, TheTabsAreOneSizeAndTheLogoLeavesTheHudsButtonsFree) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    PostClick(HUD_EQUIPMENT);
    auto* menu = dynamic_cast<MenuEquipResource*>(EntTreeFindName(app.GetMenus(), "EquipResource"));
    ASSERT_NE(menu, nullptr);
    Step(2);
    const int32_t tabs[4] = {EQUIP_UTILITY, EQUIP_RIDES, EQUIP_GOC, EQUIP_FOOD};
    // The category each tab sets, in tab order: Utility 4, Rides 2, GOC 3, Food 0.
    const int32_t categories[4] = {4, 2, 3, 0};
    const Ctl3Rect first = menu->FindCtl(tabs[0])->rect;
    for (int i = 0; i < 4; ++i) {
        const Ctl3Rect r = menu->FindCtl(tabs[i])->rect;
        EXPECT_EQ(std::make_tuple(r.right - r.left, r.bottom - r.top, r.top),
                  std::make_tuple(first.right - first.left, first.bottom - first.top, first.top))
            << "tab " << i << " differs from Utility's";
        if (i) {
            // Each tab must start strictly right of the previous tab's right edge, so neighbouring
            // tabs neither overlap nor touch.
            EXPECT_GT(r.left, menu->FindCtl(tabs[i - 1])->rect.right) << "tab " << i;
        }
        ClickAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
        EXPECT_EQ(g_catalogueCategory, categories[i]) << "a click on tab " << i;
    }
    Ctl3Base* logo = nullptr;
    for (EntNode* c = menu->node->firstChild; c; c = c->next)
        if (c->deleteCount == 0 && std::strcmp(c->object->GetName(), "AnimLogo") == 0)
            logo = dynamic_cast<Ctl3Base*>(c->object);
    ASSERT_NE(logo, nullptr);
    for (int32_t id : {HUD_MENU, HUD_EQUIPMENT, HUD_REPORTS, HUD_HELP}) {
        Ctl3Base* button = hud->FindCtl(id);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(Overlap(logo->rect, button->rect)) << "the logo covers HUD button " << id;
    }
}

// In a career where nothing is open yet, and then where nothing can be paid for, every row of
// every tab keeps its lock or money icon and its rank or reason off its description's lines.
TEST_F(EquipResourceTest, ALockedRowsBadgeStaysOffItsDescription) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    game->mode = MTGAME_CAREER;
    // With no cash, every type is locked by money even when the unlock string opens it.
    game->cash = 0;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    int badges = 0;
    const auto check = [&](const char* what) {
        for (int r = 0; r < EQUIP_ROWS; ++r) {
            auto* text = dynamic_cast<StaticTextBox*>(menu->FindCtl(EQUIP_TEXT + r));
            auto* rank = dynamic_cast<StaticText*>(menu->FindCtl(EQUIP_RANK + r));
            Ctl3Base* icon = menu->FindCtl(EQUIP_LOCKED + r);
            // A row shows either the lock or the money icon. When the lock is missing or hidden,
            // the money icon is checked instead, and rows showing neither are skipped.
            if (!icon || !icon->visible) icon = menu->FindCtl(EQUIP_MONEY + r);
            if (!text || !rank || !icon || !icon->visible) continue;
            ++badges;
            // The rank's drawn width is its text width, limited to clipWidth when that is
            // positive.
            const float rankWidth = std::min(FontTextWidth(rank->font, rank->label),
                                             rank->clipWidth > 0 ? rank->clipWidth : 1e9f);
            const float rankLine = Ctl3LineHeight(rank);
            const Ctl3Rect rankRect = {rank->pos.x, rank->pos.y, rank->pos.x + rankWidth,
                                       rank->pos.y + rankLine};
            const Ctl3TextPage& page = text->Shown();
            const float line = Ctl3LineHeight(text);
            for (int i = 0; i < page.lineCount; ++i) {
                char16_t words[CTL3_PAGE_UNITS];
                Ctl3PageLine(page, i, words);
                // Each description line is modelled as a box one line height tall, stacked down
                // from the text's position, as wide as that line's text.
                const float top = text->pos.y + float(i) * line;
                const Ctl3Rect lineRect = {
                    text->pos.x, top, text->pos.x + FontTextWidth(text->font, words), top + line};
                EXPECT_FALSE(Overlap(icon->rect, lineRect))
                    << what << ", row " << menu->top + r << ": the icon covers line " << i;
                EXPECT_FALSE(Overlap(rankRect, lineRect))
                    << what << ", row " << menu->top + r << ": \"" << Narrow(rank->label)
                    << "\" covers line " << i;
            }
        }
    };
    // A run of '-' locks every type and a run of '+' opens them all. Writing sizeof − 1 bytes
    // keeps the string's terminator in place.
    for (const char* unlock : {"-", "+"}) {
        std::memset(game->career.attrUnlock, unlock[0], sizeof game->career.attrUnlock - 1);
        for (int32_t tab : {EQUIP_UTILITY, EQUIP_RIDES, EQUIP_GOC, EQUIP_FOOD}) {
            PostClick(tab);
            check(unlock);
            // Clicking Down once per listed type walks the highlight to the end of the tab, so
            // every row is checked at every scroll position.
            for (int i = 0; i < menu->shownCount; ++i) {
                PostClick(EQUIP_DOWN);
                check(unlock);
            }
        }
    }
    // Guards against the checks passing only because no badge was ever visible.
    EXPECT_GT(badges, 20) << "too few locked rows were looked at";
}

TEST_F(EquipResourceTest, CloseReturnsToTheHudThatOpenedIt) {
    // Opens Help before the HUD, so "another menu first" is the menu that could wrongly be made
    // active.
    StartCatalogue(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(EntTreeFindName(app.GetMenus(), "MenuHelp"), nullptr);
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(hud->active);
    PostClick(EQUIP_CANCEL);
    EXPECT_TRUE(hud->active) << "another menu was made active in place of the HUD";
}

TEST_F(EquipResourceTest, TypesThatCannotBeChosenKeepOkDisabled) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    OnlyRides(3);
    AttrInfoList* list = Game()->attrList;
    // A footprint of 0 or −3 cells wide covers no cells, so neither type may be chosen.
    list->Get(1)->footX = 0;
    list->Get(2)->footZ = -3;
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Live(menu, EQUIP_OK));
    for (int r : {1, 2}) {
        PostClick(EQUIP_SELECT + r);
        EXPECT_FALSE(Live(menu, EQUIP_OK)) << "a type of no cells can be chosen, row " << r;
    }
    // Cleared first, so a disabled OK that wrote a type back would show up.
    hud->chosenType = nullptr;
    PostClick(EQUIP_OK);
    EXPECT_TRUE(EntIsLive(menu)) << "a disabled OK closed the catalogue";
    EXPECT_EQ(hud->chosenType, nullptr);
    PostClick(EQUIP_CANCEL);

    // No type at all: no rows, nothing to choose, and Cancel still leads back.
    savedCount = list->count;
    shrunk = true;
    // An empty list: no row controls are built, and Down and OK do nothing, but Cancel still
    // closes the catalogue and gives the HUD back.
    list->count = 0;
    menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shownCount, 0);
    EXPECT_EQ(menu->FindCtl(EQUIP_THUMB), nullptr);
    EXPECT_FALSE(Live(menu, EQUIP_OK));
    EXPECT_FALSE(Live(menu, EQUIP_DOWN));
    PostClick(EQUIP_OK);
    PostClick(EQUIP_DOWN);
    EXPECT_TRUE(EntIsLive(menu));
    PostClick(EQUIP_CANCEL);
    EXPECT_FALSE(EntIsLive(menu));
    EXPECT_TRUE(hud->active);
}

TEST_F(EquipResourceTest, TypesPastTheCareersUnlockStringStayLocked) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    AttrInfoList* shipped = game->attrList;
    // 130 rides, more than the career's string has characters for.
    AttrInfoList many;
    // All 130 entries are rides, so the rides tab lists every one of them.
    many.records = new AttrInfo[130];
    many.count = 130;
    for (int i = 0; i < many.count; ++i)
        many.records[i].attrType = 2;
    game->attrList = &many;
    game->mode = MTGAME_CAREER;
    std::memset(game->career.attrUnlock, '+', sizeof game->career.attrUnlock - 1);
    game->career.attrUnlock[sizeof game->career.attrUnlock - 1] = 0;
    const int unlocked = int(sizeof game->career.attrUnlock) - 1; // 128
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    // The shipped list is put back before the null check, so an early ASSERT return cannot leave
    // the game pointing at this local list.
    if (menu) {
        EXPECT_EQ(menu->shownCount, 130);
        // To the last three: rows show indices 127, 128 and 129.
        menu->top = unlocked - 2;
        menu->row = 2;
        PostClick(EQUIP_DOWN);
        EXPECT_EQ(menu->top, unlocked - 1);
        // Type 127 is the last one with a '+'. Types 128 and 129 have no character in the string
        // and must stay locked.
        EXPECT_FALSE(menu->FindCtl(EQUIP_LOCKED)->visible) << "type " << unlocked - 1;
        EXPECT_TRUE(menu->FindCtl(EQUIP_LOCKED + 1)->visible) << "type " << unlocked;
        EXPECT_TRUE(menu->FindCtl(EQUIP_LOCKED + 2)->visible) << "type " << unlocked + 1;
        EXPECT_FALSE(Live(menu, EQUIP_OK));
        // Choosing row 0, type 127, makes OK usable. Before that, the highlight sat on locked type
        // 129.
        PostClick(EQUIP_SELECT);
        EXPECT_TRUE(Live(menu, EQUIP_OK));
        PostClick(EQUIP_CANCEL);
    }
    game->attrList = shipped;
    ASSERT_NE(menu, nullptr);
}

// The catalogue on the bare interface harness, whose game object is no "MtGame".
class EquipResourceAloneTest : public UiTest {};

TEST_F(EquipResourceAloneTest, WithoutAGameObjectNothingCanBeChosen) {
    keepLog = true;
    // The bare harness has no "MtGame" object, so the catalogue is expected to log that and build
    // no rows.
    StartUi();
    ASSERT_FALSE(HasFatalFailure());
    AttrInfo* chosen = nullptr;
    int32_t index = 5;
    auto* made = dynamic_cast<MenuEquipResource*>(
        MenuEquipResourceOpen(app.GetMenus(), menu, &chosen, &index));
    ASSERT_NE(made, nullptr);
    Step();
    EXPECT_NE(LogText().find("MenuEquipResource: no game object"), std::string::npos);
    EXPECT_EQ(made->shownCount, 0);
    EXPECT_EQ(made->FindCtl(EQUIP_THUMB), nullptr);
    Ctl3Base* ok = made->FindCtl(EQUIP_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->enabled);
    // Each of these clicks on the empty catalogue must leave it open and leave the index at 5.
    for (int32_t id : {EQUIP_OK, EQUIP_DOWN, EQUIP_RIDES, EQUIP_SELECT}) {
        SlPostEvent(CTL3_EVENT, id, CTL3_CLICK);
        Step();
    }
    EXPECT_TRUE(EntIsLive(made));
    EXPECT_EQ(index, 5);
    SlPostEvent(CTL3_EVENT, EQUIP_CANCEL, CTL3_CLICK);
    Step();
    EXPECT_FALSE(EntIsLive(made));
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(index, 5);
}

// ---- the shipped data ----

TEST(EquipResourceData, EveryTypeTheCarnivalNeedsIsInATabAndHasAFootprintAndAPicture) {
    const std::string data = FAIRLARK_BUILD_DATA_DIR;
    AttrInfoList* list = AttrInfoList::Load((data + "Data.ini").c_str());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->Count(), 3);
    // Every need patrons have is served by a type that can be built, and so is the power.
    bool servedNeed[NEED_COUNT] = {};
    bool generator = false;
    for (int i = 0; i < list->Count(); ++i) {
        const AttrInfo* t = list->Get(i);
        // Only categories 0, 2, 3 and 4 have a tab, so only those types count toward serving needs
        // and power.
        if (t->attrType != 0 && t->attrType != 2 && t->attrType != 3 && t->attrType != 4) continue;
        for (int n = 0; n < NEED_COUNT; ++n)
            servedNeed[n] = servedNeed[n] || t->needs[n] > 0.0f;
        generator = generator || t->maxPowerGen > 0.0f;
    }
    for (int n = 0; n < NEED_COUNT; ++n)
        EXPECT_TRUE(servedNeed[n]) << "nothing to build serves need " << n;
    EXPECT_TRUE(generator) << "no generator can be built";
    for (int i = 0; i < list->Count(); ++i) {
        const AttrInfo* t = list->Get(i);
        const std::string name = Narrow(t->name);
        bool served = t->maxPowerGen > 0.0f;
        for (float need : t->needs)
            served = served || need != 0.0f;
        const bool inTab =
            t->attrType == 0 || t->attrType == 2 || t->attrType == 3 || t->attrType == 4;
        // Categories 1 and 5 have no tab: a type there could never be built.
        EXPECT_TRUE(inTab || t->attrType >= 6) << name << " is in no tab: " << t->attrType;
        EXPECT_TRUE(inTab || !served) << name << " serves patrons but cannot be built";
        EXPECT_GE(t->footX, 1) << name;
        EXPECT_GE(t->footZ, 1) << name;
        if (inTab) {
            std::string thumb = t->texFileName;
            // Paths in the data use backslashes; they are turned into slashes before checking the
            // file on disk.
            for (char& c : thumb)
                if (c == '\\') c = '/';
            EXPECT_TRUE(PathExistsOnDisk(data + thumb)) << name << ": " << thumb;
        }
    }
    delete list;
    for (const char* art :
         {"Menu/EquipResource/ButtonFood.dds", "Menu/EquipResource/ButtonGOC.dds",
          "Menu/EquipResource/ButtonRides.dds", "Menu/EquipResource/ButtonUtility.dds",
          "Menu/EquipResource/LockedIcon.dds", "Menu/Common/LockedIconMoney.dds",
          "Menu/EquipResource/EquipResource.lua"})
        EXPECT_TRUE(PathExistsOnDisk(data + art)) << art;
    // The two lock images are compared byte for byte.
    EXPECT_EQ(ReadTextFile(data + "Menu/EquipResource/LockedIcon.dds"),
              ReadTextFile(data + "Menu/MidwaySelector/LockedIcon.dds"))
        << "the two locks share a title, so their bytes must be the same";
}

// ---- by input alone ----

TEST_F(EquipResourceTest, ARideIsChosenAndPlacedByInputAlone) {
    keepLog = true;
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    venue.OpenDay();
    MtGame* game = Game();
    // The cash is set high enough that the ride's deposit can be paid.
    game->cash = 100000000;
    // The pixel frames see the world and the menus, not the mouse cursor.
    auto* pointer = dynamic_cast<MouseCursor1*>(EntTreeFindType(app.GetRoot(), "MouseCursor1"));
    ASSERT_NE(pointer, nullptr);
    pointer->enabled = 0;
    ZoomIn(150);
    Step();
    // The carnival before anything is placed, the world standing still for the frame.
    MtGamePause(game);
    Step(2);
    const std::vector<uint32_t> before = ReadPixels();
    game->RestoreClockSpeed();
    Step(2);

    auto centre = [](Ctl3Base* c, float* x, float* y) {
        ASSERT_NE(c, nullptr);
        *x = (c->rect.left + c->rect.right) / 2.0f;
        *y = (c->rect.top + c->rect.bottom) / 2.0f;
    };
    float x = 0, y = 0;
    centre(hud->FindCtl(HUD_EQUIPMENT), &x, &y);
    ClickAt(x, y);
    auto* menu = dynamic_cast<MenuEquipResource*>(EntTreeFindName(app.GetMenus(), "EquipResource"));
    ASSERT_NE(menu, nullptr) << "the click on Equipment opened no catalogue";
    EXPECT_NE(LogText().find("Menu: EquipResource (MenuEquipResource)"), std::string::npos);
    const float paused = game->gameTime;
    Step(3);
    // The clock must stand still while the catalogue is open.
    EXPECT_EQ(game->gameTime, paused) << "the clock runs under the catalogue";
    centre(menu->FindCtl(EQUIP_RIDES), &x, &y);
    ClickAt(x, y);
    ASSERT_EQ(g_catalogueCategory, 2) << "the Rides strip was not clicked";
    // The entry on the second row of the rides tab. This is the ride that the rest of the test
    // places and expects back.
    AttrInfo* ride = menu->entries[1];
    centre(menu->FindCtl(EQUIP_SELECT + 1), &x, &y);
    ClickAt(x, y);
    EXPECT_EQ(menu->row, 1);

    // The catalogue's frame: the highlighted row's card in the rides' colour, and its title as
    // FontDraw draws that text. The bar pulses, so both frames start from the same phase.
    Step(20);
    // The bar pulses, so its phase is reset before each captured frame to make the two frames
    // comparable.
    menu->pulseTime = 0.0f;
    Step();
    const std::vector<uint32_t> shown = ReadPixels();
    // Reads a pixel 8 in from a corner of the highlighted card, 64 left of x 230 and 48 above row
    // 1's y. It must match the rides' category fill within 4 on each channel.
    const uint32_t card = PixelAt(shown, 230 - 64 + 8, int(MenuEquipResource::RowY(1)) - 48 + 8);
    const uint32_t rides = ArtCategoryFill(2);
    EXPECT_NEAR(Red(card), Red(rides), 4) << std::hex << card;
    EXPECT_NEAR(Green(card), Green(rides), 4) << std::hex << card;
    EXPECT_NEAR(Blue(card), Blue(rides), 4) << std::hex << card;
    auto* title = dynamic_cast<StaticText*>(menu->FindCtl(EQUIP_TITLE + 1));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->font, nullptr);
    char16_t text[CTL3_LABEL_MAX + 1];
    // Builds the expected title with the same sums the catalogue shows: the idle cost in cents as
    // dollars with two decimals, and the deposit divided by 100.
    WideFormat(text, CTL3_LABEL_MAX + 1, u"%s  -  $%.2f/hr  deposit:$%i", ride->name,
               double(ride->idleCost) * 0.01, ride->deposit / 100);
    // A probe draws the expected text at the title's place while the real title is hidden. The two
    // frames must then be identical in the band around the title.
    auto* probe = static_cast<DrawProbe*>(EntCreateChild("DrawProbe", menu));
    ASSERT_NE(probe, nullptr);
    const VECTOR3 at = title->pos;
    const uint32_t colour = title->colour;
    probe->draw = [&] { DrawPlainText(title->font, at.x, at.y, text, colour); };
    title->visible = 0;
    menu->pulseTime = 0.0f;
    Step();
    const std::vector<uint32_t> reference = ReadPixels();
    int differ = 0, inked = 0;
    for (int py = int(at.y) - 4; py < int(at.y) + 30; ++py)
        for (int px = 300; px < 860; ++px) {
            differ += PixelAt(shown, px, py) != PixelAt(reference, px, py);
            // Pixels with red and green above 200 count as title ink. More than 50 of them shows a
            // title was drawn at all.
            inked += Red(PixelAt(shown, px, py)) > 200 && Green(PixelAt(shown, px, py)) > 200;
        }
    EXPECT_EQ(differ, 0) << "the title is not \"" << Narrow(text) << "\"";
    EXPECT_GT(inked, 50) << "no title was drawn";
    title->visible = 1;
    EntDestroyTree(probe);

    centre(menu->FindCtl(EQUIP_OK), &x, &y);
    ClickAt(x, y);
    ASSERT_FALSE(EntIsLive(menu)) << "OK did not close the catalogue";
    ASSERT_EQ(hud->chosenType, ride);
    EXPECT_EQ(hud->chosenIndex, game->attrList->IndexOf(ride));
    EXPECT_TRUE(hud->active);
    Step();
    EXPECT_TRUE(hud->hint->visible) << "the placing hint is not shown";
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    Step();
    // One Space tap turns the ride once, which swaps its footprint's width and depth below.
    ASSERT_EQ(hud->rotation, 1);

    // Free ground near where the middle of the view meets the ground (the camera opens on the
    // whole venue, from high up), big enough for the turned ride and its ring, found by reading
    // the grid; then the pointer goes there.
    GameGridCore* grid = GameGridFrom(hud->grid.Get());
    ASSERT_NE(grid, nullptr);
    VECTOR3 o, d;
    ASSERT_TRUE(PickRay(0.0f, 0.0f, &o, &d));
    ASSERT_LT(d.y, -0.01f) << "the view does not look down at the ground";
    // Where the view's centre ray meets the ground plane y = originY: t = (originY − o.y) / d.y,
    // with d.y negative.
    const float t = (grid->originY - o.y) / d.y;
    int fx = 0, fz = 0;
    GameGridWorldToCell(grid, o.x + t * d.x, o.z + t * d.z, &fx, &fz);
    // Turned once, so footZ goes across and footX goes down, with one ring cell added on each
    // side. For example, footX 3 and footZ 2 give w = 4 and h = 5.
    const int w = ride->footZ + 2, h = ride->footX + 2; // turned once
    auto freeAt = [&](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx + w > grid->cols || cz + h > grid->rows) return false;
        for (int z = cz; z < cz + h; ++z)
            for (int x = cx; x < cx + w; ++x)
                if (GameGridCellBlocked(grid, x, z)) return false;
        return true;
    };
    int cx = -1, cz = -1;
    float sx = 0, sy = 0;
    // Searches squares of growing radius, up to 11 cells, round the centre cell. The first spot
    // that is free and lands on screen clear of the edges is used.
    for (int r = 0; r < 12 && cx < 0; ++r)
        for (int dz = -r; dz <= r && cx < 0; ++dz)
            for (int dx = -r; dx <= r && cx < 0; ++dx) {
                // The pointer goes to the middle of the ride's cells, on the ground: the
                // footprint and its ring are laid round the point the pointer meets.
                float wx, wz;
                // The +1 skips the ring to reach the first footprint cell. The middle then adds
                // half the footprint's size in world units and sits on the ground height there.
                GameGridCellToWorld(grid, fx + dx + 1, fz + dz + 1, &wx, &wz);
                VECTOR3 middle = {wx + grid->tileWidth * float(w - 2) / 2, grid->originY,
                                  wz + grid->tileHeight * float(h - 2) / 2};
                middle.y = GameEntGroundHeight(hud->grid.Get(), &middle);
                if (freeAt(fx + dx, fz + dz) && ScreenOf(middle, &sx, &sy) && sx > 40 && sx < 980 &&
                    sy > 200 && sy < 720) {
                    cx = fx + dx;
                    cz = fz + dz;
                }
            }
    ASSERT_GE(cx, 0) << "no free ground near cell " << fx << ", " << fz;
    MouseMove(sx, sy);
    Step();
    ASSERT_EQ(hud->cursorCellX, cx);
    ASSERT_EQ(hud->cursorCellZ, cz);
    ASSERT_TRUE(GameGridRectFree(grid));

    char lastName[33];
    // The placed ride gets the next automatic name. Skipping the 4-character "ENT~" prefix and
    // adding 1 gives that name; for example, ENT~41 gives ENT~42.
    EntMakeAutoName(lastName);
    const int32_t cash = game->cash;
    ClickAt(sx, sy);
    EXPECT_EQ(hud->chosenType, nullptr) << "the click placed nothing";
    const std::string name = "ENT~" + std::to_string(std::atoi(lastName + 4) + 1);
    auto* placed = dynamic_cast<AttrBase*>(EntTreeFindName(hud->first.Get(), name.c_str()));
    ASSERT_NE(placed, nullptr) << name << " is not under \"First\"";
    EXPECT_EQ(EntGetParent(placed), hud->first.Get());
    EXPECT_EQ(placed->info, ride);
    // Placing the ride takes exactly its deposit from the cash.
    EXPECT_EQ(game->cash, cash - ride->deposit);
    // Every footprint cell, one in from the ring on each side, must now be blocked on the grid.
    for (int z = cz + 1; z <= cz + ride->footX; ++z)
        for (int x = cx + 1; x <= cx + ride->footZ; ++x)
            EXPECT_TRUE(GameGridCellBlocked(grid, x, z)) << "cell " << x << ", " << z;

    // The ride shows where nothing stood before.
    MtGamePause(game);
    MouseMove(512, 600);
    Step(2);
    const std::vector<uint32_t> after = ReadPixels();
    const VECTOR3 middle = {(placed->worldBox[0] + placed->worldBox[3]) / 2.0f,
                            (placed->worldBox[1] + placed->worldBox[4]) / 2.0f,
                            (placed->worldBox[2] + placed->worldBox[5]) / 2.0f};
    ASSERT_TRUE(ScreenOf(middle, &sx, &sy));
    int changed = 0;
    // Counts pixels in a 120 by 120 square round the ride's screen position that differ by 30 or
    // more from the frame taken before placing.
    for (int py = int(sy) - 60; py < int(sy) + 60; ++py)
        for (int px = int(sx) - 60; px < int(sx) + 60; ++px)
            changed += PixelDiff(PixelAt(before, px, py), PixelAt(after, px, py)) >= 30;
    EXPECT_GT(changed, 500) << "the ride does not show at " << sx << ", " << sy;

    // The saved game holds it.
    const std::string folder = MtGameSaveFolder();
    mkdir(folder.c_str(), 0755);
    ASSERT_TRUE(MtGameSaveSandbox(game, "CataloguePlaced"));
    const std::string saved = ReadTextFile(folder + "CataloguePlaced.sbx");
    const size_t section = saved.find("[" + name + "]");
    ASSERT_NE(section, std::string::npos) << "the saved game has no section for " << name;
    // The ride's section runs from its header up to the next line that begins with '['.
    const std::string body = saved.substr(section, saved.find("\n[", section + 1) - section);
    EXPECT_NE(body.find("class=AttrBase"), std::string::npos) << body;
    EXPECT_NE(body.find("parent=First"), std::string::npos) << body;
}

// By keys alone: Down and Up move the highlighted row as the buttons do, Right and Left go round
// the categories and the two buttons, Enter on OK takes the row, Escape is Cancel.
TEST_F(EquipResourceTest, TheKeysMoveTheRowsChooseAndCancel) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    OnlyRides(5);
    g_catalogueCategory = 2;
    MenuEquipResource* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The catalogue opens with the focus on OK.
    ASSERT_EQ(Ctl3GetFocus(), menu->FindCtl(EQUIP_OK));
    // Four Down taps move the highlight to entry 4 and one Up tap brings it back to 3, without
    // moving the focus.
    for (int i = 0; i < 4; ++i)
        Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(menu->top + menu->row, 4) << "Down did not step the rows";
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(menu->top + menu->row, 3);
    EXPECT_EQ(Ctl3GetFocus(), menu->FindCtl(EQUIP_OK)) << "the arrows moved the focus as well";
    // Starting from OK, each Right tap reaches the next control in this order and comes back round
    // to OK.
    const int32_t ring[] = {EQUIP_UTILITY, EQUIP_RIDES,  EQUIP_GOC,
                            EQUIP_FOOD,    EQUIP_CANCEL, EQUIP_OK};
    for (int32_t id : ring) {
        Tap(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(Ctl3GetFocus(), menu->FindCtl(id)) << "Right did not reach " << id;
    }
    // Enter on OK takes the highlighted entry 3 and closes the catalogue.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(hud->chosenType, Game()->attrList->Get(3));
    EXPECT_FALSE(EntIsLive(menu));

    menu = Open();
    ASSERT_NE(menu, nullptr);
    // A type is set before Escape, so the test can show that Escape clears it, as Cancel does.
    hud->chosenType = Game()->attrList->Get(0);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(EntIsLive(menu)) << "Escape did not close the catalogue";
    EXPECT_EQ(hud->chosenType, nullptr);
    EXPECT_TRUE(hud->active);
}
