// Windows-1252, the single-byte text of the program, against Unicode at the edges
// (SDL's UTF-8, 16-bit XML text). Never through the C locale.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Every byte has a code point; the five bytes 1252 leaves unassigned map to U+0081 and the
// like, so every byte string survives a round trip.
char32_t Cp1252ToUnicode(uint8_t byte);

// False when 1252 has no byte for the code point.
bool UnicodeToCp1252(char32_t codePoint, uint8_t& byte);

std::string Cp1252ToUtf8(const std::string& text);

// Malformed UTF-8 and characters 1252 lacks become the replacement byte.
std::string Utf8ToCp1252(const std::string& text, char replacement = '?');

// Text from the system (the command line, file paths; UTF-8 by the Linux convention) made fit
// for a Windows-1252 message: a character 1252 has becomes its byte; any other character, and
// every control character, becomes a visible escape such as "<U+0663>", and a byte that is not
// UTF-8 becomes "<0xD9>".
std::string SystemTextForMessage(const std::string& text);

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexDigitValue(char c);

}  // namespace plat
