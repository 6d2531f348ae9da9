// Stand-ins for the string table, the bound images and the board, so content is tested alone.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/shell/content/BoardView.h"
#include "game/shell/content/ContentImage.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/StringLookup.h"

class FakeStrings : public StringLookup {
public:
    std::map<std::string, std::string> texts;
    std::string GetString(const std::string& id) const override
    {
        const auto it = texts.find(id);
        return it == texts.end() ? "error::not found " + id : it->second;
    }
};

// Answers no image, but remembers what was asked for.
class RecordingImages : public ImageResolver {
public:
    mutable std::set<std::string> asked;
    ImageHandle FindImage(const std::string& name) const override
    {
        asked.insert(name);
        return nullptr;
    }
};

// A scripted board: a list of tiles, each a creature with the food level the tile shows.
class ScriptedBoard : public BoardView {
public:
    struct Tile {
        const Creature* creature;
        int foodLevel;
    };
    std::vector<Tile> tiles;
    bool hunterOnBoard = false;

    void Add(const Creature* c, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tiles.push_back(Tile{c, c ? c->foodLevel : 0});
    }
    int CountTilesOfLevel(int foodLevel) const override
    {
        int n = 0;
        for (const Tile& t : tiles)
            n += t.foodLevel == foodLevel ? 1 : 0;
        return n;
    }
    bool HasHunterTile() const override { return hunterOnBoard; }
    int GetTileCount() const override { return static_cast<int>(tiles.size()); }
    const Creature* GetTileCreature(int i) const override { return tiles[static_cast<size_t>(i)].creature; }
    int GetTileFoodLevel(int i) const override { return tiles[static_cast<size_t>(i)].foodLevel; }
};
