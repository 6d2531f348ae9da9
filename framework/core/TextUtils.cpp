/*
 * Builds new strings from the given ones and keeps no state between calls. Both case changers run
 * through one helper, and FindNoCase lowers its two texts with it before searching. Format and
 * DebugPrint wrap their arguments and hand them to FormatVarArgs, which retries with a larger
 * buffer until the result fits or a size limit is reached.
 */
#include "framework/core/TextUtils.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

// Only ASCII letters change case, as in the C locale the program never leaves.
std::string ChangeAsciiCase(const std::string& text, char fromA, char toA)
{
    std::string result = text;
    for (char& c : result) {
        // Where char is signed, bytes from 0x80 up are negative here, so they fail the first test
        // and pass through unchanged.
        if (c >= fromA && c <= fromA + 25)
            c = static_cast<char>(c - fromA + toA);
    }
    return result;
}

}  // namespace

std::string ToUpper(const std::string& text) { return ChangeAsciiCase(text, 'a', 'A'); }

std::string ToLower(const std::string& text) { return ChangeAsciiCase(text, 'A', 'a'); }

std::u16string ToWide(const std::string& text)
{
    std::u16string result;
    result.reserve(text.size());
    for (const char c : text)
        result += static_cast<char16_t>(plat::Cp1252ToUnicode(static_cast<uint8_t>(c)));
    return result;
}

std::string ToNarrow(const std::u16string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        uint8_t byte = 0;
        // One character without a byte discards the whole result, so a caller gets all of the text
        // or none of it.
        if (!plat::UnicodeToCp1252(c, byte))
            return std::string();
        result += static_cast<char>(byte);
    }
    return result;
}

std::string TrimWhitespace(const std::string& text)
{
    // The cast matters because std::isspace is undefined for negative values other than EOF, which
    // accented bytes would give.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    size_t last = text.size();
    // Stopping at first keeps an all-blank text from running below it; the result is then empty.
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string EscapeControlCharacters(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const uint8_t byte = static_cast<uint8_t>(c);
        // The unassigned bytes stand for C1 controls once the text is turned into Unicode.
        const bool control =
            byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        if (!control) {
            out += c;
            continue;
        }
        // An escape is six characters and a terminator, so it fits in eight bytes.
        char escape[8];
        std::snprintf(escape, sizeof escape, "<0x%02X>", static_cast<unsigned>(byte));
        out += escape;
    }
    return out;
}

std::string FormatWithCommas(int value)
{
    if (value < 0)
        return std::string();
    const std::string digits = std::to_string(value);
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string FormatVarArgs(const char* format, va_list args)
{
    // A result that fills the buffer exactly has lost its last character to the terminator, so
    // only a count below the size fits. Each attempt formats from its own copy of the arguments.
    constexpr size_t kLimit = 1000000;
    size_t size = 160;
    std::vector<char> buffer;
    for (;;) {
        buffer.assign(size, '\0');
        va_list copy;
        va_copy(copy, args);
        const int written = std::vsnprintf(buffer.data(), size, format, copy);
        va_end(copy);
        if (written >= 0 && static_cast<size_t>(written) < size)
            return std::string(buffer.data(), static_cast<size_t>(written));
        // Doubling from 160 first passes the limit at 1310720 bytes. That attempt is the last: a
        // longer result comes back cut to 1310719 characters, and a formatting error gives an
        // empty text.
        if (size >= kLimit)
            return written < 0 ? std::string() : std::string(buffer.data());
        size *= 2;
    }
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatVarArgs(format, args);
    va_end(args);
    return result;
}

void DebugPrint(const char* format, ...)
{
    // Testing first spares the formatting work when nothing would be written.
    if (!plat::DebugLogEnabled())
        return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatVarArgs(format, args);
    va_end(args);
    plat::DebugOutput(text);
}

int FindNoCase(const std::string& text, const std::string& part)
{
    // Changing case keeps the length, so a position in the lowered copy is also valid in text. An
    // empty part is found at 0.
    const std::string lowerText = ToLower(text);
    const size_t pos = lowerText.find(ToLower(part));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

bool StringLessNoCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

}  // namespace Quor
