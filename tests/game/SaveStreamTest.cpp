/*
 * Checks the byte format of SaveWriter and SaveReader, by comparing exact bytes and by reading
 * written bytes back. Damaged input is spelled out by hand or made by padding the writer's output.
 * A read that cannot be satisfied gives a zero or empty value and is reported through Failed().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/save/SaveStream.h"

TEST(SaveStream, WritesLittleEndianValuesCountedStringsAndFlagBytes)
{
    SaveWriter out;
    out.PutLong(-2);
    out.PutString("Ab");
    out.PutBool(true);
    out.PutBool(false);
    // -2 is 0xFFFFFFFE, so FE comes first; the string's length takes two bytes and no terminator
    // follows the text.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 'A', 'b', 1, 0};
    const std::vector<uint8_t> bytes = out.GetBytes();
    EXPECT_EQ(bytes, expected);

    SaveReader in(bytes);
    EXPECT_EQ(in.GetLong(), -2);
    EXPECT_EQ(in.GetString(), "Ab");
    EXPECT_TRUE(in.GetBool());
    EXPECT_FALSE(in.GetBool());
    EXPECT_FALSE(in.Failed());
    EXPECT_TRUE(in.AtEnd());
}

TEST(SaveStream, AStringRunningPastTheEndFailsAndEverythingAfterReadsZero)
{
    const std::vector<uint8_t> bytes = {7, 0, 'a', 'b', 7, 0, 0, 0};  // 7 announced, 6 left
    SaveReader in(bytes);
    EXPECT_EQ(in.GetString(), "");
    EXPECT_TRUE(in.Failed());
    // The last four bytes would read as 7, so a 0 shows that the failure sticks.
    EXPECT_EQ(in.GetLong(), 0);
    EXPECT_FALSE(in.GetBool());
}

TEST(SaveStream, CountsAreBoundedByTheBytesThatRemain)
{
    struct Case {
        int32_t count;
        size_t trailingBytes;
        size_t recordBytes;
        bool ok;
    };
    // Three records of 10 bytes need 30, so 29 fail; 0x7FFFFFFF * 4 would overflow 32 bits. A
    // record size of 0 must not break the check.
    const Case cases[] = {
        {0, 0, 10, true},    {3, 30, 10, true},          {3, 29, 10, false},
        {-1, 100, 1, false}, {0x7FFFFFFF, 16, 4, false}, {2, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SaveWriter out;
        out.PutLong(c.count);
        std::vector<uint8_t> bytes = out.GetBytes();
        bytes.resize(bytes.size() + c.trailingBytes);
        SaveReader in(bytes);
        EXPECT_EQ(in.GetCount(c.recordBytes), c.ok ? c.count : 0);
        EXPECT_EQ(in.Failed(), !c.ok);
    }
}

TEST(SaveStream, OverlongStringsAreCutSoTheRestStaysAligned)
{
    SaveWriter out;
    // The stored length must be cut as well, or GetLong would start among the x's.
    out.PutString(std::string(SaveWriter::kMaxStringLength + 10, 'x'));
    out.PutLong(42);
    const std::vector<uint8_t> bytes = out.GetBytes();
    SaveReader in(bytes);
    EXPECT_EQ(in.GetString().size(), SaveWriter::kMaxStringLength);
    EXPECT_EQ(in.GetLong(), 42);
    EXPECT_TRUE(in.AtEnd());
}
