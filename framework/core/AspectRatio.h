// An integer ratio kept in lowest terms (the display's 4:3 and the like).
#pragma once

namespace Quor {

class AspectRatio {
public:
    AspectRatio() = default;
    AspectRatio(int numerator, int denominator) { Set(numerator, denominator); }

    // Stores both divided by their greatest common divisor. 0:0 has no ratio and is ignored.
    void Set(int numerator, int denominator);

    int Numerator() const { return numerator_; }
    int Denominator() const { return denominator_; }

private:
    int numerator_ = 1;
    int denominator_ = 1;
};

}  // namespace Quor
