// How the cels of a sprite sheet animate. The resource manager fills in the type, the default
// delay and the optional lists, then SetUp completes the description; playing it (choosing
// the frame for a time) is the business of whoever shows the animation.
#pragma once

#include <vector>

namespace Quor {

enum AnimType : int { AnimType_None = 0, AnimType_Once = 1, AnimType_PingPong = 2, AnimType_Loop = 3 };

class CelAnimInfo {
public:
    void SetFrameDelay(int delay, int index);
    void SetUp(int frameCount, int beginDelay, int endDelay);

    int mAnimType = AnimType_None;
    int mFrameDelay = 1;              // default delay of one frame
    int mNumFrames = 1;               // frames played
    std::vector<int> mPerFrameDelay;  // empty: every frame has the default delay
    std::vector<int> mFrameMap;       // cel shown at each frame; empty: frame i shows cel i
    int mTotalAnimTime = 0;           // sum of the delays of all frames
};

}  // namespace Quor
