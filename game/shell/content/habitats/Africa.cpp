// Africa: habitat 6 of the world map.
#include "game/shell/content/HabitatTable.h"

// The one Africa table is built on the first call and kept until the program exits, so the
// returned reference stays valid between calls. Goals and food web pairs name a creature by its
// name id without the NAME_ prefix, LION for NAME_LION, and goals name power items by their plain
// name, so a renamed creature has to change in all of these lists.
const HabitatTable& AfricaTable()
{
    // Values go in by position, so two swapped numbers still compile. Level 0 ends with feature
    // kind 0 at 16 percent, tool 400, plate 0 (copper), survivor 0 and pattern 6. GIRAFFE and
    // ELEPHANT stand in no food web pair and are goals only on same kind and search levels. The
    // one food chain level, 1, takes three creatures the web links directly: LION > IMPALA >
    // GRASS.
    static const HabitatTable table{
        "Africa",
        7,
        "Habitat_Africa",
        "music/africa.ogg",
        "IMAGE_GAME_AFRICA_LABEL",
        "IMAGE_HABITAT_AFRICA_BACK",
        "IMAGE_HABITAT_AFRICA_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_LION", 5, "IMAGE_TILE_LION", "DESC_LION"},
            {1, "NAME_IMPALA", 3, "IMAGE_TILE_IMPALA", "DESC_IMPALA"},
            {2, "NAME_CHEETAH", 5, "IMAGE_TILE_CHEETAH", "DESC_CHEETAH"},
            {3, "NAME_GNU", 3, "IMAGE_TILE_GNU", "DESC_GNU"},
            {4, "NAME_ZEBRA", 3, "IMAGE_TILE_ZEBRA", "DESC_ZEBRA"},
            {5, "NAME_GIRAFFE", 4, "IMAGE_TILE_GIRAFFE", "DESC_GIRAFFE"},
            {6, "NAME_ELEPHANT", 4, "IMAGE_TILE_ELEPHANT", "DESC_ELEPHANT"},
            {7, "NAME_GRASS", 2, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{8, "torch", 82}, {9, "water", 87}, {10, "shuffle", 82}, {11, "hunter", 80}},
        // food web: eater > eaten
        {
            {"LION", "IMPALA"},
            {"LION", "GNU"},
            {"LION", "ZEBRA"},
            {"CHEETAH", "IMPALA"},
            {"CHEETAH", "GNU"},
            {"CHEETAH", "ZEBRA"},
            {"GNU", "GRASS"},
            {"ZEBRA", "GRASS"},
            {"IMPALA", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, MatchSame, {{"ELEPHANT", 5}, {"GIRAFFE", 7}, {"GNU", 9}, {"torch", OnBoard}}, {{0, 16}}, 400, 0, 0, 6},
            {1,
             FoodChain,
             {{"LION", 6}, {"IMPALA", 6}, {"GRASS", OnBoard}, {"hunter", OnBoard}, {"shuffle", OnBoard}},
             {},
             400,
             -1,
             0,
             6},
            {2, MatchPairs, {{"ZEBRA", 5}, {"IMPALA", 5}, {"water", OnBoard}}, {{1, 17}}, 400, -1, 0, 1},
            {3, MatchSame, {{"ZEBRA", 8}, {"ELEPHANT", 7}, {"IMPALA", 7}, {"water", OnBoard}}, {{1, 18}}, 400, 1, 0, 7},
            {4, MatchSearch, {{"LION", 3}, {"CHEETAH", 3}, {"GNU", 3}}, {}, 400, -1, 0, 1},
            {5, MatchPairs, {{"LION", 6}, {"CHEETAH", 6}}, {}, 400, -1, 10, 1},
            {6, MatchSame, {{"LION", 12}, {"CHEETAH", 12}, {"GNU", 12}, {"water", OnBoard}}, {{1, 17}}, 400, 2, 0, 5},
            {7, MatchSearch, {{"ELEPHANT", 3}, {"GIRAFFE", 3}, {"ZEBRA", 4}}, {}, 400, -1, 0, 1},
        },
    };
    return table;
}
