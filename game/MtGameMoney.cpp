// The day's money: bookings, the account's opening and close, and the day's profit.
#include "game/MtGameMoney.h"

#include "engine/DebugLog.h"
#include "engine/EntTree.h"
#include "game/Money.h"
#include "game/MtGame.h"

bool MtGameBook(MtGame* game, MtGameMoneyKind kind, Cents amount) {
    if (!game || game->dayClosed) return false;
    const int32_t before = game->cash;
    MtGameDayAccount& day = game->day;
    switch (kind) {
        case MONEY_SALE:
        case MONEY_REFUND:
            game->cash = MoneyAdd(before, amount);
            (kind == MONEY_SALE ? day.sales : day.refunds) += (int64_t)game->cash - before;
            break;
        case MONEY_COST:
        case MONEY_DEPOSIT:
            game->cash = MoneyCharge(before, amount);
            (kind == MONEY_COST ? day.costs : day.deposits) += (int64_t)before - game->cash;
            // Equipment placed past the cash (a sandbox builds on at $0) stands at its full
            // worth: what the cash did not pay for it must not come back as the day's profit.
            if (kind == MONEY_DEPOSIT && amount > 0)
                day.unpaid += (int64_t)amount - ((int64_t)before - game->cash);
            break;
    }
    return true;
}

int32_t MtGameStandingValue(MtGame* game) {
    int32_t sum = 0;
    if (game) MtGameSumAttrValue(EntGetRoot(game), &sum);
    return sum;
}

void MtGameOpenAccount(MtGame* game) {
    if (!game) return;
    const int32_t standing = MtGameStandingValue(game);
    int32_t opening = standing;
    if (game->dayClosed) {
        // The day goes on from the previous summary: its returns are this day's opening value,
        // whatever the equipment is found worth now. Nothing should have changed it; a change
        // is named, so that it can be found.
        opening = game->day.closeValue;
        if (standing != opening)
            DbgPrintf(DBG_GENERAL,
                      "MtGame: the equipment's worth moved from %i to %i between the summary and "
                      "the next day\n",
                      (int)opening, (int)standing);
    }
    game->day = MtGameDayAccount{};
    game->day.startValue = opening;
    game->dayClosed = 0;
}

void MtGameCloseAccount(MtGame* game) {
    if (!game || game->dayClosed) return;
    game->day.closeValue = MtGameStandingValue(game);
    game->dayClosed = 1;
}

void MtGameForgetDay(MtGame* game) {
    if (!game) return;
    game->day = MtGameDayAccount{};
    game->dayClosed = 0;
}

bool MtGameDaySettled(const MtGame* game) {
    return game && game->dayClosed;
}

int32_t MtGameDayReturns(MtGame* game) {
    if (!game) return 0;
    return game->dayClosed ? game->day.closeValue : MtGameStandingValue(game);
}

int64_t MtGameDayDeposits(MtGame* game) {
    if (!game) return 0;
    return (int64_t)game->day.startValue + game->day.unpaid;
}

int64_t MtGameDayProfit(MtGame* game) {
    if (!game) return 0;
    return (int64_t)game->cash - game->career.cash - MtGameDayDeposits(game) +
           MtGameDayReturns(game);
}
