// The shared runtime generator the game's board and content pickers were tuned with: 0 to
// 32767 per draw (state x 214013 + 2531011, bits 16 to 30). Start-up seeds it; while a demo is
// recorded or played back it is seeded with the demo's seed, so a replay deals the same boards.
// Main thread only.
#pragma once

#include <cstdint>

namespace Quor {

int RuntimeRand();
// Before any seeding the state is 1.
void SeedRuntimeRand(uint32_t seed);

}  // namespace Quor
