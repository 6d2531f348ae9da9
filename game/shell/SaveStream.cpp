/*
 * Copies out the bytes a writer has gathered and reads values back with a bounds check. Reads go
 * through Take, which moves the position first, so the getters pick up their bytes behind it. A
 * failure sticks: later reads give 0, false or an empty string.
 */
#include "game/shell/SaveStream.h"

#include <algorithm>

std::vector<uint8_t> SaveWriter::GetBytes() const
{
    const uint8_t* const data = buffer_.GetData();
    return data ? std::vector<uint8_t>(data, data + buffer_.GetSize()) : std::vector<uint8_t>();
}

bool SaveReader::Take(const size_t count)
{
    if (failed_ || count > Remaining()) {
        failed_ = true;
        return false;
    }
    pos_ += count;
    return true;
}

int32_t SaveReader::GetLong()
{
    if (!Take(4))
        return 0;
    const uint8_t* const p = data_ + pos_ - 4;
    const uint32_t bits = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(bits);
}

bool SaveReader::GetBool()
{
    if (!Take(1))
        return false;
    return data_[pos_ - 1] != 0;
}

std::string SaveReader::GetString()
{
    if (!Take(2))
        return std::string();
    // The length is stored low byte first: bytes 3 and 1 mean 259.
    const size_t length = static_cast<size_t>(data_[pos_ - 2]) | static_cast<size_t>(data_[pos_ - 1]) << 8;
    if (!Take(length))
        return std::string();
    return std::string(reinterpret_cast<const char*>(data_ + pos_ - length), length);
}

int32_t SaveReader::GetCount(const size_t minRecordBytes)
{
    const int32_t count = GetLong();
    if (failed_)
        return 0;
    const size_t perRecord = std::max<size_t>(minRecordBytes, 1);
    // Dividing avoids an overflowing product: 100 bytes left at 8 per record allow at most 12.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / perRecord) {
        failed_ = true;
        return 0;
    }
    return count;
}
