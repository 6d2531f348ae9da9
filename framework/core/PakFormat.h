// The layout of a pak archive, shared by the reader (PakInterface) and the writer (PakWriter).
//
// Every byte of an archive, header and table included, is stored scrambled. After
// unscrambling: magic and version (4 bytes each, little-endian), then one record per file
// (flags, name length, name with '\' separators, 4-byte size, 8-byte FILETIME), then a flag
// byte with bit 7 set that ends the table, then the data of every file back to back in table
// order.
#pragma once

#include <cstdint>

namespace PakFormat {

constexpr uint32_t kMagic = 0xBAC04AC0u;
constexpr uint32_t kVersion = 0;
constexpr uint8_t kEndOfTableFlag = 0x80;
constexpr unsigned kMaxNameLength = 255;

// Bytes of a record after its flag byte, not counting the name.
constexpr unsigned kRecordFixedBytes = 1 + 4 + 8;

// The scramble is a plain XOR with one constant, so the same operation also unscrambles.
constexpr uint8_t kScrambleKey = 0xF7;
inline uint8_t Scramble(uint8_t byte) { return static_cast<uint8_t>(byte ^ kScrambleKey); }
inline uint8_t Unscramble(uint8_t byte) { return static_cast<uint8_t>(byte ^ kScrambleKey); }

// FILETIME counts 100 ns steps since 1601-01-01; this is 1970-01-01 on that scale.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
constexpr uint64_t kFileTimeStepsPerSecond = 10000000ull;

}  // namespace PakFormat
