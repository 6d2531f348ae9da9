// The habitats of the run by name and by map index. The application object keeps one; the
// habitat builder fills it once. It owns the habitats, which live until it is destroyed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/content/Habitat.h"

class HabitatRegistry {
public:
    // Stores the habitat under its name (replacing one of that name) and finishes its set-up.
    void RegisterHabitat(const std::string& name, std::unique_ptr<Habitat> habitat);
    // Stores the name under the map index the builder gives.
    void SetHabitatNameAtIndex(int index, const std::string& name);

    Habitat* GetHabitat(const std::string& name) const;
    Creature* FindCreature(const std::string& habitatName, const std::string& creatureName) const;
    // "empty" for an index without a name.
    std::string GetHabitatName(int index) const;
    // -1 when no index up to the habitat count holds exactly that name.
    int GetHabitatIndex(const std::string& name) const;
    int GetHabitatCount() const { return static_cast<int>(mHabitats.size()); }

private:
    std::map<std::string, Habitat*> mHabitats;
    std::map<int, std::string> mNamesByIndex;
    std::vector<std::unique_ptr<Habitat>> mOwned;
};
