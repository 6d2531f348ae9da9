/*
 * Forwards each query of the feature events to the board or straight to the tile, and keeps no
 * state beyond the board reference.
 */
#include "game/play/BoardFeatureAccess.h"

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"

int BoardFeatureAccess::CountTorchItems() const { return mBoard.CountTorchItems(); }

int BoardFeatureAccess::CountWaterItems() const { return mBoard.CountWaterItems(); }

BoardTile* BoardFeatureAccess::TileAtIndex(int cell) const { return mBoard.TileAtIndex(cell); }

bool BoardFeatureAccess::IsOnBoard(const BoardTile* tile) const { return mBoard.IndexOfTile(tile) >= 0; }

// This and the tile methods below use the pointer without a null test, so a caller must hold a
// live tile, for example after asking IsOnBoard.
BriscaPHX2D::Vec2 BoardFeatureAccess::Centre(const BoardTile* tile) const { return tile->Centre(); }

int BoardFeatureAccess::Lock(const BoardTile* tile) const { return tile->mLock; }

int BoardFeatureAccess::State(const BoardTile* tile) const { return tile->GetState(); }

int BoardFeatureAccess::FoodLevel(const BoardTile* tile) const { return tile->mFoodLevel; }

void BoardFeatureAccess::SetLockImage(BoardTile* tile, Quor::Image* image) { tile->SetLockImage(image); }
