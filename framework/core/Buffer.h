// The framework's serialisation buffer: a growable array of bytes written at its end and read
// from the front, one bit, one byte or one value at a time. The demo stream packs its entries
// bit by bit into it; the save files and whole loaded files go through it too. Values are
// little-endian; bits fill each byte from its lowest bit upward. Reads past the end yield zero
// bits and empty texts, never an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quor {

class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    // Longest text PutString writes; its length must read back as a positive 16-bit number.
    static constexpr int kMaxStringLength = 32767;

    void PutByte(uint8_t value);
    void PutBits(uint32_t value, int count);  // the lowest count (0-32) bits, bit 0 first
    void PutBool(bool flag);
    void PutShort(int16_t value);
    void PutLong(int32_t value);
    // A 16-bit length, then the bytes; a longer text is cut to kMaxStringLength bytes so that
    // everything written after it stays aligned.
    void PutString(const std::string& text);
    void PutBytes(const void* data, size_t count);

    // Replaces the content with a copy of the bytes; the positions are kept.
    void SetBytes(const void* data, size_t count);
    void Clear();

    uint8_t GetByte();
    // The next count (0-32) bits, bit 0 first; with signExtend and the last bit read being 1,
    // bits count to 31 are set as well.
    uint32_t GetBits(int count, bool signExtend);
    bool GetBool();
    int16_t GetShort();
    int32_t GetLong();
    // A text no longer than the bytes that remain, whatever its stored length says.
    std::string GetString();
    void GetBytes(void* data, size_t count);
    void RewindRead() { mReadBitPos = 0; }

    const uint8_t* GetData() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    int64_t GetSize() const { return (mDataBitCount + 7) / 8; }
    bool AtEnd() const { return mReadBitPos >= mDataBitCount; }
    // Bits between the read position and the end of the data.
    int64_t GetBitsLeft() const { return mReadBitPos >= mDataBitCount ? 0 : mDataBitCount - mReadBitPos; }

private:
    void GrowDataLength();
    void KeepWritePositionInside();
    int64_t BytesLeftToRead() const;

    std::vector<uint8_t> mBytes;
    // Positions in bits. 64 bits wide so a large loaded file cannot overflow them.
    int64_t mDataBitCount = 0;  // highest write position reached, or 8 x the size after SetBytes
    int64_t mReadBitPos = 0;
    int64_t mWriteBitPos = 0;
};

}  // namespace Quor
