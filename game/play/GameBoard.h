// The 6 x 6 playing field of a running level. It owns its tiles (a grid of 36 cells and a list
// of tiles falling off), builds the grid for a new level or from the stored board, runs its own
// state machine (filling, idle, clearing, end-of-level fade, shuffle, hunter capture, frozen),
// turns mouse presses and drags into chains by the level's rules, lets removed tiles fall, slides
// the rest down and refills from above, holds columns a web pins, and carries the bonus pattern,
// plates, search target and survivor marks. It decides nothing that scores: that goes to the
// session through SessionHost. Its position and its tiles' positions are screen coordinates.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "bscMath.h"
#include "framework/widgets/Widget.h"
#include "game/play/PlayTypes.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/content/BoardView.h"
#include "game/shell/save/PlayerProfile.h"

namespace Quor {
class Graphics;
class Image;
class WidgetManager;
}  // namespace Quor

class BoardTile;
class Creature;
class Habitat;
class LevelInfo;
class SessionHost;

// The board's small physics scene: hidden walls and a heavy ball whose fall times the stage
// intro and the award medal. Made of the level's physics entities; the board works without one.
class BoardPhysics {
public:
    virtual ~BoardPhysics() = default;
    virtual void Create(Quor::WidgetManager* manager) = 0;
    virtual void Destroy(Quor::WidgetManager* manager) = 0;
    virtual void ResetBall() = 0;  // back to (0, 150), angle 0
    virtual BriscaPHX2D::Vec3 GetBallPlacement() const = 0;
    // Without a ball to ask, it counts as resting.
    virtual BriscaPHX2D::Vec2 GetBallVelocity() const { return BriscaPHX2D::Vec2(0.0f, 0.0f); }
};

// The vector divided by its length; a zero vector comes back unchanged.
BriscaPHX2D::Vec2 NormalizeVec2(const BriscaPHX2D::Vec2& v);

class GameBoard : public Quor::Widget, public BoardView {
public:
    static constexpr int kBallRestY = 560;

    GameBoard(Habitat* habitat, bool restore);
    ~GameBoard() override;

