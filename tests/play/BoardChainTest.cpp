/*
 * Checks how mouse input turns into a tile chain and what the board does with it. Grid spells a 6
 * by 6 board in letters, BoardFixture builds it for one match mode, Drag moves the mouse through
 * (column, row) cells, and ChainLetters reads the held chain back. Release then passes the chain
 * to the fake session, which records a Resolve, and the chain is emptied, so it has to be read
 * before the release. Further tests cover the highlights, the drawn path, the search for a
 * remaining move, and the modes in which a single click resolves.
 */
#include <gtest/gtest.h>

#include "tests/play/BoardTestSupport.h"

namespace {

// Finds each chained tile's letter by comparing its creature with the one the habitat gives for
// every known letter. Adding 32 turns an ASCII capital into its lower case, so a male zebra
// followed by a female one reads "Zz". A creature outside the letter list adds nothing and would
// show up as a string that is too short.
std::string ChainLetters(const BoardFixture& f)
{
    std::string letters;
    for (const BoardTile* tile : f.board->GetChain())
        for (char l : std::string("FGZLMHTWSX"))
            if (f.habitat.ByLetter(l) == tile->mCreature)
                letters += tile->mVariant == 1 ? static_cast<char>(l + 32) : l;
    return letters;
}

// Filler everywhere but the cells a case names.
std::vector<std::string> Grid(std::map<int, std::string> cells)
{
    std::vector<std::string> rows;
    for (int r = 0; r < 6; ++r) {
        std::string row;
        for (int c = 0; c < 6; ++c) {
            // A cell's key is column + 6 * row, so 25 means column 1, row 4. A key outside 0 to 35
            // is never looked up and has no effect.
            const auto it = cells.find(c + 6 * r);
            row += (c ? " " : "") + (it == cells.end() ? std::string("F") : it->second);
        }
        rows.push_back(row);
    }
    return rows;
}

// One drag with what must hold before and after the release. The number of resolves counts calls
// to the session, not successful chains: a chain too short to clear anything is still handed over
// once and leaves the grid as it was.
struct ChainCase {
    const char* name;
    int mode;
    std::map<int, std::string> cells;
    std::vector<std::pair<int, int>> path;  // (column, row)
    std::string chainBeforeRelease;         // letters, lower case for a female
    size_t resolves;
    std::vector<std::string> after;  // the grid after the release (empty: unchanged)
};

}  // namespace

