#include "framework/graphics/GraphicsServices.h"

#include <atomic>

namespace Quor {

namespace {
// Read by the loading thread's images while the main thread makes or ends the application.
std::atomic<GraphicsServices*> gServices{nullptr};
}  // namespace

GraphicsServices* GraphicsServices::Get() { return gServices.load(std::memory_order_acquire); }

void GraphicsServices::Set(GraphicsServices* services) { gServices.store(services, std::memory_order_release); }

}  // namespace Quor
