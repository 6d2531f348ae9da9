// Drawing the board: plates, rescued marks, tiles and the net in the normal pass; the pattern
// frame, chain path, search mask, shuffle sweeps, falling tiles, twirl, stage intro and the
// session's score pop-ups in the overlay pass that follows it.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform2D.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/SessionHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/content/ResourceBinding.h"

using namespace BoardGeometry;

namespace {
constexpr int kOverlayPriority = 4;
}

// The tile and the board keep their positions in the same space, while drawing here starts at the
// board's origin. With the board at 100 and a tile at 180, the shift is 80. It is undone
// afterwards so that the next tile starts from the same origin.
void GameBoard::DrawTileAt(Quor::Graphics* g, BoardTile* tile)
{
    const int dx = tile->mX - mX, dy = tile->mY - mY;
    g->Translate(dx, dy);
    tile->Draw(g);
    g->Translate(-dx, -dy);
}

// Paints from back to front: plates, rescued marks, tiles, then the net, so a tile covers its
// cell's marks. Whatever must lie above the tiles is left to DrawOverlay, which the last line
// queues.
void GameBoard::Draw(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    Quor::Image* const plates[3] = {IMAGE_GAME_PLATE_COPPPER, IMAGE_GAME_PLATE_SILVER, IMAGE_GAME_PLATE_GOLDEN};
    for (int k = 0; k < kCells; ++k) {
        const int status = mCellStatus[static_cast<size_t>(k)];
        // Only 0 to 2 index the plate array; any other status leaves the cell without a plate.
        if (status >= 0 && status <= 2)
            g->DrawImage(plates[status], kCellPitch * Column(k) - 7, kCellPitch * Row(k));
    }
    if (SurvivorActive()) {
        g->SetColor(Quor::Color::White);
        for (int k = 0; k < kCells; ++k)
            if (mRescued[static_cast<size_t>(k)])
                g->DrawImage(IMAGE_GAME_ANIMAL_RESCUED, kCellPitch * Column(k) - 7, kCellPitch * Row(k));
    }
    for (int k = 0; k < kCells; ++k)
        if (BoardTile* tile = TileAtIndex(k))
            DrawTileAt(g, tile);
    if (mState == BoardHunterCapture) {
        g->SetColor(Quor::Color::White);
        for (const BriscaPHX2D::Vec2& p : mNetPositions)
            g->DrawImageF(IMAGE_GAME_CAGE, p.x, p.y);
    }
    QueueOverlay(kOverlayPriority);
}

// Later calls cover earlier ones, so the score pop-ups end up on top. Each step that moves the
// origin must put it back for those after it.
void GameBoard::DrawOverlay(Quor::Graphics* g)
{
    DrawPatternFrame(g);
    DrawChainPath(g);
    if (LevelMode() == MatchSearch)
        DrawSearchMask(g);
    if (mState == BoardShuffling)
        DrawShuffleEffects(g);
    for (BoardTile* tile : mFallingTiles)
        if (tile && tile->GetState() != TileGone)
            DrawTileAt(g, tile);
    if (mTwirl.mPlayState == AnimatedWidget::Stepping) {
        const float dx = static_cast<float>(kBoardPixels - mTwirl.mWidth) / 2.0f;
        const float dy = static_cast<float>(kBoardPixels - mTwirl.mHeight) / 2.0f;
        g->TranslateF(dx, dy);
        mTwirl.DrawOverlay(g);
        g->TranslateF(-dx, -dy);
    }
    DrawStageIntro(g);
    if (SessionHost* host = Host()) {
        // The pop-ups are not placed relative to the board, so its offset is taken out for this
        // call and then restored.
        g->Translate(-mX, -mY);
        host->DrawScorePopups(g);
        g->Translate(mX, mY);
    }
}

