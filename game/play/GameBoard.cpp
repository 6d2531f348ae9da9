/*
 * Keeps the tile grid of a running level and carries it through its states. BuildTiles fills mGrid
 * in cell order, row by row from the top, with creatures drawn from the habitat or named by the
 * stored board; UpdateSmooth then runs the step that mState selects. After a chain,
 * ComputeDropDistances counts the falls, RemoveChainTiles hands the chain to mFallingTiles, and
 * ApplyGravityAndRefill shifts the rest and adds new tiles. The grid changes at once, while the
 * tiles slide to their new places over later updates. Tiles leave both containers through
 * DeferDelete.
 */
#include "game/play/GameBoard.h"

#include <algorithm>
#include <cmath>

#include "framework/widgets/WidgetManager.h"
#include "game/play/BoardPhysicsScene.h"
#include "game/play/BoardTile.h"
#include "game/play/SessionHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/ProfileList.h"

using namespace BoardGeometry;

namespace {

// With the services up, the widget goes to their deferred deletion; without them it is deleted on
// the spot. Callers must therefore drop their pointer and not touch the widget afterwards.
void DeferDelete(Quor::Widget* widget)
{
    if (GameServices* app = GetGameServices())
        app->DeferDelete(widget);
    else
        delete widget;
}

}  // namespace

BriscaPHX2D::Vec2 NormalizeVec2(const BriscaPHX2D::Vec2& v)
{
    const float length = BriscaPHX2D::bscLenV2(v);
    // Guards the division below: (3, 4) has length 5 and gives (0.6, 0.8), but a zero vector has
    // no direction to give.
    if (length == 0.0f)
        return v;
    return BriscaPHX2D::Vec2(v.x / length, v.y / length);
}

// Makes no tiles: they are built in OnAttached, and restore is merely remembered until then.
GameBoard::GameBoard(Habitat* habitat, bool restore) : mRestore(restore), mHabitat(habitat)
{
    mTwirl.SetUpFromImage(IMAGE_GAME_EFFECTANIM_TWIRL);
    mTwirl.mScale = 5.0f;
    // The twirl waits in Started until the BoardClearingAll step rewinds it, while the streak
    // below is set stepping from the beginning.
    mTwirl.mPlayState = AnimatedWidget::Started;
    mStreak.SetUpFromImage(IMAGE_GAME_EFFECTSTREAK);
    mStreak.Rewind();
    mStreak.mPlayState = AnimatedWidget::Stepping;
    // A habitat with any other name, or no habitat, leaves mSearchMask as it was, null by default.
    if (habitat) {
        const std::string name = habitat->GetName();
        if (name == "Arctic")
            mSearchMask = IMAGE_GAME_MASK_ARCTIC;
        else if (name == "Europe")
            mSearchMask = IMAGE_GAME_MASK_EUROPE;
        else if (name == "Desert")
            mSearchMask = IMAGE_GAME_MASK_DESERT;
        else if (name == "Africa")
            mSearchMask = IMAGE_GAME_MASK_AFRICA;
        else if (name == "Pacific")
            mSearchMask = IMAGE_GAME_MASK_PACIFIC;
    }
    // BuildTiles skips its own reset when mKeepCellStatus is set, so the statuses need a defined
    // start here. RemoveChainTiles later writes -2 into the cells a chain has cleared.
    mCellStatus.fill(-1);
    mPhysics = std::make_unique<BoardPhysicsScene>();
}

GameBoard::~GameBoard()
{
    // DeleteTiles covers the grid but not the falling list, which needs its own loop.
    // RemoveChainTiles empties a tile's cell before listing it as falling, so the two loops do not
    // meet the same tile.
    DeleteTiles();
    for (BoardTile* tile : mFallingTiles)
        DeferDelete(tile);
    mFallingTiles.clear();
}

SessionHost* GameBoard::Host() const { return GetSessionHost(); }

int GameBoard::SessionMode() const
{
    SessionHost* host = Host();
    return host ? host->GetGameMode() : FoodChain;
}

