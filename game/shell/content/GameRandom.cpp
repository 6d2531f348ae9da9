/*
 * Draws bounded numbers from a caller-held state and forwards the shared runtime generator.
 */
#include "game/shell/content/GameRandom.h"

#include <cstdint>

#include "framework/core/RuntimeRandom.h"

namespace {

// Needs a non-zero seed: from 0 both steps yield 0 again, and every draw is 0.
uint32_t g_gameRandomState = 0;

}  // namespace

unsigned int GameRandom(const unsigned int n, unsigned int& state)
{
    const uint32_t m = static_cast<uint32_t>(n) + 1u;
    // With n = 99, d is 42949672, so v from 4294967200 up would give 100 and is redrawn to keep
    // the 100 results even.
    const uint32_t d = UINT32_MAX / m;
    uint32_t r = 0;
    do {
        const uint32_t s = state;
        // Two multiply-with-carry steps chained on the same state; the draw joins the low
        // halves of both.
        const uint32_t t = 18000u * (s & 0xFFFFu) + (s >> 16);
        const uint32_t u = 18000u * (t & 0xFFFFu) + (t >> 16);
        state = u;
        const uint32_t v = ((t & 0xFFFFu) << 16) + (u & 0xFFFFu);
        r = v / d;
    } while (r >= m);
    return r;
}

unsigned int& GameRandomState() { return g_gameRandomState; }

int RuntimeRand() { return Quor::RuntimeRand(); }

void SeedRuntimeRand(const unsigned int seed) { Quor::SeedRuntimeRand(seed); }
