// The saved game of an adventure that stands at the start of a level with no board yet: between
// two habitats (the award ceremony) or on the travel map before the level's first board.
#pragma once

#include <string>

class PlayerProfile;

// Points the profile's saved game at the start of the habitat's level (-1: its first level) and
// forgets the stored level record and board, so Continue plays that level from its beginning on
// a fresh board. Score, statistics, stocks, awards and the finished habitat stay as they are.
void SaveLevelStart(PlayerProfile& profile, const std::string& habitatName, int levelIndex);
