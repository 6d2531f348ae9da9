// One award's cell on the awards screen: an invisible hover area over the icon that shows a paper
// tooltip with the award's name, description and how far the player is towards it.
#pragma once

#include <string>

#include "framework/widgets/Widget.h"

class AwardInfo : public Quor::Widget {
public:
    // panelX/Y: where the paper goes, in screen coordinates; progress -1/-1 for none.
    AwardInfo(int awardId, std::string name, std::string description, float panelX, float panelY, int progressValue,
              int progressTarget);

    void Draw(Quor::Graphics* g) override;
    // Only while the mouse is over the cell.
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    // The line under the description: earned or not, or the progress towards the target.
    std::string StatusText() const;
    bool ShowsTick() const;

    std::string mName;
    std::string mDescription;
    float mPanelX;
    float mPanelY;
    int mProgressValue;
    int mProgressTarget;
    int mAward;
};
