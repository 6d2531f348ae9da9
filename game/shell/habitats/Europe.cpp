// Europe: habitat 4 of the world map.
#include "game/shell/HabitatTable.h"

// Hands out the habitat's fixed data as one shared read-only object. The table is a function-local
// static, so it is built on the first call and callers may keep the reference for the rest of the
// program.
const HabitatTable& EuropeTable()
{
    // Goals and food web name a creature by its name id without the NAME_ prefix, so a renamed
    // creature must change in all three places. Power items continue the creature numbering:
    // creatures take 0 to 8, so torch starts at 9. Image ids are spelled out because they can
    // differ from the name, as IMAGE_TILE_GRAYWOLF does for GREYWOLF. Each FoodChain level follows
    // eater > eaten pairs of the web: level 4 runs GREYWOLF, WILDTURKEY, ANT, with the last only
    // OnBoard. A level with feature kind 0 also lists torch, and one with kind 1 lists water.
    static const HabitatTable table{
        "Europe", 5, "Habitat_Europe", "music/europe.ogg",
        "IMAGE_GAME_EUROPE_LABEL", "IMAGE_HABITAT_EUROPE_BACK", "IMAGE_HABITAT_EUROPE_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_REDFOX", 4, "IMAGE_TILE_REDFOX", "DESC_REDFOX"},
            {1, "NAME_WILDTURKEY", 2, "IMAGE_TILE_WILDTURKEY", "DESC_WILDTURKEY"},
            {2, "NAME_BROWNBEAR", 5, "IMAGE_TILE_BROWNBEAR", "DESC_BROWNBEAR"},
            {3, "NAME_REDDEER", 3, "IMAGE_TILE_DEER", "DESC_REDDEER"},
            {4, "NAME_INSECTS", 1, "IMAGE_TILE_INSECTS", "DESC_INSECTS"},
            {5, "NAME_GREYWOLF", 5, "IMAGE_TILE_GRAYWOLF", "DESC_GREYWOLF"},
            {6, "NAME_RABBIT_EU", 2, "IMAGE_TILE_RABBIT", "DESC_RABBIT_EU"},
            {7, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
            {8, "NAME_ANT", 1, "IMAGE_TILE_ANT", "DESC_ANT"},
        },
        // power items: index, name, item percent
        {{9, "torch", 82}, {10, "water", 87}, {11, "shuffle", 82}, {12, "hunter", 60}},
        // food web: eater > eaten
        {
            {"BROWNBEAR", "REDFOX"},
            {"BROWNBEAR", "REDDEER"},
            {"BROWNBEAR", "WILDTURKEY"},
            {"BROWNBEAR", "RABBIT_EU"},
            {"REDFOX", "WILDTURKEY"},
            {"REDFOX", "RABBIT_EU"},
            {"GREYWOLF", "REDFOX"},
            {"GREYWOLF", "WILDTURKEY"},
            {"GREYWOLF", "RABBIT_EU"},
            {"WILDTURKEY", "INSECTS"},
            {"WILDTURKEY", "ANT"},
            {"RABBIT_EU", "INSECTS"},
            {"RABBIT_EU", "GRASS"},
            {"REDDEER", "GRASS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, FoodChain, {{"BROWNBEAR", 8}, {"REDFOX", 8}, {"WILDTURKEY", OnBoard}, {"water", OnBoard}, {"shuffle", OnBoard}}, {{1, 8}}, 400, -1, 0, 2},
            {1, MatchSame, {{"REDDEER", 8}, {"REDFOX", 10}, {"RABBIT_EU", 12}, {"water", OnBoard}, {"hunter", OnBoard}}, {}, 400, -1, 0, 6},
            {2, MatchPairs, {{"GREYWOLF", 8}, {"REDFOX", 8}}, {}, 400, -1, 3, 1},
            {3, MatchSearch, {{"BROWNBEAR", 3}, {"REDDEER", 3}, {"WILDTURKEY", 2}}, {}, 400, -1, 0, 1},
            {4, FoodChain, {{"GREYWOLF", 8}, {"WILDTURKEY", 8}, {"ANT", OnBoard}, {"hunter", OnBoard}}, {}, 400, -1, 5, 3},
            {5, MatchSame, {{"ANT", 8}, {"BROWNBEAR", 9}, {"WILDTURKEY", 10}, {"torch", OnBoard}, {"water", OnBoard}}, {{1, 12}, {0, 9}}, 400, 0, 0, 6},
            {6, MatchSearch, {{"GREYWOLF", 2}, {"REDFOX", 3}, {"RABBIT_EU", 2}}, {}, 400, -1, 0, 1},
            {7, FoodChain, {{"REDFOX", 6}, {"RABBIT_EU", 6}, {"GRASS", OnBoard}, {"torch", OnBoard}}, {{0, 9}}, 400, -1, 9, 5},
            {8, MatchPairs, {{"RABBIT_EU", 7}, {"BROWNBEAR", 6}}, {}, 400, -1, 0, 1},
        },
    };
    // Later calls skip the initialiser and return this same object.
    return table;
}
