// The game-over screen. For now: a full screen whose back button ends the game.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class GameOverMenu : public PlaceholderScreen {
public:
    GameOverMenu();
};
