/*
 * Checks how the board closes gaps: which tiles fall, where new ones enter, and how webs hold a
 * column. The tests build a board from a text grid, then either drag and release a chain or
 * release a pinned column directly. They compare the letters of the grid at once, and several then
 * run frames until the board rests and check pixel positions.
 */
#include <gtest/gtest.h>

#include "tests/play/BoardTestSupport.h"

namespace {

// Runs frames until nothing moves (or gives up), as the level would.
void RunUntilSettled(BoardFixture& f, int limit = 400)
{
    for (int i = 0; i < limit; ++i) {
        f.Frames(1);
        if (f.board->GetBoardState() == BoardIdle && f.board->IsSettled())
            return;
    }
    // This failure does not end the test, so the caller's later checks still run and report.
    ADD_FAILURE() << "the board never settled";
}

// Every tile rests exactly on its cell.
void ExpectTilesOnTheirCells(const BoardFixture& f)
{
    for (int k = 0; k < 36; ++k)
        if (const BoardTile* tile = f.board->TileAtIndex(k)) {
            // Cells are numbered row by row: cell 8 is column 2, row 1, so its tile rests at x 428
            // and y 105. Empty cells are skipped.
            EXPECT_EQ(tile->mX, 256 + 89 * (k % 6) - 6) << k;
            EXPECT_EQ(tile->mY, 16 + 89 * (k / 6)) << k;
        }
}

// Path entries are column, then row. The expected rows hold creature letters without locks or
// spaces, so a webbed "Z#" in the starting grid reads as plain "Z" afterwards.
struct GravityCase {
    const char* name;
    std::vector<std::string> grid;
    std::vector<std::pair<int, int>> path;  // a same-creature chain of grass
    std::vector<std::string> after;
};

}  // namespace

TEST(BoardGravity, ChainsFallRefillAndStopAtWebs)
{
    const std::vector<GravityCase> cases = {
        {"a chain below a web leaves the cells under the web empty",
         {"F F F F F F", "F F F F F F", "Z# F F F F F", "F F F F F F", "G G G F F F", "F F F F F F"},
         {{0, 4}, {1, 4}, {2, 4}},
         {"FFFFFF", "FFFFFF", "ZFFFFF", ".FFFFF", "FFFFFF", "FFFFFF"}},
        {"a chain above a web: the tiles above fall, the web stays",
         {"F F F F F F", "Z F F F F F", "G G G F F F", "F F F F F F", "M# F F F F F", "F F F F F F"},
         {{0, 2}, {1, 2}, {2, 2}},
         {"FFFFFF", "FFFFFF", "ZFFFFF", "FFFFFF", "MFFFFF", "FFFFFF"}},
        {"a column run down to the bottom refills from the top",
         {"Z F F F F F", "M F F F F F", "L F F F F F", "G F F F F F", "G F F F F F", "G F F F F F"},
         {{0, 3}, {0, 4}, {0, 5}},
         {"FFFFFF", "FFFFFF", "FFFFFF", "ZFFFFF", "MFFFFF", "LFFFFF"}},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f(c.grid, MatchSame);
        f.Drag(c.path);
        f.Release();
        // No frame has run yet, but the grid is already final: tiles change cells on release and
        // only their pixel positions lag behind. The same check after settling shows that the
        // slide changes no cell.
        EXPECT_EQ(f.Letters(), c.after);
        RunUntilSettled(f);
        ExpectTilesOnTheirCells(f);
        EXPECT_EQ(f.Letters(), c.after);
    }
}

