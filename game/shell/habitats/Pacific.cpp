// Pacific: habitat 9 of the world map.
#include "game/shell/HabitatTable.h"

// Works like EuropeTable: the first call builds the static table, and C++ makes that
// initialisation thread-safe; later calls only return the reference.
const HabitatTable& PacificTable()
{
    // Ten creatures take indices 0 to 9, so torch is 10 here but 9 in Europe; adding a creature
    // means shifting the power items. An eater's food level is higher than that of its prey,
    // though steps may be skipped: ORCA at 5 eats FISHGEN at 1. CLOWNFISH and BUTTERFLYFISH are in
    // no pair, so they are goals only outside FoodChain levels. MatchPairs levels count two
    // creatures, MatchSame and MatchSearch three. In level 1 the feature {0, 13} is kind 0 at 13
    // percent, and torch is listed with it.
    static const HabitatTable table{
        "Pacific", 10, "Habitat_Pacific", "music/pacific.ogg",
        "IMAGE_GAME_PACIFIC_LABEL", "IMAGE_HABITAT_PACIFIC_BACK", "IMAGE_HABITAT_PACIFIC_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_WHITEVRENN", 5, "IMAGE_TILE_GREATWHITEVRENN", "DESC_GREATWHITE"},
            {1, "NAME_STINGRAY", 4, "IMAGE_TILE_STINGRAY", "DESC_STINGRAY"},
            {2, "NAME_SEALION", 4, "IMAGE_TILE_SEALION", "DESC_SEALION"},
            {3, "NAME_SEAHORSE", 2, "IMAGE_TILE_SEAHORSE", "DESC_SEAHORSE"},
            {4, "NAME_SQUID", 3, "IMAGE_TILE_SQUID", "DESC_SQUID"},
            {5, "NAME_FISHGEN", 1, "IMAGE_TILE_GENERICFISH", "DESC_FISHGEN"},
            {6, "NAME_CLOWNFISH", 1, "IMAGE_TILE_CLOWNFISH", "DESC_CLOWNFISH"},
            {7, "NAME_BUTTERFLYFISH", 1, "IMAGE_TILE_BUTTERFLYFISH", "DESC_BUTTERFLYFISH"},
            {8, "NAME_ORCA", 5, "IMAGE_TILE_ORCA", "DESC_ORCA"},
            {9, "NAME_WHALE", 2, "IMAGE_TILE_WHALE", "DESC_WHALE"},
        },
        // power items: index, name, item percent
        {{10, "torch", 82}, {11, "water", 87}, {12, "shuffle", 82}, {13, "hunter", 80}},
        // food web: eater > eaten
        {
            {"WHITEVRENN", "SEALION"},
            {"WHITEVRENN", "STINGRAY"},
            {"SEALION", "FISHGEN"},
            {"SEALION", "SQUID"},
            {"SQUID", "FISHGEN"},
            {"STINGRAY", "SEAHORSE"},
            {"STINGRAY", "FISHGEN"},
            {"ORCA", "SEALION"},
            {"ORCA", "FISHGEN"},
            {"ORCA", "SQUID"},
            {"ORCA", "WHALE"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, MatchPairs, {{"WHITEVRENN", 4}, {"SQUID", 4}}, {}, 400, -1, 0, 1},
            {1, MatchSame, {{"SEAHORSE", 9}, {"CLOWNFISH", 10}, {"STINGRAY", 12}, {"torch", OnBoard}}, {{0, 13}}, 400, -1, 0, 6},
            {2, FoodChain, {{"WHITEVRENN", 8}, {"SEALION", 8}, {"FISHGEN", OnBoard}}, {}, 400, -1, 0, 3},
            {3, MatchPairs, {{"BUTTERFLYFISH", 8}, {"STINGRAY", 8}}, {}, 400, -1, 0, 1},
            {4, MatchSame, {{"WHITEVRENN", 7}, {"BUTTERFLYFISH", 7}, {"SQUID", 7}, {"water", OnBoard}}, {{1, 18}}, 400, -1, 0, 7},
            {5, MatchSearch, {{"BUTTERFLYFISH", 4}, {"WHITEVRENN", 5}, {"WHALE", 5}}, {}, 400, -1, 0, 1},
            {6, FoodChain, {{"ORCA", 8}, {"SEALION", 8}, {"FISHGEN", OnBoard}}, {}, 400, -1, 0, 1},
            {7, MatchPairs, {{"SEAHORSE", 7}, {"SEALION", 7}}, {}, 400, -1, 0, 1},
            {8, MatchPairs, {{"BUTTERFLYFISH", 7}, {"WHITEVRENN", 8}}, {}, 400, -1, 0, 1},
            {9, MatchSearch, {{"ORCA", 4}, {"SEAHORSE", 4}, {"SEALION", 4}}, {}, 400, -1, 0, 1},
            {10, MatchSame, {{"WHALE", 8}, {"SEAHORSE", 8}, {"BUTTERFLYFISH", 8}, {"water", OnBoard}}, {{1, 15}}, 400, -1, 0, 1},
            {11, FoodChain, {{"ORCA", 8}, {"SQUID", 8}, {"FISHGEN", OnBoard}}, {}, 400, -1, 0, 1},
            {12, MatchSame, {{"ORCA", 8}, {"CLOWNFISH", 8}, {"FISHGEN", 8}, {"torch", OnBoard}}, {{0, 18}}, 400, -1, 0, 1},
            {13, MatchSearch, {{"SQUID", 5}, {"STINGRAY", 5}, {"CLOWNFISH", 5}}, {}, 400, -1, 0, 1},
            {14, MatchPairs, {{"SQUID", 13}, {"CLOWNFISH", 12}}, {}, 400, -1, 0, 1},
        },
    };
    // The table is const, so whatever changes during play, such as the counts still to collect,
    // has to be kept elsewhere.
    return table;
}
