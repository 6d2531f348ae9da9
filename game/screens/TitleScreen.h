// The first screen: the title picture with a loading bar that grows while the game's resources
// load on the loading thread. Once loading has ended it leaves and the main menu takes over.
//
// The click-to-continue button, the company logo and the splash pictures come with the full
// title sequence.
#pragma once

#include "framework/widgets/Widget.h"

class TitleScreen : public Quor::Widget {
public:
    TitleScreen() = default;

    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;

    int mFrameCounter = 0;
    bool mDone = false;
};