TEST(BoardGravity, NewTilesSlideEightPixelsAFrameFromFiveHundredSixteenAbove)
{
    BoardFixture f({"G G G F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"},
                   MatchSame);
    f.Drag({{0, 0}, {1, 0}, {2, 0}});
    f.Release();
    BoardTile* fresh = f.board->TileAt(0, 0);
    ASSERT_NE(fresh, nullptr);
    // The top row rests at y 16, so the new tile starts at -500.
    EXPECT_EQ(fresh->mY, 16 - 516);
    EXPECT_EQ(fresh->GetState(), TileSliding);
    fresh->UpdateSmooth(1.0f);
    EXPECT_EQ(fresh->mY, 16 - 508);
    // One step is done, so these 64 make 65. At 8 pixels each, 64 steps cover 512 of the 516
    // pixels, and the last moves only the remaining 4.
    for (int i = 1; i < 65; ++i)
        fresh->UpdateSmooth(1.0f);
    EXPECT_EQ(fresh->mY, 16);  // 65 frames for the whole distance
    EXPECT_EQ(fresh->GetState(), TileSliding);
    // Arriving does not end the slide; it takes one more update for the tile to turn idle.
    fresh->UpdateSmooth(1.0f);
    EXPECT_EQ(fresh->GetState(), TileIdle);
    // Slides step per drawn frame, whatever the frame stands for.
    BoardTile* other = f.board->TileAt(1, 0);
    // Only the first tile was stepped above, so this one still waits at its starting height.
    other->UpdateSmooth(3.0f);
    EXPECT_EQ(other->mY, 16 - 508);
}

TEST(BoardGravity, BurningAWebDropsItAndTheTilesAboveAndRefillsOnlyTheTopRun)
{
    // The web at (0,2) pins the empty cell under it; a second web at (1,1) pins column 1.
    BoardFixture f({"F F F F F F", "M Z# F F F F", "Z# . F F F F", ". . F F F F", "F F F F F F", "F F F F F F"},
                   FoodChain);
    // The row comes first here, unlike in TileAt: this asks about row 3 of column 0, the empty
    // cell below the web.
    ASSERT_TRUE(f.board->IsColumnPinnedAbove(3, 0));
    BoardTile* web = f.board->TileAt(0, 2);
    // The web drops one row to row 3, the two tiles above follow it, and one filler enters at the
    // top. Column 1 keeps its gaps.
    f.board->ReleasePinnedColumn(web);
    EXPECT_EQ(f.Letters(), (std::vector<std::string>{"FFFFFF", "FZFFFF", "M.FFFF", "Z.FFFF", "FFFFFF", "FFFFFF"}));
    // Column 1: its web drops, then the top run refills.
    f.board->ReleasePinnedColumn(f.board->TileAt(1, 1));
    EXPECT_EQ(f.Letters(), (std::vector<std::string>{"FFFFFF", "FFFFFF", "MFFFFF", "ZZFFFF", "FFFFFF", "FFFFFF"}));
    RunUntilSettled(f);
    ExpectTilesOnTheirCells(f);
}

TEST(BoardGravity, ASecondWebAboveStopsTheReleaseWithoutRefill)
{
    BoardFixture f({"F F F F F F", "Z# F F F F F", "F F F F F F", "M# F F F F F", ". F F F F F", "F F F F F F"},
                   FoodChain);
    // The burnt web drops to row 4 and the filler above it to row 3. The web in row 1 holds, so
    // row 2 stays empty and nothing new enters.
    f.board->ReleasePinnedColumn(f.board->TileAt(0, 3));
    EXPECT_EQ(f.Letters(), (std::vector<std::string>{"FFFFFF", "ZFFFFF", ".FFFFF", "FFFFFF", "MFFFFF", "FFFFFF"}));
}

TEST(BoardGravity, RemovedTilesFallOffAndAreDeletedWhenGone)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "G G G F F F"},
                   MatchSame);
    f.Drag({{0, 5}, {1, 5}, {2, 5}});
    f.Release();
    ASSERT_EQ(f.board->mFallingTiles.size(), 3u);
    EXPECT_EQ(f.board->GetBoardState(), BoardClearing);
    RunUntilSettled(f);
    EXPECT_TRUE(f.board->mFallingTiles.empty());
    EXPECT_EQ(f.session.Count("RefreshBonusPattern"), 1);
    EXPECT_FALSE(f.board->mDisabled);
}