int GameBoard::LevelMode() const
{
    SessionHost* host = Host();
    return host ? host->GetLevel().mode : FoodChain;
}

bool GameBoard::SurvivorActive() const
{
    SessionHost* host = Host();
    return host && host->IsSurvivorActive();
}

// --- life cycle ---

void GameBoard::OnAttached(Quor::WidgetManager* manager)
{
    BuildTiles();
    if (mPhysics)
        mPhysics->Create(manager);
    Quor::Widget::OnAttached(manager);
}

void GameBoard::OnDetached(Quor::WidgetManager* manager)
{
    // The loop takes the cells by reference so that it can null them. mGrid keeps its size, and
    // the chain, pressed, hunter and victim pointers go too because they would point at tiles
    // handed over for deletion. Tiles still falling stay in their list.
    for (BoardTile*& tile : mGrid) {
        if (tile)
            DeferDelete(tile);
        tile = nullptr;
    }
    mChain.clear();
    mPressedTile = nullptr;
    mHunterTile = nullptr;
    mVictims.clear();
    if (mPhysics)
        mPhysics->Destroy(manager);
    Quor::Widget::OnDetached(manager);
}

void GameBoard::DeleteTiles()
{
    for (BoardTile* tile : mGrid)
        if (tile)
            DeferDelete(tile);
    // With the grid empty, TileAtIndex returns null for every index until BuildTiles runs again.
    mGrid.clear();
    mHunterTile = nullptr;
    mVictims.clear();
    mNetPositions.clear();
    mNetVelocities.clear();
    ClearChain();
}

// Leaves mState and the falling list alone, so a caller that wants the new tiles to appear one
// after another must also set BoardFilling.
void GameBoard::RebuildTiles()
{
    DeleteTiles();
    BuildTiles();
}

void GameBoard::SetBoardState(int state)
{
    mState = state;
    // Filling restarts at cell 0 and the ball goes back to its start. The other states need no
    // preparation here.
    if (state == BoardFilling) {
        mFillIndex = 0;
        ResetMedalBody();
    }
}

void GameBoard::ResetMedalBody()
{
    if (mPhysics)
        mPhysics->ResetBall();
}

void GameBoard::BuildTiles()
{
    mFrameCounter = 0;
    ResetRescuedMarks();
    if (!mKeepCellStatus)
        ResetCellStatus();
    mPressedTile = nullptr;
    // OnAttached calls this without DeleteTiles, so tiles left from an earlier build are released
    // here.
    for (BoardTile* tile : mGrid)
        if (tile)
            DeferDelete(tile);
    mGrid.clear();

    GameServices* app = GetGameServices();
    PlayerProfile* profile = app ? app->GetProfiles().GetCurrentProfile() : nullptr;
    // A restore needs both the flag and a current profile; otherwise a fresh board is built.
    // mRestoredBuild keeps the answer for UpdateFilling, because mRestore is cleared further down.
    const bool restoring = mRestore && profile;
    mRestoredBuild = restoring;

    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            const int k = Cell(column, row);
            // Drawn in every case, so a restore leaves the shared generators where a build would.
            Creature* creature = mHabitat ? mHabitat->PickCreatureForBoard(row, this, true) : nullptr;
            const SavedTile* saved = restoring ? &profile->board[static_cast<size_t>(k)] : nullptr;
            if (saved) {
                // An empty cell still gets a null entry, since push_back order is what makes
                // position k in mGrid match Cell(column, row). Its rescued mark is kept as well.
                if (saved->creatureName == SavedTile::kNoTile) {
                    mGrid.push_back(nullptr);
                    mRescued[static_cast<size_t>(k)] = saved->rescued;
                    continue;
                }
                // The saved name replaces the creature drawn above; that draw was made just to
                // advance the generators.
                creature = mHabitat ? mHabitat->FindCreatureByName(saved->creatureName) : nullptr;
            }
            BoardTile* tile = CreateTile(row, column, creature, 0);
            if (saved) {
                tile->mVariant = saved->variant;
                tile->mSavedValue = saved->mark;
                tile->SetLock(saved->lock);
                tile->mSearchTarget = saved->searchTarget;
                // A continued game never resumes the survivor game, so its tiles come back
                // healthy: a frozen infection would also block the next event's first one.
                tile->SetState(TileHidden);
                mRescued[static_cast<size_t>(k)] = saved->rescued;
            }
            mGrid.push_back(tile);
        }
    }

    // Has to come after the reset at the top of the method, which would otherwise wipe the
    // restored cell statuses.
    if (restoring) {
        mPatternKind = profile->bonusPatternKind;
        mPatternAnchor = profile->bonusPatternAnchor;
        mPatternCells.assign(profile->scatteredCells.begin(), profile->scatteredCells.end());
        std::copy(profile->cellStatuses.begin(), profile->cellStatuses.end(), mCellStatus.begin());
        std::copy(profile->plateBonusGiven.begin(), profile->plateBonusGiven.end(), mPlateBonusGiven.begin());
        // The snapshot is used once: a later rebuild (a master combo) draws a fresh board.
        mRestore = false;
    }

    if (SessionMode() == MatchSearch && app)
        app->SetCursorKind(11);
}

