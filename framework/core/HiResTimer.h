// A stopwatch over the high-resolution counter, for the frame-rate display and the debug keys.
#pragma once

#include <cstdint>

namespace Quor {

class HiResTimer {
public:
    void Start();
    // Whole milliseconds since Start; 0 when the stopwatch is not running.
    int Stop();
    // Milliseconds since Start while running, else the duration of the last run.
    double Duration();
    bool IsRunning() const { return mRunning; }

private:
    uint64_t mStart = 0;
    bool mRunning = false;
    double mDurationMs = 0.0;
};

// The process-wide stopwatch.
HiResTimer& GetHiResTimer();

// The processor's cycle counter where there is one, else the high-resolution counter: the
// cheapest clock to read, used as the profiler's time base.
uint64_t ReadTimeStampCounter();

// Ticks of ReadTimeStampCounter per second, measured once against the high-resolution counter
// over 10 ms; never 0.
uint64_t GetCpuTicksPerSecond();

}  // namespace Quor
