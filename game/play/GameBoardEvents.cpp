// The board's special mechanics beside ordinary chains: bonus patterns, plates, the shuffle,
// the hunter's capture, the search target and the board side of the survivor game.
#include <algorithm>
#include <cstdlib>

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/SessionHost.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/content/ResourceBinding.h"

using namespace BoardGeometry;

// --- bonus patterns ---

bool GameBoard::PatternFits(int kind, int cell) const
{
    // Only the anchor cell must hold a tile here. The rest of the shape is tested later, cell by
    // cell, in CheckBonusPattern.
    if (!TileAtIndex(cell))
        return false;
    // The column limits keep shapes from running over the right edge: a three-across anchored in
    // column 3 ends in column 5. No shape anchors in cells 0 to 5. Those that extend downwards end
    // at cell 29 at the latest (17 + 12, 23 + 6 or 22 + 7), while the across shapes may also lie
    // in cells 30 to 35.
    const int column = Column(cell);
    switch (kind) {
    case PatternTwoAcross:
        return cell >= 6 && cell <= 34 && column <= 4;
    case PatternTwoDown:
        return cell >= 6 && cell <= 23;
    case PatternThreeAcross:
        return cell >= 6 && cell <= 33 && column <= 3;
    case PatternThreeDown:
        return cell >= 6 && cell <= 17;
    case PatternSquare:
    case PatternEll:
        return cell >= 6 && cell <= 23 && column <= 4;
    default:
        return false;
    }
}

// Picks a pattern kind within the level's limit and then its cells. A mode without a bonus frame
// returns at once and keeps the pattern fields as they were. PatternCellList later derives the
// cells of a fixed shape from the anchor, whereas a scattered pattern stores its own cells and has
// anchor -1.
void GameBoard::PlaceBonusPattern(bool playSound)
{
    if (!HasBonusFrame(static_cast<GameMode>(LevelMode())))
        return;
    SessionHost* host = Host();
    const int limit = host ? host->GetLevel().patternLimit : 1;
    const unsigned int v = GameRandom(static_cast<unsigned int>(std::max(limit, 0)), GameRandomState());
    int kind = static_cast<int>(v);
    // From a limit of 6 upwards the first draw is replaced by one between 6 and the limit: a limit
    // of 8 gives 6 + (0 to 2). The first draw is still made, so the generator behind it is used
    // either way.
    if (limit >= 6)
        kind = RuntimeRand() % (limit - 5) + 6;

    if (kind >= PatternTwoAcross && kind <= PatternEll) {
        // The draw repeats until a cell fits; where none can (cells left empty under webs) no
        // pattern is placed rather than drawing for ever.
        bool anyFits = false;
        // This scan is what guarantees that the redraw loop below ends.
        for (int cell = 0; cell < kCells && !anyFits; ++cell)
            anyFits = PatternFits(kind, cell);
        if (!anyFits) {
            mPatternKind = PatternNone;
            mPatternAnchor = 0;
            return;
        }
        int anchor = RuntimeRand() % kCells;
        while (!PatternFits(kind, anchor))
            anchor = RuntimeRand() % kCells;
        mPatternKind = kind;
        mPatternAnchor = anchor;
    } else if (kind >= PatternScattered2 && kind <= PatternScattered4) {
        mPatternKind = kind;
        mPatternAnchor = -1;
        // The cell count is derived from the kind's number, so kind 6 gives two cells. Renumbering
        // the pattern kinds would change it.
        BuildScatteredPattern(kind - 4);
    } else {
        mPatternKind = kind;
        mPatternAnchor = -1;
        mPatternCells.clear();
    }
    if (playSound)
        PlayGameSound(SOUND_SURPRISE_1);
}

// Draws cells that neither coincide nor touch by index. Cells are not checked for a tile here; an
// empty one simply makes CheckBonusPattern fail.
void GameBoard::BuildScatteredPattern(int count)
{
    mPatternCells.clear();
    for (int i = 0; i < count; ++i) {
        int c = 0;
        bool clash = true;
        while (clash) {
            c = RuntimeRand() % kCells;
            clash = false;
            for (int s : mPatternCells) {
                const int d = std::abs(c - s);
                // A difference of 1 is a side neighbour and kSize the cell above or below. Cells 5
                // and 6 also count as touching, although they lie at opposite ends of two rows.
                if (d == 0 || d == 1 || d == kSize)
                    clash = true;
            }
        }
        mPatternCells.push_back(c);
    }
}

