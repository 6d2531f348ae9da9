/*
 * Converts between Windows-1252 and Unicode, with UTF-8 as the outer form. One table of 32 code
 * points serves both directions, and DecodeUtf8At is the common decoder of Utf8ToCp1252 and
 * SystemTextForMessage, which differ in what they put in place of text they can't convert. There
 * is no changing shared state.
 */
#include "platform/TextCodec.h"

#include <cstdio>

namespace plat {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of 1252 equals Latin-1.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the shortest encoding: 0x20AC becomes E2 82 AC. The value isn't checked; the only caller
// passes results of Cp1252ToUnicode.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One UTF-8 character at text[i]: its code point and byte count. False when malformed, cut off
// or overlong (one character has one encoding).
bool DecodeUtf8At(const std::string& text, const size_t i, char32_t& cp, size_t& length)
{
    const auto lead = static_cast<uint8_t>(text[i]);
    // A length of 0 marks a byte that can't start a character: a stray continuation byte (0x80 to
    // 0xBF) or 0xF8 and above.
    length = 0;
    cp = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    }
    // Tested before the loop, so no byte past the end is read.
    bool ok = length != 0 && i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        ok = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest code point for each length; C0 80 decodes to 0, below 0x80, and is refused.
    // Surrogates and values above 0x10FFFF still pass, so a caller that minds them has to test for
    // them.
    static const char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    return ok && cp >= kMinimum[length];
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

bool UnicodeToCp1252(char32_t codePoint, uint8_t& byte)
{
    // 0x80 to 0x9F are left to the table: U+0081 is found there and gives 0x81, while U+0080 has
    // no entry and fails. On failure byte is left untouched.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = static_cast<uint8_t>(codePoint);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == codePoint) {
            byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToCp1252(const std::string& text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        size_t length = 0;
        const bool ok = DecodeUtf8At(text, i, cp, length);
        uint8_t byte = 0;
        if (ok && UnicodeToCp1252(cp, byte)) {
            out += static_cast<char>(byte);
            i += length;
        } else {
            out += replacement;
            // A valid character that 1252 lacks is skipped whole and gives one replacement. After
            // malformed input only one byte is skipped, so decoding can pick up again at the next
            // one: a cut-off E2 82 gives two replacements.
            i += ok ? length : 1;
        }
    }
    return out;
}

std::string SystemTextForMessage(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        size_t length = 0;
        char escape[16];
        // Surrogates and values past the Unicode range count as malformed here and are shown byte
        // by byte: ED A0 80 becomes "<0xED><0xA0><0x80>".
        if (!DecodeUtf8At(text, i, cp, length) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            std::snprintf(escape, sizeof escape, "<0x%02X>", static_cast<unsigned>(static_cast<uint8_t>(text[i])));
            out += escape;
            ++i;
            continue;
        }
        i += length;
        // Control characters would act on the terminal instead of showing.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        uint8_t byte = 0;
        // The control test comes first because control characters do have a 1252 byte; a tab comes
        // out as "<U+0009>".
        if (!control && UnicodeToCp1252(cp, byte)) {
            out += static_cast<char>(byte);
        } else {
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(cp));
            out += escape;
        }
    }
    return out;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace plat
