// How the player builds a chain on the board and which tiles may follow which.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/SessionHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/GameOptions.h"

using namespace BoardGeometry;

namespace {

// The 8 cells around a cell, as (column, row) offsets.
constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// Null and negative food levels both fail here, so the neighbour scans below can pass in whatever
// TileAt returns without a check of their own.
bool IsCreatureTile(const BoardTile* tile) { return tile && tile->mFoodLevel >= 0; }

}  // namespace

// --- mouse ---

void GameBoard::MouseMove(int, int)
{
    if (mDisabled)
        return;
    // The arguments are ignored in favour of the position the services report. It is stored
    // without taking off the board's origin; DrawSearchMask subtracts mX and mY itself.
    if (GameServices* app = GetGameServices()) {
        float x = 0, y = 0;
        app->GetMousePos(x, y);
        mMouseX = static_cast<int>(x);
        mMouseY = static_cast<int>(y);
    }
}

void GameBoard::MouseEnter()
{
    GameServices* app = GetGameServices();
    if (app && LevelMode() == MatchSearch)
        app->SetCursorKind(11);  // the board draws its own search frame
}

void GameBoard::MouseLeave()
{
    GameServices* app = GetGameServices();
    if (app && LevelMode() == MatchSearch)
        app->SetCursorKind(0);
}

// Search and survivor presses put one tile in the chain and resolve it at once. Other presses only
// remember the tile, open a lock or go on to the tile's own handler, and their chain is resolved
// in MouseUp. The order of the tests matters, since each later branch relies on the earlier
// returns.
void GameBoard::MouseDown(int x, int y, int button, int)
{
    GameServices* app = GetGameServices();
    SessionHost* host = Host();
    if (app && app->GetOptions().tutorialTips && app->IsStoryScreenOpen())
        return;
    // Cancelling comes before the state checks, so it also works while the board is clearing or
    // disabled, and without a host.
    if (button == 1) {
        if (host && host->IsToolArmed())
            host->DisarmTool();
        ClearHighlights();
        ClearChain();
        mPressedTile = nullptr;
        return;
    }
    if (!host)
        return;
    // An active survivor round lets presses through even while the board is clearing.
    const bool survivor = host->IsSurvivorActive();
    if ((mState == BoardClearing && !survivor) || mDisabled || host->GetSessionState() != SessionPlaying)
        return;
    BoardTile* tile = TileAtPoint(x, y);
    if (!tile)
        return;
    // Pressing an unlocked tile puts an armed tool away, so only a locked tile can reach the tool
    // branch below with the tool still armed.
    if (tile->mLock == LockNone && host->IsToolArmed())
        host->DisarmTool();
    // Negative food levels can be pressed only in a survivor round, and level -2 not even then.
    if ((tile->mFoodLevel < 0 && !survivor) || tile->mFoodLevel == -2 || tile->mLost)
        return;

    const int mode = host->GetGameMode();
    if (mode == MatchSearch) {
        if (!tile->mSearchTarget)
            return;
        host->DisarmTool();
        // ResolveChain is handed no tile, so the target has to be in the chain before the call.
        // ClearChain then deselects whatever is still listed.
        TryAddToChain(tile, MatchSearch);
        host->ResolveChain(true, true, true);
        ClearChain();
        mPressedTile = nullptr;
        return;
    }
    // A rescue is a one-tile chain. The second argument to ResolveChain, which MouseUp fills from
    // PlayerChainsCountTowardGoals, is false here.
    if (survivor && tile->mLock == LockNone) {
        host->DisarmTool();
        tile->SetInfected(false);
        TryAddToChain(tile, mode);
        MarkCellRescued(tile);
        host->ResolveChain(true, false, true);
        ClearChain();
        mPressedTile = nullptr;
        return;
    }

    // The first pressed tile is kept until something resets it. A locked tile cannot start a chain
    // the usual way, so no candidates are lit for it.
    if (!mPressedTile) {
        mPressedTile = tile;
        if (tile->mLock == LockNone && !survivor)
            HighlightCandidates(tile);
    }
    // Tools and locks share their values, so a tool opens only the lock equal to it. With any
    // other tool the press falls through to the tile and no use is spent.
    if (tile->mLock != LockNone && host->IsToolArmed() && host->GetArmedTool() == tile->mLock) {
        host->ConsumeToolUse();
        if (tile->mLock == LockBananas) {
            PlayGameSound(SOUND_UNLOCK_BANANA);
            tile->StartUnlockEffect(1);
        } else {
            PlayGameSound(SOUND_FIREBALL_QUICKWHOOSH);
        }
        tile->SetLock(LockNone);  // a web starts the session's burst
        tile->SetState(TileUnlocking);
        host->DisarmTool();
        host->RefreshBonusPattern();
        // Forgetting the press makes MouseDrag return early, so the stroke that opened a lock
        // cannot go on to build a chain.
        mPressedTile = nullptr;
        return;
    }
    tile->MouseDown(x, y, button, 1);
}

