// The level-complete report. For now: a full screen whose back button finishes the habitat.
#pragma once

#include "game/shell/PlayerProfile.h"
#include "game/screens/PlaceholderScreen.h"

class LevelCompleteMenu : public PlaceholderScreen {
public:
    explicit LevelCompleteMenu(const SessionStats& stats);

private:
    SessionStats mStats;
};
