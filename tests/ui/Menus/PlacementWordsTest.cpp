// What the player is told when something cannot be placed or chosen, through the real HUD and
// catalogue: a ghost over taken ground shows its red cells and the click says why; a career's
// locked and dear rows name the rank whole or say "Not enough money", and OK stays in its place.
#include "tests/ui/Menus/HudFixture.h"

#include "I3d/Font.h"
#include "engine/EntTree.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/GameGridCore.h"
#include "tests/support/PixelChannels.h"
#include "tests/support/TestSupport.h"
#include "ui/Menus/HudPlacement.h"
#include "ui/Menus/MenuEquipResource.h"
#include "ui/MouseCursor1.h"
#include "ui/StaticText.h"

#include <cstdio>
#include <string>

namespace {
constexpr int kTrashCan = 12, kBasketballShoot = 48;
} // namespace

class PlacementWordsTest : public HudTest {
  protected:
    void TearDown() override {
        HudTest::TearDown();
        g_catalogueCategory = 4;
    }

    // The HUD up with the real catalogue in place of the HUD tests' stand-in; no pointer drawn.
    void StartCatalogue() {
        StartHud(false);
        if (HasFatalFailure()) return;
        // In to a few cells, so the booth's taken cells are large enough to count.
        ZoomIn(270);
        if (EntClass* stand = EntClassFind("MenuEquipResource"))
            std::snprintf(stand->name, sizeof stand->name, "~EquipResourceStandIn");
        ASSERT_EQ(EntCreateClass(EcMenuEquipResourceProc, 0, 0), 0);
        hud = OpenHud();
        ASSERT_NE(hud, nullptr);
        auto* pointer = dynamic_cast<MouseCursor1*>(EntTreeFindType(app.GetRoot(), "MouseCursor1"));
        ASSERT_NE(pointer, nullptr);
        pointer->enabled = 0;
    }

    // The catalogue opened by the HUD's Equipment button on `category`'s tab.
    MenuEquipResource* OpenOn(int32_t tab) {
        ClickOn(hud->FindCtl(HUD_EQUIPMENT));
        auto* menu = dynamic_cast<MenuEquipResource*>(ShownMenu("EquipResource"));
        if (menu) ClickOn(menu->FindCtl(tab));
        return menu;
    }

    std::string Hint() const { return Narrow(hud->hint->label); }
    int Attractions() {
        ENTBASE* found[256];
        return EntFindAllOfType(hud->first.Get(), "AttrBase", found, 256);
    }
};

TEST_F(PlacementWordsTest, AGhostOverTakenGroundShowsItsRedCellsAndTheClickSaysWhy) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    game->cash = 100000000;
    AttrBase* booth = PlaceUnder(kBasketballShoot, 512.0f, 450.0f);
    ASSERT_NE(booth, nullptr) << "no free ground for the booth";

    // A trash can chosen in the catalogue.
    MenuEquipResource* menu = OpenOn(EQUIP_UTILITY);
    ASSERT_NE(menu, nullptr) << "Equipment opened no catalogue";
    ASSERT_EQ(menu->entries[0], game->attrList->Get(kTrashCan)) << "the utilities start elsewhere";
    ClickOn(menu->FindCtl(EQUIP_OK));
    ASSERT_EQ(hud->chosenType, game->attrList->Get(kTrashCan));

    // Its ghost over the booth's middle: the cells the booth takes show red over the booth.
    float sx = 0, sy = 0;
    ASSERT_TRUE(ScreenOf(booth->pos, &sx, &sy));
    MtGamePause(game);
    MouseMove(sx, sy);
    Step(2);
    ASSERT_FALSE(GameGridRectFree(GameGridFrom(hud->grid.Get()))) << "the ghost is not over it";
    const std::vector<uint32_t> shown = ReadPixels();
    int red = 0;
    for (int y = int(sy) - 40; y < int(sy) + 40; ++y)
        for (int x = int(sx) - 60; x < int(sx) + 60; ++x) {
            const uint32_t c = PixelAt(shown, x, y);
            red += Red(c) >= 200 && Red(c) - Green(c) >= 140 && Blue(c) <= 80;
        }
    EXPECT_GT(red, 150) << "the taken cells under the booth do not show red";

    // The click places nothing and says why; the placement goes on, and on free ground the
    // hint is the usual one again.
    const int attractions = Attractions();
    ClickAt(sx, sy);
    EXPECT_EQ(Attractions(), attractions);
    EXPECT_NE(hud->chosenType, nullptr) << "the refused click ended the placement";
    EXPECT_TRUE(hud->hint->visible);
    EXPECT_EQ(Hint(), "Cannot place here: the red cells are taken");
    MouseMove(sx, sy + 120.0f);
    Step(2);
    EXPECT_EQ(Hint(), Narrow(kHudPlacementHint)) << "the refusal outlived the refused cell";
}

