/*
 * Checks the high score table and its file, using an in-memory file store in place of the disk.
 * HighScoreLists loads from and saves to a folder and reports whether the file was absent, read or
 * damaged, while HighScoreList holds the rows, ranks new scores and turns itself into bytes.
 * Several tests start from the default rows, whose scores run from 550 down to 100, and compare
 * whole byte sequences or score columns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/SaveStream.h"
#include "tests/game/SaveFakes.h"

namespace {

const std::string kScoresFolder = "save/";
// Built from the folder above, so it must stay below it: constants in one source file are
// initialised in the order they are written.
const std::string kScoresPath = kScoresFolder + HighScoreLists::kFileName;

HighScoreList DefaultList()
{
    HighScoreList list;
    list.SetDefaults();
    return list;
}

std::vector<int32_t> Scores(const HighScoreList& list)
{
    std::vector<int32_t> scores;
    for (const HighScoreEntry& row : list.rows)
        scores.push_back(row.score);
    return scores;
}

}  // namespace

TEST(HighScoreLists, AFirstStartHasTheDefaultRowsAndWrites180Bytes)
{
    MemorySaveFiles store;
    HighScoreLists lists;
    EXPECT_EQ(lists.Load(store, kScoresFolder), SaveFileState::Missing);
    const HighScoreList& list = lists.GetList();
    ASSERT_EQ(list.rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list.rows[static_cast<size_t>(i)].name, "Player 1");
        // The values run from 13 down to 4 and the scores from 550 down to 100 in steps of 50.
        EXPECT_EQ(list.rows[static_cast<size_t>(i)].value, 13 - i);
        EXPECT_EQ(list.rows[static_cast<size_t>(i)].score, 550 - 50 * i);
    }
    ASSERT_TRUE(lists.Save(store, kScoresFolder));
    const std::vector<uint8_t>& file = store.files[kScoresPath];
    // Each of the 10 records takes 18 bytes: 2 for the name length, 8 for "Player 1", 4 for the
    // value and 4 for the score.
    ASSERT_EQ(file.size(), 180u);
    // Numbers are stored low byte first: the length 8 is 8, 0 and the score 550, which is 0x0226,
    // is 0x26, 0x02, 0, 0.
    const std::vector<uint8_t> firstRecord = {8,   0,  'P', 'l', 'a', 'y',  'e',  'r', ' ',
                                              '1', 13, 0,   0,   0,   0x26, 0x02, 0,   0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 18), firstRecord);
}

TEST(HighScoreLists, RowsRoundTripThroughTheFile)
{
    MemorySaveFiles store;
    HighScoreLists lists;
    lists.Load(store, kScoresFolder);
    // The last character is one byte outside ASCII, and the row below gets an empty name. Both
    // have to come back byte for byte, which works because the length is stored in front of the
    // name.
    lists.GetList().Insert("Zo\xEB", 4, 99999);
    lists.GetList().rows[9].name = "";
    ASSERT_TRUE(lists.Save(store, kScoresFolder));
    HighScoreLists again;
    EXPECT_EQ(again.Load(store, kScoresFolder), SaveFileState::Loaded);
    EXPECT_EQ(again.GetList().ToBytes(), lists.GetList().ToBytes());
    EXPECT_EQ(again.GetList().rows[0].name, "Zo\xEB");
}

// A new score goes below any equal row and pushes the last row out, so the table keeps its 10
// rows. A score must beat the last row to get in: 100 ties with it and gets -1, while 101 takes
// rank 9. FindRank and Insert have to agree on the rank.
TEST(HighScoreLists, InsertAndRankAtTheEdges)
{
    struct Case {
        int32_t score;
        int rank;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {100, -1, {550, 500, 450, 400, 350, 300, 250, 200, 150, 100}},
        {-5, -1, {550, 500, 450, 400, 350, 300, 250, 200, 150, 100}},
        {101, 9, {550, 500, 450, 400, 350, 300, 250, 200, 150, 101}},
        {600, 0, {600, 550, 500, 450, 400, 350, 300, 250, 200, 150}},
        {550, 1, {550, 550, 500, 450, 400, 350, 300, 250, 200, 150}},  // after the equal row
        {2147483647, 0, {2147483647, 550, 500, 450, 400, 350, 300, 250, 200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        HighScoreList list = DefaultList();
        EXPECT_EQ(list.FindRank(c.score), c.rank);
        EXPECT_EQ(list.Insert("New", 3, c.score), c.rank);
        EXPECT_EQ(Scores(list), c.after);
        if (c.rank >= 0) {
            EXPECT_EQ(list.rows[static_cast<size_t>(c.rank)].name, "New");
            EXPECT_EQ(list.rows[static_cast<size_t>(c.rank)].value, 3);
        }
    }
    // Insert does not make a short table longer: with no rows there is no place to take, so the
    // result is -1 and the list stays empty.
    HighScoreList empty;
    EXPECT_EQ(empty.Insert("New", 1, 5), -1);
    EXPECT_TRUE(empty.rows.empty());
}

TEST(HighScoreLists, ADamagedFileGivesTheDefaultRowsAndIsKeptAside)
{
    const std::vector<uint8_t> good = DefaultList().ToBytes();
    std::vector<uint8_t> longName = good;
    // The first two bytes are the name length of row 0, so this claims 65535 characters in a file
    // of 180 bytes.
    longName[0] = 0xFF;  // a name that runs past the end
    longName[1] = 0xFF;
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    // In order: an empty file, half of a length field, one byte too few, a name that is too long
    // and one byte too many. An empty file counts as damaged, not as missing, and leftover bytes
    // are refused too.
    const std::vector<std::vector<uint8_t>> damaged = {{},
                                                       std::vector<uint8_t>(good.begin(), good.begin() + 1),
                                                       std::vector<uint8_t>(good.begin(), good.end() - 1),
                                                       longName,
                                                       extra};
    for (const std::vector<uint8_t>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        MemorySaveFiles store;
        store.files[kScoresPath] = bytes;
        HighScoreLists lists;
        EXPECT_EQ(lists.Load(store, kScoresFolder), SaveFileState::Damaged);
        EXPECT_EQ(lists.GetList().ToBytes(), good);
        // The old bytes are kept unchanged beside the original, so using the default rows does not
        // lose what the player had.
        EXPECT_EQ(store.files[kScoresPath + ".bad"], bytes);
    }
}
