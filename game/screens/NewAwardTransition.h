// The short full-screen effect between play and the awards screen for a new award: the screen
// darkens while the words "new" and "award" converge, driven by the board's medal ball as it
// falls. Once the ball rests low on the board the awards screen opens. A ball that never comes
// to rest would lock the level, so after kGiveUpFrames the awards screen opens anyway.
#pragma once

#include "framework/widgets/Widget.h"

class NewAwardTransition : public Quor::Widget {
public:
    static constexpr int kMinFrames = 220;     // opens on a later frame only
    static constexpr int kGiveUpFrames = 600;  // opens after this however the ball moves
    static constexpr float kRestY = 500.0f;    // the ball rests below this
    static constexpr float kRestSpeed = 0.0001f;

    explicit NewAwardTransition(int awardId);

    // Counts drawn frames, unscaled by the steps.
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    int GetAwardId() const { return mAwardId; }
    int GetFrameCounter() const { return mFrameCounter; }
    bool HasOpened() const { return mOpened; }

private:
    bool AwardsScreenOpen() const;

    int mFrameCounter = 0;
    int mAwardId;
    bool mOpened = false;
};
