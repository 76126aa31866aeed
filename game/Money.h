// The game's two units, and money arithmetic. Money is counted in cents (`Cents`): cash, deposits,
// costs, wages and fees, and the price of one ticket. Attractions sell their visits for tickets
// (`Tickets`): an attraction's price of a visit, what a patron holds, what an attraction has
// taken. Patrons buy tickets with money at the game's price of a ticket; nothing else turns one
// unit into the other. The game's own charges never drive cash below 0, and no income carries it
// past the largest count.
#pragma once

#include <cstdint>

using Cents = int32_t;
using Tickets = int32_t;

// cash + amount, computed in 64 bits and held within INT32_MIN .. INT32_MAX: a long sandbox
// would otherwise pass 2^31 - 1.
Cents MoneyAdd(Cents cash, Cents amount);
// cash - cost, or 0 when the cost is larger than the cash (a negative cash stays as it is when
// nothing is charged: a cost of 0 or less leaves it).
Cents MoneyCharge(Cents cash, Cents cost);
// Whole dollars of a cent count, as every screen shows money ("$%i"): truncated toward zero, so
// a figure is never shown rounded up to money that is not there, and held within what "%i"
// prints (a 64-bit sum of cents may pass it).
int MoneyWholeDollars(int64_t cents);
