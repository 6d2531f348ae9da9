/*
 * Runs the board through the events that happen around the player's chains: bonus patterns,
 * filling, shuffling, hunter captures, infection, search targets, plates and the level end. Most
 * tests set a board state or call the event directly, step the board with Frames, and then read
 * the tiles, the board state and the calls noted by the fake session. Timed events return the
 * board to idle or take it on to the next state, so loops wait for that change under a frame
 * limit, which makes a stuck board fail instead of hang. Tests of random choices repeat over many
 * seeds.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "tests/play/BoardTestSupport.h"

TEST(BoardEvents, PatternKindsFollowTheLevelsLimit)
{
    BoardFixture f(kFiller, MatchSame);
    const std::vector<std::pair<int, std::set<int>>> limits = {{1, {0, 1}}, {5, {0, 1, 2, 3, 4, 5}}, {8, {6, 7, 8}}};
    for (const auto& [limit, expected] : limits) {
        f.session.level.patternLimit = limit;
        std::set<int> seen;
        for (unsigned int seed = 1; seed <= 300; ++seed) {
            // Both generators are seeded, so each round repeats exactly from run to run.
            SeedRuntimeRand(seed);
            GameRandomState() = seed * 7919u;
            f.board->PlaceBonusPattern(false);
            seen.insert(f.board->mPatternKind);
            // The kinds up to this one are framed shapes placed by an anchor. The kinds above it
            // are scattered cells, which the next test covers.
            if (f.board->mPatternKind <= PatternEll) {
                // The anchor leaves the whole frame on the board, below the top row.
                const std::vector<int> cells = f.board->PatternCellList();
                for (int cell : cells) {
                    EXPECT_GE(cell, 6);
                    EXPECT_LT(cell, 36);
                }
                // Catches a frame that wraps around the board's edge. Cells 7 and 8 give 0 on both
                // sides, but 11 and 12 lie in rows 1 and 2 while their distance of 1 divides to 0,
                // so they would fail.
                EXPECT_EQ(cells.back() / 6 - cells.front() / 6, (cells.back() - cells.front()) / 6);
            }
        }
        // Compared as whole sets: each allowed kind must turn up within the 300 seeds, and no
        // other kind may.
        EXPECT_EQ(seen, expected) << "limit " << limit;
    }
}

TEST(BoardEvents, ScatteredCellsNeverTouchSideBySideOrAboveEachOther)
{
    BoardFixture f(kFiller, MatchSame);
    for (unsigned int seed = 1; seed <= 500; ++seed) {
        SeedRuntimeRand(seed);
        f.board->BuildScatteredPattern(4);
        const std::vector<int>& cells = f.board->mPatternCells;
        ASSERT_EQ(cells.size(), 4u);
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j) {
                // In row-major numbering 0 is a repeated cell, 1 a side neighbour and 6 the cell
                // above or below. Diagonal neighbours, 5 or 7 apart, are allowed. Cells such as 5
                // and 6 are ruled out too, although they lie at opposite ends of two rows.
                const int d = std::abs(cells[i] - cells[j]);
                EXPECT_TRUE(d != 0 && d != 1 && d != 6) << "seed " << seed;
            }
    }
}

TEST(BoardEvents, AScatteredPatternOfOneCreatureResolvesAsAnAutomaticChain)
{
    BoardFixture f({"Z F F F F F", "F F F F F F", "F F Z F F F", "F F F F F F", "F F F F Z F", "F F F F F F"},
                   MatchSame);
    f.board->mPatternKind = PatternScattered3;
    f.board->mPatternAnchor = -1;
    // The cells (0, 0), (2, 2) and (4, 4), which hold the three zebras. A scattered pattern is
    // read from this list, so the anchor stays at -1.
    f.board->mPatternCells = {0, 14, 28};
    EXPECT_TRUE(f.board->CheckBonusPattern(false));
    EXPECT_TRUE(f.board->GetChain().empty());  // a check without resolving leaves no chain
    EXPECT_TRUE(f.session.resolves.empty());
    EXPECT_TRUE(f.board->CheckBonusPattern(true));
    ASSERT_EQ(f.session.resolves.size(), 1u);
    // The flags differ from those of a chain released by hand: the first is true, goals are
    // counted even in this mode, and the last is false.
    EXPECT_EQ(f.session.resolves[0], (FakeSessionHost::Resolve{true, true, false}));
    // One cell of another creature spoils it.
    f.board->mPatternCells = {1, 14, 28};
    EXPECT_FALSE(f.board->CheckBonusPattern(true));
    // Still the one resolve from before, so the failed check sent nothing to the session.
    EXPECT_EQ(f.session.resolves.size(), 1u);
}

TEST(BoardEvents, APatternCheckDuringAHeldChainFailsAndLeavesTheChain)
{
    BoardFixture f({"Z Z F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"},
                   MatchSame);
    f.board->mPatternKind = PatternTwoAcross;
    f.board->mPatternAnchor = 0;
    // The two zebras already fulfil the pattern at cells 0 and 1, and the chain is held on filler
    // well away from them. Only the held chain can therefore make the check fail.
    f.Drag({{3, 3}, {4, 3}});
    ASSERT_EQ(f.board->GetChain().size(), 2u);
    EXPECT_FALSE(f.board->CheckBonusPattern(true));
    EXPECT_EQ(f.board->GetChain().size(), 2u);
    EXPECT_TRUE(f.session.resolves.empty());
}

TEST(BoardEvents, AnUnlockingPatternCellCountsInFoodChainLevelsOnly)
{
    for (const int mode : {FoodChain, MatchSame}) {
        BoardFixture f({"F F F F F F", "Z Z F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"},
                       mode);
        f.board->mPatternKind = PatternTwoAcross;
        f.board->mPatternAnchor = 6;
        f.board->TileAt(1, 1)->SetState(TileUnlocking);
        // Cells 6 and 7 both hold zebras, so the unlocking state of the second one decides. The
        // expected value is the comparison itself: true for the food chain mode, false for the
        // other.
        EXPECT_EQ(f.board->CheckBonusPattern(false), mode == FoodChain) << mode;
    }
}

TEST(BoardEvents, NoFittingAnchorPlacesNoPatternInsteadOfDrawingForEver)
{
    // Every cell from the second row down is empty under webs in the top row.
    BoardFixture f({"Z# Z# Z# Z# Z# Z#", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."},
                   MatchSame);
    // This limit draws from the framed kinds only, each of which needs an anchor below the top
    // row, where this board has no tiles.
    f.session.level.patternLimit = 5;
    for (unsigned int seed = 1; seed <= 50; ++seed) {
        GameRandomState() = seed;
        f.board->PlaceBonusPattern(true);
        EXPECT_EQ(f.board->mPatternKind, PatternNone);
    }
}

TEST(BoardEvents, ThePatternIsPlacedOnceTheFillEndsAndKeptFromARestoredBoard)
{
    for (const bool restoredPattern : {false, true}) {
        BoardFixture f(kFiller, MatchSame);
        f.session.level.patternLimit = 1;
        if (restoredPattern)
            f.board->mPatternKind = PatternThreeDown;
        else
            f.board->RebuildTiles();  // a fresh board, not the stored one
        f.board->mPatternAnchor = restoredPattern ? 7 : 0;
        f.board->SetBoardState(BoardFilling);
        // Starts the spawn timing from a known frame.
        f.board->mFrameCounter = 0;
        int frames = 0;
        while (f.board->GetBoardState() == BoardFilling && frames < 1000) {
            f.Frames(1);
            ++frames;
        }
        EXPECT_EQ(f.board->GetBoardState(), BoardIdle);
        // One tile every 5 frames, then the last appear animation.
        EXPECT_GT(frames, 180);
        EXPECT_EQ(f.session.Count("RefreshBonusPattern"), 1);
        // A pattern that is already set must survive the end of the fill with both its kind and
        // its anchor. On the fresh board, limit 1 leaves just the two smallest shapes to choose
        // from.
        if (restoredPattern) {
            EXPECT_EQ(f.board->mPatternKind, PatternThreeDown);
            EXPECT_EQ(f.board->mPatternAnchor, 7);
        } else {
            EXPECT_TRUE(f.board->mPatternKind == PatternTwoAcross || f.board->mPatternKind == PatternTwoDown);
        }
    }
}

TEST(BoardEvents, TheShuffleSwapsOnlyOccupiedCellsThreeTimesThirtyFramesApart)
{
    BoardFixture f({"Z M G L H F", "F . F F F F", "G G G G G G", "Z Z Z Z Z Z", "M M . M M M", "L L L L L L"});
    // A multiset keeps the number of each creature, so a tile lost, doubled or changed during the
    // swaps shows up in the comparison.
    std::multiset<const Creature*> before;
    for (int k = 0; k < 36; ++k)
        if (const BoardTile* t = f.board->TileAtIndex(k))
            before.insert(t->mCreature);
    f.board->SetBoardState(BoardShuffleStart);
    int frames = 0;
    while (f.board->GetBoardState() != BoardIdle && frames < 200) {
        f.Frames(1);
        ++frames;
    }
    // Three rounds of 30 frames make 90, and the board is idle one frame later.
    EXPECT_EQ(frames, 91);
    EXPECT_EQ(f.board->mShuffleRound, 3);
    EXPECT_EQ(f.session.Count("RefreshBonusPattern"), 1);
    // The holes at (1, 1) and (2, 4) must stay where they were: no tile is swapped into them and
    // none drops in from above.
    EXPECT_EQ(f.board->TileAtIndex(7), nullptr);
    EXPECT_EQ(f.board->TileAtIndex(26), nullptr);
    std::multiset<const Creature*> after;
    for (int k = 0; k < 36; ++k)
        if (const BoardTile* t = f.board->TileAtIndex(k)) {
            after.insert(t->mCreature);
            // A swap has to move the picture along with the cell. The tile in cell 8, column 2 and
            // row 1, must stand at x 256 + 178 - 6 = 428 and y 16 + 89 = 105.
            EXPECT_EQ(t->mX, 256 + 89 * (k % 6) - 6);
            EXPECT_EQ(t->mY, 16 + 89 * (k / 6));
        }
    EXPECT_EQ(before, after);
    EXPECT_NE(f.Letters()[0], "ZMGLHF");
}

TEST(BoardEvents, AHunterCagesAVictimAfterFortyFramesAndTheBoardResumes)
{
    // Only the zebras of row 1 can be caught: the rest is webbed, items, or in the bottom row.
    BoardFixture f({"F# F# F# F# F# F#", "Z Z Z Z Z Z", "F# X F# F# F# F#", "F# F# F# F# F# F#", "F# F# F# F# F# F#",
                    "M M M M M M"});
    BoardTile* hunter = f.board->TileAt(1, 2);
    f.board->StartHunterCapture(hunter);
    ASSERT_EQ(f.board->GetBoardState(), BoardHunterCapture);
    ASSERT_EQ(f.board->mVictims.size(), 1u);
    BoardTile* zebra = f.board->mVictims[0];
    EXPECT_EQ(f.board->RowOfTile(zebra), 1);
    // Half of the 40 frames a capture takes. Tiles are placed on the screen and nets on the board,
    // so 256 and 16 are taken off the tile positions. With the hunter in row 2 and the zebra in
    // row 1, the net is at y (178 + 89) / 2 = 133.5.
    f.Frames(20);
    // The net flies halfway from the hunter to the victim.
    EXPECT_NEAR(f.board->mNetPositions[0].x, (hunter->mX - 256 + zebra->mX - 256) / 2.0f, 1e-3f);
    EXPECT_NEAR(f.board->mNetPositions[0].y, (hunter->mY - 16 + zebra->mY - 16) / 2.0f, 1e-3f);
    f.Frames(20);
    EXPECT_EQ(zebra->mLock, LockCage);
    EXPECT_EQ(zebra->mLockImage, IMAGE_GAME_CAGE);
    EXPECT_EQ(f.board->GetBoardState(), BoardIdle);
    EXPECT_EQ(f.app.sounds.back(), SOUND_CAGE_LOCK_REAL);
    // The net positions go with the end of the capture, so no net is left over for the next one.
    EXPECT_TRUE(f.board->mNetPositions.empty());
}

TEST(BoardEvents, AHunterWithoutAnEligibleVictimLeavesTheBoardAlone)
{
    BoardFixture f({"F# F# F# F# F# F#", "F# F# F# F# F# F#", "F# X F# F# F# F#", "F# F# F# F# F# F#",
                    "F# F# F# F# F# F#", "M M M M M M"});
    // Row 1 is webbed here too, which leaves no tile to catch. The board must not enter the
    // capture state, as there would be no net to wait for.
    f.board->StartHunterCapture(f.board->TileAt(1, 2));
    EXPECT_EQ(f.board->GetBoardState(), BoardIdle);
    EXPECT_TRUE(f.board->mVictims.empty());
}

TEST(BoardEvents, AHunterStoppingAboveTheBottomRowStartsACapture)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F X F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    BoardTile* hunter = f.board->TileAt(1, 2);
    // A slide with nothing left to travel, so the next frame is the one in which the hunter stops.
    // It stands in row 2, above the bottom row, and that stop starts the capture.
    hunter->mSlideTargetY = hunter->mY;
    hunter->mSlideRemaining = 0;
    hunter->SetState(TileSliding);
    f.Frames(1);
    EXPECT_EQ(f.board->GetBoardState(), BoardHunterCapture);
}

TEST(BoardEvents, InfectRandomTileAddsOneUnlessExactlyOneIsInfected)
{
    BoardFixture f(kFiller);
    f.session.survivor = true;
    f.board->InfectRandomTile();
    EXPECT_EQ(f.board->CountInfectedTiles(), 1);
    f.board->InfectRandomTile();
    EXPECT_EQ(f.board->CountInfectedTiles(), 1);
    f.board->TileAt(0, 0)->SetInfected(true);
    f.board->TileAt(5, 5)->SetInfected(true);
    // Counted instead of assumed: the first, random infection may have hit one of these two
    // corners, so the number is 2 or 3.
    const int several = f.board->CountInfectedTiles();
    f.board->InfectRandomTile();
    EXPECT_EQ(f.board->CountInfectedTiles(), several + 1);
}

TEST(BoardEvents, SearchTargetIsPlacedOnceInSearchLevels)
{
    BoardFixture search(kFiller, MatchSearch);
    search.board->PlaceSearchTarget();
    // The second call must find the target of the first and leave it as the only one.
    search.board->PlaceSearchTarget();
    EXPECT_EQ(search.board->CountSearchTargets(), 1);
    BoardFixture same(kFiller, MatchSame);
    same.board->PlaceSearchTarget();
    EXPECT_EQ(same.board->CountSearchTargets(), 0);
}

TEST(BoardEvents, ClearedCellsLosePlatesAndAskForThePlateBonus)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "G G G F F F"},
                   MatchSame);
    f.session.level.plateKind = 1;
    // Has to follow the plate kind, which it writes into every cell: the untouched cell 29 still
    // holds 1 at the end.
    f.board->ResetCellStatus();
    EXPECT_EQ(f.board->CountUnclearedCells(), 36);
    f.Drag({{0, 5}, {1, 5}, {2, 5}});
    f.Release();
    EXPECT_EQ(f.board->CountUnclearedCells(), 33);
    EXPECT_EQ(f.session.Count("CheckPlateBonus"), 3);
    // The status belongs to the cell and not to the tile. Filler has dropped into cell 30 by now,
    // yet the cell remains cleared.
    EXPECT_EQ(f.board->mCellStatus[30], -2);
    EXPECT_EQ(f.board->mCellStatus[29], 1);
}

TEST(BoardEvents, TheLevelEndFadesTheTilesUnderTheTwirlAndFreezes)
{
    BoardFixture f(kFiller, MatchSame);
    f.Drag({{0, 5}, {1, 5}, {2, 5}});
    // Removes the chain without a release, so that three tiles are still falling when the clearing
    // starts and the board has to wait for them.
    f.board->RemoveChainTiles();
    f.board->SetBoardState(BoardClearingAll);
    int frames = 0;
    while (f.board->GetBoardState() == BoardClearingAll && frames < 500) {
        f.Frames(1);
        ++frames;
    }
    // The falling tiles leave first; then the twirl starts and every tile fades.
    ASSERT_EQ(f.board->GetBoardState(), BoardFadingOut);
    EXPECT_TRUE(f.board->mFallingTiles.empty());
    EXPECT_EQ(f.app.sounds.back(), SOUND_WIND_TWIRL);
    EXPECT_EQ(f.board->TileAt(3, 3)->GetState(), TileFadingOut);
    // The frame count runs on from the first loop, so 1000 is the limit for both phases together.
    while (f.board->GetBoardState() == BoardFadingOut && frames < 1000) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_EQ(f.board->GetBoardState(), BoardFrozen);
    EXPECT_EQ(f.board->TileAt(3, 3)->GetState(), TileHidden);
    // Frozen: nothing moves any more.
    f.board->TileAt(3, 3)->SetState(TileFadingOut);
    // The tile was put back into its fading state by hand. If the frozen board still updated its
    // tiles, the fade would move on to hidden; state and alpha must stay as they are.
    f.Frames(5);
    EXPECT_EQ(f.board->TileAt(3, 3)->mAlpha, 0);
    EXPECT_EQ(f.board->TileAt(3, 3)->GetState(), TileFadingOut);
}

TEST(BoardEvents, ASecondCaptureDuringACaptureStillReturnsToTheInterruptedState)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F X F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    BoardTile* hunter = f.board->TileAt(1, 2);
    f.board->StartHunterCapture(hunter);
    f.Frames(10);
    // Starts again while the first net is in flight. If this call noted the capture itself as the
    // state to return to, the board would never become idle, so the state from before the first
    // capture has to be kept.
    f.board->StartHunterCapture(hunter);
    f.Frames(40);
    EXPECT_EQ(f.board->GetBoardState(), BoardIdle);
}
