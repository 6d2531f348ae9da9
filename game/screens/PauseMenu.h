// The pause menu of a running level. For now: a panel whose back button resumes play.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class PauseMenu : public PlaceholderScreen {
public:
    PauseMenu();
};
