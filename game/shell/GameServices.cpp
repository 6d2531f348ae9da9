#include "game/shell/GameServices.h"

#include <atomic>

namespace {
std::atomic<GameServices*> gGameServices{nullptr};
}

GameServices* GetGameServices() { return gGameServices.load(std::memory_order_acquire); }

void SetGameServices(GameServices* services) { gGameServices.store(services, std::memory_order_release); }