// --- grid queries ---

BoardTile* GameBoard::TileAt(int column, int row) const
{
    // Column and row are checked separately because a bad column could still give a valid index:
    // column 6 of row 0 would land on cell 6, the first cell of row 1.
    if (!InGrid(column, row))
        return nullptr;
    return TileAtIndex(Cell(column, row));
}

BoardTile* GameBoard::TileAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(mGrid.size()))
        return nullptr;
    return mGrid[static_cast<size_t>(index)];
}

int GameBoard::IndexOfTile(const BoardTile* tile) const
{
    // Without this test a null tile would match the first empty cell.
    if (!tile)
        return -1;
    for (size_t i = 0; i < mGrid.size(); ++i)
        if (mGrid[i] == tile)
            return static_cast<int>(i);
    return -1;
}

void GameBoard::CellOfTile(const BoardTile* tile, int& column, int& row) const
{
    const int i = IndexOfTile(tile);
    // Column -1 is the sign for a tile off the grid. Callers must test the column, since row 0 is
    // also a real row.
    if (i < 0) {
        column = -1;
        row = 0;
        return;
    }
    column = Column(i);
    row = Row(i);
}

// Returns 0 both for the top row and for a tile that is not on the grid.
int GameBoard::RowOfTile(const BoardTile* tile) const
{
    int column = 0, row = 0;
    CellOfTile(tile, column, row);
    return row;
}

// Overwrites the cell without deleting what was there and does not clear the tile's former cell. A
// move must null the old cell itself, as DropTile does.
void GameBoard::PlaceTileAt(BoardTile* tile, int column, int row)
{
    if (!InGrid(column, row))
        return;
    const size_t k = static_cast<size_t>(Cell(column, row));
    if (mGrid.size() <= k)
        mGrid.resize(static_cast<size_t>(kCells), nullptr);
    mGrid[k] = tile;
}

// Compares pointers and does not delete the tile; the caller still has to do something with it.
void GameBoard::ClearCellOfTile(const BoardTile* tile)
{
    for (BoardTile*& cell : mGrid)
        if (cell == tile)
            cell = nullptr;
}

// Takes row before column, the reverse of TileAt and PlaceTileAt. The tile is not entered in the
// grid: the caller has to place it. pxAbove lifts it above its cell so that it can slide in.
BoardTile* GameBoard::CreateTile(int row, int column, Creature* creature, int pxAbove)
{
    auto* tile = new BoardTile(creature, this);
    tile->Resize(mX + kCellPitch * column + kTileOffsetX, mY + kCellPitch * row - pxAbove, kTileSize, kTileSize);
    return tile;
}

// Empty cells count as settled, so columns held by a web do not block the state changes that wait
// for this.
bool GameBoard::IsSettled() const
{
    for (int k = 0; k < kCells; ++k) {
        const BoardTile* tile = TileAtIndex(k);
        if (tile && (tile->GetState() != TileIdle || tile->IsAppearing()))
            return false;
    }
    return true;
}

