// The story, help and tutorial pages, one screen showing one page at a time. For now: its panel,
// the page it was asked for, and a way back.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class StoryScreens : public PlaceholderScreen {
public:
    explicit StoryScreens(int page);

    int GetPage() const { return mPage; }

private:
    int mPage;
};
