// The how-to-play pages, opened from the main menu. For now: its panel and a way back.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class HowToPlay : public PlaceholderScreen {
public:
    HowToPlay();
};
