#include "platform/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

bool DebugLogEnabled()
{
    // Read once: the switch belongs to the start of the run.
    static const bool enabled = [] {
        const char* value = std::getenv("BRAMBLEWAY_DEBUG_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void DebugOutput(const std::string& text)
{
    if (!DebugLogEnabled())
        return;
    // One fwrite keeps lines of different threads from interleaving inside a line.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace plat
