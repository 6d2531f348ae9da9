/*
 * Produces 32-bit pseudo-random numbers with the Mersenne Twister: Seed fills the state table, and
 * Next hands out its words one by one, mixing the bits of each.
 */
#include "framework/core/MersenneTwister.h"

namespace Quor {

void MersenneTwister::Seed(uint32_t seed)
{
    mState[0] = seed != 0 ? seed : 4357u;
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the table as used up, so the first Next regenerates it before drawing.
    mIndex = kStateSize;
}

uint32_t MersenneTwister::Next()
{
    constexpr int kShift = 397;
    if (mIndex >= kStateSize) {
        // Works in place, so later words build on ones already renewed in this pass; the order
        // matters.
        for (int i = 0; i < kStateSize; ++i) {
            const uint32_t y = (mState[i] & 0x80000000u) | (mState[(i + 1) % kStateSize] & 0x7FFFFFFFu);
            mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
        }
        mIndex = 0;
    }
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

MersenneTwister& FrameworkRandom()
{
    static MersenneTwister instance(4357);
    return instance;
}

void SeedRandom(uint32_t seed) { FrameworkRandom().Seed(seed); }

}  // namespace Quor
