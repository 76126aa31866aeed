// The end of a day saved as one operation: the career record built as a value, written, and only
// then taken by the live game, so a failed write leaves the game as it was.
#include "engine/DebugLog.h"
#include "game/Money.h"
#include "game/MtGame.h"
#include "game/MtGameMoney.h"
#include "game/MtGameSave.h"

#include <cstdint>

void MtGameDayRecord(MtGame* game, Career* record) {
    if (!game || !record) return;
    record->CopyFrom(game->career);
    if (record->daysRun < INT32_MAX) ++record->daysRun;
    // The career file keeps no equipment: whichever way the day goes on, what stands is saved as
    // the worth it would be paid back at, the summary's deposit returns. Its price would give
    // back the wear to a player who closes the window after Run Another Day.
    record->cash = MoneyAdd(game->cash, MtGameDayReturns(game));
    MtGameCheckUnlocksOf(game, record, record->cash);
}

bool MtGameSaveDay(MtGame* game, MtGameDayOn on) {
    if (!game) return false;
    Career record;
    MtGameDayRecord(game, &record);
    if (game->mode == MTGAME_CAREER && !MtGameSaveCareerRecord(&record, record.name)) {
        DbgPrintf(DBG_GENERAL, "MtGameSaveDay: the career \"%s\" was not saved; nothing changed\n",
                  record.name);
        return false;
    }
    game->career.CopyFrom(record);
    if (on == MTGAME_DAY_PACKS_UP)
        game->cash = record.cash;
    else
        game->career.cash = game->cash; // the carnival still stands: not paid back
    return true;
}
