/*
 * Drives single board tiles through falling, fading, appearing, unlocking and infection, and
 * checks the exact frame at which things happen. Each test builds a BoardFixture from rows of cell
 * codes, puts a tile into a state by SetState, a flag or a tool click, and then advances time.
 * UpdateSmooth moves one tile alone, while f.Frames runs the whole board, which slides, refills
 * and rewards need. Results are read from the tile's fields and from the fake session's counters
 * and lists. Loops that wait for a state carry a frame cap, so a stuck tile fails an expectation
 * and does not hang the run.
 */
#include <gtest/gtest.h>

#include "tests/support/ImageFakes.h"
#include "tests/play/BoardTestSupport.h"

TEST(BoardTile, AFallingTileFollowsItsCurveAndLeavesBelow580)
{
    BoardFixture f(kFiller);
    BoardTile* tile = f.board->TileAt(2, 5);
    const int startX = tile->mX, startY = tile->mY;
    tile->SetState(TileReleased);
    // The first update turns Released into FallingOff and disables the board. It is not counted as
    // a clock tick: the curve's clock starts with the next update.
    tile->UpdateSmooth(1.0f);
    ASSERT_EQ(tile->GetState(), TileFallingOff);
    EXPECT_TRUE(f.board->mDisabled);
    // The side is read from the tile, so the checks below hold for a fall to the left or to the
    // right.
    const int dir = tile->mFallDirection;
    // y = start + trunc(0.045 (clock - 10)^2): down 3 px at clock 1, back home at clock 10.
    const std::vector<std::pair<int, int>> curve = {{1, 3}, {5, 1}, {10, 0}, {20, 4}, {40, 40}};
    // Clock 20 gives 0.045 * 100 = 4.5, cut to 4, and clock 40 gives 0.045 * 900 = 40.5, cut to
    // 40. Rounding to nearest would fail at clock 1, where 3.645 has to become 3.
    int frame = 0;
    for (const auto& [clock, dy] : curve) {
        while (frame < clock) {
            tile->UpdateSmooth(1.0f);
            ++frame;
        }
        EXPECT_EQ(tile->mY - startY, dy) << "clock " << clock;
        // Sideways the tile moves a steady one pixel per update, with no curve.
        EXPECT_EQ(tile->mX - startX, dir * clock);
    }
    while (tile->GetState() == TileFallingOff && frame < 200) {
        tile->UpdateSmooth(1.0f);
        ++frame;
    }
    // Once below the leave line the tile must be Gone and fully transparent, and it must give back
    // the board it disabled when the fall began.
    EXPECT_EQ(tile->GetState(), TileGone);
    EXPECT_GT(tile->mY, BoardTile::kLeaveY);
    EXPECT_FALSE(f.board->mDisabled);
    EXPECT_EQ(tile->mAlpha, 0);
}

TEST(BoardTile, AFallingTileFadesByOneAFrameAndBySixteenOnceThePuffReachesCelThree)
{
    BoardFixture f(kFiller);
    BoardTile* tile = f.board->TileAt(0, 0);
    tile->SetState(TileReleased);
    tile->UpdateSmooth(1.0f);
    int previous = tile->mAlpha;
    for (int i = 0; i < 20; ++i) {
        tile->UpdateSmooth(1.0f);
        const int drop = previous - tile->mAlpha;
        previous = tile->mAlpha;
        // The cel is read after the update, so the very update that brings the puff to cel 3 must
        // already take 16 off the alpha. Both branches compare exact drops, so a fade that stops
        // at zero within these twenty frames would fail.
        if (tile->Layer(LayerFallPuff).mCurrentFrame >= 3)
            EXPECT_EQ(drop, 16) << i;
        else
            EXPECT_EQ(drop, 1) << i;
    }
}

