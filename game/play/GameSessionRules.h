// Small helpers the session's rule files share: restarting an effect animation from its first
// frame.
#pragma once

#include "game/shell/AnimatedWidget.h"
#include "game/shell/GameServices.h"

namespace SessionRules {

// Rewinds the animation and lets it play; one without a picture stays finished.
inline void Restart(AnimatedWidget& animation)
{
    animation.Rewind();
    animation.mTickCounter = 0;
    animation.mPlayState = animation.mImage ? AnimatedWidget::Stepping : AnimatedWidget::Finished;
}

}  // namespace SessionRules