int GameBoard::CountTilesOfLevel(int foodLevel) const
{
    int n = 0;
    for (const BoardTile* tile : mGrid)
        n += tile && tile->mFoodLevel == foodLevel ? 1 : 0;
    return n;
}

bool GameBoard::HasHunterTile() const { return CountTilesOfLevel(-2) > 0; }

int GameBoard::GetTileCount() const
{
    int n = 0;
    for (const BoardTile* tile : mGrid)
        n += tile ? 1 : 0;
    return n;
}

// The index counts tiles, not cells: if cell 0 is empty, i = 0 means the tile in cell 1. The
// short-circuit lowers i for real tiles alone. Null means either an index past the last tile or a
// tile without a creature.
const Creature* GameBoard::GetTileCreature(int i) const
{
    for (const BoardTile* tile : mGrid)
        if (tile && i-- == 0)
            return tile->mCreature;
    return nullptr;
}

int GameBoard::GetTileFoodLevel(int i) const
{
    for (const BoardTile* tile : mGrid)
        if (tile && i-- == 0)
            return tile->mFoodLevel;
    return 0;
}

namespace {
int CountNamed(const std::vector<BoardTile*>& grid, const char* name)
{
    int n = 0;
    for (const BoardTile* tile : grid)
        n += tile && tile->mCreature && tile->mCreature->name == name ? 1 : 0;
    return n;
}
}  // namespace

int GameBoard::CountShuffleItems() const { return CountNamed(mGrid, "shuffle"); }

int GameBoard::CountWaterItems() const { return CountNamed(mGrid, "water"); }

int GameBoard::CountTorchItems() const { return CountNamed(mGrid, "torch"); }

// A negative food level marks an item here, which includes the -2 that HasHunterTile looks for.
// Empty cells do not count against the row.
bool GameBoard::BottomRowHasNoItem() const
{
    for (int k = Cell(0, kBottomRow); k < kCells; ++k) {
        const BoardTile* tile = TileAtIndex(k);
        if (tile && tile->mFoodLevel < 0)
            return false;
    }
    return true;
}

SavedTile GameBoard::SavedCell(int index) const
{
    SavedTile cell;
    const BoardTile* tile = TileAtIndex(index);
    // The rescued mark is taken before the empty-cell exit, because BuildTiles reads it back for
    // empty cells too.
    if (index >= 0 && index < kCells)
        cell.rescued = mRescued[static_cast<size_t>(index)];
    if (!tile) {
        cell.creatureName = SavedTile::kNoTile;
        return cell;
    }
    // A tile without a creature is stored like an empty cell and comes back as one.
    cell.creatureName = tile->mCreature ? tile->mCreature->name : std::string(SavedTile::kNoTile);
    cell.foodLevel = tile->mFoodLevel;
    cell.mark = tile->mSavedValue;
    cell.variant = tile->mVariant;
    cell.lock = tile->mLock;
    cell.infected = tile->mInfected;
    cell.searchTarget = tile->mSearchTarget;
    return cell;
}

// --- board changes after a chain ---

void GameBoard::ComputeDropDistances()
{
    // The whole chain is marked before any counting so that tiles about to leave get no drop of
    // their own. With chain tiles in rows 3 and 4 of a column, the tiles in rows 0 to 2 are each
    // visited twice and get mDropRows 2. The counts add up, so run this once per chain.
    for (BoardTile* tile : mChain)
        tile->mSelected = true;
    for (BoardTile* chained : mChain) {
        int column = 0, row = 0;
        CellOfTile(chained, column, row);
        if (column < 0)
            continue;
        for (int r = row - 1; r >= 0; --r) {
            BoardTile* above = TileAt(column, r);
            if (!above)
                continue;
            if (above->mLock == LockSpiderWeb) {
                // Tiles above a web do not fall for chain tiles below it.
                above->mDropRows = 0;
                break;
            }
            if (!above->mSelected)
                above->mDropRows += 1;
        }
    }
}

