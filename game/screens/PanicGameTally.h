// The survivor event's tally: counts up the animals lost to the illness, then the animals
// rescued, pauses, and gives the narrator's verdict with one button. Continue pays the rescue
// reward (no more lost than rescued, so a tie pays too); Done ends the level without it. Either
// hands back to the session, which ends the level.
#pragma once

#include <functional>
#include <vector>

#include "game/shell/BasicMenu.h"

class PanicGameTally : public BasicMenu {
public:
    enum Phase : int { CountingLost = 0, CountingRescued = 1, Waiting = 2, Verdict = 3 };
    static constexpr int kCountPeriod = 20;    // updates per counted animal
    static constexpr int kVerdictPause = 150;  // the verdict comes on the update after this

    // Takes the counts from the running session's board (0 without one).
    PanicGameTally();
    ~PanicGameTally() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnFirstButton();   // continue with the reward
    void OnSecondButton();  // done, no reward

    int GetPhase() const { return mPhase; }
    int GetLost() const { return mLost; }
    int GetRescued() const { return mRescued; }
    int GetShownLost() const { return mShownLost; }
    int GetShownRescued() const { return mShownRescued; }
    MenuItem* GetButton() const { return mButton; }

    // One digit picture of a drawn count.
    struct DigitPlace {
        int digit;
        float x;
    };
    // The digit pictures of a count at base x: 10..99 as two digits, anything else as its last
    // digit shifted 30 px right. widthOf gives the width of a digit's picture.
    static std::vector<DigitPlace> PlaceCountDigits(int value, int baseX, const std::function<int(int)>& widthOf);

private:
    void ShowButton();
    void DrawCount(Quor::Graphics* g, int value, int baseX);

    Quor::WidgetManager* mManager = nullptr;
    int mTick = 0;
    int mPhase = CountingLost;
    int mRescued = 0;  // 0..36
    int mLost = 0;     // 0..36
    int mLostAlpha = 255;
    int mRescuedAlpha = 255;
    int mShownRescued = 0;
    int mShownLost = 0;
    MenuItem* mButton = nullptr;
};
