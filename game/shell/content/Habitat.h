// One region of the world: its creatures (animals, plants, power items), its food web and its
// levels in play order. Habitats are built once from the habitat tables and live for the run;
// a habitat owns the creatures made for it, its lists refer to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/content/ContentImage.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/LevelInfo.h"

class BoardView;
class HabitatResourceLoader;

class Habitat {
public:
    explicit Habitat(const std::string& name);

    std::string GetName() const { return name; }

    // Keeps a creature made for this habitat alive as long as the habitat; it joins the
    // creature list only through AddCreature.
    Creature* Adopt(std::unique_ptr<Creature> creature);

    void AddCreature(Creature* creature);
    void AddLink(const Creature* eater, const Creature* eaten);
    bool AreLinked(const Creature* a, const Creature* b) const;
    void CollectEaters();
    void ComputeGoalTotal();
    void FinishSetUp();

    void AddLevel(const LevelInfo& level);
    bool StartNextLevel(LevelInfo& outLevel);
    void ClearInPlayMarks();
    void MarkLevelDone(int index);
    void ResetLevels();
    void RestoreProgress(int index);
    float GetProgressRatio() const;
    void AddLevelProgress(const LevelInfo& level);

    Creature* FindCreatureByName(const std::string& creatureName) const;

    // The creature for a new tile in the given row (0 top .. 5 bottom); initialBuild is true
    // while the board of a new level is built. Null only without a board or without creatures.
    Creature* PickCreatureForBoard(int row, const BoardView* board, bool initialBuild) const;
    Creature* PickRandomCreature(const BoardView* board, int row, bool initialBuild) const;

    // Loads the habitat's resource group and, for the ten habitat groups, takes its background
    // and top pictures. False when the group could not be loaded or bound (already reported).
    bool LoadResources(HabitatResourceLoader& loader);
    void UnloadResources(HabitatResourceLoader& loader) const;

    int GetCreatureCount() const { return static_cast<int>(creatures.size()); }
    std::vector<FoodLink> GetLinks() const { return links; }

    int number = -1;  // 1..10, also the habitat's song id
    std::string musicFile;
    std::string name;
    int goalProgress = 0;
    int goalTotal = 0;
    std::vector<Creature*> creatures;       // index order, no duplicates
    std::vector<FoodLink> links;            // in the order added
    std::vector<LevelInfo> levels;          // play order
    ImageHandle backgroundImage = nullptr;  // set while the habitat's group is loaded
    ImageHandle topImage = nullptr;
    ImageHandle labelImage = nullptr;
    int builderIndex = 0;
    std::string groupName = "undefined";

private:
    std::vector<std::unique_ptr<Creature>> mOwned;
};