void GameBoard::ForgetTile(const BoardTile* tile)
{
    if (mPressedTile == tile)
        mPressedTile = nullptr;
}

void GameBoard::RemoveChainTiles()
{
    SessionHost* host = Host();
    const bool plates = host && host->GetLevel().plateKind != -1;
    for (BoardTile* tile : mChain) {
        // The index must be read before ClearCellOfTile. For the same reason ComputeDropDistances
        // has to run before this method: once off the grid, chain tiles give column -1 and would
        // be skipped, so nothing would fall.
        const int k = IndexOfTile(tile);
        if (k >= 0) {
            // The status is written before CheckPlateBonus so that the session's check can already
            // see this cell as cleared.
            mCellStatus[static_cast<size_t>(k)] = -2;
            if (plates)
                host->CheckPlateBonus();
        }
        ClearCellOfTile(tile);
        tile->SetSelected(false);
        ForgetTile(tile);
    }
    // From here the falling list holds the tiles; ProcessFallingTiles updates them and releases
    // each once it reaches TileGone.
    for (BoardTile* tile : mChain) {
        tile->SetState(TileReleased);
        mFallingTiles.push_back(tile);
        tile->SetSelected(false);
    }
    ClearChain();
}

// Puts a new tile kRefillHeight pixels above its cell and lets it slide exactly that far. The cell
// must be empty, because PlaceTileAt would overwrite its tile without deleting it.
void GameBoard::AddNewTile(int column, int row)
{
    Creature* creature = mHabitat ? mHabitat->PickCreatureForBoard(row, this, false) : nullptr;
    BoardTile* tile = CreateTile(row, column, creature, kRefillHeight);
    tile->mSlideTargetY = mY + kCellPitch * row;
    tile->mSlideRemaining = kRefillHeight;
    tile->SetState(TileSliding);
    PlaceTileAt(tile, column, row);
}

void GameBoard::ApplyGravityAndRefill()
{
    // Slide targets are worked out for the whole grid first, from each tile's present height,
    // before any cell changes hands.
    for (int k = 0; k < kCells; ++k) {
        BoardTile* tile = TileAtIndex(k);
        if (tile && tile->mDropRows > 0) {
            tile->mSlideRemaining = kCellPitch * tile->mDropRows;
            tile->mSlideTargetY = tile->mY + kCellPitch * tile->mDropRows;
            tile->SetState(TileSliding);
        }
    }
    // From the bottom up, so every destination is already free.
    for (int k = kCells - 1; k >= 0; --k) {
        BoardTile* tile = TileAtIndex(k);
        if (tile && tile->mDropRows > 0 && tile->GetState() != TileIdle) {
            // A tile in cell 13 (column 1, row 2) with mDropRows 2 moves to row 4, cell 25. If the
            // target lies below the bottom row, the tile keeps its cell.
            const int target = Row(k) + tile->mDropRows;
            if (target >= kSize)
                continue;
            mGrid[static_cast<size_t>(k)] = nullptr;
            PlaceTileAt(tile, Column(k), target);
        }
    }
    for (int k = kCells - 1; k >= 0; --k) {
        // Empty cells below a web stay empty, since a new tile would have to pass through it.
        // ReleasePinnedColumn deals with them later.
        if (TileAtIndex(k) || IsColumnPinnedAbove(Row(k), Column(k)))
            continue;
        AddNewTile(Column(k), Row(k));
    }
}

bool GameBoard::IsColumnPinnedAbove(int row, int column) const
{
    // Starts at the given row itself, so a webbed tile also counts as pinning its own cell.
    for (int r = row; r >= 0; --r) {
        const BoardTile* tile = TileAt(column, r);
        if (tile && tile->mLock == LockSpiderWeb)
            return true;
    }
    return false;
}

