/*
 * Ends the process, or throws the exit code instead while at least one interception object is
 * alive.
 */
#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
// A count rather than a flag, so interceptions can nest.
int gInterceptions = 0;
}

void ExitProcess(int code)
{
    if (gInterceptions > 0)
        throw ExitRequested{code};
    std::fflush(nullptr);
    std::exit(code);
}

void EndProcessNow(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

ScopedExitInterception::ScopedExitInterception() { ++gInterceptions; }

ScopedExitInterception::~ScopedExitInterception() { --gInterceptions; }

}  // namespace plat
