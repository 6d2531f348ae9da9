/*
 * Turns habitat tables into registered Habitat objects. For one table it makes the creatures,
 * merges animals, plants and items into one list by index, and then resolves the names in links
 * and goals through a key map, so creatures must exist before links and levels are read. The
 * finished habitat goes to the registry under its name, and that name under the builder index,
 * which BuildHabitatDatabase advances after each habitat. Unknown names, index gaps and misordered
 * levels throw std::logic_error before the habitat is registered.
 */
#include "game/shell/content/HabitatBuilder.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/StringLookup.h"

namespace {

// Read by BuildHabitatFromTable but changed only by BuildHabitatDatabase.
int g_builderIndex = 0;

struct ItemKind {
    const char* name;
    const char* tileImage;
    int foodLevel;
};

// Power items look and behave the same in every habitat.
constexpr ItemKind kItemKinds[] = {
    {"torch", "IMAGE_GAME_TORCH_ITEM", -1},
    {"water", "IMAGE_GAME_BUCKET_ITEM", -1},
    {"shuffle", "IMAGE_GAME_SHUFFLECOIN_ITEM", -1},
    {"hunter", "IMAGE_GAME_HUNTER", -2},
};

const ItemKind& FindItemKind(const std::string& name, const HabitatTable& table)
{
    for (const ItemKind& kind : kItemKinds)
        if (name == kind.name)
            return kind;
    throw std::logic_error(std::string(table.name) + ": unknown power item \"" + name + "\"");
}

// Links and goals name animals and plants by their name id without "NAME_", items by name.
using CreatureKeys = std::map<std::string, Creature*>;

// Throws instead of returning null, so AddLink and AddGoal get a creature the table really holds.
Creature* FindKey(const CreatureKeys& keys, const std::string& key, const HabitatTable& table)
{
    const auto it = keys.find(key);
    if (it == keys.end())
        throw std::logic_error(std::string(table.name) + ": no creature \"" + key + "\"");
    return it->second;
}

// "NAME_WOLF" becomes "WOLF"; an id without the prefix, even a shorter one, comes back unchanged.
std::string WithoutNamePrefix(const std::string& nameId)
{
    const std::string prefix = "NAME_";
    return nameId.compare(0, prefix.size(), prefix) == 0 ? nameId.substr(prefix.size()) : nameId;
}

}  // namespace

int GetHabitatBuilderIndex() { return g_builderIndex; }

void BuildHabitatFromTable(const HabitatTable& table, const HabitatSources& sources)
{
    auto habitat = std::make_unique<Habitat>(table.name);
    habitat->builderIndex = g_builderIndex;
    habitat->musicFile = table.music;
    habitat->number = table.number;
    habitat->groupName = table.group;
    habitat->labelImage = sources.images.FindImage(table.labelImage);

    // Ordered by table index, so creatures and items, which come from two separate lists, merge
    // into one sequence.
    std::map<int, Creature*> byIndex;
    CreatureKeys keys;
    for (const CreatureRow& row : table.creatures) {
        const std::string tile = row.tileImage;
        Creature* const c = habitat->Adopt(
            std::make_unique<Creature>(sources.images.FindImage(tile), sources.strings.GetString(row.nameId),
                                       row.foodLevel, sources.images.FindImage(tile + "_LABEL")));
        if (row.descriptionId)
            c->description = sources.strings.GetString(row.descriptionId);
        byIndex[row.index] = c;
        // Keyed by id rather than by the looked-up text, so links and goals do not depend on the
        // wording on screen.
        keys[WithoutNamePrefix(row.nameId)] = c;
    }
    for (const ItemRow& row : table.items) {
        const ItemKind& kind = FindItemKind(row.name, table);
        Creature* const c = habitat->Adopt(
            std::make_unique<Creature>(sources.images.FindImage(kind.tileImage), kind.name, kind.foodLevel, nullptr));
        c->itemPercent = row.itemPercent;
        byIndex[row.index] = c;
        keys[kind.name] = c;
    }
    for (const auto& entry : byIndex)
        habitat->AddCreature(entry.second);
    // AddCreature numbers by position: indexes 0, 1, 3 would put the last creature at position 2,
    // which differs from 3, so the table is refused.
    for (const auto& entry : byIndex)
        if (entry.second->index != entry.first)
            throw std::logic_error(std::string(table.name) + ": creature indexes leave a gap");

    for (const LinkRow& row : table.links)
        habitat->AddLink(FindKey(keys, row.eater, table), FindKey(keys, row.eaten, table));

    // Rows must be numbered from 0 without gaps, because AddLevel gives each level its position as
    // index.
    for (const LevelRow& row : table.levels) {
        if (row.level != static_cast<int>(habitat->levels.size()))
            throw std::logic_error(std::string(table.name) + ": levels out of play order");
        LevelInfo level;
        level.mode = row.mode;
        level.toolSetting = row.tool;
        level.plateKind = row.plate;
        level.survivorPercent = row.survivor;
        level.patternLimit = row.pattern;
        for (const GoalRow& goal : row.goals)
            level.AddGoal(FindKey(keys, goal.creature, table), goal.count);
        for (const FeatureRow& feature : row.features)
            level.AddFeature(feature.kind, feature.percent);
        habitat->AddLevel(level);
    }

    // Registering runs FinishSetUp, which computes eaters and the goal total, so links and levels
    // have to be complete by now. The move leaves habitat null.
    sources.registry.RegisterHabitat(table.name, std::move(habitat));
    sources.registry.SetHabitatNameAtIndex(g_builderIndex, table.name);
}

// Each wrapper files its habitat under whatever the builder index is at the call and does not
// advance it.
void BuildAmazonHabitat(const HabitatSources& s) { BuildHabitatFromTable(AmazonTable(), s); }
void BuildGrandCanyonHabitat(const HabitatSources& s) { BuildHabitatFromTable(GrandCanyonTable(), s); }
void BuildAlaskaHabitat(const HabitatSources& s) { BuildHabitatFromTable(AlaskaTable(), s); }
void BuildArcticHabitat(const HabitatSources& s) { BuildHabitatFromTable(ArcticTable(), s); }
void BuildEuropeHabitat(const HabitatSources& s) { BuildHabitatFromTable(EuropeTable(), s); }
void BuildDesertHabitat(const HabitatSources& s) { BuildHabitatFromTable(DesertTable(), s); }
void BuildAfricaHabitat(const HabitatSources& s) { BuildHabitatFromTable(AfricaTable(), s); }
void BuildAsiaHabitat(const HabitatSources& s) { BuildHabitatFromTable(AsiaTable(), s); }
void BuildAustraliaHabitat(const HabitatSources& s) { BuildHabitatFromTable(AustraliaTable(), s); }
void BuildPacificHabitat(const HabitatSources& s) { BuildHabitatFromTable(PacificTable(), s); }

void BuildHabitatDatabase(const HabitatSources& sources)
{
    using Builder = void (*)(const HabitatSources&);
    // The order here decides the map index of each habitat: Amazon gets 0, Pacific 9.
    static constexpr Builder kBuilders[] = {
        BuildAmazonHabitat, BuildGrandCanyonHabitat, BuildAlaskaHabitat, BuildArcticHabitat,    BuildEuropeHabitat,
        BuildDesertHabitat, BuildAfricaHabitat,      BuildAsiaHabitat,   BuildAustraliaHabitat, BuildPacificHabitat,
    };
    // Restarting at 0 makes a repeated build use the same indexes again.
    g_builderIndex = 0;
    for (const Builder build : kBuilders) {
        build(sources);
        ++g_builderIndex;
    }
}
