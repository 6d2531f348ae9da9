/*
 * Covers several small independent helpers: reduced ratios, the random generator, a recursive
 * lock, the leak report and the busy counter. The ratio, lock and report tests mostly use local
 * objects, while SeedRandom and the busy depth act on state shared by the process.
 */
#include "framework/core/AspectRatio.h"
#include "framework/core/BusyDepth.h"
#include "framework/core/CriticalLock.h"
#include "framework/core/LeakReport.h"
#include "framework/core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(AspectRatio, StoresLowestTerms)
{
    Quor::AspectRatio ratio;
    EXPECT_EQ(ratio.Numerator(), 1);
    EXPECT_EQ(ratio.Denominator(), 1);
    // The common divisor is 256 here, giving 4:3, and 80 for 1280 by 720, giving 16:9.
    ratio.Set(1024, 768);
    EXPECT_EQ(ratio.Numerator(), 4);
    EXPECT_EQ(ratio.Denominator(), 3);
    ratio.Set(1280, 720);
    EXPECT_EQ(ratio.Numerator(), 16);
    EXPECT_EQ(ratio.Denominator(), 9);
    ratio.Set(0, 0);  // no ratio: the previous one stays
    EXPECT_EQ(ratio.Numerator(), 16);
    ratio.Set(0, 5);
    EXPECT_EQ(ratio.Numerator(), 0);
    EXPECT_EQ(ratio.Denominator(), 1);
}

TEST(MersenneTwister, SeedingAndDraws)
{
    Quor::MersenneTwister twister(5489);
    EXPECT_EQ(twister.Next(), 3499211612u);  // the generator's published first output for this seed

    twister.Seed(0);
    // A zero seed is replaced by 4357.
    EXPECT_EQ(twister.StateWord(0), 4357u);
    // The seeding recurrence in 32-bit wrapping arithmetic, with the word's position, 1, added at
    // the end.
    EXPECT_EQ(twister.StateWord(1), 1812433253u * (4357u ^ (4357u >> 30)) + 1u);
    // An index of 624 means the whole state is used up, so the next draw has to generate a new
    // block first.
    EXPECT_EQ(twister.Index(), 624);

    // The process-wide state follows SeedRandom, so a replayed seed replays the numbers.
    Quor::SeedRandom(77);
    const uint32_t first = Quor::FrameworkRandom().Next();
    Quor::SeedRandom(77);
    EXPECT_EQ(Quor::FrameworkRandom().Next(), first);
}

TEST(CriticalLock, OwnerMayEnterAgainOthersWait)
{
    Quor::CriticalLock lock;
    Quor::LockScope outer(lock);
    {
        Quor::LockScope inner(lock);  // recursive: no deadlock
    }
    // Starts as true so that the check below passes only if the thread ran and was refused.
    std::atomic<bool> otherGotIt{true};
    // The attempt needs another thread because the owner would be let in again. Joining here ends
    // it while outer still holds the lock.
    std::thread([&] { otherGotIt = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt.load());
}

TEST(LeakReport, ReportLayout)
{
    Quor::LeakReport report;
    int a = 0;
    int b = 0;
    // The addresses serve as keys; nothing is really allocated.
    report.RecordAllocation(&a, "image.cpp", 12, 1);
    report.RecordAllocation(&b, "font.cpp", 7, 2048);
    int c = 0;
    report.RecordAllocation(&c, "gone.cpp", 1, 5);
    report.ForgetAllocation(&c);
    const std::string text = report.MakeReport("Thu Dec 17 01:00:00 2026\n");
    EXPECT_EQ(text.rfind("Memory Leak Report for Thu Dec 17 01:00:00 2026\n\n", 0), 0u);
    EXPECT_NE(text.find("image.cpp(12) : Leak 1 byte\n"), std::string::npos);
    EXPECT_NE(text.find("font.cpp(7) : Leak 2048 bytes\n"), std::string::npos);
    EXPECT_EQ(text.find("gone.cpp"), std::string::npos);
    // 1 + 2048 = 2049 bytes, shown as 2KB; the 5 forgotten bytes are not included.
    EXPECT_NE(text.find(std::string(59, '-') + "\nTotal Unfreed: 2049 bytes (2KB)\n\n"), std::string::npos);
    EXPECT_FALSE(Quor::GetLeakReport().IsReportEnabled());
}

TEST(BusyDepth, NeverGoesBelowZero)
{
    // Other code may have left a depth, so the checks are relative to it. Passing false raises the
    // depth and true lowers it.
    const int start = Quor::GetBusyDepth();
    Quor::AdjustBusyDepth(false);
    Quor::AdjustBusyDepth(false);
    EXPECT_EQ(Quor::GetBusyDepth(), start + 2);
    // Three more calls than the depth of start + 2 needs, so the last ones must stop at zero.
    for (int i = 0; i < start + 5; ++i)
        Quor::AdjustBusyDepth(true);
    EXPECT_EQ(Quor::GetBusyDepth(), 0);
}
