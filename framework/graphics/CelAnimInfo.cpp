/*
 * Completes an animation description from the type, default delay and lists set beforehand,
 * settling the sequence length first because the delays are counted against it.
 */
#include "framework/graphics/CelAnimInfo.h"

#include <cstddef>
#include <numeric>

namespace Quor {

void CelAnimInfo::SetFrameDelay(int delay, int index)
{
    if (index < 0)
        return;
    if (int(mPerFrameDelay.size()) <= index)
        mPerFrameDelay.resize(std::size_t(index) + 1, 0);
    mPerFrameDelay[std::size_t(index)] = delay;
}

void CelAnimInfo::SetUp(int frameCount, int beginDelay, int endDelay)
{
    mNumFrames = frameCount > 0 ? frameCount : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;

    // Four cels give the map 0 1 2 3 2 1, and so six frames.
    if (mAnimType == AnimType_PingPong && mNumFrames > 1) {
        // 0 1 .. n-1 n-2 .. 1: the turning frames are shown once.
        mFrameMap.clear();
        for (int i = 0; i < mNumFrames; ++i)
            mFrameMap.push_back(i);
        for (int i = mNumFrames - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumFrames = int(mFrameMap.size());

    if (beginDelay > 0)
        SetFrameDelay(beginDelay, 0);
    // Goes to the last frame of the sequence, which in a ping-pong is not the last cel.
    if (endDelay > 0)
        SetFrameDelay(endDelay, mNumFrames - 1);

    if (!mPerFrameDelay.empty()) {
        mPerFrameDelay.resize(std::size_t(mNumFrames), 0);
        // A delay below 1 means not set, including the zeros that resizing put in.
        for (int& delay : mPerFrameDelay)
            if (delay < 1)
                delay = mFrameDelay;
        mTotalAnimTime = std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), 0);
    } else {
        mTotalAnimTime = mNumFrames * mFrameDelay;
    }

    if (!mFrameMap.empty())
        mFrameMap.resize(std::size_t(mNumFrames), 0);
}

}  // namespace Quor
