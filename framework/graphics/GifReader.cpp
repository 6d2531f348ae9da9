// GIF: the first image of a GIF87a or GIF89a file, with its own LZW decoder. Damage inside the
// image data never fails the read: decoding stops and what was not reached stays transparent
// black. Every table index is kept inside its table: the colour table always has 256 entries
// (unused ones transparent black), and codes are checked before they are followed.
#include "framework/graphics/GifReader.h"

#include "framework/core/PakInterface.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;
constexpr int kMaxMinimumCodeSize = 11;

// Reads a colour table of 2^((packed & 7) + 1) triples into the first entries of the table.
bool ReadColorTable(PakStream* const file, const uint8_t packed, uint32_t (&table)[256])
{
    const size_t count = size_t(2) << (packed & 7);
    uint8_t triples[256 * 3];
    if (PakFRead(triples, 3, count, file) != count)
        return false;
    std::memset(table, 0, sizeof table);
    for (size_t i = 0; i < count; ++i)
        table[i] =
            0xFF000000u | (uint32_t(triples[i * 3]) << 16) | (uint32_t(triples[i * 3 + 1]) << 8) | triples[i * 3 + 2];
    return true;
}

// Skips data sub-blocks up to the terminating empty one; false at the end of the file.
bool SkipSubBlocks(PakStream* const file)
{
    uint8_t block[255];
    for (;;) {
        const int length = PakFGetC(file);
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        if (PakFRead(block, 1, size_t(length), file) != size_t(length))
            return false;
    }
}

// Codes of the image data, least significant bit first, from sub-blocks of up to 255 bytes.
class CodeReader {
public:
    explicit CodeReader(PakStream* const file) : mFile(file) {}

    // False once the data has run out.
    bool Read(const int width, int& code)
    {
        while (mBitCount < width) {
            if (mBlockPosition == mBlockLength && !NextBlock())
                return false;
            mBitBuffer |= uint32_t(mBlock[mBlockPosition++]) << mBitCount;
            mBitCount += 8;
        }
        code = int(mBitBuffer & ((1u << width) - 1));
        mBitBuffer >>= width;
        mBitCount -= width;
        return true;
    }

private:
    bool NextBlock()
    {
        const int length = PakFGetC(mFile);
        if (length <= 0)
            return false;
        mBlockLength = int(PakFRead(mBlock, 1, size_t(length), mFile));
        mBlockPosition = 0;
        return mBlockLength > 0;
    }

    PakStream* mFile;
    uint8_t mBlock[256] = {};
    int mBlockLength = 0;
    int mBlockPosition = 0;
    uint32_t mBitBuffer = 0;
    int mBitCount = 0;
};

// Places decoded indices row by row, in the four passes of an interlaced image.
class PixelSink {
public:
    PixelSink(DecodedImage& image, const uint32_t (&table)[256], const int transparent, const bool interlaced)
        : mBits(image.GetBits()),
          mWidth(image.mWidth),
          mHeight(image.mHeight),
          mTable(table),
          mTransparent(transparent),
          mInterlaced(interlaced)
    {
    }

    bool Full() const { return mRowsDone >= mHeight; }

    void Put(const uint8_t index)
    {
        mBits[size_t(mRow) * size_t(mWidth) + size_t(mColumn)] = index == mTransparent ? 0 : mTable[index];
        if (++mColumn < mWidth)
            return;
        mColumn = 0;
        ++mRowsDone;
        if (!mInterlaced) {
            ++mRow;
            return;
        }
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        mRow += kStep[mPass];
        while (mRow >= mHeight && mPass < 3) {
            ++mPass;
            mRow = kStart[mPass];
        }
        if (mRow >= mHeight)
            mRowsDone = mHeight;
    }

private:
    uint32_t* mBits;
    int mWidth;
    int mHeight;
    const uint32_t (&mTable)[256];
    int mTransparent;
    bool mInterlaced;
    int mRow = 0;
    int mColumn = 0;
    int mPass = 0;
    int mRowsDone = 0;
};