TEST(BoardTile, AnAppearingTileShowsFromCel18OfItsAppearAnimation)
{
    BoardFixture f(kFiller);
    BoardTile* tile = f.board->TileAt(1, 1);
    tile->SetState(TileAppearing);
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    // Drawn every frame, as the game does: nothing of the picture before cel 18.
    int frames = 0;
    while (tile->Layer(LayerAppear).mCurrentFrame < 18 && frames < 100) {
        // Cleared before each Draw, so the count covers one frame and not the sum of all frames so
        // far.
        screen.mCalls.clear();
        tile->Draw(&g);
        EXPECT_EQ(screen.CountDrawsOf(tile->mTileImage), 0) << "cel " << tile->Layer(LayerAppear).mCurrentFrame;
        tile->UpdateSmooth(1.0f);
        ++frames;
    }
    screen.mCalls.clear();
    // The loop ended on an update, so cel 18 has not been drawn yet. This Draw is the first one
    // that has to show the picture, at 42 of 255 alpha.
    tile->Draw(&g);
    EXPECT_EQ(screen.CountDrawsOf(tile->mTileImage), 1);
    EXPECT_EQ(tile->mAlpha, 42);
    // The appear animation plays once: the tile becomes Idle at full alpha when it ends.
    while (tile->GetState() == TileAppearing && frames < 200) {
        tile->UpdateSmooth(1.0f);
        ++frames;
    }
    EXPECT_EQ(tile->GetState(), TileIdle);
    EXPECT_EQ(tile->mAlpha, 255);
    EXPECT_FALSE(tile->IsAppearing());
}

TEST(BoardTile, TheVariantIsFemaleFrom5000On)
{
    BoardFixture f(kFiller);
    for (const int wanted : {4999, 5000}) {
        unsigned int seed = 0;
        // Looks for a seed whose first draw modulo 10000 is exactly the wanted number, which puts
        // the constructor right on either side of the limit.
        for (;; ++seed) {
            SeedRuntimeRand(seed);
            if (RuntimeRand() % 10000 == wanted)
                break;
        }
        // The search used up the draw it was looking for, so the generator is seeded again. This
        // works only while the variant is decided by the first draw the constructor makes.
        SeedRuntimeRand(seed);
        BoardTile tile(f.habitat.zebra, f.board);
        EXPECT_EQ(tile.mVariant, wanted >= 5000 ? 1 : 0) << wanted;
    }
}

TEST(BoardTile, HitTestReachesFortyThreePixelsFromTheCentre)
{
    BoardFixture f(kFiller);
    const BoardTile* tile = f.board->TileAt(0, 0);
    const BriscaPHX2D::Vec2 c = tile->Centre();
    EXPECT_FLOAT_EQ(c.x, 250.0f + 43.0f);
    EXPECT_FLOAT_EQ(c.y, 16.0f + 43.0f);
    // The reach is a circle, not a square. 43 px along the axis is still a hit and 44 is not,
    // while (31, 31) gives 961 + 961 = 1922, more than 43 * 43 = 1849, and misses although both
    // offsets are below 43.
    EXPECT_TRUE(tile->HitTest(293 + 43, 59));
    EXPECT_FALSE(tile->HitTest(293 + 44, 59));
    EXPECT_FALSE(tile->HitTest(293 + 31, 59 + 31));  // 43.8 px away on the diagonal
}

TEST(BoardTile, WaterWashesBananasOffWithOneReward)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F Z@ F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    BoardTile* tile = f.board->TileAt(1, 2);
    // The tool is armed directly in the fake, so the press below is the use of the tool and not
    // its selection.
    f.session.toolArmed = true;
    f.session.armedTool = ToolWater;
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(2), 0, 1);
    EXPECT_EQ(f.session.Count("ConsumeToolUse"), 1);
    EXPECT_EQ(f.session.Count("DisarmTool"), 1);
    EXPECT_EQ(tile->GetState(), TileUnlocking);
    // The lock is off from the moment of the click, while mPreviousLock keeps which lock it was
    // until the unlock sequence has finished.
    EXPECT_EQ(tile->mLock, LockNone);
    EXPECT_EQ(tile->mPreviousLock, LockBananas);
    EXPECT_TRUE(tile->LayerPlaying(LayerWater));
    EXPECT_TRUE(f.board->mDisabled);
    EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_UNLOCK_BANANA), 1);
    EXPECT_TRUE(f.session.webBursts.empty());
    int frames = 0;
    while (tile->GetState() == TileUnlocking && frames < 500) {
        f.Frames(1);
        ++frames;
    }
    // The water animation (10 cels, 4 updates each) runs to its end before the reward.
    EXPECT_GE(frames, 40);
    EXPECT_EQ(tile->GetState(), TileIdle);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
    EXPECT_EQ(f.session.stats.bananasWashed, 1);
    EXPECT_FALSE(f.board->mDisabled);
    EXPECT_EQ(tile->mLockImage, nullptr);
    // Twenty more frames in Idle show that the reward is not handed out again once the sequence is
    // over.
    f.Frames(20);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
}