std::vector<int> GameBoard::PatternCellList() const
{
    const int a = mPatternAnchor;
    switch (mPatternKind) {
    case PatternTwoAcross:
        return {a, a + 1};
    case PatternTwoDown:
        return {a, a + 6};
    case PatternThreeAcross:
        return {a, a + 1, a + 2};
    case PatternThreeDown:
        return {a, a + 6, a + 12};
    case PatternSquare:
        return {a, a + 1, a + 6, a + 7};
    case PatternEll:
        return {a, a + 6, a + 7};
    case PatternScattered2:
    case PatternScattered3:
    case PatternScattered4:
        return mPatternCells;
    default:
        return {};
    }
}

// Tests the pattern by building a real chain from its cells, so TryAddToChain applies its own
// matching rules. That needs an empty chain to begin with, and the trial chain is cleared again
// unless the match is to be resolved.
bool GameBoard::CheckBonusPattern(bool resolve)
{
    if (!mChain.empty())
        return false;  // the player is building a chain
    if (mPatternKind == PatternNone)
        return false;
    bool result = true;
    for (int cell : PatternCellList()) {
        BoardTile* tile = TileAtIndex(cell);
        if (!tile || tile->mLock != LockNone || !TryAddToChain(tile, MatchSame)) {
            result = false;
            break;
        }
    }
    // Also catches a pattern kind with no cells, for which the loop above never runs and result
    // would stay true.
    if (mChain.size() < 2)
        result = false;
    if (!result || !resolve) {
        ClearChain();
        return result;
    }
    // The chain is left standing here because the host resolves the tiles now in it.
    if (SessionHost* host = Host())
        host->ResolveChain(true, true, false);
    return true;
}

void GameBoard::ResetCellStatus()
{
    SessionHost* host = Host();
    mCellStatus.fill(host ? host->GetLevel().plateKind : -1);
    mPlateBonusGiven.fill(false);
}

int GameBoard::CountUnclearedCells() const
{
    // The value -2 marks a cleared cell. Any other value counts as uncleared, including the -1
    // that ResetCellStatus writes when there is no host.
    return kCells - static_cast<int>(std::count(mCellStatus.begin(), mCellStatus.end(), -2));
}

// --- shuffle ---

void GameBoard::ShuffleRound()
{
    // Each cell of the first half trades places with a random cell of the second half. With 36
    // cells, 0 to 17 swap with 18 to 35, and one cell of the second half may be drawn several
    // times.
    for (int i = 0; i < kCells / 2; ++i)
        SwapTiles(i, kCells / 2 + RuntimeRand() % (kCells / 2));
}

// Exchanges screen positions and grid slots together, so a tile's coordinates keep agreeing with
// its cell. If either cell is empty nothing moves, so gaps stay where they are.
void GameBoard::SwapTiles(int a, int b)
{
    BoardTile* ta = TileAtIndex(a);
    BoardTile* tb = TileAtIndex(b);
    if (!ta || !tb)
        return;
    const int ax = ta->mX, ay = ta->mY;
    ta->Move(tb->mX, tb->mY);
    tb->Move(ax, ay);
    std::swap(mGrid[static_cast<size_t>(a)], mGrid[static_cast<size_t>(b)]);
}

void GameBoard::StartShuffleEffect()
{
    // Restarts the count of 30 frames to the next swap in UpdateShuffling.
    mFrameCounter = 0;
    mShuffleEffects.clear();
    for (int i = 0; i < 6; ++i) {
        auto effect = std::make_unique<AnimatedWidget>();
        effect->SetUpFromImage(IMAGE_GAME_SHUFFLE_EFFECT);
        effect->Rewind();
        // An effect without an image starts as finished, so nothing waits to be stepped.
        effect->mPlayState = effect->mImage ? AnimatedWidget::Stepping : AnimatedWidget::Finished;
        // Round 1 is the stretch between the first and second swap; its effects are turned by 90
        // degrees, the others are not.
        if (mShuffleRound == 1) {
            effect->SetRotationSpeed(0.0f);
            effect->mAngle = DegreesToRadians(90.0f);
        } else {
            effect->mAngle = 0.0;
            effect->mRotating = false;
        }
        mShuffleEffects.push_back(std::move(effect));
    }
}

