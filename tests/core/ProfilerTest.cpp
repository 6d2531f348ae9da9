/*
 * Drives the profiler with a fake clock, so that durations and the report text can be compared
 * exactly. The tests set gNow by hand between calls, and the profiler reads it through the
 * callbacks given by MakeProfiler. HiResTimer is tested without such a clock, so its checks are
 * limited to zero results before a start and to signs afterwards.
 */
#include "framework/core/HiResTimer.h"
#include "framework/core/PerfProfiler.h"

#include <gtest/gtest.h>

namespace {

// A scripted processor counter at 1000 ticks per second: one tick is one millisecond.
uint64_t gNow = 0;

Quor::PerfProfiler MakeProfiler()
{
    return Quor::PerfProfiler([] { return gNow; }, [] { return uint64_t{1000}; });
}

}  // namespace

TEST(PerfProfiler, NestedCallsCountButOnlyTheOutermostIsTimed)
{
    Quor::PerfProfiler profiler = MakeProfiler();
    gNow = 100;
    profiler.Begin();
    EXPECT_TRUE(profiler.IsRecording());
    profiler.StartSection("Draw");
    gNow = 110;
    profiler.StartSection("draw");  // same section: names ignore case
    gNow = 115;
    profiler.StopSection("draw");
    gNow = 130;
    profiler.StopSection("Draw");
    profiler.StopSection("Update");  // never started: ignored
    profiler.StartSection("Update");
    gNow = 140;
    profiler.StopSection("Update");
    gNow = 200;
    profiler.End();
    EXPECT_FALSE(profiler.IsRecording());

    ASSERT_EQ(profiler.Sections().size(), 2u);
    const auto& draw = profiler.Sections().at("DRAW");
    EXPECT_EQ(draw.calls, 2);
    // Draw runs from 100 to 130. The inner call from 110 to 115 raises the call count but adds no
    // time, so the average is 30 / 2 = 15.
    EXPECT_EQ(draw.totalTicks, 30u);
    EXPECT_DOUBLE_EQ(draw.longestMs, 30.0);
    EXPECT_DOUBLE_EQ(profiler.TotalTimeMs(), 100.0);
    // Percentages are shares of the 100 ms between Begin and End, not of the time spent in
    // sections.
    EXPECT_EQ(profiler.GetReport(),
              "Total Time: 100.00\n"
              "Draw (2 calls, %30.00 time): 30.00 (15.00 avg, 30.00 longest)\n"
              "Update (1 calls, %10.00 time): 10.00 (10.00 avg, 10.00 longest)\n");
}

TEST(PerfProfiler, EmptyRecordingReportsOnlyTheTotal)
{
    Quor::PerfProfiler profiler = MakeProfiler();
    // gNow keeps its value between tests, so it is set here; Begin and End then read the same
    // tick.
    gNow = 5;
    profiler.StartSection("BeforeRecording");  // not recording: dropped
    profiler.Begin();
    profiler.End();
    EXPECT_EQ(profiler.GetReport(), "Total Time: 0.00\n");
}

TEST(HiResTimer, StopWithoutStartIsZero)
{
    Quor::HiResTimer timer;
    EXPECT_EQ(timer.Stop(), 0);
    EXPECT_DOUBLE_EQ(timer.Duration(), 0.0);
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_GE(timer.Duration(), 0.0);
    EXPECT_GE(timer.Stop(), 0);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_GT(Quor::GetCpuTicksPerSecond(), 0u);
}
