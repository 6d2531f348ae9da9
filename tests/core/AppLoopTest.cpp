/*
 * Drives the application's main loop with a scripted clock and checks how many updates each frame
 * runs, when widgets are deleted and which thread does the work. A test moves the clock forward,
 * or lets each present take a set time, and then reads the per-frame update counts the app has
 * recorded. Frame timing is restarted before time is added, so that only the added time counts as
 * due. The loading and shutdown tests use real threads besides the scripted clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AppTestSupport.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor::test {
namespace {

TEST(AppLoop, TheMultiplierSetsTheStepAndTheUpdatesAFrameMayRun)
{
    struct Case {
        double multiplier;
        int stepMs;
        int firstFrameAfter200Ms;  // min(200 / step, ceil(10 x multiplier))
    };
    // The step is 10 ms divided by the multiplier. For 0.25 it is 40 ms, so 200 ms make 5 updates
    // due, but the limit is 10 x 0.25 = 2.5, rounded up to 3.
    const Case kCases[] = {{2.0, 5, 20}, {1.0, 10, 10}, {0.5, 20, 5}, {0.25, 40, 3}};
    for (const Case& c : kCases) {
        ScriptedTime time;
        ScriptedClock clock(time);
        ScriptedApp app(time);
        app.mUpdateMultiplier = c.multiplier;
        app.RestartFrameTiming();
        time.now += 200;
        app.RunFrames(1);
        EXPECT_EQ(app.mFrames[0], c.firstFrameAfter200Ms) << c.multiplier;

        // Three steps of wall time give three updates.
        app.RunFrames(2);
        app.RestartFrameTiming();
        app.mUpdateCount = 0;
        time.now += uint32_t(3 * c.stepMs);
        app.RunFrames(3);
        EXPECT_EQ(app.mUpdateCount, 3) << c.multiplier;
    }
}

TEST(AppLoop, AFrozenMainThreadCatchesUpAtMost200Ms)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    ScriptedApp app(time);
    app.RestartFrameTiming();
    time.now += 5000;
    // The first sleep means the loop has caught up. The guard keeps a loop that never sleeps from
    // hanging the test.
    for (int guard = 0; time.sleeps.empty() && guard < 100000; guard++)
        app.LoopStep();
    // Of the 5000 ms only 200 count, which is 20 updates of 10 ms; with at most 10 in a frame,
    // they take two frames.
    EXPECT_EQ(app.mUpdateCount, 20);
    EXPECT_EQ(app.mFrames, (std::vector<int>{10, 10}));
}

TEST(AppLoop, VSyncUpdatesAt60HzRunFiveUpdatesEveryThreeFrames)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    ScriptedApp app(time);
    app.mVSyncUpdates = true;
    app.mRefreshRate = 60;
    app.mIsWindowed = false;
    int present = 0;
    // Presents take 17, 17 and 16 ms, so three frames last 50 ms, the time of five updates of 10
    // ms.
    app.mPresentTakes = [&present] { return ++present % 3 == 0 ? 16u : 17u; };
    app.RestartFrameTiming();
    app.RunFrames(302);
    // The first two frames are left out as the start; the other 300 form 100 groups of three.
    for (size_t i = 2; i + 3 <= app.mFrames.size(); i += 3) {
        const int three = app.mFrames[i] + app.mFrames[i + 1] + app.mFrames[i + 2];
        ASSERT_EQ(three, 5) << "frames " << i;
    }
    for (const float steps : app.mPartials)
        ASSERT_FLOAT_EQ(steps, 1000.0f / (60 * 10));
    EXPECT_FALSE(app.mVSyncBroken);
}

TEST(AppLoop, ThreeFastVSyncChecksInARowSwitchTheModeOffForGood)
{
    // 100 due updates in 800 ms or less count as one fast check: presents that do not wait for
    // the blank. One slow check in between starts the count again.
    struct Case {
        int slowFrom;
        int slowTo;
        bool brokenAfter280;
        bool brokenAfter580;
        bool brokenAfter700;
    };
    // Here a check falls every 100 frames: at 5 ms each that is 500 ms, a fast check, and at 17 ms
    // it is 1700 ms, a slow one. With fast frames only, the third check comes at frame 300. In the
    // second case frames 200 to 299 are slow, so the count starts again and reaches three at frame
    // 600.
    const Case kCases[] = {{0, 0, false, true, true}, {200, 300, false, false, true}};
    for (const Case& c : kCases) {
        ScriptedTime time;
        ScriptedClock clock(time);
        ScriptedApp app(time);
        app.mVSyncUpdates = true;
        app.mRefreshRate = 60;
        app.mIsWindowed = false;
        app.mPresentTakes = [&app, &c] {
            const int frame = int(app.mFrames.size());
            return frame >= c.slowFrom && frame < c.slowTo ? 17u : 5u;
        };
        app.RestartFrameTiming();
        // The first check measures from here, so it must start at the same moment as the frames.
        app.mVSyncCheckTime = time.now;
        app.RunFrames(280);
        EXPECT_EQ(app.mVSyncBroken, c.brokenAfter280) << c.slowFrom;
        app.RunFrames(580);
        EXPECT_EQ(app.mVSyncBroken, c.brokenAfter580) << c.slowFrom;
        app.RunFrames(700);
        EXPECT_EQ(app.mVSyncBroken, c.brokenAfter700) << c.slowFrom;
    }
}

// Writes its name to the log when destroyed, so the log has to outlive it.
class Doomed : public Widget {
public:
    explicit Doomed(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    ~Doomed() override { mLog.push_back(mName); }
    std::vector<std::string>& mLog;
    std::string mName;
};

TEST(AppLoop, AWidgetDeferredInAnOuterStepOutlivesTheNestedStep)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    ScriptedApp app(time);
    std::vector<std::string> deleted;
    std::vector<std::string> afterNested;
    int updates = 0;
    // Update 1 defers "outer" and then runs the loop twice from inside itself. Update 2, in the
    // first nested run, defers "nested", which is gone by the time the second run ends. "outer"
    // belongs to the step still in progress and must wait until that step is over.
    app.mOnUpdate = [&] {
        ++updates;
        if (updates == 2) {
            // The widgets' own queue is the application's: the same depth rule holds.
            Quor::DeferDelete(new Doomed(deleted, "nested"));
            return;
        }
        // Only the first update opens a nested loop; otherwise each nested update would open
        // another one.
        if (updates != 1)
            return;
        app.DeferDelete(new Doomed(deleted, "outer"));
        // A modal sequence: game code runs the loop from inside an update.
        time.now += 10;
        app.LoopUntilUpdate();
        time.now += 10;
        app.LoopUntilUpdate();
        afterNested = deleted;
    };
    app.RestartFrameTiming();
    time.now += 10;
    app.RunFrames(3);
    EXPECT_EQ(afterNested, (std::vector<std::string>{"nested"}));
    EXPECT_EQ(deleted, (std::vector<std::string>{"nested", "outer"}));
    EXPECT_EQ(CountDeferredWidgets(), 0u);
}

class LoadingApp : public ScriptedApp {
public:
    using ScriptedApp::ScriptedApp;
    void LoadingThreadBody() override
    {
        mLoadingTasksTotal = 4;
        mLoadingTasksDone = 3;
        // Set after both counts, so a thread that sees the flag also sees 3 of 4 tasks done.
        mReachedThree = true;
        // Holds the loading thread at three quarters until the test lets it go.
        while (!mGo.load())
            std::this_thread::yield();
    }
    std::atomic<bool> mReachedThree{false};
    std::atomic<bool> mGo{false};
};

TEST(AppLoop, LoadingProgressAndTheHandOverOnTheMainThread)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    LoadingApp app(time);
    app.mLoadingHandedOver = false;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.StartLoadingThread();
    EXPECT_TRUE(app.mMainThreadRaised);
    while (!app.mReachedThree.load())
        std::this_thread::yield();
    EXPECT_EQ(app.GetLoadingProgress(), 0.75);
    app.mGo = true;
    while (!app.mLoadingFinished.load())
        std::this_thread::yield();
    // Finished, but not handed over until the main thread's next update.
    EXPECT_EQ(app.GetLoadingProgress(), 0.75);
    EXPECT_TRUE(app.mLoadingDoneThreads.empty());
    EXPECT_TRUE(app.TryRunUpdate());
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    EXPECT_FALSE(app.mMainThreadRaised);
    // The recorded thread id is the test's own, so the hand-over ran here and not on the loading
    // thread.
    EXPECT_EQ(app.mLoadingDoneThreads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    // A further update must not hand over a second time.
    app.TryRunUpdate();
    EXPECT_EQ(app.mLoadingDoneThreads.size(), 1u);
    // The loading thread uses members of the app, so it has to be over before the app goes out of
    // scope.
    app.WaitForLoadingThread();
}

TEST(AppLoop, AShutdownRequestedFromAnotherThreadRunsOnTheMainThread)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    ScriptedApp app(time);
    std::thread other([&app] { app.RequestShutdown(); });
    // Joining first makes sure the request has been made, so the check below proves that it was
    // only noted and not yet carried out.
    other.join();
    EXPECT_FALSE(app.IsShuttingDown());
    app.RestartFrameTiming();
    app.mLoopState = 1;
    app.AdvanceFrame(true);
    EXPECT_TRUE(app.IsShuttingDown());
    app.RunMainLoop();  // returns at once
}

}  // namespace
}  // namespace Quor::test
