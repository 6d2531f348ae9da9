// The demo file ("*.dmo"), all numbers little-endian: magic 0x42BEEF78, version (2 when
// written), the recorded run's seed, the product version (16-bit length and bytes), from
// version 2 on a marker block (its 32-bit size, then a Buffer image: count, then each marker's
// name and update count), the total updates, and the stream's bytes (at least one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quor {

struct DemoMarker {
    std::string name;
    int64_t updateCount = 0;
};

struct DemoFileContents {
    uint32_t version = 2;
    uint32_t seed = 0;
    std::string productVersion;
    std::vector<DemoMarker> markers;
    uint32_t totalUpdates = 0;
    std::vector<uint8_t> stream;
};

constexpr uint32_t kDemoFileMagic = 0x42BEEF78;
constexpr uint32_t kDemoFileVersion = 2;
// The largest demo file read: input packs into a few bytes per update, so this holds days of
// play, while a device or a runaway file in its place ends in a clear error.
constexpr size_t kMaxDemoFileBytes = size_t{64} << 20;

// Reads a demo file's bytes. On failure the text says why: "Invalid demo file." or "This demo
// file appears to be for '<version>'" when it was written by another product version.
bool ParseDemoFile(const std::vector<uint8_t>& bytes, const std::string& productVersion, DemoFileContents& contents,
                   std::string& error);
// The first bytes of every demo file (the magic as stored): what tells a demo from other files.
std::string DemoFileSignature();
// The bytes of a demo file of the current version.
std::vector<uint8_t> SerializeDemoFile(const DemoFileContents& contents);

}  // namespace Quor
