/*
 * Times intervals by storing a counter value at Start and converting the difference when read, and
 * measures how fast the cheaper cycle counter runs. The shared stopwatch and the measured rate are
 * set up on first use and then kept.
 */
#include "framework/core/HiResTimer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace Quor {

void HiResTimer::Start()
{
    mRunning = true;
    mStart = plat::HighResCounter();
}

int HiResTimer::Stop()
{
    if (!mRunning)
        return 0;
    // Must run before mRunning is cleared, as Duration refreshes the stored value only while
    // running. The cast below drops the fraction: 16.9 ms gives 16.
    Duration();
    mRunning = false;
    return static_cast<int>(mDurationMs);
}

double HiResTimer::Duration()
{
    if (mRunning) {
        const uint64_t elapsed = plat::HighResCounter() - mStart;
        mDurationMs = static_cast<double>(elapsed) * 1000.0 / static_cast<double>(plat::HighResFrequency());
    }
    return mDurationMs;
}

HiResTimer& GetHiResTimer()
{
    static HiResTimer timer;
    return timer;
}

uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return plat::HighResCounter();
#endif
}

uint64_t GetCpuTicksPerSecond()
{
    static uint64_t ticksPerSecond = 0;
    if (ticksPerSecond != 0)
        return ticksPerSecond;
    // Spin for 10 ms of the reference counter, raised so that the measurement is not cut short.
    const plat::ThreadPriority previous = plat::SetCurrentThreadPriority(plat::ThreadPriority::Highest);
    const uint64_t frequency = plat::HighResFrequency();
    int64_t measured = 0;
    if (frequency != 0) {
        const uint64_t target = plat::HighResCounter() + frequency / 100;
        const uint64_t startTicks = ReadTimeStampCounter();
        while (plat::HighResCounter() < target) {
        }
        // The spin covers a hundredth of a second, so 30,000,000 ticks become 3,000,000,000 per
        // second.
        measured = static_cast<int64_t>(ReadTimeStampCounter() - startTicks) * 100;
    }
    plat::SetCurrentThreadPriority(previous);
    // Zero marks the rate as not yet measured, so a failed measurement is stored as 1 and not
    // repeated.
    ticksPerSecond = measured > 0 ? static_cast<uint64_t>(measured) : 1;
    return ticksPerSecond;
}

}  // namespace Quor
