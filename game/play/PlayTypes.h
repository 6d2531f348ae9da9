// The small vocabulary shared by the running level: the session's and the board's states, the
// tile states and locks, the power tools, the bonus-pattern kinds and the board's geometry.
// Values are fixed: they are stored in saved games, compared by screens and written by entities.
#pragma once

// The level's flow, driven once per drawn frame by the session. Screens and entities set it to
// hand control back.
enum SessionState : int {
    SessionOpenMap = 0,
    SessionMapShown = 1,
    SessionMapClosed = 2,
    SessionStartLevel = 3,
    SessionPanelsFadeIn = 4,
    SessionPlaying = 5,  // the only state in which the board takes input
    SessionSurvivorIntro = 6,
    SessionWebBurstEffect = 7,
    SessionFeatureAwaitIdle = 8,
    SessionFeatureInFlight = 9,
    SessionFlushEntityRemovals = 10,
    SessionGoalsMetNextLevel = 11,
    SessionNewBoard = 12,
    SessionNewBoardSettling = 13,
    SessionHabitatGoalsMet = 14,
    SessionStartMiniGame = 15,
    SessionMiniGameRunning = 16,
    SessionLevelCompleteShown = 17,
    SessionGameOver = 18,
    SessionNewAwardShown = 19,
    SessionMasterComboRebuild = 20,
};
constexpr int kSessionStateCount = 21;

// The board's own machine. 0, 1 and 4 are never entered; 4 would behave like Frozen.
enum BoardState : int {
    BoardIdle = 2,
    BoardFilling = 3,
    BoardClearing = 5,
    BoardClearingAll = 6,
    BoardFadingOut = 7,
    BoardShuffleStart = 8,
    BoardShuffling = 9,
    BoardFrozen = 10,
    BoardHunterCapture = 11,
};

enum TileState : int {
    TileIdle = 0,
    TileHidden = 1,
    TileSliding = 2,
    TileReleased = 3,
    TileFallingOff = 4,
    TileGone = 5,
    TileFadingOut = 6,
    TileAppearing = 7,
    TileInfected = 8,
    TileUnlocking = 9,
    TilePoppingIn = 10,
};

// What holds a tile in place; stored in saved boards.
enum TileLock : int {
    LockNone = -1,
    LockSpiderWeb = 0,  // burnt with the torch
    LockBananas = 1,    // washed off with water
    LockCage = 2,       // put on by the hunter, opens in the bottom row
};

// The armed tool; its value equals the lock it removes.
enum ToolKind : int { ToolNone = -1, ToolTorch = 0, ToolWater = 1 };

// Kinds 0..5 are placed by their top-left anchor cell, 6..8 by a list of scattered cells.
enum BonusPattern : int {
    PatternNone = -1,
    PatternTwoAcross = 0,
    PatternTwoDown = 1,
    PatternThreeAcross = 2,
    PatternThreeDown = 3,
    PatternSquare = 4,
    PatternEll = 5,  // the anchor, the cell below it and the cell right of that one
    PatternScattered2 = 6,
    PatternScattered3 = 7,
    PatternScattered4 = 8,
};

// The board's geometry. Cell index = column + 6 x row; row 0 is the top, row 5 the bottom.
namespace BoardGeometry {
constexpr int kSize = 6;  // columns and rows
constexpr int kCells = kSize * kSize;
constexpr int kBottomRow = kSize - 1;
constexpr int kCellPitch = 89;    // px between cells, both directions
constexpr int kTileSize = 86;     // px, square
constexpr int kTileOffsetX = -6;  // a tile's left edge relative to its cell's column start
constexpr int kBoardX = 256;      // screen position and size of the board widget
constexpr int kBoardY = 16;
constexpr int kBoardPixels = 532;
constexpr int kRefillHeight = 516;  // new tiles slide in from this far above their cell
constexpr int kSlideStep = 8;       // px per drawn frame

constexpr int Column(int cell) { return cell % kSize; }
constexpr int Row(int cell) { return cell / kSize; }
constexpr int Cell(int column, int row) { return column + kSize * row; }
constexpr bool InGrid(int column, int row) { return column >= 0 && column < kSize && row >= 0 && row < kSize; }
}  // namespace BoardGeometry
