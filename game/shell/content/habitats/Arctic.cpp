// Arctic: habitat 3 of the world map.
#include "game/shell/content/HabitatTable.h"

// Built once, on the first call, and shared by later callers. The food web has two top eaters,
// POLARBEAR and ORCA, and both reach HARPSEAL > POLARCOD. The food chain levels 3 and 6 rest on
// these two runs, with all three creatures counted at 6 each, so removing the HARPSEAL pairs would
// break the links between their goals.
const HabitatTable& ArcticTable()
{
    // LEMMING stands in no food web pair and WHALE only as food of ORCA; neither is a goal of a
    // food chain level. Level 1 lets both water and torch onto the board and has two features,
    // kinds 0 and 1, at 18 percent each. Levels 2, 5 and 7 set tool to -1 and list no power items
    // or features. The last numbers of level 7 read tool -1, plate -1 (none), survivor 30, pattern
    // 1, so their order matters.
    static const HabitatTable table{
        "Arctic",
        4,
        "Habitat_Arctic",
        "music/arctic.ogg",
        "IMAGE_GAME_ARCTIC_LABEL",
        "IMAGE_HABITAT_ARCTIC_BACK",
        "IMAGE_HABITAT_ARCTIC_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_POLARBEAR", 4, "IMAGE_TILE_POLARBEAR", "DESC_POLARBEAR"},
            {1, "NAME_HARPSEAL", 3, "IMAGE_TILE_HARPSEAL", "DESC_HARPSEAL"},
            {2, "NAME_POLARCOD", 2, "IMAGE_TILE_POLARCOD", "DESC_POLARCOD"},
            {3, "NAME_LEMMING", 1, "IMAGE_TILE_LEMMING", "DESC_LEMMING"},
            {4, "NAME_WHALE", 1, "IMAGE_TILE_WHALE", "DESC_WHALE"},
            {5, "NAME_ORCA", 4, "IMAGE_TILE_ORCA", "DESC_ORCA"},
        },
        // power items: index, name, item percent
        {{6, "torch", 82}, {7, "water", 87}, {8, "shuffle", 82}, {9, "hunter", 70}},
        // food web: eater > eaten
        {
            {"POLARBEAR", "HARPSEAL"},
            {"ORCA", "WHALE"},
            {"ORCA", "HARPSEAL"},
            {"HARPSEAL", "POLARCOD"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0,
             MatchPairs,
             {{"ORCA", 4}, {"LEMMING", 5}, {"water", OnBoard}, {"shuffle", OnBoard}},
             {{1, 9}},
             400,
             -1,
             0,
             1},
            {1,
             MatchSame,
             {{"WHALE", 7}, {"POLARBEAR", 9}, {"HARPSEAL", 7}, {"water", OnBoard}, {"torch", OnBoard}},
             {{0, 18}, {1, 18}},
             400,
             -1,
             0,
             6},
            {2, MatchSearch, {{"ORCA", 2}, {"WHALE", 2}, {"POLARBEAR", 2}}, {}, -1, -1, 0, 1},
            {3,
             FoodChain,
             {{"POLARBEAR", 6}, {"HARPSEAL", 6}, {"POLARCOD", 6}, {"water", OnBoard}},
             {{1, 10}},
             400,
             -1,
             0,
             1},
            {4,
             MatchSame,
             {{"POLARCOD", 10}, {"HARPSEAL", 10}, {"LEMMING", 12}, {"water", OnBoard}},
             {{1, 17}},
             400,
             -1,
             0,
             7},
            {5, MatchSearch, {{"POLARCOD", 3}, {"LEMMING", 3}, {"HARPSEAL", 2}}, {}, -1, -1, 0, 1},
            {6,
             FoodChain,
             {{"ORCA", 6}, {"HARPSEAL", 6}, {"POLARCOD", 6}, {"water", OnBoard}},
             {{1, 16}},
             400,
             -1,
             0,
             1},
            {7, MatchPairs, {{"WHALE", 5}, {"POLARBEAR", 6}}, {}, -1, -1, 30, 1},
            {8, MatchSame, {{"ORCA", 6}, {"WHALE", 9}, {"LEMMING", 9}, {"torch", OnBoard}}, {{0, 18}}, 400, -1, 0, 6},
        },
    };
    return table;
}
