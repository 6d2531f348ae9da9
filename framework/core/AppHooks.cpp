/*
 * Holds the one process-wide AppHooks pointer, stored atomically and never deleted here.
 */
#include "framework/core/AppHooks.h"

#include <atomic>

namespace Quor {

namespace {
std::atomic<AppHooks*> gAppHooks{nullptr};
}

void SetAppHooks(AppHooks* hooks) { gAppHooks.store(hooks); }
AppHooks* GetAppHooks() { return gAppHooks.load(); }

}  // namespace Quor
