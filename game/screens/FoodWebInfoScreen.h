// The habitat's food web. For now: a full screen with a back button to the level.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class Habitat;

class FoodWebInfoScreen : public PlaceholderScreen {
public:
    explicit FoodWebInfoScreen(const Habitat* habitat);

private:
    const Habitat* mHabitat;
};
