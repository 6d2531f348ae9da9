// The travel map between habitats. For now: a full screen with a done button that lets the level
// start.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class GameMap : public PlaceholderScreen {
public:
    GameMap(int continueSaved, bool travelling, int habitatIndex);

private:
    int mContinueSaved;
    bool mTravelling;
    int mHabitatIndex;
};
