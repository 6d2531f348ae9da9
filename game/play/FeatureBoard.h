// What a feature event needs of the board: the power items on it, its tiles by cell, and each
// tile's place, lock, state and creature. The carrier asks before every use whether its tile is
// still on the board, since automatic chains may run while it flies.
#pragma once

#include "bscMath.h"

namespace Quor {
class Image;
}
class BoardTile;

class FeatureBoard {
public:
    virtual ~FeatureBoard() = default;

    virtual int CountTorchItems() const = 0;
    virtual int CountWaterItems() const = 0;
    // Null for an empty cell.
    virtual BoardTile* TileAtIndex(int cell) const = 0;
    virtual bool IsOnBoard(const BoardTile* tile) const = 0;

    // The tile must be on the board.
    virtual BriscaPHX2D::Vec2 Centre(const BoardTile* tile) const = 0;
    virtual int Lock(const BoardTile* tile) const = 0;       // TileLock
    virtual int State(const BoardTile* tile) const = 0;      // TileState
    virtual int FoodLevel(const BoardTile* tile) const = 0;  // below 0 for a power item
    virtual void SetLockImage(BoardTile* tile, Quor::Image* image) = 0;
};
