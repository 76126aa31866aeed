// The day's money: every change a day makes to the cash is booked here, by kind, so that the
// day's figures add up; once the day has closed nothing changes them until the next day starts.
#pragma once

#include "game/Money.h"

#include <cstdint>

class MtGame;

enum MtGameMoneyKind : int32_t {
    MONEY_SALE = 0,    // tickets sold
    MONEY_COST = 1,    // rent, marketing, hourly costs, wages and fees, prizes paid out
    MONEY_DEPOSIT = 2, // deposits paid on attractions placed
    MONEY_REFUND = 3,  // what attractions removed were worth
};

// What the day has booked, in cents as the cash really moved (a charge larger than the cash
// books what was left), the deposits the cash could not cover, and the value of the attractions
// standing when it started and when it closed.
//
// The summary's lines hold one identity, on every day:
//   Ending Cash - equipment at the day's start - equipment not paid for - Starting Cash
//     + deposit returns = PROFIT
// where the two taken off are what the returns give back that the day's cash did not pay for
// (the equipment standing when the day began, at its worth then, and any deposit placed on
// credit when the cash ran out), and "deposit returns" is the worth of the equipment standing at
// the close. After Run Another Day the next day begins from exactly the summary's ending cash and
// returns, so each day's profit is (E + R) - (the previous summary's E + R), less what was
// placed without being paid for.
struct MtGameDayAccount {
    int64_t sales = 0;
    int64_t costs = 0;
    int64_t deposits = 0;
    int64_t refunds = 0;
    int64_t unpaid = 0; // deposits placed beyond the cash: the equipment came without pay
    int32_t startValue = 0;
    int32_t closeValue = 0;
};

// Sales and refunds are added to the cash, costs and deposits charged (never below 0). Once the
// day has closed nothing is booked and the cash stays: false, and the caller gives nothing
// for it.
bool MtGameBook(MtGame* game, MtGameMoneyKind kind, Cents amount);
// The value of every attraction standing in the game object's tree (its net worth).
int32_t MtGameStandingValue(MtGame* game);
// Starts the day's account: nothing booked. The day's opening value is the previous day's
// closing value when that day closed in this world (Run Another Day), else the value standing
// now (a new world, or a loaded one before its carnival is put in).
void MtGameOpenAccount(MtGame* game);
// Closes the day: the value standing noted once, and nothing booked from here on.
void MtGameCloseAccount(MtGame* game);
// A new world is being built: no day of it has closed yet, so nothing is carried into its first.
void MtGameForgetDay(MtGame* game);
// True from the day's close to the next start of day: its money is settled, and nothing may
// change the worth of the equipment standing (no wear, no repair, no bin filling) before the next
// day opens on it.
bool MtGameDaySettled(const MtGame* game);
// The deposit returns of the day: the value noted at the close, or standing now while the day
// has not closed. The carnival summary report shows the same figure as "On Deposit".
int32_t MtGameDayReturns(MtGame* game);
// The summary's "deposits": the day's opening value and the deposits placed without pay.
int64_t MtGameDayDeposits(MtGame* game);
// The day's profit, negative for a loss: ending cash - start-of-day cash - deposits + returns.
// Equipment bought on earlier days is worth what it was worth this morning, and equipment that
// was not paid for is no profit: only what the day's money changed counts.
int64_t MtGameDayProfit(MtGame* game);
