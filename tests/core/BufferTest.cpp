#include "framework/core/Buffer.h"

#include <gtest/gtest.h>

#include <vector>

using Quor::Buffer;

namespace {

std::vector<uint8_t> Contents(const Buffer& buffer)
{
    const uint8_t* const data = buffer.GetData();
    return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + buffer.GetSize());
}

}  // namespace

TEST(Buffer, BitsAndBytesAcrossByteBoundaries)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.PutBits(5, 3);
    buffer.PutByte(0xFF);
    EXPECT_EQ(Contents(buffer), (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.GetSize(), 2);

    // Values written at odd bit positions read back at the same positions.
    buffer.PutBits(0x2AB, 10);
    buffer.PutLong(-2);
    buffer.PutBits(1, 1);
    buffer.PutShort(0x1234);
    buffer.PutBits(0xFFFFFFFFu, 32);
    EXPECT_EQ(buffer.GetBits(3, false), 5u);
    EXPECT_EQ(buffer.GetByte(), 0xFF);
    EXPECT_EQ(buffer.GetBits(10, false), 0x2ABu);
    EXPECT_EQ(buffer.GetLong(), -2);
    EXPECT_EQ(buffer.GetBits(1, false), 1u);
    EXPECT_EQ(buffer.GetShort(), 0x1234);
    EXPECT_EQ(buffer.GetBits(32, false), 0xFFFFFFFFu);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, SignExtensionUsesTheLastBitRead)
{
    Buffer buffer;
    buffer.PutBits(0b1101, 4);  // bits 1, 0, 1, 1 from first to last
    buffer.PutBits(0b0101, 4);
    EXPECT_EQ(buffer.GetBits(4, true), 0xFFFFFFFDu);
    EXPECT_EQ(buffer.GetBits(4, true), 5u);
    EXPECT_EQ(buffer.GetBits(4, true), 0u) << "nothing left to read counts as a 0 bit";
}

// A read that runs past the data: the bits that are there, the missing ones as 0, and sign
// extension above the requested width from the last bit actually read.
TEST(Buffer, BitReadsAtTheEndOfTheData)
{
    struct Case {
        uint8_t byte;
        int skip;
        int count;
        bool signExtend;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xC0, 6, 4, true, 0xFFFFFFF3u},                             // 1, 1 read; bits 2-3 missing; 4-31 extended
        {0xC0, 7, 8, true, 0xFFFFFF01u}, {0xC0, 6, 32, true, 0x3u},  // a full-width read has nothing above it to extend
        {0xC0, 6, 4, false, 0x3u},       {0x70, 4, 6, true, 0x7u},   // the last bit read is 0
        {0xFF, 8, 4, true, 0x0u},                                    // nothing read
        {0xFF, 0, 0, true, 0x0u},
    };
    for (const Case& c : cases) {
        Buffer buffer;
        buffer.PutByte(c.byte);
        buffer.GetBits(c.skip, false);
        EXPECT_EQ(buffer.GetBits(c.count, c.signExtend), c.expected)
            << std::hex << "byte 0x" << int(c.byte) << std::dec << " skip " << c.skip << " count " << c.count;
    }
}

TEST(Buffer, LittleEndianValuesAndStrings)
{
    Buffer buffer;
    buffer.PutLong(0x12345678);
    buffer.PutShort(-2);
    buffer.PutBool(true);
    buffer.PutString("");
    buffer.PutString("hey");
    EXPECT_EQ(Contents(buffer),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 1, 0, 0, 3, 0, 'h', 'e', 'y'}));
    EXPECT_EQ(buffer.GetLong(), 0x12345678);
    EXPECT_EQ(buffer.GetShort(), -2);
    EXPECT_TRUE(buffer.GetBool());
    EXPECT_EQ(buffer.GetString(), "");
    EXPECT_EQ(buffer.GetString(), "hey");
}

TEST(Buffer, LongStringsAreCutSoTheStreamStaysAligned)
{
    for (const size_t length : {32767u, 32768u, 70000u}) {
        Buffer buffer;
        buffer.PutString(std::string(length, 'x'));
        buffer.PutLong(42);
        EXPECT_EQ(buffer.GetString(), std::string(32767, 'x')) << length;
        EXPECT_EQ(buffer.GetLong(), 42) << length;
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, ReadsPastTheEndGiveZerosAndEmptyTexts)
{
    Buffer buffer;
    const uint8_t bytes[] = {0xAB, 0x10, 0x27, 'a', 'b'};

    buffer.SetBytes(bytes, 1);
    EXPECT_EQ(buffer.GetShort(), 0xAB) << "the missing high byte reads as 0";
    EXPECT_EQ(buffer.GetByte(), 0);
    EXPECT_TRUE(buffer.AtEnd());

    // A stored length larger than what is left reads only what is left.
    buffer.SetBytes(bytes + 1, 4);
    buffer.RewindRead();
    EXPECT_EQ(buffer.GetString(), "ab");
    EXPECT_EQ(buffer.GetLong(), 0);

    // A negative stored length reads as an empty text.
    const uint8_t negative[] = {0x00, 0x80, 'z'};
    buffer.SetBytes(negative, sizeof negative);
    buffer.RewindRead();
    EXPECT_EQ(buffer.GetString(), "");
    EXPECT_EQ(buffer.GetByte(), 'z');

    // An unaligned byte read needs the byte after the current one.
    buffer.SetBytes(bytes, 1);
    buffer.RewindRead();
    EXPECT_EQ(buffer.GetBits(1, false), 1u);
    EXPECT_EQ(buffer.GetByte(), 0);
    EXPECT_EQ(buffer.GetBits(7, false), 0x55u);
}

TEST(Buffer, ClearEmptiesEverything)
{
    Buffer buffer;
    buffer.PutBits(3, 5);
    buffer.GetBits(2, false);
    buffer.Clear();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_TRUE(buffer.AtEnd());
    buffer.PutByte(7);
    EXPECT_EQ(Contents(buffer), std::vector<uint8_t>{7});
}
