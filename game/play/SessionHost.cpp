#include "game/play/SessionHost.h"

#include <atomic>

namespace {
// Installed like the other process-wide pointers; read on the main thread, like everything in
// the running level.
std::atomic<SessionHost*> gSessionHost{nullptr};
}  // namespace

SessionHost* GetSessionHost() { return gSessionHost.load(std::memory_order_acquire); }

void SetSessionHost(SessionHost* host) { gSessionHost.store(host, std::memory_order_release); }
