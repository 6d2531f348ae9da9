// The feature events' view of the game board: the session keeps one beside its board and passes
// it to SpawnFeatureCarrier, so that the carrier always asks the board before it uses its tile.
#pragma once

#include "game/play/FeatureBoard.h"

class GameBoard;

class BoardFeatureAccess : public FeatureBoard {
public:
    explicit BoardFeatureAccess(GameBoard& board) : mBoard(board) {}

    int CountTorchItems() const override;
    int CountWaterItems() const override;
    BoardTile* TileAtIndex(int cell) const override;
    // Whether the tile still stands in a cell of the grid.
    bool IsOnBoard(const BoardTile* tile) const override;
    BriscaPHX2D::Vec2 Centre(const BoardTile* tile) const override;
    int Lock(const BoardTile* tile) const override;
    int State(const BoardTile* tile) const override;
    int FoodLevel(const BoardTile* tile) const override;
    void SetLockImage(BoardTile* tile, Quor::Image* image) override;

private:
    GameBoard& mBoard;
};