TEST(BoardTile, ABurningWebWaitsForCel39OfTheFireballThenDropsIntoTheGap)
{
    // The dot leaves a gap right under the webbed tile at column 1, row 2, so the tile can drop as
    // soon as the web no longer holds it.
    BoardFixture f({"F F F F F F", "F Z# F F F F", "F . F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    BoardTile* tile = f.board->TileAt(1, 1);
    f.session.toolArmed = true;
    f.session.armedTool = ToolTorch;
    // State 0 makes the tile wait for a playing fireball. The fake's frame number does not advance
    // by itself, so the test moves it from 30 to 39 and then to 45 by hand.
    f.session.fireballState = 0;
    f.session.fireballFrame = 30;
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(1), 0, 1);
    ASSERT_EQ(f.session.webBursts.size(), 1u);
    EXPECT_FLOAT_EQ(f.session.webBursts[0].x, static_cast<float>(tile->mX));
    EXPECT_FLOAT_EQ(f.session.webBursts[0].y, static_cast<float>(tile->mY));
    f.Frames(10);
    EXPECT_EQ(tile->GetState(), TileUnlocking);
    EXPECT_FALSE(tile->LayerPlaying(LayerWebFire));
    // A burnt web is counted when the fire starts on the tile, not at the click: ten frames with
    // the fireball held at cel 30 must leave the count at 0.
    EXPECT_EQ(f.session.stats.websBurnt, 0);
    f.session.fireballFrame = 39;
    f.Frames(1);
    EXPECT_TRUE(tile->LayerPlaying(LayerWebFire));
    EXPECT_EQ(f.session.stats.websBurnt, 1);
    EXPECT_EQ(f.app.sounds.back(), SOUND_FIREBALL_BURST);
    f.session.fireballFrame = 45;
    int frames = 0;
    while (tile->GetState() == TileUnlocking && frames < 500) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 40);  // the fire plays out first
    // The reward is already given when the slide begins. The same count after landing shows that
    // the end of the slide does not add a second one.
    EXPECT_EQ(tile->GetState(), TileSliding);
    EXPECT_EQ(f.board->TileAt(1, 2), tile);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
    f.Frames(30);
    EXPECT_EQ(tile->GetState(), TileIdle);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
    EXPECT_EQ(f.Letters()[0], "FFFFFF");  // the top run refilled
}

