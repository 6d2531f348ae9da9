// Writer and checked reader of the game's save files. The files have no header or version:
// 32-bit values little-endian, strings as an unsigned 16-bit byte count and the bytes, flags as
// one byte 1 or 0. The reader trusts nothing it reads: a count is bounded by the bytes that
// remain, a string that runs past the end fails, and once anything failed every later value
// reads as 0 or empty, so a caller checks Failed() once at the end of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Buffer.h"

// Writes through the framework's buffer, whose values and strings have exactly this layout.
class SaveWriter {
public:
    // Longest string written; a longer one is cut so that everything after it stays aligned.
    static constexpr size_t kMaxStringLength = Quor::Buffer::kMaxStringLength;

    void PutLong(int32_t value) { mBuffer.PutLong(value); }
    void PutBool(bool flag) { mBuffer.PutBool(flag); }
    void PutString(const std::string& text) { mBuffer.PutString(text); }

    std::vector<uint8_t> GetBytes() const;

private:
    Quor::Buffer mBuffer;
};

class SaveReader {
public:
    SaveReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    explicit SaveReader(const std::vector<uint8_t>& bytes) : SaveReader(bytes.data(), bytes.size()) {}
    SaveReader(std::vector<uint8_t>&&) = delete;  // the reader keeps no copy of the bytes

    int32_t GetLong();
    bool GetBool();  // true when the byte is not 0
    std::string GetString();
    // A record count: fails when negative or when the remaining bytes cannot hold that many
    // records of at least minRecordBytes each, so a bad count can never drive a long loop.
    int32_t GetCount(size_t minRecordBytes);

    bool Failed() const { return mFailed; }
    bool AtEnd() const { return mPos == mSize; }
    size_t Remaining() const { return mSize - mPos; }

private:
    bool Take(size_t count);

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mFailed = false;
};