void DecodeLzw(CodeReader& codes, const int minimumCodeSize, PixelSink& sink)
{
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t stack[kMaxCodes + 1];

    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    for (int code = 0; code < clear; ++code) {
        prefix[code] = 0;
        suffix[code] = uint8_t(code);
    }
    int width = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    uint8_t firstByte = 0;

    int code = 0;
    while (!sink.Full() && codes.Read(width, code)) {
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > next)
            return;
        if (previous < 0) {
            // Only a single byte can start a string table.
            if (code >= clear)
                return;
            firstByte = suffix[code];
            sink.Put(firstByte);
            previous = code;
            continue;
        }

        int depth = 0;
        int walk = code;
        if (code == next) {
            // Not in the table yet: the previous string followed by its own first byte.
            stack[depth++] = firstByte;
            walk = previous;
        }
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = suffix[walk];
        firstByte = suffix[walk];

        // A full table stays as it is until the next clear code; decoding goes on with it.
        if (next < kMaxCodes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = firstByte;
            ++next;
            if ((next & ((1 << width) - 1)) == 0 && next < kMaxCodes && width < kMaxCodeBits)
                ++width;
        }
        previous = code;
        while (depth > 0 && !sink.Full())
            sink.Put(stack[--depth]);
    }
}

DecodedImage* DecodeGif(PakStream* const file)
{
    uint8_t header[13];
    if (PakFRead(header, 1, sizeof header, file) != sizeof header)
        return nullptr;
    if (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0)
        return nullptr;
    uint32_t globalTable[256] = {};
    if ((header[10] & 0x80) != 0 && !ReadColorTable(file, header[10], globalTable))
        return nullptr;

    int transparent = -1;
    for (;;) {
        const int block = PakFGetC(file);
        if (block < 0 || block == 0x3B)
            return nullptr;
        if (block == 0x2C)
            break;
        if (block != 0x21)
            continue;
        const int label = PakFGetC(file);
        if (label < 0)
            return nullptr;
        if (label == 0xF9) {
            // Graphic control: flags, delay (2 bytes), transparent index, then more sub-blocks.
            const int length = PakFGetC(file);
            if (length < 0)
                return nullptr;
            uint8_t data[255];
            if (PakFRead(data, 1, size_t(length), file) != size_t(length))
                return nullptr;
            if (length >= 4 && (data[0] & 1) != 0)
                transparent = data[3];
            if (length == 0)
                continue;
        }
        if (!SkipSubBlocks(file))
            return nullptr;
    }

    uint8_t descriptor[9];
    if (PakFRead(descriptor, 1, sizeof descriptor, file) != sizeof descriptor)
        return nullptr;
    const unsigned width = descriptor[4] | (descriptor[5] << 8);
    const unsigned height = descriptor[6] | (descriptor[7] << 8);
    const uint8_t packed = descriptor[8];
    uint32_t localTable[256] = {};
    const bool hasLocalTable = (packed & 0x80) != 0;
    if (hasLocalTable && !ReadColorTable(file, packed, localTable))
        return nullptr;
    const int minimumCodeSize = PakFGetC(file);
    if (minimumCodeSize > kMaxMinimumCodeSize)
        return nullptr;

    std::unique_ptr<DecodedImage> image(NewImage(width, height, true));
    if (image == nullptr)
        return nullptr;
    if (minimumCodeSize >= 0) {
        CodeReader codes(file);
        PixelSink sink(*image, hasLocalTable ? localTable : globalTable, transparent, (packed & 0x40) != 0);
        DecodeLzw(codes, minimumCodeSize, sink);
    }
    return image.release();
}

}  // namespace

DecodedImage* ReadGIF(const std::string& path) { return ReadThroughPak(path, DecodeGif); }

}  // namespace ImageLib
