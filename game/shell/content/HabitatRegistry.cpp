/*
 * Stores habitats by name, keeps them alive and maps indexes to names. The two maps are filled by
 * separate calls, and a failed lookup gives null, "empty" or -1 instead of an error.
 */
#include "game/shell/content/HabitatRegistry.h"

void HabitatRegistry::RegisterHabitat(const std::string& name, std::unique_ptr<Habitat> habitat)
{
    Habitat* const h = habitat.get();
    // A replaced habitat stays alive: creatures and levels handed out earlier may point into it.
    mOwned.push_back(std::move(habitat));
    mHabitats[name] = h;
    // Needs a non-null habitat that already holds its creatures, links and levels.
    h->FinishSetUp();
}

void HabitatRegistry::SetHabitatNameAtIndex(const int index, const std::string& name) { mNamesByIndex[index] = name; }

Habitat* HabitatRegistry::GetHabitat(const std::string& name) const
{
    const auto it = mHabitats.find(name);
    return it == mHabitats.end() ? nullptr : it->second;
}

Creature* HabitatRegistry::FindCreature(const std::string& habitatName, const std::string& creatureName) const
{
    const Habitat* const habitat = GetHabitat(habitatName);
    return habitat ? habitat->FindCreatureByName(creatureName) : nullptr;
}

std::string HabitatRegistry::GetHabitatName(const int index) const
{
    const auto it = mNamesByIndex.find(index);
    return it == mNamesByIndex.end() ? "empty" : it->second;
}

int HabitatRegistry::GetHabitatIndex(const std::string& name) const
{
    // Searches 0 up to the number of distinct habitat names, so a name filed under a higher index
    // is not found.
    for (int i = 0; i < GetHabitatCount(); ++i) {
        const auto it = mNamesByIndex.find(i);
        if (it != mNamesByIndex.end() && it->second == name)
            return i;
    }
    return -1;
}
