#include "platform/Thread.h"

#include "platform/CrashSignals.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

namespace plat {

namespace {

thread_local ThreadPriority tCurrentPriority = ThreadPriority::Normal;

int NiceValue(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::AboveNormal:
        return -5;
    case ThreadPriority::Highest:
        return -10;
    case ThreadPriority::Normal:
        break;
    }
    return 0;
}

}  // namespace

Thread::~Thread()
{
    // A thread cannot join itself; letting it go is better than ending the process.
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    Join();
}

bool Thread::Start(std::function<void()> body)
{
    if (thread_.joinable() || !body)
        return false;
    try {
        thread_ = std::thread([work = std::move(body)] {
            const ThreadCrashStack crashStack;
            work();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::Join()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

ThreadPriority SetCurrentThreadPriority(ThreadPriority priority)
{
    const ThreadPriority previous = tCurrentPriority;
    tCurrentPriority = priority;
    // On Linux the nice value of a thread id is per thread. Raising needs a privilege most users
    // lack; the failure is ignored because the priority is only a hint.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    (void)::setpriority(PRIO_PROCESS, tid, NiceValue(priority));
    return previous;
}

ThreadPriority GetCurrentThreadPriority() { return tCurrentPriority; }

uint64_t CurrentThreadNumber() { return uint64_t(::gettid()); }

}  // namespace plat
