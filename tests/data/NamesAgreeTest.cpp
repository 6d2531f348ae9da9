// One thing, one name. The name band drawn over a tile and the name the food web gives the same
// creature: a label may differ from the name only where the list below says so and why, and it
// never reads as the name of another creature. A habitat's award carries the habitat's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "StringTableCheck.h"
#include "game/screens/AwardCatalogue.h"
#include "game/shell/content/HabitatTable.h"
#include "tests/support/FileText.h"
#include "tools/datagen/ResourceTable.h"

namespace names_agree {

struct LabelDeparture {
    const char* tileImage;
    const char* nameId;
    const char* label;
    const char* why;
};

// Every label that does not read as its creature's name text.
const std::vector<LabelDeparture>& Departures()
{
    static const std::vector<LabelDeparture> departures = {
        {"IMAGE_TILE_DEER", "NAME_ELK", "Deer", "one picture serves the elk and the red deer"},
        {"IMAGE_TILE_DEER", "NAME_REDDEER", "Deer", "one picture serves the elk and the red deer"},
        {"IMAGE_TILE_RABBIT", "NAME_RABBIT_GC", "Rabbit", "one picture serves the cottontail and the European rabbit"},
        {"IMAGE_TILE_RABBIT", "NAME_RABBIT_EU", "Rabbit", "one picture serves the cottontail and the European rabbit"},
        // Whole, these names only fit the band in the generator's smallest type (7 px), which cannot
        // be read on the board; the label keeps their leading words.
        {"IMAGE_TILE_LIZARD", "NAME_LIZARD", "Fringe-toed", "too long for the band"},
        {"IMAGE_TILE_WEDGE_EAGLE", "NAME_WEDGEEAGLE", "Wedge-tailed", "too long for the band"},
        {"IMAGE_TILE_GREATWHITEVRENN", "NAME_WHITEVRENN", "Great White", "too long for the band"},
    };
    return departures;
}

std::map<std::string, std::string> TextsWithPrefix(const std::string& prefix)
{
    std::map<std::string, std::string> texts;
    const std::string bytes =
        testsupport::ReadFileText(std::filesystem::path(BRAMBLEWAY_SOURCE_DIR) / "data" / "strings.xml");
    for (const strings_check::Entry& entry : strings_check::ParseStringTable(bytes).entries) {
        if (entry.id.rfind(prefix, 0) == 0)
            texts[entry.id] = entry.text;
    }
    return texts;
}

// Label text by label image id, from the generator's rows.
std::map<std::string, std::string> LabelTexts()
{
    std::vector<datagen::ResourceRow> rows;
    std::string error;
    EXPECT_TRUE(datagen::LoadResourceTable(BRAMBLEWAY_RESOURCE_TABLE, rows, error)) << error;
    std::map<std::string, std::string> labels;
    for (const datagen::ResourceRow& row : rows) {
        if (row.recipe == "tile_label")
            labels[row.id] = row.arg;
    }
    return labels;
}

TEST(TileLabels, EveryLabelReadsAsItsCreaturesName)
{
    const std::map<std::string, std::string> names = TextsWithPrefix("NAME_");
    const std::map<std::string, std::string> labels = LabelTexts();
    std::set<std::string> nameTexts;
    for (const auto& entry : names)
        nameTexts.insert(entry.second);

    std::set<std::tuple<std::string, std::string>> departuresSeen;
    for (int h = 0; h < kHabitatCount; ++h) {
        const HabitatTable& table = HabitatTableAt(h);
        for (const CreatureRow& creature : table.creatures) {
            const std::string where = std::string(table.name) + ", " + creature.nameId;
            const auto name = names.find(creature.nameId);
            const auto label = labels.find(std::string(creature.tileImage) + "_LABEL");
            ASSERT_NE(name, names.end()) << where << ": no name text";
            ASSERT_NE(label, labels.end()) << where << ": no label row for " << creature.tileImage;
            if (label->second == name->second)
                continue;
            const LabelDeparture* allowed = nullptr;
            for (const LabelDeparture& d : Departures()) {
                if (creature.tileImage == std::string(d.tileImage) && creature.nameId == std::string(d.nameId))
                    allowed = &d;
            }
            if (!allowed) {
                ADD_FAILURE() << where << ": the label reads \"" << label->second << "\", the name \"" << name->second
                              << "\"";
                continue;
            }
            EXPECT_EQ(label->second, allowed->label) << where << " (" << allowed->why << ")";
            EXPECT_EQ(nameTexts.count(label->second), 0u)
                << where << ": the label \"" << label->second << "\" is another creature's name";
            departuresSeen.emplace(allowed->tileImage, allowed->nameId);
        }
    }
    // A departure nobody needs any more would let a wrong label back in unnoticed.
    for (const LabelDeparture& d : Departures())
        EXPECT_EQ(departuresSeen.count({d.tileImage, d.nameId}), 1u) << d.tileImage << " / " << d.nameId << " unused";
}

TEST(HabitatAwards, CaptionsNameTheirHabitat)
{
    // Awards 0 to 9 are the habitats' medals, in map order.
    const std::map<std::string, std::string> captions = TextsWithPrefix("LBL_AWARD_");
    for (int h = 0; h < kHabitatCount; ++h) {
        const auto caption = captions.find(AwardNameKey(h));
        ASSERT_NE(caption, captions.end()) << AwardNameKey(h);
        EXPECT_EQ(caption->second, HabitatTableAt(h).name) << AwardNameKey(h);
    }
}

}  // namespace names_agree
