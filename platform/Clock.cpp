/*
 * Derives the millisecond tick and the high-resolution counter from one monotonic nanosecond
 * reading. TickCount and both sleeps first look at two process-wide function slots, which
 * ScopedFakeClock fills and empties again. The high-resolution counter and FormatLocalTime do not
 * look there and stay on real time.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace plat {

namespace {

// A local static is built on first use, so the clock also works during static initialisation.
std::function<uint32_t()>& FakeTick()
{
    static std::function<uint32_t()> tick;
    return tick;
}

std::function<void(uint32_t)>& FakeSleep()
{
    static std::function<void(uint32_t)> sleep;
    return sleep;
}

uint64_t MonotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint32_t TickCount()
{
    if (FakeTick())
        return FakeTick()();
    // Truncating to 32 bits gives exactly the wrap-around the callers are written for.
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u);
}

void SleepMs(uint32_t milliseconds)
{
    if (FakeSleep()) {
        FakeSleep()(milliseconds);
        return;
    }
    timespec wanted{};
    wanted.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    // nanosleep wants less than a full second here: 1500 ms becomes 1 s and 500000000 ns.
    wanted.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    // Resume after signals so a sleep lasts as long as asked.
    while (::nanosleep(&wanted, &wanted) != 0 && errno == EINTR) {
    }
}

bool WakeableSleep::Sleep(uint32_t milliseconds)
{
    if (FakeSleep()) {
        FakeSleep()(milliseconds);
        return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate sees through spurious wake-ups and returns at once when Wake came before the
    // wait.
    const bool woken = wakes_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return woken_; });
    // Uses up the wake while still locked; several wakes before this point count as one.
    woken_ = false;
    return woken;
}

void WakeableSleep::Wake()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wakes_.notify_one();
}

std::string FormatLocalTime(const char* const format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[256];
    if (::localtime_r(&now, &local) == nullptr)
        return std::string();
    // strftime returns 0 when the text does not fit, which gives the empty string.
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

uint64_t HighResCounter() { return MonotonicNanoseconds(); }

uint64_t HighResFrequency() { return 1000000000u; }

ScopedFakeClock::ScopedFakeClock(std::function<uint32_t()> tick, std::function<void(uint32_t)> sleep)
{
    FakeTick() = std::move(tick);
    FakeSleep() = std::move(sleep);
}

ScopedFakeClock::~ScopedFakeClock()
{
    FakeTick() = nullptr;
    FakeSleep() = nullptr;
}

}  // namespace plat
