#include "framework/core/AspectRatio.h"

namespace Quor {

void AspectRatio::Set(int numerator, int denominator)
{
    // Euclid; dividing by a divisor of 0 would crash, so 0:0 keeps the previous ratio.
    int a = numerator;
    int b = denominator;
    while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
    }
    if (a == 0)
        return;
    mNumerator = numerator / a;
    mDenominator = denominator / a;
}

}  // namespace Quor
