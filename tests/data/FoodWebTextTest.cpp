// What a creature's description says it eats, held against what the food web screen shows: the
// screen shows who eats whom only through its example chains of three, so every food a
// description names must stand next to its creature in one of the chains shown in that habitat
// (a shared description in every habitat that uses it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "StringTableCheck.h"
#include "game/screens/InfoRegion.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatTable.h"
#include "tests/support/FileText.h"

namespace food_web_text {

// Words that name something eaten, with the creatures (table names) they may stand for. Foods
// that no habitat's web holds stand for none, so naming them is never right.
const std::map<std::string, std::vector<std::string>>& FoodWords()
{
    static const std::map<std::string, std::vector<std::string>> words = {
        {"acacia", {}},
        {"bamboo", {}},
        {"bark", {}},
        {"berries", {}},
        {"clay", {}},
        {"eucalyptus", {}},
        {"nuts", {}},
        {"pests", {}},
        {"plants", {}},
        {"grass", {"GRASS"}},
        {"leaves", {"LEAVES"}},
        {"fruit", {"FRUITS"}},
        {"insects", {"INSECTS", "ANT"}},
        {"beetles", {"INSECTS"}},
        {"caterpillars", {"INSECTS"}},
        {"grasshoppers", {"INSECTS"}},
        {"ants", {"ANT"}},
        {"fish", {"FISHGEN", "POLARCOD", "SEAHORSE", "CLOWNFISH", "BUTTERFLYFISH", "WHITEVRENN"}},
        {"cod", {"POLARCOD"}},
        {"squid", {"SQUID"}},
        {"seahorses", {"SEAHORSE"}},
        {"seals", {"HARPSEAL"}},
        {"whales", {"WHALE"}},
        {"lizard", {"LIZARD", "FRILLEDLIZARD"}},
        {"lizards", {"LIZARD", "FRILLEDLIZARD"}},
        {"rabbit", {"RABBIT_EU", "RABBIT_GC"}},
        {"rabbits", {"RABBIT_EU", "RABBIT_GC"}},
        {"hares", {"ARCTICHARE"}},
        {"squirrels", {"GROUNDSQUIRREL"}},
        {"deer", {"REDDEER", "MOOSE", "ELK"}},
        {"moose", {"MOOSE"}},
        {"elk", {"ELK"}},
        {"foxes", {"REDFOX", "DESERTFOX"}},
        {"turkeys", {"WILDTURKEY"}},
        {"raccoons", {"RACCOON"}},
        {"rattlesnakes", {"RATTLESNAKE"}},
        {"cobra", {"KINGCOBRA"}},
        {"monkeys", {"SPIDERMONKEY"}},
        {"capybaras", {"CAPYBARA"}},
        {"tapirs", {"TAPIR"}},
        {"macaws", {"MACAW"}},
        {"buffalo", {"BUFFALO"}},
        {"impalas", {"IMPALA"}},
        {"zebras", {"ZEBRA"}},
        {"emus", {"EMU"}},
    };
    return words;
}

// Food words that a description uses for something else.
struct NotFood {
    const char* descriptionId;
    const char* word;
    const char* why;
};
const NotFood kNotFood[] = {
    {"DESC_GRASS", "leaves", "the grass's own leaves"},
};

bool IsNotFood(const std::string& descriptionId, const std::string& word)
{
    return std::any_of(std::begin(kNotFood), std::end(kNotFood),
                       [&](const NotFood& n) { return descriptionId == n.descriptionId && word == n.word; });
}

std::map<std::string, std::string> Texts()
{
    return strings_check::TextsById(
        testsupport::ReadFileText(std::filesystem::path(BRAMBLEWAY_SOURCE_DIR) / "data" / "strings.xml"));
}

// A habitat built from its table the way the game links it, with the links the screen shows:
// those whose two creatures stand side by side in a chain shown for some creature.
struct ShownWeb {
    explicit ShownWeb(const HabitatTable& table) : habitat(table.name)
    {
        for (const CreatureRow& row : table.creatures) {
            Creature* creature = habitat.Adopt(
                std::make_unique<Creature>(nullptr, std::string(row.nameId).substr(5), row.foodLevel, nullptr));
            habitat.AddCreature(creature);
            byName[creature->name] = creature;
        }
        for (const LinkRow& link : table.links)
            habitat.AddLink(byName.at(link.eater), byName.at(link.eaten));
        habitat.CollectEaters();
        const std::vector<FoodLink> links = habitat.GetLinks();
        for (const auto& named : byName) {
            const std::vector<InfoRegion::Chain> chains = InfoRegion::BuildChains(named.second, links);
            for (size_t i = 0; i < chains.size() && i < static_cast<size_t>(InfoRegion::kShownChains); ++i)
                for (size_t k = 0; k + 1 < 3; ++k)
                    for (const FoodLink& link : links)
                        if ((link.eater == chains[i][k] && link.eaten == chains[i][k + 1]) ||
                            (link.eaten == chains[i][k] && link.eater == chains[i][k + 1]))
                            shown.insert({link.eater->name, link.eaten->name});
        }
    }
    // Whether the screen shows one of the two eating the other.
    bool Shows(const std::string& a, const std::string& b) const { return shown.count({a, b}) || shown.count({b, a}); }

