// Choosing, adding and deleting players, opened from the main menu. For now: its panel and a
// way back.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class SelectProfile : public PlaceholderScreen {
public:
    SelectProfile();
};
