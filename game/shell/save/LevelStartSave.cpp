#include "game/shell/save/LevelStartSave.h"

#include "game/shell/save/PlayerProfile.h"

void SaveLevelStart(PlayerProfile& profile, const std::string& habitatName, const int levelIndex)
{
    const PlayerProfile fresh(profile.name);
    profile.habitatName = habitatName;
    profile.levelIndex = levelIndex;
    // Nothing of the level is collected yet; a continued game counts the levels before it anew.
    profile.habitatGoalProgress = 0;
    profile.level = fresh.level;
    profile.survivor = false;
    profile.board = fresh.board;
    profile.bonusPatternKind = fresh.bonusPatternKind;
    profile.bonusPatternAnchor = fresh.bonusPatternAnchor;
    profile.scatteredCells = fresh.scatteredCells;
    profile.cellStatuses = fresh.cellStatuses;
    profile.plateBonusGiven = fresh.plateBonusGiven;
}