void GameBoard::UpdateShuffleEffects()
{
    for (auto& effect : mShuffleEffects) {
        effect->SetColor(Quor::Color::White);
        effect->Update();
    }
}

// Runs the shuffle as three swaps. The first call only sets up; after that, each time the counter
// reaches a multiple of 30, one swap is made and the counter restarts. The third swap raises the
// round to 3, which returns the board to idle and has the host refresh the bonus pattern.
void GameBoard::UpdateShuffling()
{
    if (mState == BoardShuffleStart) {
        mShuffleRound = 0;
        mFrameCounter = 0;
        mState = BoardShuffling;
        StartShuffleEffect();
        return;
    }
    UpdateShuffleEffects();
    // Zero is excluded because 0 % 30 is 0 too, and a counter just reset would trigger a swap at
    // once.
    if (mFrameCounter > 0 && mFrameCounter % 30 == 0) {
        ShuffleRound();
        ++mShuffleRound;
        StartShuffleEffect();
        if (mShuffleRound > 2) {
            mState = BoardIdle;
            if (SessionHost* host = Host())
                host->RefreshBonusPattern();
        }
    }
}

// --- hunter ---

void GameBoard::StartHunterCapture(BoardTile* hunter)
{
    mVictims.clear();
    mNetVelocities.clear();
    mNetPositions.clear();
    int failures = 0;
    BoardTile* victim = nullptr;
    // Gives up after 51 unsuitable draws, so a board with few or no possible victims cannot hang
    // the game.
    while (failures <= 50) {
        const int cell = RuntimeRand() % kCells;
        BoardTile* tile = TileAtIndex(cell);
        if (!tile || tile->mLock != LockNone || tile->mFoodLevel < 0 || Row(cell) == kBottomRow) {
            ++failures;
            continue;
        }
        victim = tile;
        break;
    }
    // Without a victim the board state is not touched, and no capture starts.
    if (!victim)
        return;
    mVictims.push_back(victim);
    // Net positions are relative to the board's origin, hence the subtraction of mX and mY.
    mNetStart = BriscaPHX2D::Vec2(static_cast<float>(hunter->mX - mX), static_cast<float>(hunter->mY - mY));
    // The net takes 40 frames to arrive: a victim 120 pixels to the right gives 3 pixels per
    // frame.
    mNetVelocities.push_back(BriscaPHX2D::Vec2((static_cast<float>(victim->mX - mX) - mNetStart.x) / 40.0f,
                                               (static_cast<float>(victim->mY - mY) - mNetStart.y) / 40.0f));
    mNetPositions.push_back(mNetStart);
    // A capture that starts while another runs (the hunter dropped again by a burnt web) keeps
    // the state the first one interrupted: returning to the capture itself would never end.
    if (mState != BoardHunterCapture)
        mSavedState = mState;
    mHunterTile = hunter;
    mState = BoardHunterCapture;
    mCaptureFrames = 0;
}

// Tiles keep falling during a capture, so the net's course is worked out anew each frame. The
// position is always start plus frames times velocity, which puts the net exactly on the victim's
// current place at frame 40.
void GameBoard::UpdateHunterCapture(float frames)
{
    UpdateGrid(frames);
    ProcessFallingTiles(frames);
    ++mCaptureFrames;
    // A victim that left the board meanwhile (a pattern took it) is let go.
    for (size_t i = 0; i < mVictims.size();) {
        // Looked up by pointer before the victim is read, since a tile that has left the board may
        // no longer exist. The three lists run in parallel and must lose the same index.
        if (IndexOfTile(mVictims[i]) < 0) {
            mVictims.erase(mVictims.begin() + static_cast<long>(i));
            mNetVelocities.erase(mNetVelocities.begin() + static_cast<long>(i));
            mNetPositions.erase(mNetPositions.begin() + static_cast<long>(i));
            continue;
        }
        const BoardTile* victim = mVictims[i];
        const BriscaPHX2D::Vec2 velocity((static_cast<float>(victim->mX - mX) - mNetStart.x) / 40.0f,
                                         (static_cast<float>(victim->mY - mY) - mNetStart.y) / 40.0f);
        mNetVelocities[i] = velocity;
        const float t = static_cast<float>(mCaptureFrames);
        mNetPositions[i] = BriscaPHX2D::Vec2(mNetStart.x + t * velocity.x, mNetStart.y + t * velocity.y);
        ++i;
    }
    if (mCaptureFrames < 40)
        return;
    for (BoardTile* victim : mVictims)
        victim->SetLockImage(IMAGE_GAME_CAGE);
    mVictims.clear();
    mNetVelocities.clear();
    mNetPositions.clear();
    // Back to whatever the board was doing before the capture, even if every victim was let go on
    // the way.
    mState = mSavedState;
    mHunterTile = nullptr;
    PlayGameSound(SOUND_CAGE_LOCK_REAL);
}

