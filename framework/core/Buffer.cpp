#include "framework/core/Buffer.h"

#include <algorithm>

namespace Quor {

void Buffer::GrowDataLength() { mDataBitCount = std::max(mDataBitCount, mWriteBitPos); }

// SetBytes keeps the write position; should it then point past a shorter content, the bytes
// up to it are made to exist (as zeros) before anything is written there.
void Buffer::KeepWritePositionInside()
{
    const size_t needed = static_cast<size_t>((mWriteBitPos + 7) / 8);
    if (mBytes.size() < needed)
        mBytes.resize(needed, 0);
}

void Buffer::PutByte(uint8_t value)
{
    KeepWritePositionInside();
    const int shift = static_cast<int>(mWriteBitPos % 8);
    if (shift == 0) {
        mBytes.push_back(value);
    } else {
        // The bits above the write position in the last byte are always 0.
        mBytes.back() = static_cast<uint8_t>(mBytes.back() | (value << shift));
        mBytes.push_back(static_cast<uint8_t>(value >> (8 - shift)));
    }
    mWriteBitPos += 8;
    GrowDataLength();
}

void Buffer::PutBits(uint32_t value, int count)
{
    count = std::clamp(count, 0, 32);
    KeepWritePositionInside();
    for (int i = 0; i < count; ++i) {
        if (mWriteBitPos % 8 == 0)
            mBytes.push_back(0);
        if ((value >> i) & 1u)
            mBytes[static_cast<size_t>(mWriteBitPos / 8)] |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        ++mWriteBitPos;
    }
    GrowDataLength();
}

void Buffer::PutBool(bool flag) { PutByte(flag ? 1 : 0); }

void Buffer::PutShort(int16_t value)
{
    const uint16_t bits = static_cast<uint16_t>(value);
    PutByte(static_cast<uint8_t>(bits));
    PutByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::PutLong(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        PutByte(static_cast<uint8_t>(bits >> (8 * i)));
}

void Buffer::PutString(const std::string& text)
{
    const size_t length = std::min(text.size(), static_cast<size_t>(kMaxStringLength));
    PutShort(static_cast<int16_t>(length));
    PutBytes(text.data(), length);
}

void Buffer::PutBytes(const void* data, size_t count)
{
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i)
        PutByte(bytes[i]);
}

void Buffer::SetBytes(const void* data, size_t count)
{
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    mBytes.assign(bytes, bytes + count);
    mDataBitCount = static_cast<int64_t>(count) * 8;
}

void Buffer::Clear()
{
    mBytes.clear();
    mDataBitCount = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

int64_t Buffer::BytesLeftToRead() const
{
    // An unaligned byte read needs the byte after the current one, so the count is taken
    // from the first whole byte boundary at or after the read position.
    return std::max<int64_t>(0, static_cast<int64_t>(mBytes.size()) - (mReadBitPos + 7) / 8);
}

uint8_t Buffer::GetByte()
{
    if (BytesLeftToRead() == 0)
        return 0;
    const size_t index = static_cast<size_t>(mReadBitPos / 8);
    const int shift = static_cast<int>(mReadBitPos % 8);
    uint8_t value = mBytes[index];
    if (shift != 0)
        value = static_cast<uint8_t>((mBytes[index] >> shift) | (mBytes[index + 1] << (8 - shift)));
    mReadBitPos += 8;
    return value;
}

uint32_t Buffer::GetBits(int count, bool signExtend)
{
    count = std::clamp(count, 0, 32);
    uint32_t value = 0;
    uint32_t lastBit = 0;
    int i = 0;
    for (; i < count && mReadBitPos / 8 < static_cast<int64_t>(mBytes.size()); ++i) {
        lastBit = (mBytes[static_cast<size_t>(mReadBitPos / 8)] >> (mReadBitPos % 8)) & 1u;
        value |= lastBit << i;
        ++mReadBitPos;
    }
    // Extends from the requested width even when the data ended sooner: the bits that were not
    // there read as 0, the ones above the field take the last bit read.
    if (signExtend && lastBit != 0 && count < 32)
        value |= ~0u << count;
    return value;
}

bool Buffer::GetBool() { return GetByte() != 0; }

int16_t Buffer::GetShort()
{
    const uint8_t low = GetByte();
    const uint8_t high = GetByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

int32_t Buffer::GetLong()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(GetByte()) << (8 * i);
    return static_cast<int32_t>(value);
}

std::string Buffer::GetString()
{
    const int16_t length = GetShort();
    if (length <= 0)
        return std::string();
    // A stored length beyond the bytes that remain would only add zeros: stop at the end.
    const size_t count = static_cast<size_t>(std::min<int64_t>(length, BytesLeftToRead()));
    std::string text(count, '\0');
    GetBytes(&text[0], count);
    return text;
}

void Buffer::GetBytes(void* data, size_t count)
{
    uint8_t* const bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = GetByte();
}

}  // namespace Quor