int GameBoard::CountEmptyCellsBelow(const BoardTile* tile) const
{
    int column = 0, row = 0;
    CellOfTile(tile, column, row);
    if (column < 0)
        return 0;
    int n = 0;
    // Stops at the first tile below, so gaps under that tile are not counted. A tile in row 1 with
    // rows 2 to 4 empty and row 5 taken gives 3.
    for (int r = row + 1; r < kSize && !TileAt(column, r); ++r)
        ++n;
    return n;
}

// Moves the tile in the grid at once and starts the matching slide. It does nothing for a tile off
// the grid or a fall past the bottom row, but it does not check that the destination is free:
// callers pass what CountEmptyCellsBelow returned.
void GameBoard::DropTile(BoardTile* tile, int rows)
{
    if (rows <= 0)
        return;
    int column = 0, row = 0;
    CellOfTile(tile, column, row);
    if (column < 0 || row + rows > kBottomRow)
        return;
    tile->mSlideTargetY = tile->mY + kCellPitch * rows;
    tile->mSlideRemaining = kCellPitch * rows;
    tile->SetState(TileSliding);
    mGrid[static_cast<size_t>(Cell(column, row))] = nullptr;
    PlaceTileAt(tile, column, row + rows);
}

// Lets a column fall, starting with the given tile and going up, so each tile counts the space
// left by the one before. With the tile in row 1, rows 2 to 4 empty and another tile in row 0, the
// first falls 3 to row 4, the second falls 3 to row 3, and rows 0 to 2 are refilled.
void GameBoard::ReleasePinnedColumn(BoardTile* tile)
{
    const int n = CountEmptyCellsBelow(tile);
    if (n == 0)
        return;
    DropTile(tile, n);
    int column = 0, row = 0;
    // Read again because DropTile has just changed the tile's row.
    CellOfTile(tile, column, row);
    if (column < 0)
        return;
    for (int r = row - 1; r >= 0; --r) {
        BoardTile* above = TileAt(column, r);
        if (!above)
            continue;
        if (above->mLock == LockSpiderWeb)
            return;  // that web pins the rest of the column: no refill
        DropTile(above, CountEmptyCellsBelow(above));
    }
    int run = 0;
    while (run < kSize && !TileAt(column, run))
        ++run;
    for (int j = 0; j < run; ++j)
        AddNewTile(column, j);
}

void GameBoard::PopInAllTiles()
{
    for (int k = 0; k < kCells; ++k)
        if (BoardTile* tile = TileAtIndex(k))  // a cell may be empty under a restored web
            tile->SetState(TilePoppingIn);
    PlayGameSound(SOUND_COMBO_X4);
}

// --- the board's machine ---

void GameBoard::UpdateGrid(float frames)
{
    // A snapshot: a tile's update may resolve a chain and move or remove tiles of the grid. Each
    // tile still on the grid is updated once; one removed meanwhile is the falling list's now.
    const std::vector<BoardTile*> tiles = mGrid;
    for (BoardTile* tile : tiles)
        if (tile && IndexOfTile(tile) >= 0)
            tile->UpdateSmooth(frames);
}

// Entries are nulled rather than erased, and the loop goes by index, so positions hold and the
// list may grow during a tile's update. The call that finds the last tile gone already returns
// true; the caller then clears the list.
bool GameBoard::ProcessFallingTiles(float frames)
{
    bool allEmpty = true;
    for (size_t i = 0; i < mFallingTiles.size(); ++i) {
        BoardTile* tile = mFallingTiles[i];
        if (!tile)
            continue;
        if (tile->GetState() == TileGone) {
            DeferDelete(tile);
            mFallingTiles[i] = nullptr;
            continue;
        }
        allEmpty = false;
        tile->UpdateSmooth(frames);
    }
    return allEmpty;
}