// Resolves the chain built since the press. Survivor rounds leave through the first branch because
// MouseDown has already resolved their tile.
void GameBoard::MouseUp(int, int, int clickCount)
{
    SessionHost* host = Host();
    if (mState == BoardClearing || mDisabled || !host || host->GetSessionState() != SessionPlaying ||
        host->IsSurvivorActive()) {
        // Nothing to resolve, but the press is over: forget the pressed tile and its candidates.
        ClearHighlights();
        mPressedTile = nullptr;
        return;
    }
    // A click count of -1 means cancel: the chain is dropped unresolved, just as with button 1 in
    // MouseDown.
    if (clickCount == -1) {
        if (host->IsToolArmed())
            host->DisarmTool();
        ClearHighlights();
        ClearChain();
        mPressedTile = nullptr;
        return;
    }
    const int mode = host->GetGameMode();
    host->ResolveChain(false, PlayerChainsCountTowardGoals(static_cast<GameMode>(mode)), true);
    ClearHighlights();
    // The pointer can be null here, because the press may have missed every tile and ClearChain
    // also resets it.
    if (mPressedTile) {
        mPressedTile->mIsOver = false;
        mPressedTile->SetSelected(false);
    }
    mPressedTile = nullptr;
}

void GameBoard::MouseDrag(int x, int y)
{
    if (mState == BoardClearing || mDisabled)
        return;
    MouseMove(x, y);
    SessionHost* host = Host();
    if (!host || host->GetSessionState() != SessionPlaying)
        return;
    // Work is done only when the pointer reaches a different tile, so small movements within one
    // tile do not repeat the enter and leave calls.
    BoardTile* tile = TileAtPoint(x, y);
    if (!tile || !mPressedTile || mPressedTile == tile)
        return;
    BoardTile* old = mPressedTile;
    old->MouseLeave();
    mPressedTile = tile;
    // Read before tile->MouseEnter, so it describes the chain as the pointer found it, whatever
    // that handler does to the list.
    const bool wasInChain = IsInChain(tile);
    tile->MouseEnter();
    // With A, B, C in the chain, dragging from C back to B removes C and leaves B as the end. One
    // step removes one tile, whichever chain tile was entered.
    if (wasInChain && IsChainEnd(old)) {
        // Dragging back onto the chain steps it back.
        old->SetSelected(false);
        PopChainEnd();
        PlayGameSound(SOUND_BUTTON_ROLLOVER);
    }
    // Candidates are worked out from the chain's end, not from the tile under the pointer, which
    // may have been refused.
    ClearHighlights();
    if (!mChain.empty())
        HighlightCandidates(mChain.back());
}

// --- chain list ---

BoardTile* GameBoard::TileAtPoint(int x, int y) const
{
    // The point is relative to the board while HitTest gets it with the board's origin added. If
    // tiles overlap, the lowest cell index wins.
    for (int k = 0; k < kCells; ++k) {
        BoardTile* tile = TileAtIndex(k);
        if (tile && tile->HitTest(x + mX, y + mY))
            return tile;
    }
    return nullptr;
}

// An empty chain accepts any tile. Otherwise the larger of the two cell distances must be exactly
// 1: (2,3) and (3,4) touch diagonally, (2,3) and (4,3) are 2 apart and fail, and a tile is not
// next to itself. A negative column means that the tile has no cell.
bool GameBoard::IsNextToChainEnd(const BoardTile* tile) const
{
    if (mChain.empty())
        return true;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    CellOfTile(mChain.back(), c1, r1);
    CellOfTile(tile, c2, r2);
    if (c1 < 0 || c2 < 0)
        return false;
    const int dc = std::abs(c1 - c2), dr = std::abs(r1 - r2);
    return std::max(dc, dr) == 1;
}

bool GameBoard::IsInChain(const BoardTile* tile) const
{
    return std::find(mChain.begin(), mChain.end(), tile) != mChain.end();
}

// A chain of one tile has no end in this sense, which keeps MouseDrag from stepping back over the
// starting tile.
bool GameBoard::IsChainEnd(const BoardTile* tile) const { return mChain.size() >= 2 && mChain.back() == tile; }

