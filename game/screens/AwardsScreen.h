// The twenty awards on one full screen, grey until earned, each with a hover tooltip. Opened from
// the main menu (no new award), after an award earned in play, or by the end-of-habitat ceremony;
// opening it for an award is what earns that award, and the new one pulses three times.
#pragma once

#include <array>
#include <vector>

#include "game/shell/BasicMenu.h"
#include "game/shell/save/PlayerProfile.h"

class AwardInfo;

class AwardsScreen : public BasicMenu {
public:
    explicit AwardsScreen(int awardId);  // -1: no new award
    ~AwardsScreen() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // The screen covers everything: a click on it reaches nothing beneath.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    // Back to whoever opened it: the ceremony, play, or the main menu.
    void OnBack();

    int GetNewAward() const { return mNewAward; }

    struct CellPosition {
        float x;
        float y;
    };
    std::array<CellPosition, kAwardCount> mCellPositions{};
    std::vector<AwardInfo*> mAwardCells;  // owned until handed to the manager's deferred delete
    bool mPulseRising = false;
    int mPulseCount = 0;
    int mNewAward;
    int mPulseAlpha = 255;
    MenuItem* mBackButton = nullptr;

private:
    void BuildCells();

    SessionStats mProgressStats;  // where the cells' progress is read from
};
