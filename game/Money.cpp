// Money arithmetic that saturates instead of wrapping.
#include "game/Money.h"

Cents MoneyAdd(Cents cash, Cents amount) {
    // Widened before adding: 2147483600 + 100 gives 2147483700, which is held at INT32_MAX instead
    // of wrapping negative.
    const int64_t sum = (int64_t)cash + (int64_t)amount;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return (int32_t)sum;
}

int MoneyWholeDollars(int64_t cents) {
    // Integer division truncates toward zero: 199 cents gives 1, and -150 gives -1.
    const int64_t dollars = cents / 100;
    if (dollars > INT32_MAX) return INT32_MAX;
    if (dollars < INT32_MIN) return INT32_MIN;
    return (int)dollars;
}

Cents MoneyCharge(Cents cash, Cents cost) {
    // A cost of 0 or less charges nothing, so a negative cash stays as it is.
    if (cost <= 0) return cash;
    return cash >= cost ? cash - cost : 0;
}
