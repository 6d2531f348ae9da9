/*
 * Decodes the save format's little-endian values from a byte buffer. Reads go through Take, whose
 * failure is permanent: later getters return zero, false or empty, so callers can check Failed
 * once after several reads.
 */
#include "game/shell/save/SaveStream.h"

#include <algorithm>

std::vector<uint8_t> SaveWriter::GetBytes() const
{
    const uint8_t* const data = mBuffer.GetData();
    return data ? std::vector<uint8_t>(data, data + mBuffer.GetSize()) : std::vector<uint8_t>();
}

bool SaveReader::Take(const size_t count)
{
    // Comparing with what remains avoids an overflowing mPos + count.
    if (mFailed || count > Remaining()) {
        mFailed = true;
        return false;
    }
    mPos += count;
    return true;
}

int32_t SaveReader::GetLong()
{
    if (!Take(4))
        return 0;
    // Take has already advanced mPos, so the value lies behind it. Bytes 2C 01 00 00 give 300.
    const uint8_t* const p = mData + mPos - 4;
    const uint32_t bits = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(bits);
}

bool SaveReader::GetBool()
{
    if (!Take(1))
        return false;
    return mData[mPos - 1] != 0;
}

std::string SaveReader::GetString()
{
    if (!Take(2))
        return std::string();
    const size_t length = static_cast<size_t>(mData[mPos - 2]) | static_cast<size_t>(mData[mPos - 1]) << 8;
    if (!Take(length))
        return std::string();
    return std::string(reinterpret_cast<const char*>(mData + mPos - length), length);
}

int32_t SaveReader::GetCount(const size_t minRecordBytes)
{
    const int32_t count = GetLong();
    if (mFailed)
        return 0;
    const size_t perRecord = std::max<size_t>(minRecordBytes, 1);
    // Dividing avoids overflow: with 1000 bytes left and 300 per record, a count of 4 fails.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / perRecord) {
        mFailed = true;
        return 0;
    }
    return count;
}