void GameBoard::UpdateSmooth(float frames)
{
    SessionHost* host = Host();
    if (!host)
        return;
    ++mFrameCounter;
    if (mFrameCounter % 4 == 0) {
        ++mPathRunner;
        // The runner stays on points that have a successor: a path of 5 points gives 0 to 3. The
        // cast matters for an empty path, where the unsigned size minus 1 would wrap to a huge
        // number; as an int it is -1 and the runner returns to 0.
        if (mPathRunner >= static_cast<int>(mChainPath.size()) - 1)
            mPathRunner = 0;
    }
    if (mStreak.mPlayState == AnimatedWidget::Stepping)
        mStreak.Update();

    switch (mState) {
    case BoardIdle:
        UpdateGrid(frames);
        break;
    case BoardFilling:
        UpdateFilling(frames);
        break;
    case BoardClearing:
        UpdateGrid(frames);
        // ProcessFallingTiles must stand on the left: behind IsSettled it would be skipped while
        // the grid is still moving, and the falling tiles would stop.
        if (ProcessFallingTiles(frames) && IsSettled()) {
            mFallingTiles.clear();
            mState = BoardIdle;
            host->RefreshBonusPattern();
        }
        break;
    case BoardClearingAll:
        mFadeAlpha = 0;
        UpdateGrid(frames);
        if (ProcessFallingTiles(frames)) {
            mFallingTiles.clear();
            mTwirl.Rewind();
            mTwirl.mTickCounter = 0;
            // Without an image the twirl counts as finished at once, so BoardFadingOut does not
            // wait for an animation that cannot run.
            mTwirl.mPlayState = mTwirl.mImage ? AnimatedWidget::Stepping : AnimatedWidget::Finished;
            PlayGameSound(SOUND_WIND_TWIRL);
            for (BoardTile* tile : mGrid)
                if (tile)
                    tile->SetState(TileFadingOut);
            mState = BoardFadingOut;
        }
        break;
    case BoardFadingOut:
        if (mTwirl.mPlayState == AnimatedWidget::Stepping)
            mTwirl.Update();
        UpdateGrid(frames);
        // The twirl alone decides when the fade ends; the state of the tiles is not asked.
        if (mTwirl.mPlayState == AnimatedWidget::Finished) {
            mState = BoardFrozen;
            mFadeAlpha = 0;
        }
        break;
    case BoardShuffleStart:
    case BoardShuffling:
        UpdateShuffling();
        break;
    case BoardHunterCapture:
        UpdateHunterCapture(frames);
        break;
    default:  // Frozen: nothing moves
        break;
    }
}

void GameBoard::UpdateFilling(float frames)
{
    SessionHost* host = Host();
    // One cell appears every fifth update. With the counter starting at 0, cell 0 comes at update
    // 5 and cell 35 at update 180. Empty cells use up their turn too.
    if (mFrameCounter > 0 && mFrameCounter % 5 == 0 && mFillIndex < kCells) {
        if (BoardTile* tile = TileAtIndex(mFillIndex))
            tile->SetState(TileAppearing);
        ++mFillIndex;
    }
    // mFillIndex doubles as a phase mark: kCells means every cell has had its turn, kCells + 1
    // that the pattern step is done, so it runs once per fill.
    if (mFillIndex == kCells && IsSettled()) {
        if (!mRestoredBuild) {
            PlaceBonusPattern(false);
            int repeats = 0;
            // A placement for which CheckBonusPattern(false) holds is replaced by another. The
            // limit keeps the loop finite: at most 1001 placements, after which the last one
            // stays.
            while (CheckBonusPattern(false) && ++repeats <= 1000)
                PlaceBonusPattern(false);
        }
        mFillIndex = kCells + 1;
    }
    // A separate test rather than an else, so a board that is still settled goes idle in the same
    // update.
    if (mFillIndex == kCells + 1 && IsSettled()) {
        mState = BoardIdle;
        // The fade may not have run its course: a filled board is hidden whole, as a search
        // level promises, and nothing of it shows through the mask.
        mFadeAlpha = 255;
        host->RefreshBonusPattern();
        PlaceSearchTarget();
        mFillIndex = 0;
        mFrameCounter = 0;
    }
    UpdateGrid(frames);
    // One step per update from 0 needs 255 updates, while the cells have all had their turn after
    // 180; hence the jump to 255 above.
    mFadeAlpha = std::min(255, mFadeAlpha + 1);
}
