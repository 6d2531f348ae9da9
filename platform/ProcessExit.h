// Ending the process. The framework ends the run with an exit code in a few places (a second
// instance, a bad command line, a missing library); tests intercept that to check the code
// instead of losing the test process.
#pragma once

namespace plat {

// Ends the process normally (static objects are destroyed) unless a test intercepts it.
[[noreturn]] void ExitProcess(int code);

// Ends the process at once with the code, output flushed, nothing else run: for a process whose
// display is gone, where destroying objects could call into it again.
[[noreturn]] void EndProcessNow(int code);

// Thrown by ExitProcess while a ScopedExitInterception lives.
struct ExitRequested {
    int code;
};

class ScopedExitInterception {
public:
    ScopedExitInterception();
    ~ScopedExitInterception();
    ScopedExitInterception(const ScopedExitInterception&) = delete;
    ScopedExitInterception& operator=(const ScopedExitInterception&) = delete;
};

}  // namespace plat