    // --- widget ---
    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float frames) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    using Quor::Widget::MouseDown;
    void MouseUp(int x, int y, int clickCount) override;
    using Quor::Widget::MouseUp;
    void MouseDrag(int x, int y) override;

    // --- life cycle ---
    void DeleteTiles();
    void RebuildTiles();
    void BuildTiles();
    void SetBoardState(int state);
    int GetBoardState() const { return mState; }
    void SetPhysics(std::unique_ptr<BoardPhysics> physics) { mPhysics = std::move(physics); }
    BoardPhysics* GetPhysics() const { return mPhysics.get(); }
    void ResetMedalBody();

    // --- grid queries ---
    BoardTile* TileAt(int column, int row) const;
    BoardTile* TileAtIndex(int index) const;
    void CellOfTile(const BoardTile* tile, int& column, int& row) const;  // -1, 0 when off the grid
    int IndexOfTile(const BoardTile* tile) const;
    int RowOfTile(const BoardTile* tile) const;
    void PlaceTileAt(BoardTile* tile, int column, int row);
    void ClearCellOfTile(const BoardTile* tile);
    BoardTile* CreateTile(int row, int column, Creature* creature, int pxAbove);
    bool IsSettled() const;
    int CountTilesOfLevel(int foodLevel) const override;
    bool HasHunterTile() const override;
    int GetTileCount() const override;
    const Creature* GetTileCreature(int i) const override;
    int GetTileFoodLevel(int i) const override;
    int CountShuffleItems() const;
    int CountWaterItems() const;
    int CountTorchItems() const;
    bool BottomRowHasNoItem() const;
    // The cell as the stored board keeps it ("null" for an empty cell).
    SavedTile SavedCell(int index) const;

    // --- board changes after a chain (in this order: drop distances, removal, gravity) ---
    void ComputeDropDistances();
    void RemoveChainTiles();
    void ApplyGravityAndRefill();
    void ReleasePinnedColumn(BoardTile* tile);
    bool IsColumnPinnedAbove(int row, int column) const;
    int CountEmptyCellsBelow(const BoardTile* tile) const;
    void DropTile(BoardTile* tile, int rows);
    void PopInAllTiles();

    // --- chain input and rules ---
    BoardTile* TileAtPoint(int x, int y) const;  // board-local point
    bool IsNextToChainEnd(const BoardTile* tile) const;
    bool TryAddToChain(BoardTile* tile, int mode);
    void ClearChain();
    bool IsInChain(const BoardTile* tile) const;
    bool IsChainEnd(const BoardTile* tile) const;
    void PopChainEnd();
    void HighlightCandidates(const BoardTile* tile);
    void ClearHighlights();
    void BuildChainPath();
    bool NoMoveLeft() const;
    bool HasHigherAndLowerNeighbour(int cell) const;
    int CountSameNeighbours(int cell) const;
    int CountPairNeighbours(int cell) const;
    const std::vector<BoardTile*>& GetChain() const { return mChain; }
    BoardTile* GetPressedTile() const { return mPressedTile; }

    // --- what resolution asks about the chain ---
    BriscaPHX2D::Vec2 ChainCentre() const;
    int CountOtherTilesOfCreature(const BoardTile* tile) const;
    bool ChainFillsColumn() const;
    bool ChainFillsRow() const;
    bool ChainFillsDiagonal() const;
    bool CountChainTowardGoals(LevelInfo& level) const;
    void MarkGoalsHitByChain(std::vector<bool>& hits, const LevelInfo& level) const;

    // --- bonus patterns and plates ---
    void PlaceBonusPattern(bool playSound);
    bool CheckBonusPattern(bool resolve);
    void BuildScatteredPattern(int count);
    std::vector<int> PatternCellList() const;
    void ResetCellStatus();
    int CountUnclearedCells() const;

    // --- shuffle ---
    void ShuffleRound();
    void SwapTiles(int a, int b);
    void StartShuffleEffect();
    void UpdateShuffleEffects();
    void DrawShuffleEffects(Quor::Graphics* g);

    // --- hunter, search target, survivor game ---
    void StartHunterCapture(BoardTile* hunter);
    void PlaceSearchTarget();
    int CountSearchTargets() const;
    void InfectRandomTile();
    void SpreadInfection(const BoardTile* tile);
    int CountInfectedTiles() const;
    int CountLostTiles() const;
    void ResetRescuedMarks();
    void MarkCellRescued(const BoardTile* tile);
    bool IsCellRescued(int index) const;
    int CountRescuedCells() const;

    // Fields the session and the stored board read and write.
    int mShuffleRound = 0;
    bool mRestore = false;
    bool mKeepCellStatus = false;
    std::array<bool, BoardGeometry::kCells> mRescued{};
    std::array<int, BoardGeometry::kCells> mCellStatus{};
    std::array<bool, kPlateKindCount> mPlateBonusGiven{};
    int mPatternKind = PatternNone;
    int mPatternAnchor = 0;
    std::vector<int> mPatternCells;
    int mFadeAlpha = 0;
    int mFrameCounter = 0;
    int mFillIndex = 0;
    int mPathRunner = 0;
    int mMouseX = 0;
    int mMouseY = 0;
    bool mChainGoesUp = false;
    std::vector<BoardTile*> mFallingTiles;
    Habitat* mHabitat = nullptr;
    Quor::Image* mSearchMask = nullptr;

    struct PathPoint {
        float x, y, angle;
    };
    std::vector<PathPoint> mChainPath;

    // Hunter capture.
    std::vector<BoardTile*> mVictims;
    std::vector<BriscaPHX2D::Vec2> mNetVelocities;
    std::vector<BriscaPHX2D::Vec2> mNetPositions;
    BriscaPHX2D::Vec2 mNetStart{0.0f, 0.0f};
    int mCaptureFrames = 0;
    int mSavedState = BoardIdle;
    BoardTile* mHunterTile = nullptr;

    AnimatedWidget mTwirl;
    AnimatedWidget mStreak;
    std::vector<std::unique_ptr<AnimatedWidget>> mShuffleEffects;

private:
    SessionHost* Host() const;
    int SessionMode() const;
    int LevelMode() const;
    bool SurvivorActive() const;
    void UpdateGrid(float frames);
    bool ProcessFallingTiles(float frames);  // true when every entry is empty
    void UpdateFilling(float frames);
    void UpdateShuffling();
    void UpdateHunterCapture(float frames);
    void AddNewTile(int column, int row);
    bool PatternFits(int kind, int cell) const;
    void ForgetTile(const BoardTile* tile);
    void DrawPatternFrame(Quor::Graphics* g);
    void DrawChainPath(Quor::Graphics* g);
    void DrawSearchMask(Quor::Graphics* g);
    void DrawStageIntro(Quor::Graphics* g);
    void DrawTileAt(Quor::Graphics* g, BoardTile* tile);
    bool LinkedBelow(const BoardTile* eater, const BoardTile* eaten) const;

    std::vector<BoardTile*> mGrid;  // cell order; null = empty cell
    std::vector<BoardTile*> mChain;
    BoardTile* mPressedTile = nullptr;
    int mState = BoardFilling;
    bool mRestoredBuild = false;  // the grid came from the stored board: keep its pattern
    std::unique_ptr<BoardPhysics> mPhysics;
};
