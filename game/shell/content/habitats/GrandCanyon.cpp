// Grand Canyon: habitat 1 of the world map.
#include "game/shell/content/HabitatTable.h"

// Built on the first call, then shared. The habitat name has a space, "Grand Canyon", while the
// resource group is "Habitat_GrandCanyon", so neither can be made from the other by adding a
// prefix. The rabbit's key is RABBIT_GC, not the RABBIT_EU of Desert and Australia, though all
// three tables give it IMAGE_TILE_RABBIT.
const HabitatTable& GrandCanyonTable()
{
    // An eater may skip food levels: COYOTE, level 4, eats RATTLESNAKE at 3, RABBIT_GC at 2 and
    // GRASS at 1. The longest run in the web steps through all five: COUGAR > COYOTE > RATTLESNAKE
    // > RABBIT_GC > GRASS. Food chain levels 0 and 3 ask for shorter ones, EAGLE > RABBIT_GC >
    // GRASS and COUGAR > ELK > GRASS, with GRASS OnBoard. Levels 2 and 4 let torch onto the board
    // and have a feature of kind 0, at 12 and 14 percent.
    static const HabitatTable table{
        "Grand Canyon",
        2,
        "Habitat_GrandCanyon",
        "music/grandcanyon.ogg",
        "IMAGE_GAME_GRANDCANYON_LABEL",
        "IMAGE_HABITAT_GRANDCANYON_BACK",
        "IMAGE_HABITAT_GRANDCANYON_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_EAGLE", 5, "IMAGE_TILE_EAGLE", "DESC_BALDEAGLE"},
            {1, "NAME_RATTLESNAKE", 3, "IMAGE_TILE_SNAKE", "DESC_RATTLESNAKE"},
            {2, "NAME_COUGAR", 5, "IMAGE_TILE_COUGAR", "DESC_COUGAR"},
            {3, "NAME_COYOTE", 4, "IMAGE_TILE_COYOTE", "DESC_COYOTE"},
            {4, "NAME_INSECTS", 1, "IMAGE_TILE_INSECTS", "DESC_INSECTS"},
            {5, "NAME_RABBIT_GC", 2, "IMAGE_TILE_RABBIT", "DESC_RABBIT"},
            {6, "NAME_RACCOON", 2, "IMAGE_TILE_RACCOON", "DESC_RACCOON"},
            {7, "NAME_ELK", 2, "IMAGE_TILE_DEER", "DESC_ELK"},
            {8, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{9, "torch", 80}, {10, "water", 70}, {11, "shuffle", 85}, {12, "hunter", 40}},
        // food web: eater > eaten
        {
            {"EAGLE", "RATTLESNAKE"},
            {"EAGLE", "RABBIT_GC"},
            {"COYOTE", "ELK"},
            {"COYOTE", "RABBIT_GC"},
            {"COYOTE", "RATTLESNAKE"},
            {"COYOTE", "RACCOON"},
            {"COYOTE", "INSECTS"},
            {"COYOTE", "GRASS"},
            {"COUGAR", "COYOTE"},
            {"COUGAR", "RABBIT_GC"},
            {"COUGAR", "ELK"},
            {"COUGAR", "RACCOON"},
            {"RACCOON", "INSECTS"},
            {"RABBIT_GC", "GRASS"},
            {"RATTLESNAKE", "RABBIT_GC"},
            {"ELK", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, FoodChain, {{"EAGLE", 6}, {"RABBIT_GC", 6}, {"GRASS", OnBoard}}, {}, 400, -1, 0, 1},
            {1, MatchSame, {{"COYOTE", 3}, {"EAGLE", 5}, {"RATTLESNAKE", 3}, {"hunter", OnBoard}}, {}, 400, -1, 0, 6},
            {2, MatchSame, {{"ELK", 4}, {"RACCOON", 4}, {"EAGLE", 5}, {"torch", OnBoard}}, {{0, 12}}, 400, -1, 0, 6},
            {3, FoodChain, {{"COUGAR", 4}, {"ELK", 4}, {"GRASS", OnBoard}}, {}, 400, -1, 0, 6},
            {4,
             MatchSame,
             {{"RACCOON", 10}, {"EAGLE", 8}, {"RABBIT_GC", 6}, {"torch", OnBoard}},
             {{0, 14}},
             400,
             -1,
             2,
             1},
        },
    };
    return table;
}
