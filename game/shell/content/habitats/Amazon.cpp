// Amazon: habitat 0 of the world map.
#include "game/shell/content/HabitatTable.h"

// A function-local static holds the table: the first call builds it and later calls return the
// same object. Creature indexes run from 0 to 8 and the power items go on from 9 to 12, so a
// creature added to the list moves the items' numbers too if the run is to stay without gaps. The
// item order is this habitat's own, with water at 9 and torch at 11, so an item index from another
// habitat does not carry over.
const HabitatTable& AmazonTable()
{
    // Each food web pair is one direct link, and the eater's food level is above that of the
    // eaten: ANACONDA 4, JAGUAR 3, TAPIR 2, LEAVES 1. The food chain levels 2, 3 and 4 each list a
    // linked run: ANACONDA > MACAW > FRUITS, JAGUAR > TAPIR > LEAVES and JAGUAR > CAPYBARA >
    // GRASS. The plant at the end is OnBoard, so it has no count to collect. Tool is -1 on levels
    // 0, 1, 2 and 4, which leaves them without torch and water tools.
    static const HabitatTable table{
        "Amazon",
        1,
        "Habitat_Amazon",
        "music/amazon.ogg",
        "IMAGE_GAME_AMAZON_LABEL",
        "IMAGE_HABITAT_AMAZON_BACK",
        "IMAGE_HABITAT_AMAZON_TOP",
        // index, name id, food level, tile image, description id
        {
            {0, "NAME_ANACONDA", 4, "IMAGE_TILE_ANACONDA", "DESC_ANACONDA"},
            {1, "NAME_JAGUAR", 3, "IMAGE_TILE_JAGUAR", "DESC_JAGUAR"},
            {2, "NAME_CAPYBARA", 2, "IMAGE_TILE_CAPYBARA", "DESC_CAPYBARA"},
            {3, "NAME_TAPIR", 2, "IMAGE_TILE_TAPIR", "DESC_TAPIR"},
            {4, "NAME_SPIDERMONKEY", 2, "IMAGE_TILE_SPIDERMONKEY", "DESC_SPIDERMONKEY"},
            {5, "NAME_MACAW", 2, "IMAGE_TILE_MACAW", "DESC_MACAW"},
            {6, "NAME_LEAVES", 1, "IMAGE_TILE_LEAVES", "DESC_LEAVES"},
            {7, "NAME_FRUITS", 1, "IMAGE_TILE_FRUITS", "DESC_FRUITS"},
            {8, "NAME_GRASS", 1, "IMAGE_TILE_GRASS", "DESC_GRASS"},
        },
        // power items: index, name, item percent
        {{9, "water", 82}, {10, "shuffle", 75}, {11, "torch", 90}, {12, "hunter", 100}},
        // food web: eater > eaten
        {
            {"ANACONDA", "CAPYBARA"},
            {"ANACONDA", "JAGUAR"},
            {"ANACONDA", "MACAW"},
            {"ANACONDA", "SPIDERMONKEY"},
            {"ANACONDA", "TAPIR"},
            {"JAGUAR", "TAPIR"},
            {"JAGUAR", "CAPYBARA"},
            {"JAGUAR", "SPIDERMONKEY"},
            {"JAGUAR", "MACAW"},
            {"TAPIR", "LEAVES"},
            {"TAPIR", "GRASS"},
            {"TAPIR", "FRUITS"},
            {"CAPYBARA", "GRASS"},
            {"CAPYBARA", "LEAVES"},
            {"CAPYBARA", "FRUITS"},
            {"SPIDERMONKEY", "FRUITS"},
            {"SPIDERMONKEY", "LEAVES"},
            {"MACAW", "FRUITS"},
        },
        // level, mode, goals, features (kind, percent), tool, plate, survivor, pattern
        {
            {0, MatchSame, {{"CAPYBARA", 4}, {"TAPIR", 4}, {"MACAW", 4}}, {}, -1, -1, 0, 1},
            {1, MatchSame, {{"TAPIR", 4}, {"JAGUAR", 4}, {"CAPYBARA", 4}}, {}, -1, -1, 0, 1},
            {2, FoodChain, {{"ANACONDA", 2}, {"MACAW", 2}, {"FRUITS", OnBoard}}, {}, -1, -1, 0, 1},
            {3, FoodChain, {{"JAGUAR", 2}, {"TAPIR", 3}, {"LEAVES", OnBoard}, {"shuffle", OnBoard}}, {}, 400, -1, 0, 1},
            {4, FoodChain, {{"JAGUAR", 4}, {"CAPYBARA", 4}, {"GRASS", OnBoard}}, {}, -1, -1, 0, 1},
            {5, MatchSame, {{"MACAW", 6}, {"ANACONDA", 4}, {"TAPIR", 8}, {"water", OnBoard}}, {{1, 10}}, 400, -1, 0, 1},
            {6,
             MatchSame,
             {{"CAPYBARA", 6}, {"SPIDERMONKEY", 6}, {"JAGUAR", 4}, {"water", OnBoard}},
             {{1, 15}},
             400,
             -1,
             0,
             1},
        },
    };
    return table;
}
