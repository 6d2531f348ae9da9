// Worker threads and their priorities.
// A Thread runs one function and must be joined by its owner before it is destroyed (the
// destructor joins as a last resort so that no thread outlives its object).
// Priorities are best effort: an unprivileged user may not raise a thread above normal, and
// the loop only uses them to hand the processor to the loading thread, so failure is silent.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace plat {

enum class ThreadPriority { Normal, AboveNormal, Highest };

class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when a thread is already running in this object or none could be started.
    bool Start(std::function<void()> body);
    void Join();
    bool IsJoinable() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

// Sets the calling thread's priority and returns the one it had before.
ThreadPriority SetCurrentThreadPriority(ThreadPriority priority);
ThreadPriority GetCurrentThreadPriority();

// The operating system's number for the calling thread, as crash reports show it.
uint64_t CurrentThreadNumber();

}  // namespace plat