// Changes the list only. The caller must deselect the tile and have the path rebuilt, as MouseDrag
// does.
void GameBoard::PopChainEnd()
{
    if (!mChain.empty())
        mChain.pop_back();
}

// Deselection has to come before the clear, while the list still says which tiles were marked. The
// pressed tile is forgotten too, so a caller must not rely on it afterwards.
void GameBoard::ClearChain()
{
    for (BoardTile* tile : mChain)
        tile->SetSelected(false);
    mChain.clear();
    mChainPath.clear();
    mPressedTile = nullptr;
}

bool GameBoard::LinkedBelow(const BoardTile* eater, const BoardTile* eaten) const
{
    return mHabitat && mHabitat->AreLinked(eater->mCreature, eaten->mCreature);
}

// Returns true when the tile has joined the chain. Same-creature and pair modes decide inside the
// switch; the food chain only checks its link there and then shares the level rule below with the
// remaining modes. A plain append does not test adjacency here, so that is for the caller to
// settle.
bool GameBoard::TryAddToChain(BoardTile* tile, int mode)
{
    SessionHost* host = Host();
    const int sessionMode = host ? host->GetGameMode() : mode;
    const int state = tile->GetState();
    // An unlocking tile is accepted only if the caller passes a mode other than the session's.
    // Without a host the two are equal, so the tile must be idle.
    if (!(state == TileIdle || (state == TileUnlocking && mode != sessionMode)))
        return false;
    if (IsInChain(tile))
        return false;
    // The first tile has nothing to match. The direction flag is reset because only a second tile
    // can set it.
    if (mChain.empty()) {
        mChain.push_back(tile);
        mChainGoesUp = false;
        tile->SetSelected(true);
        return true;
    }
    if (mChain.size() == 1 && SurvivorActive())
        return false;
    BoardTile* last = mChain.back();
    // Positive when the new tile is lower: from level 3 to level 1, d is 2.
    const int d = last->mFoodLevel - tile->mFoodLevel;

    switch (mode) {
    case FoodChain:
        if (!LinkedBelow(last, tile))
            return false;
        break;
    case MatchSame:
        if (tile->mCreature == last->mCreature) {
            mChain.push_back(tile);
            tile->SetSelected(true);
            return true;
        }
        tile->SetSelected(false);
        return false;
    case MatchPairs:
        // The size test closes the chain at two tiles, so a third is refused even if it would
        // match.
        if (tile->mCreature == last->mCreature && tile->mVariant != last->mVariant && mChain.size() < 2) {
            mChain.push_back(tile);
            tile->SetSelected(true);
            return true;
        }
        tile->SetSelected(false);
        return false;
    default:
        break;
    }

    // The common rule: food chains run downward, from eater to eaten.
    if (mChain.size() > 1 && d == 0) {
        // A tile on the same level as the end may take its place. With levels 3, 2 in the chain
        // and another 2 offered, the old 2 is taken off first so that adjacency is measured from
        // the 3.
        last->SetSelected(false);
        mChain.pop_back();
        if (IsNextToChainEnd(tile)) {
            mChain.push_back(tile);
            tile->SetSelected(true);
            return true;  // the tile replaces the old last one
        }
        // The newcomer does not touch the tile before the end, so the old end goes back. With d at
        // 0 the new tile is then refused at the bottom.
        mChain.push_back(last);
        last->SetSelected(true);
    }
    // The second tile fixes the direction: going from level 1 to level 3 gives d = -2, which is
    // upward.
    if (mChain.size() == 1)
        mChainGoesUp = d < 0;
    // An upward step also throws out the starting tile. The chain is then empty, and the next tile
    // offered begins a new one.
    if (mChainGoesUp) {
        mChain.back()->SetSelected(false);
        mChain.pop_back();
        tile->SetSelected(false);
        return false;
    }
    // Levels must fall strictly, though they may skip: 5 to 2 passes this test.
    if (d > 0) {
        mChain.push_back(tile);
        tile->SetSelected(true);
        return true;
    }
    tile->SetSelected(false);
    return false;
}

