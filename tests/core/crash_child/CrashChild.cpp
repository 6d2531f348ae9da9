// Dies on purpose in the way its argument names, with the crash catcher installed, so tests can
// check the report it leaves behind. The crashing functions are exported and kept out of line
// so the report's stack trace can name them.
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <stdexcept>

#include "framework/core/CrashCatcher.h"
#include "framework/core/QuorAppBase.h"
#include "platform/Thread.h"
#include "tests/core/NullCrashHost.h"

// The sanitizers would catch these first and report them their own way.
#define DELIBERATE_FAULT __attribute__((noinline, no_sanitize("address", "undefined")))

DELIBERATE_FAULT void CrashByNullWrite()
{
    volatile int* volatile target = nullptr;
    *target = 42;
}

DELIBERATE_FAULT void CrashByAbort() { std::abort(); }

DELIBERATE_FAULT void CrashByUncaughtException() { throw std::runtime_error("deliberate"); }

DELIBERATE_FAULT void CrashByDivideByZero()
{
    volatile int numerator = 7, zero = 0;
    volatile int quotient = numerator / zero;
    (void)quotient;
}

// Recurses with a frame that keeps growing the stack until it runs out.
DELIBERATE_FAULT int CrashByStackOverflow(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    static volatile bool deeper = true;  // always true; hides the endless recursion from the compiler
    return deeper ? CrashByStackOverflow(depth + 1) + frame[0] : frame[0];
}

// An application whose own crash handling fails again.
class BrokenApp : public NullCrashHost {
public:
    void OnCrash() override { CrashByNullWrite(); }
};

int main(int argc, char** argv)
{
    Quor::InstallCrashCatcher();
    const char* const how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "null-write") == 0)
        CrashByNullWrite();
    else if (std::strcmp(how, "abort") == 0)
        CrashByAbort();
    else if (std::strcmp(how, "throw") == 0)
        CrashByUncaughtException();
    else if (std::strcmp(how, "divide") == 0)
        CrashByDivideByZero();
    else if (std::strcmp(how, "thread-overflow") == 0) {
        // On a second thread, whose stack is smaller than the main one and has no crash stack of
        // its own unless the thread layer gives it one.
        plat::Thread worker;
        worker.Start([] { std::printf("%d\n", CrashByStackOverflow(0)); });
        worker.Join();
    } else if (std::strcmp(how, "command-line-crash") == 0) {
        // The application's own switch: it must reach the catcher as any fault does, with the
        // application's texts in the report.
        static Quor::QuorAppBase app;
        app.mProductName = "Switchboard";
        app.mCommandLine = {"-crash"};
        app.ReadCommandLine();
    } else if (std::strcmp(how, "abort-then-app-crashes") == 0) {
        static BrokenApp app;
        Quor::SetCrashHost(&app);
        CrashByAbort();
    }
    return 0;
}
