// The medal ceremony after a habitat is finished. For now: full screen, the habitat it was
// opened for, and a way back to the main menu.
#pragma once

#include "game/screens/PlaceholderScreen.h"

class ReceivingAwardsScreen : public PlaceholderScreen {
public:
    explicit ReceivingAwardsScreen(int habitatNumber);  // finished habitat index + 1

    int GetHabitatNumber() const { return mHabitatNumber; }
    // What the awards screen it opened hands back: the next page, or the last habitat's plaque.
    void OnContinue();
    void SpawnPlaque();

private:
    int mHabitatNumber;
};
