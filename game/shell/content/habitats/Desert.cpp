// Desert: habitat 5 of the world map.
#include "game/shell/content/HabitatTable.h"

// The table is made on the first call and lives until the program exits. List order is not food
// level order: RABBIT_EU, level 2, comes at index 8 after GRASS, level 1, at index 7, and the
// power items start at 9. GRASS passes NoDescription where the other creatures here name a DESC_
// id.
const HabitatTable& DesertTable()
{
    // Food chain level 5 counts DESERTFOX and LIZARD, but the web has no direct pair for them: the
    // fox eats DESERTSNAKE and the snake eats LIZARD. DESERTSNAKE is therefore listed as OnBoard,
    // and without it the two goals would have no link between them. Levels 0 and 7 use HAWK >
    // DESERTSNAKE > LIZARD and HAWK > RABBIT_EU > GRASS. CAMEL stands in no pair and is a goal
    // only on the same kind level 1 and the search level 6. Tool is -1 on levels 3, 5, 6 and 7.
    static const HabitatTable table{
        "Desert",
        6,
        "Habitat_Desert",
        "music/desert.ogg",
        "IMAGE_GAME_DESERT_LABEL",
        "IMAGE_HABITAT_DESERT_BACK",
        "IMAGE_HABITAT_DESERT_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_DESERTFOX", 5, "IMAGE_TILE_DESERTFOX", "DESC_DESERTFOX"},
            {1, "NAME_HAWK", 5, "IMAGE_TILE_HAWK", "DESC_HAWK"},
            {2, "NAME_DESERTSNAKE", 4, "IMAGE_TILE_DESERTSNAKE", "DESC_DESERTSNAKE"},
            {3, "NAME_CAMEL", 3, "IMAGE_TILE_CAMEL", "DESC_CAMEL"},
            {4, "NAME_SCORPIO", 2, "IMAGE_TILE_SCORPIO", "DESC_SCORPIO"},
            {5, "NAME_LIZARD", 2, "IMAGE_TILE_LIZARD", "DESC_LIZARD"},
            {6, "NAME_INSECTS", 1, "IMAGE_TILE_INSECTS", "DESC_INSECTS"},
            {7, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", NoDescription},
            {8, "NAME_RABBIT_EU", 2, "IMAGE_TILE_RABBIT", "DESC_RABBIT_EU"},
        },
        // power items: index, name, item percent
        {{9, "torch", 82}, {10, "water", 87}, {11, "shuffle", 82}, {12, "hunter", 60}},
        // food web: eater > eaten
        {
            {"DESERTFOX", "DESERTSNAKE"},
            {"HAWK", "LIZARD"},
            {"HAWK", "DESERTSNAKE"},
            {"HAWK", "SCORPIO"},
            {"HAWK", "RABBIT_EU"},
            {"LIZARD", "INSECTS"},
            {"SCORPIO", "INSECTS"},
            {"RABBIT_EU", "INSECTS"},
            {"RABBIT_EU", "GRASS"},
            {"DESERTSNAKE", "LIZARD"},
            {"DESERTSNAKE", "RABBIT_EU"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0,
             FoodChain,
             {{"HAWK", 4}, {"DESERTSNAKE", 4}, {"LIZARD", 4}, {"water", OnBoard}},
             {{1, 10}},
             400,
             -1,
             0,
             1},
            {1,
             MatchSame,
             {{"CAMEL", 6}, {"SCORPIO", 6}, {"DESERTSNAKE", 6}, {"torch", OnBoard}},
             {{0, 13}},
             400,
             -1,
             0,
             6},
            {2, MatchPairs, {{"SCORPIO", 5}, {"DESERTFOX", 4}, {"water", OnBoard}}, {{1, 5}}, 400, -1, 0, 1},
            {3, MatchSearch, {{"LIZARD", 2}, {"DESERTFOX", 2}, {"DESERTSNAKE", 2}}, {}, -1, -1, 0, 1},
            {4, MatchSame, {{"LIZARD", 8}, {"RABBIT_EU", 8}, {"HAWK", 7}, {"torch", OnBoard}}, {{0, 15}}, 400, 1, 0, 5},
            {5, FoodChain, {{"DESERTFOX", 6}, {"LIZARD", 6}, {"DESERTSNAKE", OnBoard}}, {}, -1, -1, 0, 5},
            {6, MatchSearch, {{"CAMEL", 3}, {"SCORPIO", 2}, {"RABBIT_EU", 2}}, {}, -1, -1, 0, 1},
            {7, FoodChain, {{"HAWK", 4}, {"RABBIT_EU", 5}, {"GRASS", OnBoard}}, {}, -1, -1, 8, 1},
        },
    };
    return table;
}
