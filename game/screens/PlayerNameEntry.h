// Entering a new player's name. For now: its panel and a way back.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class PlayerNameEntry : public PlaceholderScreen {
public:
    PlayerNameEntry();
};
