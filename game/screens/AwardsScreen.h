// The award catalogue, opened from the main menu or after a new award. For now: full screen,
// the award it was opened for, and a way back.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class AwardsScreen : public PlaceholderScreen {
public:
    explicit AwardsScreen(int awardId);  // -1: no new award

    int GetNewAward() const { return mAwardId; }

private:
    int mAwardId;
};
