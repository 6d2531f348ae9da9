#include "framework/core/CrashHost.h"

#include <atomic>

namespace Quor {

namespace {
// Read by whichever thread crashes or finishes a transfer.
std::atomic<CrashHost*> gCrashHost{nullptr};
}  // namespace

CrashHost* GetCrashHost() { return gCrashHost.load(std::memory_order_acquire); }

void SetCrashHost(CrashHost* host) { gCrashHost.store(host, std::memory_order_release); }

}  // namespace Quor