// Lights the unlocked tiles around the given one that could follow it and rebuilds the path. Old
// highlights are not removed, so call ClearHighlights first when the end has moved.
void GameBoard::HighlightCandidates(const BoardTile* tile)
{
    const int mode = SessionMode();
    // A finished pair takes no further tile, so only its path needs rebuilding.
    if (mode == MatchPairs && mChain.size() >= 2) {
        BuildChainPath();
        return;
    }
    int column = 0, row = 0;
    CellOfTile(tile, column, row);
    if (column >= 0) {
        // Index -1 stands for the tile's own cell. Only MatchSame can light it, since the other
        // modes want a lower level or a different variant.
        for (int n = -1; n < 8; ++n) {
            const int c = n < 0 ? column : column + kNeighbours[n][0];
            const int r = n < 0 ? row : row + kNeighbours[n][1];
            BoardTile* t = TileAt(c, r);
            if (!t || t->mLock != LockNone)
                continue;
            bool candidate = false;
            switch (mode) {
            case FoodChain:
                candidate = tile->mFoodLevel - t->mFoodLevel > 0 && mHabitat &&
                            mHabitat->AreLinked(t->mCreature, tile->mCreature);
                break;
            case MatchSame:
                candidate = t->mCreature == tile->mCreature;
                break;
            case MatchPairs:
                candidate = t->mCreature == tile->mCreature && t->mVariant != tile->mVariant;
                break;
            default:
                break;
            }
            if (candidate)
                t->SetHighlighted(true);
        }
    }
    BuildChainPath();
}

void GameBoard::ClearHighlights()
{
    for (BoardTile* tile : mGrid)
        if (tile)
            tile->SetHighlighted(false);
}

// Places points 8 pixels apart from centre to centre, relative to the board's origin. For a
// distance of 85, 85 * 0.125 is 10.625, which gives 11 points with the last at 80; the next
// segment starts again exactly on its tile's centre.
void GameBoard::BuildChainPath()
{
    mChainPath.clear();
    if (mChain.size() < 2)
        return;
    for (size_t i = 0; i + 1 < mChain.size(); ++i) {
        const BoardTile* a = mChain[i];
        const BoardTile* b = mChain[i + 1];
        const BriscaPHX2D::Vec2 pa(static_cast<float>(a->mX + a->mWidth / 2 - mX),
                                   static_cast<float>(a->mY + a->mHeight / 2 - mY));
        const BriscaPHX2D::Vec2 pb(static_cast<float>(b->mX + b->mWidth / 2 - mX),
                                   static_cast<float>(b->mY + b->mHeight / 2 - mY));
        const BriscaPHX2D::Vec2 v(pb.x - pa.x, pb.y - pa.y);
        const float length = BriscaPHX2D::bscLenV2(v);
        const int count = static_cast<int>(length * 0.125f) + 1;
        // With x passed first, atan2 measures from the y axis. Taking off 90 degrees gives 0 for a
        // step to the right and -90 degrees for a step straight down.
        const float angle = std::atan2(v.x, v.y) - BriscaPHX2D::bscDegToRad(90.0f);
        const BriscaPHX2D::Vec2 unit = NormalizeVec2(v);
        for (int j = 0; j < count; ++j) {
            const float step = 8.0f * static_cast<float>(j);
            mChainPath.push_back({pa.x + unit.x * step, pa.y + unit.y * step, angle});
        }
    }
}

// --- moves left ---

bool GameBoard::HasHigherAndLowerNeighbour(int cell) const
{
    // A tile with both a higher and a lower neighbour can be the middle of a three-tile chain. The
    // cell must hold a tile, which NoMoveLeft checks before calling.
    const BoardTile* tile = TileAtIndex(cell);
    bool higher = false, lower = false;
    for (const auto& offset : kNeighbours) {
        const BoardTile* t = TileAt(Column(cell) + offset[0], Row(cell) + offset[1]);
        if (!IsCreatureTile(t) || t->mLock != LockNone)
            continue;
        higher = higher || t->mFoodLevel > tile->mFoodLevel;
        lower = lower || t->mFoodLevel < tile->mFoodLevel;
    }
    return higher && lower;
}

int GameBoard::CountSameNeighbours(int cell) const
{
    const BoardTile* tile = TileAtIndex(cell);
    int n = 0;
    for (const auto& offset : kNeighbours) {
        const BoardTile* t = TileAt(Column(cell) + offset[0], Row(cell) + offset[1]);
        if (IsCreatureTile(t) && t->mLock == LockNone && t->mCreature == tile->mCreature)
            ++n;
    }
    return n;
}

int GameBoard::CountPairNeighbours(int cell) const
{
    const BoardTile* tile = TileAtIndex(cell);
    int n = 0;
    for (const auto& offset : kNeighbours) {
        const BoardTile* t = TileAt(Column(cell) + offset[0], Row(cell) + offset[1]);
        if (IsCreatureTile(t) && t->mLock == LockNone && t->mCreature == tile->mCreature &&
            t->mVariant != tile->mVariant)
            ++n;
    }
    return n;
}

