/*
 * Steps one shared 32-bit state by a wrapping multiply and add; from state 1 the first draw is 41.
 */
#include "framework/core/RuntimeRandom.h"

namespace Quor {
namespace {
uint32_t gRuntimeRandState = 1;
}

int RuntimeRand()
{
    gRuntimeRandState = gRuntimeRandState * 214013u + 2531011u;
    return static_cast<int>((gRuntimeRandState >> 16) & 0x7FFFu);
}

void SeedRuntimeRand(const uint32_t seed) { gRuntimeRandState = seed; }

}  // namespace Quor
