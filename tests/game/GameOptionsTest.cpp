/*
 * Checks the options file byte by byte: its defaults, its fixed size of 18 bytes, how volumes are
 * stored, and what happens when it is missing, damaged or cannot be written. Most tests go through
 * an in-memory store and look at the bytes or moved files it holds afterwards, while the volume
 * tests convert straight to and from bytes. Volumes are stored as whole steps of 1/1024 but must
 * come back as the exact hundredth they were set to.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <cmath>
#include <limits>
#include <vector>

#include "game/shell/save/GameOptions.h"
#include "tests/game/SaveFakes.h"

namespace {

const std::string kFolder = "save/";
// Built from kFolder, so it must stay below it: objects in one file are initialised in order of
// declaration.
const std::string kPath = kFolder + GameOptions::kFileName;

std::vector<uint8_t> DefaultFile()
{
    // Three little-endian 32-bit numbers, then six switches of one byte: 3 x 4 + 6 = 18. The
    // numbers are the reserved value 0, music 0x200 = 512 (512 / 1024 = 0.5) and sound 0x333 = 819
    // (0.8 x 1024 = 819.2, fraction dropped).
    return {0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x33, 0x03, 0x00, 0x00, 1, 1, 1, 1, 0, 1};
}

void ExpectDefaults(const GameOptions& o)
{
    EXPECT_EQ(o.reserved, 0);
    EXPECT_DOUBLE_EQ(o.musicVolume, 0.5);
    // This is 0.8 as a float widened to double. It is too far from the double 0.8 for
    // EXPECT_DOUBLE_EQ to accept that instead; after a read the volume is 0.8 itself.
    EXPECT_DOUBLE_EQ(o.soundVolume, 0.800000011920929);
    EXPECT_TRUE(o.tutorialTips && o.reservedFlag && o.animalNames && o.hint && o.muteOnPause);
    EXPECT_FALSE(o.scanLines);
}

// An options file with both volumes stored as that number and the default switches.
std::vector<uint8_t> OptionsFileWithVolumes(int32_t stored)
{
    std::vector<uint8_t> bytes = LongBytes({0, stored, stored});
    bytes.insert(bytes.end(), {1, 1, 1, 1, 0, 1});
    return bytes;
}

void ExpectBothVolumesReadAs(int32_t stored, double read)
{
    SCOPED_TRACE(stored);
    GameOptions options;
    ASSERT_TRUE(options.FromBytes(OptionsFileWithVolumes(stored)));
    // Compared exactly and not with a tolerance, because a hundredth must come back as the same
    // double.
    EXPECT_EQ(options.musicVolume, read);
    EXPECT_EQ(options.soundVolume, read);
}

}  // namespace

TEST(GameOptions, AFirstStartHasTheDefaultsAndWritesTheirEighteenBytes)
{
    MemorySaveFiles store;
    GameOptions options;
    EXPECT_EQ(options.Read(store, kFolder), SaveFileState::Missing);
    ExpectDefaults(options);
    ASSERT_TRUE(options.Write(store, kFolder));
    EXPECT_EQ(store.files[kPath], DefaultFile());
}

TEST(GameOptions, VolumesReadBackAsSetAndWriteAgainUnchanged)
{
    MemorySaveFiles store;
    store.files[kPath] = DefaultFile();
    // The lowest byte of the first number, so the reserved value becomes 7.
    store.files[kPath][0] = 7;  // the reserved value is carried through
    // Offset 16 is the fifth switch, after 12 bytes of numbers and four switches: scanLines, which
    // is off by default.
    store.files[kPath][16] = 1;
    GameOptions options;
    ASSERT_EQ(options.Read(store, kFolder), SaveFileState::Loaded);
    EXPECT_EQ(options.soundVolume, 0.8);  // stored as 819, 0.7998046875
    EXPECT_EQ(options.musicVolume, 0.5);
    EXPECT_EQ(options.reserved, 7);
    EXPECT_TRUE(options.scanLines);
    const std::vector<uint8_t> before = store.files[kPath];
    ASSERT_TRUE(options.Write(store, kFolder));
    EXPECT_EQ(store.files[kPath], before);
}

TEST(GameOptions, AStoredVolumeReadsAsTheHundredthItWasSetToElseAsItsStep)
{
    struct Case {
        int32_t stored;
        double read;
    };
    // Storing drops the fraction: 0.01 x 1024 = 10.24 gives 10, and 0.99 x 1024 = 1013.76 gives
    // 1013, not 1014. For 689 there is no such hundredth, since 0.67 gives 686 and 0.68 gives 696,
    // so it reads as 689 / 1024.
    const Case cases[] = {
        {819, 0.8},
        {10, 0.01},
        {1013, 0.99},
        {0, 0.0},
        {1024, 1.0},
        // no hundredth is stored as these
        {1, 1 / 1024.0},
        {689, 689 / 1024.0},
        {1023, 1023 / 1024.0},
    };
    for (const Case& c : cases)
        ExpectBothVolumesReadAs(c.stored, c.read);

    // Every volume the file can hold is written again as the number it was read from, and every
    // volume in hundredths comes back as it was.
    for (int32_t stored = 0; stored <= 1024; ++stored) {
        const std::vector<uint8_t> bytes = OptionsFileWithVolumes(stored);
        GameOptions options;
        ASSERT_TRUE(options.FromBytes(bytes));
        ASSERT_EQ(options.ToBytes(), bytes) << stored;
    }
    // Neighbouring hundredths lie 10.24 steps apart, so no two share a stored number and each can
    // be recovered exactly.
    for (int hundredths = 0; hundredths <= 100; ++hundredths) {
        GameOptions options;
        options.musicVolume = options.soundVolume = hundredths / 100.0;
        GameOptions reread;
        ASSERT_TRUE(reread.FromBytes(options.ToBytes()));
        ASSERT_EQ(reread.soundVolume, hundredths / 100.0) << hundredths;
    }
}

TEST(GameOptions, VolumesAreKeptWithinZeroToOne)
{
    struct Case {
        int32_t stored;
        double read;
    };
    // The smallest 32-bit value is spelled as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies.
    const Case cases[] = {{-1, 0.0},   {-2147483647 - 1, 0.0}, {1024, 1.0},
                          {1025, 1.0}, {2147483647, 1.0},      {1, 1 / 1024.0}};
    for (const Case& c : cases)
        ExpectBothVolumesReadAs(c.stored, c.read);

    // Whatever the volume was set to, the file holds 0..1024.
    GameOptions options;
    // Every ordered comparison with NaN is false, so a plain range check could let it through; it
    // has to be stored as 0. The 5.0 is stored as 1024 and reads back as 1.0.
    options.musicVolume = std::numeric_limits<double>::quiet_NaN();
    options.soundVolume = 5.0;
    GameOptions reread;
    ASSERT_TRUE(reread.FromBytes(options.ToBytes()));
    EXPECT_EQ(reread.musicVolume, 0.0);
    EXPECT_EQ(reread.soundVolume, 1.0);
}

TEST(GameOptions, AFileOfAnyOtherSizeGivesTheDefaultsAndIsKeptAside)
{
    // 17 and 19 are the nearest wrong sizes, and 12 holds the three numbers but no switches. An
    // empty file counts as damaged, not as missing.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{12}, size_t{17}, size_t{19}, size_t{4096}}) {
        SCOPED_TRACE(size);
        MemorySaveFiles store;
        std::vector<uint8_t> bytes(size, 0);
        store.files[kPath] = bytes;
        GameOptions options;
        EXPECT_EQ(options.Read(store, kFolder), SaveFileState::Damaged);
        ExpectDefaults(options);
        // The old bytes survive unchanged under the .bad name.
        EXPECT_EQ(store.files[kPath + ".bad"], bytes);
    }
}

TEST(GameOptions, AnUnreadableFileGivesTheDefaults)
{
    MemorySaveFiles store;
    store.unreadable.insert(kPath);
    GameOptions options;
    EXPECT_EQ(options.Read(store, kFolder), SaveFileState::Damaged);
    ExpectDefaults(options);
    // Set aside like a file of the wrong size, though its contents could not be read.
    EXPECT_EQ(store.movedAside, (std::map<std::string, std::string>{{kPath, kPath + ".bad"}}));
}

TEST(GameOptions, NothingIsWrittenWhileSavingIsNotAllowed)
{
    MemorySaveFiles store;
    GameOptions options;
    options.savingAllowed = false;
    // Skipping the write still returns true, so callers do not take it for a failed save; the
    // write counter shows that the store was not touched.
    EXPECT_TRUE(options.Write(store, kFolder));
    EXPECT_EQ(store.writes, 0);
}

TEST(GameOptions, AFailedWriteIsReported)
{
    MemorySaveFiles store;
    store.failWrites = true;
    EXPECT_FALSE(GameOptions().Write(store, kFolder));
}
