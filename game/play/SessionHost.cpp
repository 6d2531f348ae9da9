#include "game/play/SessionHost.h"

namespace {
// Main thread only, like everything in the running level.
SessionHost* gSessionHost = nullptr;
}

SessionHost* GetSessionHost()
{
    return gSessionHost;
}

void SetSessionHost(SessionHost* host)
{
    gSessionHost = host;
}
