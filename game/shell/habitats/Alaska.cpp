// Alaska: habitat 2 of the world map.
#include "game/shell/HabitatTable.h"

// The table is built once, on the first call, and later calls return the same object. Every
// creature here stands in at least one food web pair, and the longest run goes through all five
// food levels: BLACKBEAR > REDFOX > SNOWYOWL > GROUNDSQUIRREL > INSECTS, 5 down to 1.
const HabitatTable& AlaskaTable()
{
    // The OnBoard creature of a food chain level need not be a plant: level 2 counts BLACKBEAR and
    // REDFOX and adds ARCTICHARE, which REDFOX eats. Feature kinds go with the items on the board:
    // kind 1 where water is listed, kind 0 where torch is, and both on level 3, at 18 percent for
    // kind 0 and 17 for kind 1. Survivor is 80 on levels 0 to 3, 70 on level 4 and 0 on level 5,
    // which also has tool -1 and no power items.
    static const HabitatTable table{
        "Alaska", 3, "Habitat_Alaska", "music/alaska.ogg",
        "IMAGE_GAME_ALASKA_LABEL", "IMAGE_HABITAT_ALASKA_BACK", "IMAGE_HABITAT_ALASKA_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_BLACKBEAR", 5, "IMAGE_TILE_BLACKBEAR", "DESC_BLACKBEAR"},
            {1, "NAME_REDFOX", 4, "IMAGE_TILE_REDFOX", "DESC_REDFOX"},
            {2, "NAME_SNOWYOWL", 3, "IMAGE_TILE_SNOWYOWL", "DESC_SNOWYOWL"},
            {3, "NAME_GROUNDSQUIRREL", 2, "IMAGE_TILE_GROUNDSQUIRREL", "DESC_GROUNDSQUIRREL"},
            {4, "NAME_ARCTICHARE", 2, "IMAGE_TILE_ARCTICHARE", "DESC_ARCTICHARE"},
            {5, "NAME_MOOSE", 2, "IMAGE_TILE_MOOSE", "DESC_MOOSE"},
            {6, "NAME_INSECTS", 1, "IMAGE_TILE_INSECTS", "DESC_INSECTS"},
            {7, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{8, "torch", 76}, {9, "water", 73}, {10, "shuffle", 40}, {11, "hunter", 60}},
        // food web: eater > eaten
        {
            {"BLACKBEAR", "MOOSE"},
            {"BLACKBEAR", "REDFOX"},
            {"BLACKBEAR", "GRASS"},
            {"BLACKBEAR", "INSECTS"},
            {"REDFOX", "GROUNDSQUIRREL"},
            {"REDFOX", "ARCTICHARE"},
            {"REDFOX", "SNOWYOWL"},
            {"GROUNDSQUIRREL", "INSECTS"},
            {"SNOWYOWL", "ARCTICHARE"},
            {"SNOWYOWL", "GROUNDSQUIRREL"},
            {"SNOWYOWL", "INSECTS"},
            {"ARCTICHARE", "INSECTS"},
            {"ARCTICHARE", "GRASS"},
            {"MOOSE", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, FoodChain, {{"ARCTICHARE", 6}, {"REDFOX", 6}, {"INSECTS", OnBoard}, {"water", OnBoard}}, {{1, 9}}, 400, -1, 80, 1},
            {1, MatchSame, {{"MOOSE", 6}, {"ARCTICHARE", 4}, {"GROUNDSQUIRREL", 6}, {"water", OnBoard}, {"shuffle", OnBoard}}, {{1, 12}}, 400, -1, 80, 6},
            {2, FoodChain, {{"BLACKBEAR", 4}, {"REDFOX", 3}, {"ARCTICHARE", OnBoard}, {"torch", OnBoard}}, {{0, 7}}, 400, -1, 80, 2},
            {3, MatchSame, {{"BLACKBEAR", 8}, {"REDFOX", 7}, {"SNOWYOWL", 7}, {"torch", OnBoard}, {"water", OnBoard}}, {{0, 18}, {1, 17}}, 400, -1, 80, 6},
            {4, FoodChain, {{"SNOWYOWL", 4}, {"GROUNDSQUIRREL", 4}, {"INSECTS", OnBoard}, {"water", OnBoard}}, {{1, 14}}, 400, -1, 70, 6},
            {5, MatchPairs, {{"BLACKBEAR", 3}, {"MOOSE", 3}}, {}, -1, -1, 0, 1},
        },
    };
    return table;
}
