// Asia: habitat 7 of the world map.
#include "game/shell/content/HabitatTable.h"

// A creature's name id, tile image and description id are set separately and do not follow from
// each other: REDDEER uses IMAGE_TILE_DEER and DESC_ASIANDEER, and TIGER uses
// IMAGE_TILE_BENGALTIGER. Goals and food web pairs go by the name id without NAME_, so a goal for
// this deer must say REDDEER, not DEER.
const HabitatTable& AsiaTable()
{
    // Food levels belong to the habitat, not the creature: ELEPHANT is 2 here and 4 in Africa. The
    // web falls into two parts, TIGER over REDDEER and BUFFALO over GRASS, and MONGOOSE over
    // KINGCOBRA alone. The only food chain level, 2, uses the first part: 10 TIGER, 10 REDDEER and
    // GRASS OnBoard without a count. Levels 0 and 3 carry plate 2 (golden).
    static const HabitatTable table{
        "Asia",
        8,
        "Habitat_Asia",
        "music/asia.ogg",
        "IMAGE_GAME_ASIA_LABEL",
        "IMAGE_HABITAT_ASIA_BACK",
        "IMAGE_HABITAT_ASIA_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_TIGER", 5, "IMAGE_TILE_BENGALTIGER", "DESC_TIGER"},
            {1, "NAME_REDDEER", 4, "IMAGE_TILE_DEER", "DESC_ASIANDEER"},
            {2, "NAME_BUFFALO", 4, "IMAGE_TILE_BUFFALO", "DESC_BUFFALO"},
            {3, "NAME_MONGOOSE", 4, "IMAGE_TILE_MONGOOSE", "DESC_MONGOOSE"},
            {4, "NAME_KINGCOBRA", 3, "IMAGE_TILE_KINGCOBRA", "DESC_KINGCOBRA"},
            {5, "NAME_PANDA", 2, "IMAGE_TILE_PANDA", "DESC_PANDA"},
            {6, "NAME_ELEPHANT", 2, "IMAGE_TILE_ELEPHANT", "DESC_ASIANELEPHANT"},
            {7, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{8, "torch", 82}, {9, "water", 87}, {10, "shuffle", 82}, {11, "hunter", 80}},
        // food web: eater > eaten
        {
            {"TIGER", "BUFFALO"},
            {"TIGER", "REDDEER"},
            {"MONGOOSE", "KINGCOBRA"},
            {"REDDEER", "GRASS"},
            {"BUFFALO", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0,
             MatchSame,
             {{"ELEPHANT", 14}, {"BUFFALO", 10}, {"KINGCOBRA", 12}, {"torch", OnBoard}},
             {{0, 13}},
             400,
             2,
             0,
             6},
            {1, MatchPairs, {{"TIGER", 8}, {"PANDA", 8}, {"water", OnBoard}}, {}, 400, -1, 0, 1},
            {2, FoodChain, {{"TIGER", 10}, {"REDDEER", 10}, {"GRASS", OnBoard}}, {{1, 12}}, 400, -1, 0, 6},
            {3,
             MatchSame,
             {{"REDDEER", 7}, {"MONGOOSE", 6}, {"PANDA", 8}, {"water", OnBoard}},
             {{1, 16}},
             400,
             2,
             0,
             7},
            {4, MatchPairs, {{"KINGCOBRA", 6}, {"MONGOOSE", 6}, {"shuffle", OnBoard}}, {}, 400, -1, 0, 1},
            {5, MatchPairs, {{"TIGER", 10}, {"ELEPHANT", 10}}, {}, -1, -1, 0, 1},
        },
    };
    return table;
}
