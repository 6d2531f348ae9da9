/*
 * Exercises the tick clock, the wakeable sleep and the thread wrapper, partly in real time and
 * partly under a scoped fake clock whose two callbacks supply the tick and take the sleeps. The
 * fake lasts until its scope ends, then real ticks return. Threads here capture locals by
 * reference, so each test joins its thread before those locals go away.
 */
#include "platform/Clock.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(Clock, TickDeltaIsRightAcrossTheWrap)
{
    // 0xFFFFFFFB lies 5 ticks before the 32-bit wrap and 5 lies 5 ticks after it, so unsigned
    // subtraction gives 10.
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
    // Starts 16 ticks before the wrap, so the 40 ms sleep carries now past it to 24.
    uint32_t now = 0xFFFFFFF0u;
    {
        plat::ScopedFakeClock fake([&] { return now; }, [&](uint32_t ms) { now += ms; });
        const uint32_t start = plat::TickCount();
        plat::SleepMs(40);
        EXPECT_EQ(plat::TickDelta(plat::TickCount(), start), 40u);
    }
    EXPECT_NE(plat::TickCount(), now);
}

// Another thread ends the sleep; a wake with nobody asleep ends the next sleep at once; under a
// fake clock the sleep is the fake one, whatever wakes are waiting.
TEST(Clock, WakeableSleepEndsWhenWoken)
{
    plat::WakeableSleep sleep;
    std::atomic<bool> asleep{false};
    plat::Thread waker;
    ASSERT_TRUE(waker.Start([&] {
        while (!asleep.load())
            plat::SleepMs(1);
        plat::SleepMs(20);
        sleep.Wake();
    }));
    asleep = true;
    EXPECT_TRUE(sleep.Sleep(600000));
    waker.Join();

    sleep.Wake();
    EXPECT_TRUE(sleep.Sleep(600000));
    // A wake is used up by the sleep it ends, so this one runs its full time and gives false.
    EXPECT_FALSE(sleep.Sleep(1));

    uint32_t now = 0;
    std::vector<uint32_t> sleeps;
    plat::ScopedFakeClock fake([&] { return now; }, [&](uint32_t ms) { sleeps.push_back(ms); });
    sleep.Wake();
    EXPECT_FALSE(sleep.Sleep(40));
    EXPECT_EQ(sleeps, std::vector<uint32_t>{40});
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