TEST_F(PlacementWordsTest, ACareersLockedAndDearRowsSayWhyAndOkStays) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    AttrInfoList* list = game->attrList;
    OnlyRides(3);
    game->mode = MTGAME_CAREER;
    std::snprintf(game->career.attrUnlock, sizeof game->career.attrUnlock, "+-+");
    list->Get(1)->unlockPrice = game->gameVals.tierAchievement[1]; // "Commander", the longest
    game->cash = 100000;
    list->Get(2)->deposit = 450000;
    MenuEquipResource* menu = OpenOn(EQUIP_RIDES);
    ASSERT_NE(menu, nullptr);

    // Each row's words are whole: the rank the lock waits for, and the missing money.
    auto whole = [&](int row, const char* words) {
        auto* say = dynamic_cast<StaticText*>(menu->FindCtl(EQUIP_RANK + row));
        ASSERT_NE(say, nullptr);
        EXPECT_TRUE(say->visible) << "row " << row << " says nothing";
        EXPECT_EQ(Narrow(say->label), words);
        ASSERT_NE(say->font, nullptr);
        EXPECT_GE(say->clipWidth, FontTextWidth(say->font, say->label))
            << "\"" << words << "\" is cut short";
    };
    whole(1, "Commander");
    whole(2, "Not enough money");

    // Chosen, neither row can be taken, and OK stays in its place.
    for (int row : {1, 2}) {
        ClickOn(menu->FindCtl(EQUIP_SELECT + row));
        ASSERT_EQ(menu->row, row);
        Ctl3Base* ok = menu->FindCtl(EQUIP_OK);
        EXPECT_TRUE(ok->visible) << "OK vanished on row " << row;
        EXPECT_FALSE(ok->enabled) << "row " << row << " can be taken";
        ClickOn(ok);
        EXPECT_TRUE(EntIsLive(menu)) << "OK took row " << row;
    }
    ClickOn(menu->FindCtl(EQUIP_SELECT));
    EXPECT_TRUE(menu->FindCtl(EQUIP_OK)->enabled);
    ClickOn(menu->FindCtl(EQUIP_OK));
    EXPECT_EQ(hud->chosenType, list->Get(0));
}

// A deposit the cash covers to the cent is paid: that row is taken, and only a dearer one is "Not
// enough money".
TEST_F(PlacementWordsTest, ARowWhoseDepositIsAllTheCareersCashCanBeTaken) {
    StartCatalogue();
    ASSERT_FALSE(HasFatalFailure());
    MtGame* game = Game();
    AttrInfoList* list = game->attrList;
    OnlyRides(2);
    game->mode = MTGAME_CAREER;
    std::snprintf(game->career.attrUnlock, sizeof game->career.attrUnlock, "++");
    game->cash = 100000;
    list->Get(0)->deposit = game->cash;
    list->Get(1)->deposit = game->cash + 1;
    MenuEquipResource* menu = OpenOn(EQUIP_RIDES);
    ASSERT_NE(menu, nullptr);
    for (int row : {0, 1}) {
        ClickOn(menu->FindCtl(EQUIP_SELECT + row));
        auto* say = dynamic_cast<StaticText*>(menu->FindCtl(EQUIP_RANK + row));
        ASSERT_NE(say, nullptr);
        const bool dear = say->visible && Narrow(say->label) == "Not enough money";
        EXPECT_EQ(dear, row == 1) << "row " << row;
        EXPECT_EQ(menu->FindCtl(EQUIP_OK)->enabled, row == 0) << "row " << row;
    }
}