TEST(BoardTile, AWebWithNothingBelowEndsOneFrameLaterWithoutASecondReward)
{
    // Here the cell under the web is filled, so the tile has nowhere to drop and must end its
    // unlock without a slide.
    BoardFixture f({"F F F F F F", "F Z# F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    BoardTile* tile = f.board->TileAt(1, 1);
    f.session.toolArmed = true;
    f.session.armedTool = ToolTorch;
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(1), 0, 1);
    f.Frames(1);  // no fireball plays here: the sequence ends at once
    EXPECT_EQ(tile->GetState(), TileUnlocking);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
    // Taken after the reward frame, so the comparison below sees just the one refresh that belongs
    // to the step into Idle.
    const int refreshes = f.session.Count("RefreshBonusPattern");
    f.Frames(1);
    EXPECT_EQ(tile->GetState(), TileIdle);
    EXPECT_EQ(f.session.Count("RefreshBonusPattern"), refreshes + 1);
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
}

// Water is tried on a web and then on a cage. The checks follow both presses, so the single count
// of 0 covers both, and each lock must still be in place.
TEST(BoardTile, AToolOnTheWrongLockOrACageDoesNothing)
{
    BoardFixture f({"F F F F F F", "F Z# Z% F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    f.session.toolArmed = true;
    f.session.armedTool = ToolWater;
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(1), 0, 1);
    f.board->MouseUp(0, 0, 1);
    f.board->MouseDown(BoardFixture::CellX(2), BoardFixture::CellY(1), 0, 1);
    EXPECT_EQ(f.session.Count("ConsumeToolUse"), 0);
    EXPECT_EQ(f.board->TileAt(1, 1)->mLock, LockSpiderWeb);
    EXPECT_EQ(f.board->TileAt(2, 1)->mLock, LockCage);
}

TEST(BoardTile, AnUnlockCutShortByASlideFinishesWhenTheSlideEnds)
{
    // The two G cells under the tile form the chain that is removed below. They lie in columns 1
    // and 2 of row 2, so the gap at column 1 is directly under the tile being washed.
    BoardFixture f({"F F F F F F", "F Z@ F F F F", "F G G F F F", "F F F F F F", "F F F F F F", "F F F F F F"},
                   MatchSame);
    BoardTile* tile = f.board->TileAt(1, 1);
    f.session.toolArmed = true;
    f.session.armedTool = ToolWater;
    f.board->MouseDown(BoardFixture::CellX(1), BoardFixture::CellY(1), 0, 1);
    ASSERT_EQ(tile->GetState(), TileUnlocking);
    // A pattern resolved below the tile: the grass goes and the tile slides into its cell.
    ASSERT_TRUE(f.board->TryAddToChain(f.board->TileAt(1, 2), MatchSame));
    ASSERT_TRUE(f.board->TryAddToChain(f.board->TileAt(2, 2), MatchSame));
    f.ResolveLikeSession(true);
    // Sliding replaces Unlocking here, so the unlock can no longer end by way of its own state.
    // mPreviousLock carries the unfinished work over to the end of the slide.
    EXPECT_EQ(tile->GetState(), TileSliding);
    int frames = 0;
    // Waits for the reward and not for a state, because the point is that it still arrives. By
    // then the tile must be Idle in its new cell with mPreviousLock cleared, which keeps the
    // reward from coming twice.
    while (f.session.unlockRewards.empty() && frames < 500) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_EQ(f.session.unlockRewards.size(), 1u);
    EXPECT_EQ(f.session.stats.bananasWashed, 1);
    EXPECT_EQ(tile->GetState(), TileIdle);
    EXPECT_EQ(tile->mPreviousLock, LockNone);
    EXPECT_EQ(f.board->TileAt(1, 2), tile);
}

TEST(BoardTile, BottomRowItemsWaitForASettledBoardCagesOpenAtOnce)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "T Z% F F F F"});
    // A slide to the tile's own y keeps the board unsettled for a few frames without changing the
    // layout. The tile is in the top row, away from the two cells under test.
    BoardTile* sliding = f.board->TileAt(4, 0);
    sliding->mSlideTargetY = sliding->mY;
    sliding->mSlideRemaining = 16;
    sliding->SetState(TileSliding);
    f.Frames(1);
    // The cage opened while a tile still moved; the torch waits.
    EXPECT_EQ(f.board->TileAt(1, 5)->mLock, LockNone);
    EXPECT_EQ(f.session.cageRewards.size(), 1u);
    EXPECT_TRUE(f.session.resolves.empty());
    EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_CAGE_RELEASE_REAL), 1);
    f.Frames(5);
    ASSERT_EQ(f.session.resolves.size(), 1u);
    // The board itself asks for this resolve, so it is not forced, counts no goals and is not
    // marked as made by the player.
    EXPECT_EQ(f.session.resolves[0], (FakeSessionHost::Resolve{false, false, false}));
    EXPECT_EQ(f.Letters()[5], "FZFFFF");
    EXPECT_EQ(f.session.cageRewards.size(), 1u);
}

TEST(BoardTile, AnUntreatedInfectionLosesTheAnimalAndSpreadsToItsNeighbours)
{
    BoardFixture f({"F F F F F F", "F F Z F F F", "F Z Z Z F F", "F F T F F F", "F F F F F F", "F F F F F F"});
    f.session.survivor = true;
    // Cells are numbered column + 6 * row, so column 2 of row 1 is cell 8.
    f.board->mRescued[static_cast<size_t>(2 + 6 * 1)] = true;  // the zebra above is rescued already
    BoardTile* sick = f.board->TileAt(2, 2);
    sick->SetInfected(true);
    // The infection lasts 150 updates: it must still be there after 149 and end on the next one.
    // Only the sick tile is updated, so the neighbours' own infections do not advance.
    for (int i = 0; i < 149; ++i)
        sick->UpdateSmooth(1.0f);
    EXPECT_TRUE(sick->mInfected);
    sick->UpdateSmooth(1.0f);
    EXPECT_FALSE(sick->mInfected);
    EXPECT_TRUE(sick->mLost);
    EXPECT_EQ(sick->GetState(), TileIdle);
    EXPECT_TRUE(f.board->TileAt(1, 2)->mInfected);
    EXPECT_TRUE(f.board->TileAt(3, 2)->mInfected);
    EXPECT_FALSE(f.board->TileAt(2, 1)->mInfected);  // rescued cell
    EXPECT_FALSE(f.board->TileAt(2, 3)->mInfected);  // an item
    // The sick tile moves from infected to lost, so it is counted once as lost, and the two
    // infected tiles are just the left and right neighbours.
    EXPECT_EQ(f.board->CountLostTiles(), 1);
    EXPECT_EQ(f.board->CountInfectedTiles(), 2);
}
