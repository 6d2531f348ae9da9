// The framework's random-number state: the MT19937 generator. One process-wide instance is
// seeded with 4357 before main; the application reseeds it from the tick count at start-up and
// demo playback with the recorded seed, so a replay draws the same numbers.
#pragma once

#include <cstdint>

namespace Quor {

class MersenneTwister {
public:
    static constexpr int kStateSize = 624;

    explicit MersenneTwister(uint32_t seed = 4357) { Seed(seed); }

    // Seed 0 means 4357. The next draw regenerates the whole state.
    void Seed(uint32_t seed);
    uint32_t Next();

    uint32_t StateWord(int i) const { return mState[i]; }
    int Index() const { return mIndex; }

private:
    uint32_t mState[kStateSize];
    int mIndex = kStateSize;
};

// The process-wide instance (made on first use, so static initialisers may use it too).
MersenneTwister& FrameworkRandom();

// Reseeds the process-wide instance.
void SeedRandom(uint32_t seed);

}  // namespace Quor
