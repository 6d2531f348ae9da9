#include "framework/core/ParseUtils.h"

#include <cstdint>

#include "platform/TextCodec.h"

namespace Quor {

// A leading '-' is remembered; an 'x' is allowed only at index 1 of the whole text while the value
// is still 0 and switches to base 16. So "-" gives 0, "-x10" gives -16 and "-0x10" fails. Stored
// files and data depend on these rules, odd as they are. Overflow wraps as 32-bit arithmetic.
bool ParseInt(const std::string& text, int& result)
{
    result = 0;
    if (text.empty())
        return false;
    uint32_t value = 0;
    uint32_t base = 10;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
            base = 16;
            continue;
        }
        const int digit = plat::HexDigitValue(c);
        if (digit < 0 || static_cast<uint32_t>(digit) >= base)
            return false;
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative)
        value = 0u - value;
    result = static_cast<int>(value);
    return true;
}

bool ParseDouble(const std::string& text, double& result)
{
    result = 0.0;
    if (text.empty())
        return false;
    double value = 0.0;
    bool afterDot = false;
    double fraction = 0.1;  // weight of the next digit after the '.'
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (!afterDot) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * fraction;
                fraction *= 0.1;
            }
        } else if (c == '.' && !afterDot) {
            afterDot = true;
        } else {
            return false;
        }
    }
    result = negative ? -value : value;
    return true;
}

bool ParseDecimalInRange(const std::string& text, const int64_t minimum, const int64_t maximum, int64_t& result)
{
    result = 0;
    const bool negative = !text.empty() && text[0] == '-';
    const size_t first = negative ? 1 : 0;
    if (text.size() == first || text.size() - first > 18)
        return false;  // 18 digits cannot overflow 64 bits
    int64_t magnitude = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < minimum || value > maximum)
        return false;
    result = value;
    return true;
}

}  // namespace Quor
