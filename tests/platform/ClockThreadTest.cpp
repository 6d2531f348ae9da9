#include "platform/Clock.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(Clock, TickDeltaIsRightAcrossTheWrap)
{
    EXPECT_EQ(plat::TickDelta(5u, 0xFFFFFFFBu), 10u);
    EXPECT_EQ(plat::TickDelta(1000u, 990u), 10u);
}

TEST(Clock, TicksAndCounterMoveForward)
{
    const uint32_t tick = plat::TickCount();
    const uint64_t counter = plat::HighResCounter();
    plat::SleepMs(2);
    EXPECT_GE(plat::TickDelta(plat::TickCount(), tick), 1u);
    EXPECT_GT(plat::HighResCounter(), counter);
    EXPECT_GT(plat::HighResFrequency(), 0u);
}

TEST(Clock, FakeClockReplacesTickAndSleep)
{
    uint32_t now = 0xFFFFFFF0u;
    {
        plat::ScopedFakeClock fake([&] { return now; }, [&](uint32_t ms) { now += ms; });
        const uint32_t start = plat::TickCount();
        plat::SleepMs(40);
        EXPECT_EQ(plat::TickDelta(plat::TickCount(), start), 40u);
    }
    EXPECT_NE(plat::TickCount(), now);
}

TEST(Thread, RunsTheBodyAndJoins)
{
    std::atomic<int> ran{0};
    plat::Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        plat::SetCurrentThreadPriority(plat::ThreadPriority::AboveNormal);
        ran = plat::GetCurrentThreadPriority() == plat::ThreadPriority::AboveNormal ? 1 : 2;
    }));
    EXPECT_FALSE(thread.Start([] {}));  // one thread per object
    thread.Join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_FALSE(thread.IsJoinable());
    // Priorities belong to each thread.
    EXPECT_EQ(plat::GetCurrentThreadPriority(), plat::ThreadPriority::Normal);
}
