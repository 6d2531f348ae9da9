/*
 * Draws the board into a recording image and checks which pictures were drawn, in what order and
 * where. Each test puts the board into the wanted state by hand, calls Draw for the plates and
 * resting tiles or DrawOverlay for what lies above them, and looks the pictures up in the recorded
 * calls. A picture's index in that list is its place in the drawing order. The list keeps growing,
 * so it is cleared before a second drawing is checked.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/ImageFakes.h"
#include "tests/play/BoardTestSupport.h"

namespace {

// Index of the first draw of the picture, -1 when it was not drawn.
int FirstDrawOf(const RecordingImage& screen, const Quor::Image* source)
{
    for (size_t i = 0; i < screen.mCalls.size(); ++i)
        if (screen.mCalls[i].source == source)
            return static_cast<int>(i);
    return -1;
}

// Null when the picture was not drawn. The pointer refers into the recorded calls, so it must not
// be used after they are cleared or drawn to again.
const DrawCall* DrawOf(const RecordingImage& screen, const Quor::Image* source)
{
    const int i = FirstDrawOf(screen, source);
    return i < 0 ? nullptr : &screen.mCalls[static_cast<size_t>(i)];
}

}  // namespace

TEST(BoardDraw, TheOverlayDrawsFrameThenPathSweepsFallingTilesTwirlAndPopups)
{
    // All layers have to be visible in one drawing: a pattern frame at cell 7, a held lion and
    // zebra chain for the path, one falling tile, the shuffle sweeps and the twirl. The chain is
    // never released, as that would empty it and remove the path.
    BoardFixture f({"F F F F F F", "F Z Z F F F", "F F F F F F", "F F F F F F", "L Z G F F F", "F F F F F F"});
    f.board->mPatternKind = PatternTwoAcross;
    f.board->mPatternAnchor = 7;
    f.Drag({{0, 4}, {1, 4}});
    ASSERT_EQ(f.board->GetChain().size(), 2u);
    BoardTile* falling = f.board->TileAt(5, 5);
    // Taken out of its cell first, so that the tile is present only in the falling list.
    f.board->ClearCellOfTile(falling);
    falling->SetState(TileReleased);
    f.board->mFallingTiles.push_back(falling);
    f.board->SetBoardState(BoardShuffleStart);
    f.board->UpdateSmooth(1.0f);
    f.board->UpdateSmooth(1.0f);
    // No level end happens here, so the twirl is set running by hand.
    f.board->mTwirl.Rewind();
    f.board->mTwirl.mPlayState = AnimatedWidget::Stepping;

    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    f.board->DrawOverlay(&g);
    const int frame = FirstDrawOf(screen, IMAGE_GAME_FRAMEX2);
    const int path = FirstDrawOf(screen, IMAGE_GAME_LINE_ELEMENT);
    const int sweep = FirstDrawOf(screen, IMAGE_GAME_SHUFFLE_EFFECT);
    const int tile = FirstDrawOf(screen, falling->mTileImage);
    const int twirl = FirstDrawOf(screen, IMAGE_GAME_EFFECTANIM_TWIRL);
    // Only the frame needs its own check for being drawn. Every later picture must have a greater
    // index than the one before, so a missing one, at -1, fails its comparison.
    EXPECT_GE(frame, 0);
    EXPECT_LT(frame, path);
    EXPECT_LT(path, sweep);
    EXPECT_LT(sweep, tile);
    EXPECT_LT(tile, twirl);
    EXPECT_EQ(f.session.calls.back(), "DrawScorePopups");
    // Two cells across at anchor (1, 1): 89c - 16, 89r - 11.
    EXPECT_EQ(DrawOf(screen, IMAGE_GAME_FRAMEX2)->rect.mX, 73);
    EXPECT_EQ(DrawOf(screen, IMAGE_GAME_FRAMEX2)->rect.mY, 78);
    // The pattern frame is not shown while the board fills.
    f.board->SetBoardState(BoardFilling);
    // Without this the frame from the first drawing would still be found.
    screen.mCalls.clear();
    f.board->DrawOverlay(&g);
    EXPECT_EQ(FirstDrawOf(screen, IMAGE_GAME_FRAMEX2), -1);
}

TEST(BoardDraw, TheStageIntroFramesTheFirstBoardOfAHabitat)
{
    BoardFixture f(kFiller);
    f.session.level.index = 0;
    f.board->SetBoardState(BoardFilling);
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    f.board->DrawOverlay(&g);
    // Without a ball scene the ball counts as at rest (y 560): label bottom at 300, stage top at 260.
    const DrawCall* label = DrawOf(screen, IMAGE_GAME_LABEL_STAGE);
    const DrawCall* stage = DrawOf(screen, IMAGE_GAME_STAGE_AM);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(stage, nullptr);
    // A label 300 wide, centred in 532, starts at x 116.
    EXPECT_EQ(label->rect.mX, (532 - 300) / 2);
    EXPECT_EQ(label->rect.mY + label->rect.mHeight, 300);
    EXPECT_EQ(stage->rect.mY, 260);
    // Only the level index changes, so it alone decides that the intro is gone.
    f.session.level.index = 1;
    screen.mCalls.clear();
    f.board->DrawOverlay(&g);
    EXPECT_EQ(DrawOf(screen, IMAGE_GAME_LABEL_STAGE), nullptr);
}

TEST(BoardDraw, PlatesLieUnderUnclearedCellsAndTilesDrawAtTheirCells)
{
    BoardFixture f(kFiller);
    f.session.level.plateKind = 2;
    f.board->ResetCellStatus();
    // -2 marks a cell as cleared. Its plate goes but its tile stays, hence 35 plates and 36 tiles.
    // It also makes cell 1 the first plate drawn, at 89 - 7 = 82.
    f.board->mCellStatus[0] = -2;
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    f.board->Draw(&g);
    EXPECT_EQ(screen.CountDrawsOf(IMAGE_GAME_PLATE_GOLDEN), 35);
    const DrawCall* firstPlate = DrawOf(screen, IMAGE_GAME_PLATE_GOLDEN);
    EXPECT_EQ(firstPlate->rect.mX, 89 - 7);
    EXPECT_EQ(firstPlate->rect.mY, 0);
    // Tiles draw after the plates, at 89c - 6 on the board.
    const int firstTile = FirstDrawOf(screen, f.board->TileAt(0, 0)->mTileImage);
    ASSERT_GE(firstTile, 0);
    EXPECT_GT(firstTile, FirstDrawOf(screen, IMAGE_GAME_PLATE_GOLDEN));
    std::vector<Quor::Rect> tiles;
    for (const DrawCall& c : screen.mCalls)
        if (c.source == f.habitat.filler->tileImage)
            tiles.push_back(c.rect);
    ASSERT_EQ(tiles.size(), 36u);
    // Tiles are drawn row by row, so entry 1 is (1, 0) and entry 7 is (1, 1): both at x 83, the
    // second one row of 89 lower.
    EXPECT_EQ(tiles[1].mX, 89 - 6);
    EXPECT_EQ(tiles[7].mX, 89 - 6);
    EXPECT_EQ(tiles[7].mY, 89);
}

TEST(BoardDraw, TheSearchMaskLeavesAHoleAroundTheMouse)
{
    BoardFixture f(kFiller, MatchSearch);
    f.board->mSearchMask = IMAGE_GAME_MASK_ARCTIC;
    f.board->mFadeAlpha = 255;
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    auto maskDraws = [&] { return screen.CountDrawsOf(IMAGE_GAME_MASK_ARCTIC); };
    f.board->DrawOverlay(&g);
    EXPECT_EQ(maskDraws(), 1);
    // The application's mouse is in screen coordinates and the board starts at (256, 16), so this
    // is the same point as the (200, 200) given to the board below.
    f.app.mouseX = 256 + 200;
    f.app.mouseY = 16 + 200;
    f.board->mIsOver = true;
    f.board->MouseMove(200, 200);
    screen.mCalls.clear();
    f.board->DrawOverlay(&g);
    // With a hole in it the mask can no longer be drawn whole and takes four pieces. The frame is
    // centred on the mouse: its size of 106 by 108 puts the corner at (147, 146).
    EXPECT_EQ(maskDraws(), 4);
    const DrawCall* frame = DrawOf(screen, IMAGE_GAME_FRAMEX1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect.mX, 200 - 106 / 2);
    EXPECT_EQ(frame->rect.mY, 200 - 108 / 2);
}
