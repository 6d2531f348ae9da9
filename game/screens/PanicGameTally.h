// The survivor event's tally. For now: a panel whose back button ends the level without the
// reward.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class PanicGameTally : public PlaceholderScreen {
public:
    PanicGameTally();
};
