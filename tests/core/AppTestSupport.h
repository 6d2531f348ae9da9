// An application object on a scripted clock: sleeps advance the clock, presents are simulated
// (taking a chosen time), and every drawn frame records how many updates it stood for.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/QuorAppBase.h"
#include "platform/Clock.h"

namespace Quor::test {

// The window the scripted applications name as their main window.
inline constexpr uint32_t kMain = 7;

struct ScriptedTime {
    uint32_t now = 100000;
    std::vector<uint32_t> sleeps;
};

// Installs the scripted clock for the test's lifetime; the application must be made after it.
class ScriptedClock {
public:
    explicit ScriptedClock(ScriptedTime& time)
        : mFake([&time] { return time.now; },
                [&time](uint32_t ms) {
                    time.sleeps.push_back(ms);
                    time.now += ms;
                })
    {
    }

private:
    plat::ScopedFakeClock mFake;
};

class ScriptedApp : public QuorAppBase {
public:
    explicit ScriptedApp(ScriptedTime& time) : mTime(time)
    {
        mLoadingHandedOver = true;  // no loading thread unless a test starts one
        mAutoStartLoadingThread = false;
        mCommandLineRead = true;
    }

    bool RedrawScreen() override
    {
        mFrames.push_back(mUpdatesSinceFrame);
        mUpdatesSinceFrame = 0;
        if (mPresentTakes)
            mTime.now += mPresentTakes();
        if (mVSyncUpdates)
            AccumulateFrameTime();
        mUpdateSinceDraw = false;
        mLastDrawSkipped = false;
        return true;
    }
    void RunUpdate() override
    {
        QuorAppBase::RunUpdate();
        mUpdatesSinceFrame++;
        if (mOnUpdate)
            mOnUpdate();
    }
    void RunPartialUpdate(float steps) override { mPartials.push_back(steps); }
    void OnLoadingDone() override { mLoadingDoneThreads.push_back(std::this_thread::get_id()); }

    // Loop steps until the number of drawn frames reaches the count (or a step budget runs out).
    void RunFrames(size_t count)
    {
        for (int guard = 0; mFrames.size() < count && guard < 1000000; guard++)
            LoopStep();
    }

    ScriptedTime& mTime;
    std::function<uint32_t()> mPresentTakes;
    std::function<void()> mOnUpdate;
    std::vector<int> mFrames;
    std::vector<float> mPartials;
    int mUpdatesSinceFrame = 0;
    std::vector<std::thread::id> mLoadingDoneThreads;
};

}  // namespace Quor::test
