// Australia: habitat 8 of the world map.
#include "game/shell/content/HabitatTable.h"

// The first call builds the table and each later call returns the same object. The spelling
// KANGROO is the key shared by the name id and the goals of levels 0, 2 and 4, so changing it in
// one place alone would leave the goals naming a creature that is not in the list. The eagle's key
// is WEDGEEAGLE, although its tile image id has an underscore, IMAGE_TILE_WEDGE_EAGLE.
const HabitatTable& AustraliaTable()
{
    // There are three power items here, 9 to 11, and no water, so no level lists water as a goal
    // entry, and the features are all of kind 0, on levels that let torch onto the board. KOALA
    // and KANGROO stand in no food web pair and serve only same kind and pair levels. The food
    // chain levels 1, 3 and 5 follow the web: DINGO > RABBIT_EU > GRASS, WEDGEEAGLE >
    // FRILLEDLIZARD > INSECTS and DINGO > EMU > INSECTS.
    static const HabitatTable table{
        "Australia",
        9,
        "Habitat_Australia",
        "music/australia.ogg",
        "IMAGE_GAME_AUSTRALIA_LABEL",
        "IMAGE_HABITAT_AUSTRALIA_BACK",
        "IMAGE_HABITAT_AUSTRALIA_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_DINGO", 5, "IMAGE_TILE_DINGO", "DESC_DINGO"},
            {1, "NAME_WEDGEEAGLE", 5, "IMAGE_TILE_WEDGE_EAGLE", "DESC_WEDGEEAGLE"},
            {2, "NAME_EMU", 4, "IMAGE_TILE_EMU", "DESC_EMU"},
            {3, "NAME_FRILLEDLIZARD", 4, "IMAGE_TILE_FRILLEDLIZARD", "DESC_FRILLEDLIZARD"},
            {4, "NAME_RABBIT_EU", 2, "IMAGE_TILE_RABBIT", "DESC_RABBIT_EU"},
            {5, "NAME_INSECTS", 1, "IMAGE_TILE_INSECTS", "DESC_INSECTS"},
            {6, "NAME_KOALA", 3, "IMAGE_TILE_KOALA", "DESC_KOALA"},
            {7, "NAME_KANGROO", 3, "IMAGE_TILE_KANGROO", "DESC_KANGROO"},
            {8, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{9, "torch", 82}, {10, "shuffle", 82}, {11, "hunter", 80}},
        // food web: eater > eaten
        {
            {"DINGO", "RABBIT_EU"},
            {"DINGO", "FRILLEDLIZARD"},
            {"DINGO", "EMU"},
            {"WEDGEEAGLE", "RABBIT_EU"},
            {"WEDGEEAGLE", "FRILLEDLIZARD"},
            {"FRILLEDLIZARD", "INSECTS"},
            {"EMU", "INSECTS"},
            {"RABBIT_EU", "INSECTS"},
            {"RABBIT_EU", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0,
             MatchSame,
             {{"KANGROO", 7}, {"KOALA", 6}, {"FRILLEDLIZARD", 6}, {"torch", OnBoard}},
             {{0, 15}},
             400,
             -1,
             0,
             1},
            {1,
             FoodChain,
             {{"DINGO", 8}, {"RABBIT_EU", 8}, {"GRASS", OnBoard}, {"shuffle", OnBoard}},
             {},
             400,
             -1,
             0,
             1},
            {2, MatchPairs, {{"KANGROO", 7}, {"KOALA", 8}, {"shuffle", OnBoard}}, {}, 400, -1, 0, 1},
            {3, FoodChain, {{"WEDGEEAGLE", 6}, {"FRILLEDLIZARD", 6}, {"INSECTS", OnBoard}}, {}, 400, -1, 0, 6},
            {4, MatchSame, {{"DINGO", 6}, {"KANGROO", 6}, {"EMU", 6}, {"torch", OnBoard}}, {{0, 12}}, 400, -1, 0, 6},
            {5, FoodChain, {{"DINGO", 8}, {"EMU", 8}, {"INSECTS", OnBoard}}, {}, 400, -1, 0, 6},
            {6, MatchSame, {{"DINGO", 6}, {"EMU", 7}, {"KOALA", 8}, {"torch", OnBoard}}, {{0, 17}}, 400, -1, 0, 6},
            {7, MatchPairs, {{"DINGO", 8}, {"EMU", 9}}, {}, 400, -1, 0, 1},
            {8,
             MatchSame,
             {{"WEDGEEAGLE", 10}, {"KOALA", 14}, {"FRILLEDLIZARD", 17}, {"torch", OnBoard}},
             {{0, 17}},
             400,
             -1,
             0,
             1},
        },
    };
    return table;
}
