// The words and the ball that open the awards screen for a new award. For now: a full screen whose
// back button returns to play.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class NewAwardTransition : public PlaceholderScreen {
public:
    explicit NewAwardTransition(int awardId);

private:
    int mAwardId;
};
