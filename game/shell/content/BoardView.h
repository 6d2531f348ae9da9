// What the creature pickers may see of the board: counts by food level, whether a hunter is on
// it, and each tile's creature and food level. The board implements it; tests script it.
#pragma once

class Creature;

class BoardView {
public:
    virtual ~BoardView() = default;
    virtual int CountTilesOfLevel(int foodLevel) const = 0;
    virtual bool HasHunterTile() const = 0;
    virtual int GetTileCount() const = 0;
    // Tile i's creature (may be null) and food level, for 0 <= i < GetTileCount().
    virtual const Creature* GetTileCreature(int i) const = 0;
    virtual int GetTileFoodLevel(int i) const = 0;
};
