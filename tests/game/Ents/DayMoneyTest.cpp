// The day's money on the day harness: once a day has closed no road books money, and a carnival
// loaded from a sandbox or a layout starts its day with no profit and its deposits counted once,
// whether the venue script starts the day before it builds the world, after, or not at all.
#include "engine/EntTree.h"
#include "game/AttrInfo.h"
#include "game/MtGameMoney.h"
#include "game/MtGameSave.h"
#include "tests/game/Ents/RuleWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DayMoney, OnceTheDayHasClosedEveryKindOfBookingIsRefused) {
    RuleWorld rw(51);
    MtGame* game = rw.w.game;
    game->cash = MTGAME_NEW_GAME_CASH; // every charge shows
    AttrBase* booth = rw.Place(kRuleBooth, 20, 20);
    AttrBase* gun = rw.Place(kRuleWaterGun, 40, 20);
    ASSERT_TRUE(booth && gun && rw.Place(kRuleHammer, 60, 20));
    game->attrList->Get(kRuleWaterGun)->winningOdds = 1; // every play wins
    game->gameVals.maxPayout = 5000.0f;
    rw.AddCarny(rw.Cell(10, 60).x, rw.Cell(10, 60).z);
    // Both inside at the close: the game's play lasts longer than the booth's sale.
    Rube1* player = rw.WalkingTo(gun, 100);
    ASSERT_TRUE(rw.While(player, RUBE_WALK_TO) && rw.While(player, RUBE_IN_LINE));
    Rube1* buyer = rw.WalkingTo(booth, 0);
    while (buyer->state != RUBE_INSIDE && player->state == RUBE_INSIDE)
        rw.w.h->Frame();
    ASSERT_EQ(buyer->state, RUBE_INSIDE);
    ASSERT_EQ(player->state, RUBE_INSIDE);

    MtGameEndOfDay(game);
    const int32_t cash = game->cash, money = buyer->money, tickets = buyer->tickets;
    const int64_t profit = MtGameDayProfit(game);
    for (MtGameMoneyKind kind : {MONEY_SALE, MONEY_COST, MONEY_DEPOSIT, MONEY_REFUND})
        EXPECT_FALSE(MtGameBook(game, kind, 1000)) << "kind " << kind;
    EXPECT_EQ(game->cash, cash);

    // Out of the booth and the game after the close: no tickets sold, no prize paid.
    ASSERT_TRUE(rw.While(buyer, RUBE_INSIDE) && rw.While(player, RUBE_INSIDE));
    EXPECT_EQ(buyer->tickets, tickets);
    EXPECT_EQ(buyer->money, money);
    // The hour's wage and running costs, the severance, a deposit.
    rw.w.h->root->GameEventPre(GE_HOURLY, 0);
    static_cast<Carny*>(EntTreeFindType(rw.w.h->root, "Carny"))->fireRequest = 1;
    rw.w.h->Frame();
    EXPECT_EQ(rw.CountOf("Carny"), 0);
    EXPECT_EQ(rw.Place(kRuleBooth, 20, 80), nullptr) << "nothing is bought after the close";
    EXPECT_EQ(game->cash, cash);
    EXPECT_EQ(MtGameDayProfit(game), profit) << "the summary's figures moved after the close";
}

namespace {
// The shipped records and a venue script that builds "First" and a placement grid, with the
// day started where `startDay` says: "before", "after" or "never".
std::string VenueData(const TempDir& dir, const std::string& startDay) {
    const std::string shipped = FAIRLARK_BUILD_DATA_DIR;
    for (const char* file : {"Data.ini", "Venue.ini"})
        WriteTextFile(dir / file, ReadTextFile(shipped + file));
    const std::string start = "Entity.StartNewDay(Entity.FindName(Game.GetRootEntity(), 'Game'))\n";
    WriteTextFile(dir / "Venue.lua",
                  (startDay == "before" ? start : "") +
                      "local first = Entity.Create('EntNull', Game.GetWorldEntity())\n"
                      "Entity.SetString(first, 'name', 'First')\n"
                      "Entity.Start(Entity.Create('GameGrid', Game.GetWorldEntity()))\n" +
                      (startDay == "after" ? start : ""));
    return dir.Path();
}

// A new world of the venue with a booth and a ride placed on its grid.
void BuildCarnival(MtGame* game, DayHarness* h) {
    h->ClearScene();
    std::strcpy(game->venue->scriptFile, "Venue.lua");
    std::strcpy(game->scriptPath, "Venue.lua");
    ASSERT_TRUE(MtGameNewGame(game));
    auto* grid = static_cast<GameGrid*>(EntTreeFindType(h->root, "GameGrid"));
    ENTBASE* first = EntTreeFindName(h->root, "First");
    ASSERT_TRUE(grid && first);
    for (int type : {kRuleBooth, kRuleHammer})
        ASSERT_NE(AttrPlace(game, grid, first, game->attrList->Get(type), type, type, 20, 0),
                  nullptr);
}
} // namespace

TEST(DayMoney, ALoadedCarnivalOpensItsDayWithNoProfitAndItsDepositsCountedOnce) {
    for (const char* startDay : {"before", "after", "never"}) {
        SCOPED_TRACE(std::string("the venue script starts the day ") + startDay);
        TempDir data;
        PatronWorld w(52, false, VenueData(data, startDay));
        MtGame* game = w.game;
        DayHarness* h = w.h.get();

        // A sandbox saved at the end of a day, loaded into a new world.
        game->mode = MTGAME_SANDBOX;
        BuildCarnival(game, h);
        MtGameEndOfDay(game);
        const int32_t cash = game->cash, worth = MtGameStandingValue(game);
        ASSERT_TRUE(MtGameSaveSandbox(game, "Loaded"));
        h->ClearScene();
        ASSERT_TRUE(MtGameLoadSandbox(game, "Loaded"));
        ASSERT_EQ(MtGameStandingValue(game), worth) << "the carnival did not come back";
        EXPECT_EQ(game->cash, cash);
        EXPECT_EQ(MtGameDayDeposits(game), worth) << "the carnival standing is deposited once";
        EXPECT_EQ(MtGameDayProfit(game), 0);
        MtGameEndOfDay(game); // the first summary
        EXPECT_EQ(MtGameDayProfit(game), 0) << "the loaded carnival was counted as profit";

        // A career's layout: its deposit paid once from the day's cash, which it is worth.
        game->mode = MTGAME_CAREER;
        game->career.cash = MTGAME_NEW_GAME_CASH;
        BuildCarnival(game, h);
        const int32_t deposit = game->onDeposit;
        ASSERT_TRUE(MtGameSaveLayout(game, "Yard"));
        h->ClearScene();
        game->cash = game->career.cash;
        ASSERT_TRUE(MtGameLoadLayout(game, "Yard"));
        EXPECT_EQ(game->cash, game->career.cash - deposit);
        EXPECT_EQ(MtGameDayDeposits(game), 0) << "the layout's deposit is paid, not deposited";
        EXPECT_EQ(MtGameDayProfit(game), 0);
    }
}