// Survivor rounds and searches do not count as stuck, while an unlisted mode does. One workable
// tile is enough to end the scan.
bool GameBoard::NoMoveLeft() const
{
    if (SurvivorActive())
        return false;
    const int mode = SessionMode();
    if (mode == MatchSearch)
        return false;
    if (mode != FoodChain && mode != MatchSame && mode != MatchPairs)
        return true;
    for (int k = 0; k < kCells; ++k) {
        const BoardTile* tile = TileAtIndex(k);
        if (!IsCreatureTile(tile) || tile->mLock != LockNone)
            continue;
        if (mode == FoodChain && HasHigherAndLowerNeighbour(k))
            return false;
        // Two matching neighbours plus the tile itself make three. Any three touching tiles have a
        // middle one with two such neighbours, so testing each tile this way finds them.
        if (mode == MatchSame && CountSameNeighbours(k) >= 2)
            return false;
        if (mode == MatchPairs && CountPairNeighbours(k) >= 1)
            return false;
    }
    return true;
}

// --- what resolution asks ---

BriscaPHX2D::Vec2 GameBoard::ChainCentre() const
{
    float x = 0, y = 0;
    for (const BoardTile* tile : mChain) {
        const BriscaPHX2D::Vec2 c = tile->Centre();
        x += c.x;
        y += c.y;
    }
    // An empty chain divides by 1 and yields (0, 0) instead of dividing by zero.
    const float n = mChain.empty() ? 1.0f : static_cast<float>(mChain.size());
    return BriscaPHX2D::Vec2(x / n, y / n);
}

int GameBoard::CountOtherTilesOfCreature(const BoardTile* tile) const
{
    int n = 0;
    // Selection, not chain membership, decides what is left out. Locked tiles count, and so does
    // the given tile if it is not selected.
    for (const BoardTile* t : mGrid)
        n += t && !t->mSelected && t->mCreature == tile->mCreature ? 1 : 0;
    return n;
}

bool GameBoard::ChainFillsColumn() const
{
    for (int column = 0; column < kSize; ++column) {
        int n = 0;
        // The second TileAt test keeps an empty cell from counting, so a column with a gap cannot
        // reach kSize.
        for (int row = 0; row < kSize; ++row)
            n += IsInChain(TileAt(column, row)) && TileAt(column, row) ? 1 : 0;
        if (n == kSize)
            return true;
    }
    return false;
}

bool GameBoard::ChainFillsRow() const
{
    for (int row = 0; row < kSize; ++row) {
        int n = 0;
        for (int column = 0; column < kSize; ++column)
            n += IsInChain(TileAt(column, row)) && TileAt(column, row) ? 1 : 0;
        if (n == kSize)
            return true;
    }
    return false;
}

bool GameBoard::ChainFillsDiagonal() const
{
    // Both diagonals are followed in one pass, and each flag stays true only while every cell so
    // far holds a chain tile.
    bool down = true, up = true;
    for (int i = 0; i < kSize; ++i) {
        const BoardTile* a = TileAt(i, i);
        const BoardTile* b = TileAt(i, kSize - 1 - i);
        down = down && a && IsInChain(a);
        up = up && b && IsInChain(b);
    }
    return down || up;
}

// Although const, this changes the level's goals and the habitat's progress, so call it once per
// resolved chain. It returns true if at least one goal accepted a tile.
bool GameBoard::CountChainTowardGoals(LevelInfo& level) const
{
    const int mode = LevelMode();
    // A pair counts once, not twice. Both tiles show the same creature, so the front one can speak
    // for the pair.
    if (mode == MatchPairs) {
        if (mChain.empty() || !level.DecrementGoal(mChain.front()->mCreature))
            return false;
        if (mHabitat)
            mHabitat->goalProgress += 1;
        return true;
    }
    bool any = false;
    for (const BoardTile* tile : mChain) {
        if (mode == MatchSearch && !tile->mSearchTarget)
            continue;
        if (level.DecrementGoal(tile->mCreature)) {
            if (mHabitat)
                mHabitat->goalProgress += 1;
            any = true;
        }
    }
    return any;
}

// Appends one entry per goal in goal order without clearing the vector, so it must arrive empty if
// its indices are to match the goals.
void GameBoard::MarkGoalsHitByChain(std::vector<bool>& hits, const LevelInfo& level) const
{
    for (int g = 0; g < level.GetGoalCount(); ++g) {
        const Goal goal = level.GetGoal(g);
        // Goals with a negative count still get an entry, or the later ones would shift.
        if (goal.count < 0) {
            hits.push_back(false);
            continue;
        }
        bool hit = false;
        for (const BoardTile* tile : mChain)
            hit = hit || (goal.creature && tile->mCreature == goal.creature);
        hits.push_back(hit);
    }
}
