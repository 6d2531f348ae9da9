/*
 * Builds the game's habitat tables against fake strings and recording images and checks what ends
 * up in the registry. The HabitatDatabase fixture runs the whole build before each test, so the
 * tests read finished habitats with their creatures, food links and levels, each from a registry
 * of its own. Some tests compare exact totals, others check rules that hold across the ten
 * habitats, such as food links running from a higher to a lower food level. The last test feeds a
 * faulty table to the single-habitat builder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatRegistry.h"
#include "tests/game/ContentFakes.h"

namespace {

bool Holds(const Habitat& h, const Creature* c)
{
    return std::find(h.creatures.begin(), h.creatures.end(), c) != h.creatures.end();
}

class HabitatDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Just a few ids have a text here. An id without one comes back as "error::not found "
        // plus the id, which shows a test which id was asked for.
        strings.texts = {{"NAME_ANACONDA", "Anaconda"},   {"NAME_JAGUAR", "Jaguar"}, {"NAME_CAPYBARA", "Capybara"},
                         {"DESC_CAPYBARA", "Big rodent"}, {"NAME_GRASS", "Grass"},   {"DESC_GRASS", "Green"}};
        BuildHabitatDatabase(HabitatSources{strings, images, registry});
    }
    const Habitat& Get(const std::string& name) const
    {
        const Habitat* const h = registry.GetHabitat(name);
        EXPECT_NE(h, nullptr) << name;
        return *h;
    }

    FakeStrings strings;
    RecordingImages images;
    HabitatRegistry registry;
};

}  // namespace

TEST_F(HabitatDatabase, EveryHabitatHasItsContent)
{
    struct Case {
        const char* name;
        int number;
        const char* group;
        const char* music;
        int animalsAndPlants;
        int items;
        int links;
        int levels;
        int goalTotal;
    };
    const Case cases[] = {
        {"Amazon", 1, "Habitat_Amazon", "music/amazon.ogg", 9, 4, 18, 7, 75},
        {"Grand Canyon", 2, "Habitat_GrandCanyon", "music/grandcanyon.ogg", 9, 4, 16, 5, 68},
        {"Alaska", 3, "Habitat_Alaska", "music/alaska.ogg", 8, 4, 14, 6, 71},
        {"Arctic", 4, "Habitat_Arctic", "music/arctic.ogg", 6, 4, 4, 9, 149},
        {"Europe", 5, "Habitat_Europe", "music/europe.ogg", 9, 4, 14, 9, 145},
        {"Desert", 6, "Habitat_Desert", "music/desert.ogg", 9, 4, 11, 8, 96},
        {"Africa", 7, "Habitat_Africa", "music/africa.ogg", 8, 4, 9, 8, 132},
        {"Asia", 8, "Habitat_Asia", "music/asia.ogg", 8, 4, 5, 6, 125},
        {"Australia", 9, "Habitat_Australia", "music/australia.ogg", 9, 3, 9, 9, 175},
        {"Pacific", 10, "Habitat_Pacific", "music/pacific.ogg", 10, 4, 11, 15, 267},
    };
    int animalsAndPlants = 0, items = 0, links = 0, levels = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Habitat& h = Get(c.name);
        EXPECT_EQ(h.number, c.number);
        // number counts from one and builderIndex from zero: Amazon has 1 and 0, Pacific 10 and 9.
        EXPECT_EQ(h.builderIndex, c.number - 1);
        EXPECT_EQ(h.groupName, c.group);
        EXPECT_EQ(h.musicFile, c.music);
        // Items share the creature list with animals and plants and are told apart by a negative
        // food level.
        const int itemCount = static_cast<int>(
            std::count_if(h.creatures.begin(), h.creatures.end(), [](const Creature* k) { return k->foodLevel < 0; }));
        EXPECT_EQ(h.GetCreatureCount() - itemCount, c.animalsAndPlants);
        EXPECT_EQ(itemCount, c.items);
        EXPECT_EQ(static_cast<int>(h.links.size()), c.links);
        EXPECT_EQ(static_cast<int>(h.levels.size()), c.levels);
        EXPECT_EQ(h.goalTotal, c.goalTotal);
        animalsAndPlants += h.GetCreatureCount() - itemCount;
        items += itemCount;
        links += static_cast<int>(h.links.size());
        levels += static_cast<int>(h.levels.size());
    }
    // The totals are the sums of the table's columns: nine habitats with 4 items and Australia
    // with 3 give 39.
    EXPECT_EQ(animalsAndPlants, 85);
    EXPECT_EQ(items, 39);
    EXPECT_EQ(links, 111);
    EXPECT_EQ(levels, 82);
}

TEST_F(HabitatDatabase, FoodWebsJoinTheirOwnCreaturesDownTheChain)
{
    for (int i = 0; i < 10; ++i) {
        const Habitat& h = Get(registry.GetHabitatName(i));
        for (const FoodLink& link : h.links) {
            SCOPED_TRACE(h.name + ": link " + std::to_string(link.eater->index) + " > " +
                         std::to_string(link.eaten->index));
            EXPECT_TRUE(Holds(h, link.eater));
            EXPECT_TRUE(Holds(h, link.eaten));
            // Items have a negative food level, so this keeps them off the eaten side. The next
            // check makes the level rise from eaten to eater, which rules out a cycle in the web.
            EXPECT_GT(link.eaten->foodLevel, 0);
            EXPECT_GT(link.eater->foodLevel, link.eaten->foodLevel);
        }
    }
}

TEST_F(HabitatDatabase, LevelsAreConsistent)
{
    for (int i = 0; i < 10; ++i) {
        const Habitat& h = Get(registry.GetHabitatName(i));
        for (const LevelInfo& level : h.levels) {
            SCOPED_TRACE(h.name + " level " + std::to_string(level.index));
            EXPECT_TRUE(level.available);
            EXPECT_EQ(level.reservedA, -1);
            EXPECT_EQ(level.reservedB, 0);
            EXPECT_EQ(static_cast<size_t>(level.GetGoalCount()), level.initialCounts.size());
            bool hasItemGoal = false;
            for (const Goal& goal : level.goals) {
                ASSERT_NE(goal.creature, nullptr);
                EXPECT_TRUE(Holds(h, goal.creature));
                hasItemGoal = hasItemGoal || goal.creature->foodLevel < 0;
                if (goal.creature->foodLevel < 0) {
                    // An item goal carries the kOnBoardOnly marker in place of a count of its own.
                    EXPECT_EQ(goal.count, kOnBoardOnly);
                }
            }
            // Levels with item goals or features need the tool setting 400. Other levels are not
            // checked, so they may hold another value.
            if (hasItemGoal || !level.featureKinds.empty()) {
                EXPECT_EQ(level.toolSetting, 400);
            }
            EXPECT_EQ(level.featureKinds.size(), level.featurePercents.size());
        }
    }
}

TEST_F(HabitatDatabase, RegistryByNameAndIndex)
{
    EXPECT_EQ(registry.GetHabitatCount(), 10);
    // This count is not read through the registry. The fixture rebuilds the database for each
    // test, so it has to start over with each build for ten to hold here.
    EXPECT_EQ(GetHabitatBuilderIndex(), 10);
    EXPECT_EQ(registry.GetHabitatIndex("Grand Canyon"), 1);
    EXPECT_EQ(registry.GetHabitatIndex("grand canyon"), -1);
    EXPECT_EQ(registry.GetHabitatIndex("Atlantis"), -1);
    EXPECT_EQ(registry.GetHabitatName(9), "Pacific");
    EXPECT_EQ(registry.GetHabitatName(11), "empty");
    EXPECT_NE(registry.FindCreature("Amazon", "Jaguar"), nullptr);
    EXPECT_EQ(registry.FindCreature("Atlantis", "Jaguar"), nullptr);
}

TEST_F(HabitatDatabase, CreaturesTakeTextsAndPicturesByTheirIds)
{
    const Habitat& amazon = Get("Amazon");
    const Creature* const capybara = amazon.creatures[2];
    EXPECT_EQ(capybara->name, "Capybara");
    EXPECT_EQ(capybara->description, "Big rodent");
    // The eaters' display names are joined with a comma, so both come from the fake texts set up
    // for the fixture.
    EXPECT_EQ(capybara->eaterNames, "Anaconda, Jaguar");
    EXPECT_EQ(amazon.creatures[4]->name, "error::not found NAME_SPIDERMONKEY");

    // Amazon adds its items as water, shuffle, torch, hunter.
    const char* const items[] = {"water", "shuffle", "torch", "hunter"};
    for (int i = 0; i < 4; ++i) {
        // Nine animals and plants fill positions 0 to 8, so the items sit at 9 to 12 and the
        // hunter, with i = 3, is at 12.
        const Creature* const item = amazon.creatures[static_cast<size_t>(9 + i)];
        EXPECT_EQ(item->name, items[i]);
        EXPECT_EQ(item->foodLevel, i == 3 ? -2 : -1);
        EXPECT_TRUE(item->description.empty());
    }
    EXPECT_EQ(amazon.creatures[12]->itemPercent, 100);

    EXPECT_EQ(images.asked.count("IMAGE_TILE_CAPYBARA"), 1u);
    EXPECT_EQ(images.asked.count("IMAGE_TILE_CAPYBARA_LABEL"), 1u);
    // The bucket item has a picture but no label is requested for it, unlike the capybara tile.
    EXPECT_EQ(images.asked.count("IMAGE_GAME_BUCKET_ITEM"), 1u);
    EXPECT_EQ(images.asked.count("IMAGE_GAME_BUCKET_ITEM_LABEL"), 0u);
    EXPECT_EQ(images.asked.count("IMAGE_GAME_PACIFIC_LABEL"), 1u);

    // DESC_GRASS does have a text, so the empty description shows that Desert's grass does not
    // take one.
    const Habitat& desert = Get("Desert");
    EXPECT_EQ(desert.creatures[7]->name, "Grass");
    EXPECT_TRUE(desert.creatures[7]->description.empty());
}

TEST_F(HabitatDatabase, AustraliaHasNoWater)
{
    const Habitat& australia = Get("Australia");
    EXPECT_EQ(australia.FindCreatureByName("water"), nullptr);
    EXPECT_NE(australia.FindCreatureByName("hunter"), nullptr);
    // Without water in the habitat, a goal naming it could not be met.
    for (const LevelInfo& level : australia.levels)
        for (const Goal& goal : level.goals)
            EXPECT_NE(goal.creature->name, "water");
}

TEST(HabitatBuilder, ATableNamingAnUnknownCreatureIsRejected)
{
    // The link's ids drop the NAME_ prefix: FOX matches the one creature row, HARE matches none.
    const HabitatTable bad{"Bad",
                           11,
                           "Habitat_Bad",
                           "music/bad.ogg",
                           "L",
                           "B",
                           "T",
                           {{0, "NAME_FOX", 4, "IMAGE_TILE_FOX", nullptr}},
                           {},
                           {{"FOX", "HARE"}},
                           {}};
    FakeStrings strings;
    RecordingImages images;
    HabitatRegistry registry;
    EXPECT_THROW(BuildHabitatFromTable(bad, HabitatSources{strings, images, registry}), std::logic_error);
    // The rejected habitat must not stay behind half built, so the registry is still empty after
    // the throw.
    EXPECT_EQ(registry.GetHabitatCount(), 0);
}