// --- search target ---

void GameBoard::PlaceSearchTarget()
{
    // Keeps at most one target placed by this method: it does nothing while one is still on the
    // board.
    if (LevelMode() != MatchSearch || CountSearchTargets() > 0)
        return;
    for (int draws = 0; draws <= 50; ++draws) {
        BoardTile* tile = TileAtIndex(static_cast<int>(GameRandom(kCells - 1, GameRandomState())));
        if (tile && !tile->mSearchTarget) {
            tile->mSearchTarget = true;
            return;
        }
    }
    // After 51 failed draws the first cell serves as a fallback; if that is empty too, no target
    // is set.
    if (BoardTile* first = TileAtIndex(0))
        first->mSearchTarget = true;
}

int GameBoard::CountSearchTargets() const
{
    int n = 0;
    for (const BoardTile* tile : mGrid)
        n += tile && tile->mSearchTarget ? 1 : 0;
    return n;
}

// --- survivor game ---

void GameBoard::InfectRandomTile()
{
    if (CountInfectedTiles() == 1)
        return;
    for (int failures = 0; failures <= 50; ++failures) {
        BoardTile* tile = TileAtIndex(RuntimeRand() % kCells);
        // Food level 0 is accepted here, but SpreadInfection asks for more than 0, so such a tile
        // can start an infection yet not catch one from a neighbour.
        if (tile && tile->mLock == LockNone && tile->mFoodLevel >= 0 && !tile->mLost && !tile->mInfected) {
            tile->SetInfected(true);
            return;
        }
    }
}

// Infects the direct neighbours of this one tile, not diagonal ones, and does not go on from those
// newly infected.
void GameBoard::SpreadInfection(const BoardTile* tile)
{
    int column = 0, row = 0;
    CellOfTile(tile, column, row);
    // A negative column means the tile is not on the board.
    if (column < 0)
        return;
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : around) {
        const int c = column + offset[0], r = row + offset[1];
        BoardTile* t = TileAt(c, r);
        // The tile test must stay first: for an offset beyond the edge, it is what keeps Cell(c,
        // r) from being used as an index. Rescue marks belong to cells, so they also shield a tile
        // that arrived later.
        if (t && !mRescued[static_cast<size_t>(Cell(c, r))] && !t->mInfected && !t->mLost && t->mLock == LockNone &&
            t->mFoodLevel > 0)
            t->SetInfected(true);
    }
}

int GameBoard::CountInfectedTiles() const
{
    int n = 0;
    for (const BoardTile* tile : mGrid)
        n += tile && tile->mInfected ? 1 : 0;
    return n;
}

int GameBoard::CountLostTiles() const
{
    int n = 0;
    for (const BoardTile* tile : mGrid)
        n += tile && tile->mLost ? 1 : 0;
    return n;
}

void GameBoard::ResetRescuedMarks() { mRescued.fill(false); }

// Marks the cell the tile occupies now, so this must run while the tile is still in the grid;
// otherwise it does nothing.
void GameBoard::MarkCellRescued(const BoardTile* tile)
{
    const int k = IndexOfTile(tile);
    if (k >= 0)
        mRescued[static_cast<size_t>(k)] = true;
}

bool GameBoard::IsCellRescued(int index) const
{
    return index >= 0 && index < kCells && mRescued[static_cast<size_t>(index)];
}

int GameBoard::CountRescuedCells() const
{
    return static_cast<int>(std::count(mRescued.begin(), mRescued.end(), true));
}
