// Numbers read from the texts of descriptors, resource lists and stored files. The rules are
// those files were written with, odd as some are.
#pragma once

#include <cstdint>
#include <string>

namespace Quor {

// Decimal, or hexadecimal after "0x"; see the .cpp for the exact rules. On failure the result
// is 0.
bool ParseInt(const std::string& text, int& result);
// Digits with an optional '.' and leading '-'; no exponent. On failure the result is 0.
bool ParseDouble(const std::string& text, double& result);

// A whole decimal number from outside (the command line): an optional '-', then digits only,
// from minimum to maximum. Anything else, an overflow included, fails and leaves the result 0.
bool ParseDecimalInRange(const std::string& text, int64_t minimum, int64_t maximum, int64_t& result);

}  // namespace Quor
