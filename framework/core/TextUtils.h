// Text helpers the whole framework and the game share: case, Windows-1252 against 16-bit text,
// trimming, formatting and case-blind search and order.
// Texts are byte strings in Windows-1252; only ASCII letters change case, as in the C locale.
#pragma once

#include <cstdarg>
#include <string>

namespace Quor {

std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

// Windows-1252 to and from 16-bit text. ToNarrow gives an empty text when a character has no
// Windows-1252 byte.
std::u16string ToWide(const std::string& text);
std::string ToNarrow(const std::u16string& text);

std::string TrimWhitespace(const std::string& text);

// Text from outside the program (a file's bytes) made safe to show: every control character, and
// every byte Windows-1252 leaves unassigned, becomes a visible escape such as "<0x1B>", so that
// nothing in it acts on the terminal or the box that shows it.
std::string EscapeControlCharacters(const std::string& text);

// "1,234,567"; "0" for 0; an empty text for a negative number.
std::string FormatWithCommas(int value);

std::string FormatVarArgs(const char* format, va_list args);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats and writes to the debug output (standard error when the debug log is switched on).
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Index of the first occurrence ignoring ASCII case, -1 when none.
int FindNoCase(const std::string& text, const std::string& part);
// The order of the maps keyed by name (stricmp order).
bool StringLessNoCase(const std::string& a, const std::string& b);
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return StringLessNoCase(a, b); }
};

}  // namespace Quor
