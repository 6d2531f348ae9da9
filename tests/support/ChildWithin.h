// Runs a step that could hang (an open that waits on a FIFO, a read that never ends) in a child
// process, so that the test waits for it with a limit and fails instead of hanging itself.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testsupport {

// The child's exit code (the step's result, 0..255); -1 when it was still running after
// `seconds` (it is killed then) or ended by a signal.
inline int ExitCodeWithin(const std::function<int()>& step, const int seconds = 10)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const int code = step();
        std::fflush(nullptr);
        ::_exit(code);
    }
    for (int tick = 0; tick < seconds * 100; ++tick) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace testsupport
