// The millisecond clock, sleeping and the high-resolution counter.
// The tick is a 32-bit count of milliseconds that wraps after about 49 days, as the loop code
// expects: callers subtract two ticks as unsigned numbers (TickDelta) and never compare them.
// Tests can replace the tick source and the sleep so that loop timing runs on a scripted clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace plat {

// Milliseconds on a monotonic clock; the starting value is arbitrary.
uint32_t TickCount();

// later - earlier, correct across a wrap of the 32-bit tick.
inline uint32_t TickDelta(uint32_t later, uint32_t earlier) { return later - earlier; }

void SleepMs(uint32_t milliseconds);

// A sleep that another thread can end early: the main loop sleeps in one, and the cursor thread
// wakes it when the window has a moved cursor to show. A wake that comes while nobody sleeps
// ends the next sleep at once. Under a fake clock the sleep is the fake one and never ends early.
class WakeableSleep {
public:
    // Sleeps up to the time; true when woken before it ran out.
    bool Sleep(uint32_t milliseconds);
    void Wake();

private:
    std::mutex mutex_;
    std::condition_variable wakes_;
    bool woken_ = false;
};

// The local date and time now as strftime writes it with the format; empty when it cannot be
// told or is longer than 255 characters.
std::string FormatLocalTime(const char* format);

// A monotonic counter and its frequency in counts per second (never 0).
uint64_t HighResCounter();
uint64_t HighResFrequency();

// Replaces the tick source and the sleep until the returned scope ends; an empty function keeps
// the real one. Only one replacement at a time.
class ScopedFakeClock {
public:
    ScopedFakeClock(std::function<uint32_t()> tick, std::function<void(uint32_t)> sleep);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
};

}  // namespace plat