TEST(BoardChain, MousePathsBuildChainsByTheLevelsRule)
{
    // The two replacement cases differ only in where the mouse stands. At cell 13, (1, 2), it
    // touches the lion at (0, 2), so it takes the zebra's place and the chain reads "LM". At cell
    // 25, (1, 4), it touches the zebra but is two rows from the lion, so "LZ" stays. Where tiles
    // are cleared, the column above drops and filler comes in on top: with zebras gone from the
    // bottom row, the lion at cell 24 lands on cell 30.
    const std::vector<ChainCase> cases = {
        {"food chain runs down from eater to eaten",
         FoodChain,
         {{12, "L"}, {18, "Z"}, {24, "G"}},
         {{0, 2}, {0, 3}, {0, 4}},
         "LZG",
         1,
         {"FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF"}},
        {"a first step up empties the chain and the next move starts anew",
         FoodChain,
         {{24, "G"}, {18, "Z"}, {12, "L"}},
         {{0, 4}, {0, 3}, {0, 2}},
         "L",
         1,
         {}},
        {"an unlinked tile is refused", FoodChain, {{12, "L"}, {18, "M"}}, {{0, 2}, {0, 3}}, "L", 1, {}},
        {"a linked tile on the last one's level replaces it where it touches the one before",
         FoodChain,
         {{12, "L"}, {18, "Z"}, {13, "M"}},
         {{0, 2}, {0, 3}, {1, 2}},
         "LM",
         1,
         {}},
        {"... and is refused where it does not",
         FoodChain,
         {{12, "L"}, {18, "Z"}, {25, "M"}},
         {{0, 2}, {0, 3}, {1, 4}},
         "LZ",
         1,
         {}},
        {"dragging back onto the chain steps it back",
         FoodChain,
         {{12, "L"}, {18, "Z"}, {24, "G"}},
         {{0, 2}, {0, 3}, {0, 4}, {0, 3}},
         "LZ",
         1,
         {}},
        {"a cell beyond the chain's end adds nothing",
         FoodChain,
         {{12, "L"}, {18, "Z"}, {30, "G"}},
         {{0, 2}, {0, 3}, {0, 5}},
         "LZ",
         1,
         {}},
        {"a locked tile never joins", FoodChain, {{12, "L"}, {18, "Z#"}}, {{0, 2}, {0, 3}}, "L", 1, {}},
        {"same creature: three in a row resolve",
         MatchSame,
         {{30, "Z"}, {31, "Z"}, {32, "Z"}, {24, "L"}},
         {{0, 5}, {1, 5}, {2, 5}},
         "ZZZ",
         1,
         {"FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "LFFFFF"}},
        {"same creature: two are dropped", MatchSame, {{30, "Z"}, {31, "Z"}}, {{0, 5}, {1, 5}}, "ZZ", 1, {}},
        {"pairs: a male and a female resolve",
         MatchPairs,
         {{30, "Z"}, {31, "Zf"}, {32, "Z"}},
         {{0, 5}, {1, 5}, {2, 5}},
         "Zz",
         1,
         {"FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFZFFF"}},
        {"pairs: two males are refused", MatchPairs, {{30, "Z"}, {31, "Z"}}, {{0, 5}, {1, 5}}, "Z", 1, {}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f(Grid(c.cells), c.mode);
        // Taken before the drag, because an empty expected grid means that the release must leave
        // exactly these letters.
        const std::vector<std::string> before = f.Letters();
        f.Drag(c.path);
        EXPECT_EQ(ChainLetters(f), c.chainBeforeRelease);
        f.Release();
        EXPECT_EQ(f.session.resolves.size(), c.resolves);
        EXPECT_EQ(f.Letters(), c.after.empty() ? before : c.after);
        EXPECT_TRUE(f.board->GetChain().empty());
        EXPECT_EQ(f.board->GetPressedTile(), nullptr);
    }
}

TEST(BoardChain, ReleaseResolvesWithTheModesGoalCounting)
{
    const std::vector<std::pair<int, bool>> modes = {{FoodChain, false}, {MatchSame, false}, {MatchPairs, true}};
    for (const auto& [mode, countGoals] : modes) {
        BoardFixture f(Grid({}), mode);
        f.Drag({{0, 0}});
        f.Release();
        ASSERT_EQ(f.session.resolves.size(), 1u);
        // Pressing a single tile is enough to get a resolve. Only the middle flag depends on the
        // mode: a released chain counts goals in the pairs mode and not in the other two.
        EXPECT_EQ(f.session.resolves[0], (FakeSessionHost::Resolve{false, countGoals, true}));
    }
}

TEST(BoardChain, JoiningPlaysTheCountingSoundAndSteppingBackTheRollover)
{
    BoardFixture f(Grid({{12, "L"}, {18, "Z"}, {24, "G"}}), FoodChain);
    f.Drag({{0, 2}, {0, 3}, {0, 4}, {0, 3}});
    const auto counted = std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_NUMBER_COUNTING);
    // The pressed lion counts as a join as well, so lion, zebra and grass give three sounds. The
    // fourth move goes back to the zebra and must not add another.
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(f.app.sounds.back(), SOUND_BUTTON_ROLLOVER);
    // The stepped-back tile is no longer selected.
    EXPECT_FALSE(f.board->TileAt(0, 4)->mSelected);
}

TEST(BoardChain, InputIsIgnoredOutsidePlayAndWhileTheBoardIsDisabled)
{
    BoardFixture f(Grid({{12, "L"}, {18, "Z"}}), FoodChain);
    f.session.state = SessionPanelsFadeIn;
    f.Drag({{0, 2}, {0, 3}});
    EXPECT_TRUE(f.board->GetChain().empty());
    // Back in the playing state, so that the second drag can be refused only because the board is
    // disabled.
    f.session.state = SessionPlaying;
    f.board->mDisabled = true;
    f.Drag({{0, 2}, {0, 3}});
    EXPECT_TRUE(f.board->GetChain().empty());
}

TEST(BoardChain, ARightClickDropsTheChainAndDisarmsTheTool)
{
    BoardFixture f(Grid({{12, "L"}, {18, "Z"}}), FoodChain);
    f.Drag({{0, 2}, {0, 3}});
    ASSERT_EQ(f.board->GetChain().size(), 2u);
    f.session.toolArmed = true;
    f.session.armedTool = ToolTorch;
    // The third argument is the mouse button, 0 for the presses elsewhere and 1 here. The point
    // lies away from both chained tiles, so the chain is dropped wherever the click lands, and the
    // tile under it does not become the pressed one.
    f.board->MouseDown(0, 0, 1, 1);
    EXPECT_TRUE(f.board->GetChain().empty());
    EXPECT_FALSE(f.session.toolArmed);
    EXPECT_EQ(f.board->GetPressedTile(), nullptr);
}

TEST(BoardChain, HighlightsMarkTheCandidatesAroundThePressedTile)
{
    // Lion at (1,1): linked zebras below it light up, the mouse (unlinked) and a webbed zebra do not.
    BoardFixture f(Grid({{7, "L"}, {0, "Z"}, {2, "Z#"}, {14, "Z"}, {12, "M"}}), FoodChain);
    // Corners count as neighbours: the zebras at (0, 0) and (2, 2) touch the lion only diagonally.
    // "Below" refers to the food chain, not to the rows, since one of them lies above the lion on
    // the board.
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(1), 0, 1);
    EXPECT_TRUE(f.board->TileAt(0, 0)->mHighlighted);
    EXPECT_TRUE(f.board->TileAt(2, 2)->mHighlighted);
    EXPECT_FALSE(f.board->TileAt(2, 0)->mHighlighted);
    EXPECT_FALSE(f.board->TileAt(0, 2)->mHighlighted);
    f.Release();
    EXPECT_FALSE(f.board->TileAt(0, 0)->mHighlighted);
}

TEST(BoardChain, ThePathRunsEightPixelsApartThroughTheChain)
{
    BoardFixture f(Grid({{12, "L"}, {18, "Z"}, {24, "G"}}), FoodChain);
    f.Drag({{0, 2}, {0, 3}, {0, 4}});
    const auto& path = f.board->mChainPath;
    // Two links of 89 px: trunc(89 / 8) + 1 = 12 points each, both ends included.
    ASSERT_EQ(path.size(), 24u);
    // The first point is the centre used for cell (0, 2): two rows of 89 are 178, plus 43 within
    // the cell. Points follow every 8 pixels, so the twelfth is 11 * 8 = 88 further down, and the
    // thirteenth opens the second link at the zebra, 89 down.
    EXPECT_FLOAT_EQ(path[0].x, 37.0f);
    EXPECT_FLOAT_EQ(path[0].y, 178.0f + 43.0f);
    EXPECT_FLOAT_EQ(path[11].y, 221.0f + 88.0f);
    EXPECT_FLOAT_EQ(path[12].y, 221.0f + 89.0f);
    // Straight down: atan2(0, 89) - 90 degrees.
    EXPECT_NEAR(path[0].angle, -1.5707963f, 1e-5f);
}

struct MoveCase {
    const char* name;
    int mode;
    std::map<int, std::string> cells;
    bool noMoveLeft;
};

TEST(BoardChain, NoMoveLeftPerMode)
{
    // A board of grass only: no creature has a higher and a lower neighbour, no pairs.
    std::map<int, std::string> allGrass;
    // Six columns make the parity of the index that of the column, so whole columns of females and
    // males alternate and each tile has the other variant beside it.
    for (int k = 0; k < 36; ++k)
        allGrass[k] = (k % 2) ? "G" : "Gf";
    std::map<int, std::string> grassWithLadder = allGrass;
    // A "move" the food web lacks: hawk over grass over zebra has no hawk-grass link.
    grassWithLadder[7] = "H";
    // Cell 13 lies right under the hawk at cell 7, with grass around both. Three levels now meet,
    // which is what the food chain check looks for. Locking the hawk alone takes the move away
    // again.
    grassWithLadder[13] = "Z";
    std::map<int, std::string> lockedLadder = grassWithLadder;
    lockedLadder[7] = "H#";
    // Four creatures by (column + 2 row) mod 4: no tile has one of its own kind around it.
    std::map<int, std::string> fourKinds;
    // A step sideways changes the sum by 1, a step down by 2, and the diagonals by 3 or 1. None of
    // these is a multiple of 4, so no neighbour, corners included, repeats the creature.
    for (int k = 0; k < 36; ++k)
        fourKinds[k] = std::string(1, "ZMGL"[(k % 6 + 2 * (k / 6)) % 4]);
    std::map<int, std::string> onePairOfSame = fourKinds;
    onePairOfSame[0] = "H";  // two hawks side by side: one alike neighbour is not a move
    // Cells 0 and 7 are (0, 0) and (1, 1), so the hawks meet at a corner. Each has one alike
    // neighbour, while a chain of three needs a tile with two.
    onePairOfSame[7] = "H";
    std::map<int, std::string> sameMales;
    for (int k = 0; k < 36; ++k)
        sameMales[k] = "Z";
    // The same all-grass board appears under every mode, with no move left in the food chain mode
    // alone, so the answer comes from the mode's rule and not from the tiles.
    const std::vector<MoveCase> cases = {
        {"food chain: flat board", FoodChain, allGrass, true},
        {"food chain: levels above and below count without a link", FoodChain, grassWithLadder, false},
        {"food chain: a locked neighbour does not count", FoodChain, lockedLadder, true},
        {"same: no two alike around any tile", MatchSame, fourKinds, true},
        {"same: one alike neighbour is not enough", MatchSame, onePairOfSame, true},
        {"same: grass everywhere", MatchSame, allGrass, false},
        {"pairs: males only", MatchPairs, sameMales, true},
        {"pairs: alternating variants", MatchPairs, allGrass, false},
        {"search never runs out", MatchSearch, allGrass, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f(Grid(c.cells), c.mode);
        EXPECT_EQ(f.board->NoMoveLeft(), c.noMoveLeft);
    }
}

TEST(BoardChain, SearchLevelsResolveOnlyTheTargetAtOnce)
{
    BoardFixture f(Grid({}), MatchSearch);
    BoardTile* target = f.board->TileAt(3, 3);
    target->mSearchTarget = true;
    // A press beside the target must do nothing. The press on the target resolves by itself,
    // without a release.
    f.board->MouseDown(BoardFixture::CellX(2), BoardFixture::CellY(3), 0, 1);
    EXPECT_TRUE(f.session.resolves.empty());
    f.board->MouseDown(BoardFixture::CellX(3), BoardFixture::CellY(3), 0, 1);
    ASSERT_EQ(f.session.resolves.size(), 1u);
    EXPECT_EQ(f.session.resolves[0], (FakeSessionHost::Resolve{true, true, true}));
    // The tile has left the grid but is still there to be read, now in its released state.
    EXPECT_LT(f.board->IndexOfTile(target), 0);
    EXPECT_EQ(target->GetState(), TileReleased);
}

TEST(BoardChain, TheSurvivorHealClickRescuesAndRemovesTheTileAtOnce)
{
    BoardFixture f(Grid({{14, "Z"}}), FoodChain);
    f.session.survivor = true;
    BoardTile* zebra = f.board->TileAt(2, 2);
    zebra->SetInfected(true);
    f.board->MouseDown(BoardFixture::CellX(2), BoardFixture::CellY(2), 0, 1);
    ASSERT_EQ(f.session.resolves.size(), 1u);
    // The middle flag is false: a rescue does not go through the goal counting, unlike the click
    // on a search target.
    EXPECT_EQ(f.session.resolves[0], (FakeSessionHost::Resolve{true, false, true}));
    EXPECT_TRUE(f.board->IsCellRescued(14));
    EXPECT_FALSE(zebra->mInfected);
    EXPECT_EQ(f.board->TileAt(2, 2), nullptr);  // no gravity during the survivor game
}
