// An integer ratio kept in lowest terms (the display's 4:3 and the like).
#pragma once

namespace Quor {

class AspectRatio {
public:
    AspectRatio() = default;
    AspectRatio(int numerator, int denominator) { Set(numerator, denominator); }

    // Stores both divided by their greatest common divisor. 0:0 has no ratio and is ignored.
    void Set(int numerator, int denominator);

    int Numerator() const { return mNumerator; }
    int Denominator() const { return mDenominator; }

private:
    int mNumerator = 1;
    int mDenominator = 1;
};

}  // namespace Quor