    Habitat habitat;
    std::map<std::string, Creature*> byName;
    std::set<std::pair<std::string, std::string>> shown;  // eater, eaten
};

// The food words of a creature's text that the shown web does not tie to it.
std::vector<std::string> UnshownFoods(const ShownWeb& web, const std::string& creature, const std::string& text)
{
    std::vector<std::string> found;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        const auto food = FoodWords().find(word);
        word.clear();
        if (food == FoodWords().end())
            continue;
        const std::vector<std::string>& names = food->second;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return name == creature || web.Shows(creature, name); }))
            found.push_back(food->first);
    }
    return found;
}

}  // namespace food_web_text

TEST(FoodWebTexts, EveryDescriptionNamesOnlyFoodItsWebShows)
{
    const std::map<std::string, std::string> texts = food_web_text::Texts();
    for (int h = 0; h < kHabitatCount; ++h) {
        const HabitatTable& table = HabitatTableAt(h);
        const food_web_text::ShownWeb web(table);
        for (const CreatureRow& row : table.creatures) {
            if (!row.descriptionId)
                continue;
            ASSERT_TRUE(texts.count(row.descriptionId)) << row.descriptionId;
            std::string list;
            for (const std::string& word :
                 food_web_text::UnshownFoods(web, std::string(row.nameId).substr(5), texts.at(row.descriptionId)))
                if (!food_web_text::IsNotFood(row.descriptionId, word))
                    list += " \"" + word + "\"";
            EXPECT_TRUE(list.empty()) << table.name << ", " << row.descriptionId << " names" << list;
        }
    }
}

TEST(FoodWebTexts, TheCheckTellsShownFoodFromFoodTheWebLeavesOut)
{
    const food_web_text::ShownWeb asia(HabitatTableAt(7));
    const food_web_text::ShownWeb europe(HabitatTableAt(4));
    // The mongoose's link to the king cobra leads to no chain of three, so no chain shows it.
    EXPECT_EQ(food_web_text::UnshownFoods(asia, "MONGOOSE", "One of the few animals that dare to hunt the king cobra."),
              std::vector<std::string>{"cobra"});
    EXPECT_EQ(food_web_text::UnshownFoods(asia, "ELEPHANT", "It eats grass, bamboo and fruit."),
              (std::vector<std::string>{"grass", "bamboo", "fruit"}));
    EXPECT_EQ(food_web_text::UnshownFoods(europe, "ANT", "They help the forest by eating pests."),
              std::vector<std::string>{"pests"});
    // Its own food, and the animals that eat it, are shown.
    EXPECT_TRUE(food_web_text::UnshownFoods(europe, "RABBIT_EU", "Foxes hunt it; it eats grass and insects.").empty());
    EXPECT_TRUE(food_web_text::UnshownFoods(asia, "TIGER", "It hunts buffalo and deer.").empty());
}