void GameBoard::DrawPatternFrame(Quor::Graphics* g)
{
    SessionHost* host = Host();
    if (mPatternKind == PatternNone || LevelMode() == MatchSearch || mState == BoardFilling ||
        mState == BoardFadingOut || SurvivorActive())
        return;
    if (host) {
        const int s = host->GetSessionState();
        if (s == SessionSurvivorIntro || s == SessionGoalsMetNextLevel || s == SessionNewBoard ||
            s == SessionNewBoardSettling || s == SessionHabitatGoalsMet)
            return;
    }
    g->SetColor(Quor::Color::White);
    // A negative anchor falls back to cell 0, so Column and Row get a usable index.
    const int anchor = mPatternAnchor < 0 ? 0 : mPatternAnchor;
    const int x = kCellPitch * Column(anchor), y = kCellPitch * Row(anchor);
    const double quarterTurn = static_cast<double>(BriscaPHX2D::bscDegToRad(-90.0f));
    // The image turns about its own centre but is placed by its unturned corner. A frame D wider
    // than it is high ends up D/2 further right and D/2 higher once turned, so the vertical cases
    // start further left and lower: x - 59 and y + 35 against x - 16 and y - 11.
    auto turned = [&](Quor::Image* image, int px, int py) {
        if (image)
            g->DrawImageRotated(image, px, py, quarterTurn, image->GetWidth() / 2, image->GetHeight() / 2);
    };
    switch (mPatternKind) {
    case PatternTwoAcross:
        g->DrawImage(IMAGE_GAME_FRAMEX2, x - 16, y - 11);
        break;
    case PatternTwoDown:
        turned(IMAGE_GAME_FRAMEX2, x - 59, y + 35);
        break;
    case PatternThreeAcross:
        g->DrawImage(IMAGE_GAME_FRAMEX3, x - 16, y - 11);
        break;
    case PatternThreeDown:
        turned(IMAGE_GAME_FRAMEX3, x - 103, y + 78);
        break;
    case PatternSquare:
        g->DrawImage(IMAGE_GAME_FRAME_SQUARE, x - 16, y - 11);
        break;
    case PatternEll:
        g->DrawImage(IMAGE_GAME_FRAMEX2L, x - 16, y - 11);
        break;
    // These cells need not touch, so each gets a single frame and the anchor is not used.
    case PatternScattered2:
    case PatternScattered3:
    case PatternScattered4:
        for (int cell : mPatternCells)
            g->DrawImage(IMAGE_GAME_FRAMEX1, kCellPitch * Column(cell) - 16, kCellPitch * Row(cell) - 11);
        break;
    default:
        break;
    }
}

// Draws the points from BuildChainPath, with a yellow glow around the moving runner and the streak
// on top of it.
void GameBoard::DrawChainPath(Quor::Graphics* g)
{
    const int n = static_cast<int>(mChainPath.size()) & ~1;  // the last point of an odd path is skipped
    // The glow reaches less than a quarter of the path to each side. With 40 points q is 10, so
    // distances 0 to 9 are tinted; at distance 3 blue is 40 * 0.25 * 3 = 30, a strong yellow.
    // Paths under 4 points get no glow.
    const int q = n / 4;
    g->SetTintImages(true);
    for (int i = 0; i < n; ++i) {
        const PathPoint& p = mChainPath[static_cast<size_t>(i)];
        const int d = std::abs(mPathRunner - i);
        if (d < q && mPathRunner - d < n) {
            int b = static_cast<int>(std::trunc(static_cast<float>(n) * 0.25f * static_cast<float>(d)));
            if (b > 255 || b < 0)
                b = 0;
            g->SetColor(Quor::Color(255, 255, b, 255));
        } else {
            g->SetColor(Quor::Color::White);
        }
        if (IMAGE_GAME_LINE_ELEMENT)
            g->DrawImageRotatedF(IMAGE_GAME_LINE_ELEMENT, p.x, p.y, p.angle,
                                 static_cast<float>(IMAGE_GAME_LINE_ELEMENT->GetWidth() / 2),
                                 static_cast<float>(IMAGE_GAME_LINE_ELEMENT->GetHeight() / 2));
        // The streak is centred on the runner's point, 3 pixels lower, and drawn in white so that
        // it does not pick up the glow's tint. A runner outside the path draws no streak.
        if (d == 0) {
            g->SetColor(Quor::Color::White);
            const float sx = p.x - static_cast<float>(mStreak.mWidth / 2);
            const float sy = p.y - static_cast<float>(mStreak.mHeight / 2) + 3.0f;
            g->TranslateF(sx, sy);
            mStreak.DrawOverlay(g);
            g->TranslateF(-sx, -sy);
        }
    }
}

