/*
 * Converts between a demo file's bytes and DemoFileContents. ParseDemoFile pulls the fields in
 * file order through a reader that refuses to go past the end, and takes whatever follows the
 * total updates as the stream. SerializeDemoFile writes the same order, so a layout change has to
 * be made in both. The marker block is a Buffer image inside the file, so both directions go
 * through a temporary Buffer for it.
 */
#include "framework/core/DemoFile.h"

#include <algorithm>

#include "framework/core/Buffer.h"

namespace Quor {

namespace {

const char kInvalidDemoFile[] = "Invalid demo file.";

// Little-endian reads over the file's bytes that report running out instead of inventing data.
class ByteReader {
public:
    // Keeps a reference, so the vector has to outlive the reader.
    explicit ByteReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}
    size_t Left() const { return mBytes.size() - mPos; }
    bool Get32(uint32_t& value)
    {
        // A failed read consumes nothing and leaves value as it was.
        if (Left() < 4)
            return false;
        value = uint32_t(mBytes[mPos]) | uint32_t(mBytes[mPos + 1]) << 8 | uint32_t(mBytes[mPos + 2]) << 16 |
                uint32_t(mBytes[mPos + 3]) << 24;
        mPos += 4;
        return true;
    }
    bool Get16(uint16_t& value)
    {
        if (Left() < 2)
            return false;
        value = uint16_t(mBytes[mPos] | mBytes[mPos + 1] << 8);
        mPos += 2;
        return true;
    }
    // Up to count bytes: fewer when the file ends first.
    std::vector<uint8_t> Take(size_t count)
    {
        // Keeps mPos from passing the size, so Left() cannot wrap around.
        count = std::min(count, Left());
        std::vector<uint8_t> out(mBytes.begin() + std::ptrdiff_t(mPos), mBytes.begin() + std::ptrdiff_t(mPos + count));
        mPos += count;
        return out;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
};

void Put32(std::vector<uint8_t>& out, const uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

// Resets contents first and fills it field by field, so after a failure it may hold the fields
// read so far. The error text is written only on failure.
bool ParseDemoFile(const std::vector<uint8_t>& bytes, const std::string& productVersion, DemoFileContents& contents,
                   std::string& error)
{
    contents = DemoFileContents();
    ByteReader reader(bytes);
    uint32_t magic = 0;
    uint16_t versionLength = 0;
    if (!reader.Get32(magic) || magic != kDemoFileMagic || !reader.Get32(contents.version) ||
        !reader.Get32(contents.seed) || !reader.Get16(versionLength)) {
        error = kInvalidDemoFile;
        return false;
    }
    const std::vector<uint8_t> version = reader.Take(std::min<size_t>(versionLength, 255));
    contents.productVersion.assign(version.begin(), version.end());
    if (contents.productVersion != productVersion) {
        error = "This demo file appears to be for '" + contents.productVersion + "'";
        return false;
    }

    // Older files have no marker block: their total updates follow the product version directly.
    if (contents.version > 1) {
        uint32_t blockSize = 0;
        // The total updates and the stream must still follow, so a block that takes all the bytes
        // left is refused too: with 20 left, a size of 20 fails here.
        if (!reader.Get32(blockSize) || blockSize >= reader.Left()) {
            error = kInvalidDemoFile;
            return false;
        }
        const std::vector<uint8_t> block = reader.Take(blockSize);
        Buffer markers;
        markers.SetBytes(block.data(), block.size());
        markers.RewindRead();
        const uint32_t count = uint32_t(markers.GetLong());
        // The count comes from the file, so the loop also stops when the block runs out; too few
        // markers are rejected below.
        while (contents.markers.size() < count && !markers.AtEnd()) {
            DemoMarker marker;
            marker.name = markers.GetString();
            marker.updateCount = uint32_t(markers.GetLong());
            contents.markers.push_back(marker);
        }
        if (contents.markers.size() < count) {
            error = kInvalidDemoFile;
            return false;
        }
    }

    if (!reader.Get32(contents.totalUpdates) || reader.Left() < 1) {
        error = kInvalidDemoFile;
        return false;
    }
    contents.stream = reader.Take(reader.Left());
    return true;
}

std::string DemoFileSignature()
{
    std::vector<uint8_t> magic;
    Put32(magic, kDemoFileMagic);
    // Lowest byte first: 78 EF BE 42.
    return std::string(magic.begin(), magic.end());
}

// Writes the current version number whatever contents.version holds, and the marker block even
// when there are no markers.
std::vector<uint8_t> SerializeDemoFile(const DemoFileContents& contents)
{
    std::vector<uint8_t> out;
    Put32(out, kDemoFileMagic);
    Put32(out, kDemoFileVersion);
    Put32(out, contents.seed);
    const size_t versionLength = std::min<size_t>(contents.productVersion.size(), 255);
    out.push_back(uint8_t(versionLength));
    out.push_back(uint8_t(versionLength >> 8));
    out.insert(out.end(), contents.productVersion.begin(),
               contents.productVersion.begin() + std::ptrdiff_t(versionLength));

    Buffer markers;
    markers.PutLong(int32_t(contents.markers.size()));
    for (const DemoMarker& marker : contents.markers) {
        markers.PutString(marker.name);
        markers.PutLong(int32_t(marker.updateCount));
    }
    Put32(out, uint32_t(markers.GetSize()));
    if (markers.GetSize() > 0)
        out.insert(out.end(), markers.GetData(), markers.GetData() + markers.GetSize());

    Put32(out, contents.totalUpdates);
    out.insert(out.end(), contents.stream.begin(), contents.stream.end());
    return out;
}

}  // namespace Quor