void GameBoard::DrawSearchMask(Quor::Graphics* g)
{
    if (!mSearchMask)
        return;
    g->SetTintImages(true);
    const Quor::Color colour(255, 255, 255, mFadeAlpha);
    g->SetColor(colour);
    // With the pointer off the board there is no hole to leave, so the mask is drawn whole.
    if (!mIsOver) {
        g->DrawImage(mSearchMask, -16, -16);
        return;
    }
    const int hx = mMouseX - mX, hy = mMouseY - mY;
    const int w = mSearchMask->GetWidth(), h = mSearchMask->GetHeight();
    // Four clipped copies of the same mask leave a 100 by 100 hole around the pointer. For hx =
    // 200 the left strip is 166 wide and runs from -16 to 150, the right one starts at 250, and
    // the other two fill the space above and below the hole.
    auto clipped = [&](const Quor::Rect& clip) {
        g->SetClipRect(clip);
        g->DrawImage(mSearchMask, -16, -16);
        g->ClearClipRect();
    };
    // Close to the left edge the strip's width would be negative, so it is skipped; the right
    // strip has the same guard.
    if (hx - 34 >= 0)
        clipped(Quor::Rect(-16, -16, hx - 34, h));
    clipped(Quor::Rect(hx - 50, -16, 100, hy - 34));
    if (w - hx - 50 >= 0)
        clipped(Quor::Rect(hx + 50, -16, w - hx - 50, h));
    clipped(Quor::Rect(hx - 50, hy + 50, 100, h - hy - 50));
    if (IMAGE_GAME_FRAMEX1) {
        float mx = 0, my = 0;
        if (GameServices* app = GetGameServices())
            app->GetMousePos(mx, my);
        // The mask's colour is used again, so the frame fades together with it.
        g->SetColor(colour);
        g->DrawImage(IMAGE_GAME_FRAMEX1, static_cast<int>(mx) - mX - IMAGE_GAME_FRAMEX1->GetWidth() / 2,
                     static_cast<int>(my) - mY - IMAGE_GAME_FRAMEX1->GetHeight() / 2);
    }
}

void GameBoard::DrawShuffleEffects(Quor::Graphics* g)
{
    // The first effect's play state stands for the whole set, and the loop below needs all six to
    // exist.
    if (mShuffleEffects.size() < 6 || mShuffleEffects[0]->mPlayState != AnimatedWidget::Stepping)
        return;
    g->SetTintImages(true);
    // Travel grows by 12 pixels with each step of the frame counter.
    const float d = 12.0f * static_cast<float>(mFrameCounter);
    auto drawAt = [&](AnimatedWidget& effect, float x, float y, float scale) {
        // The scale stays in the widget, so it is set on every draw; otherwise a value from the
        // other round would carry over.
        effect.mScale = scale;
        g->TranslateF(x, y);
        effect.DrawOverlay(g);
        g->TranslateF(-x, -y);
    };
    for (int k = 0; k < 3; ++k) {
        AnimatedWidget& even = *mShuffleEffects[static_cast<size_t>(2 * k)];
        AnimatedWidget& odd = *mShuffleEffects[static_cast<size_t>(2 * k + 1)];
        const float fk = static_cast<float>(k);
        // In round 1 the even effects move down and the odd ones up, in lanes 90 pixels apart: x
        // is -50, 130, 310 for the even and 40, 220, 400 for the odd. In other rounds they cross
        // sideways, even ones to the right and odd ones to the left, in rows 0 to 450.
        if (mShuffleRound == 1) {
            drawAt(even, 180.0f * fk - 50.0f, d + 50.0f, 1.0f);
            drawAt(odd, static_cast<float>((2 * k + 1) * 90 - 50),
                   static_cast<float>(kBoardPixels - odd.mHeight) - d + 50.0f, -1.0f);
        } else {
            drawAt(even, d, 180.0f * fk, -1.0f);
            drawAt(odd, static_cast<float>(kBoardPixels - odd.mWidth) - d, static_cast<float>((2 * k + 1) * 90), 1.0f);
        }
    }
}

// Shown only while the board fills on the level with index 0. Both pictures take their height from
// the ball, so they move with it; without physics the ball's rest height is used.
void GameBoard::DrawStageIntro(Quor::Graphics* g)
{
    SessionHost* host = Host();
    if (mState != BoardFilling || !host || host->GetLevel().index != 0)
        return;
    const float ballY = mPhysics ? mPhysics->GetBallPlacement().y : static_cast<float>(kBallRestY);
    const int y = static_cast<int>(ballY + 40.0f);
    g->SetColor(Quor::Color::White);
    // The label's lower edge is at y - 300 and the stage picture's top at 860 - y, so they close
    // in as the ball drops. At y = 500 the edges are at 200 and 360; at y = 580 both are at 280.
    if (IMAGE_GAME_LABEL_STAGE)
        g->DrawImage(IMAGE_GAME_LABEL_STAGE, (kBoardPixels - IMAGE_GAME_LABEL_STAGE->GetWidth()) / 2,
                     y - 300 - IMAGE_GAME_LABEL_STAGE->GetHeight());
    // Without a habitat the index is -1 and only the label appears. The range test keeps the sum
    // below within ten consecutive resource ids, so those ids must stay in builder order.
    const int builder = mHabitat ? mHabitat->builderIndex : -1;
    if (builder < 0 || builder > 9)
        return;
    auto* stage =
        reinterpret_cast<Quor::Image*>(GetResourceById(static_cast<ResourceId>(IMAGE_GAME_STAGE_AM_ID + builder)));
    if (stage)
        g->DrawImage(stage, (kBoardPixels - stage->GetWidth()) / 2, 560 - y + 300);
}
