/*
 * Pins the exact output of two random generators, so that a change to their arithmetic shows up as
 * a changed sequence. GameRandom keeps its state in a variable the caller passes by reference,
 * while RuntimeRand holds its own and is restarted through SeedRuntimeRand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/content/GameRandom.h"

TEST(GameRandom, FromStateOneGivesTwentySevenAndAdvancesTheState)
{
    unsigned int state = 1;
    EXPECT_EQ(GameRandom(99, state), 27u);
    EXPECT_EQ(state, 324000000u);
}

TEST(GameRandom, StateZeroStaysZero)
{
    // Zero maps to itself, so a caller that wants varying draws has to seed with a non-zero value.
    unsigned int state = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GameRandom(99, state), 0u);
    EXPECT_EQ(state, 0u);
}

TEST(GameRandom, RangeZeroAlwaysGivesZero)
{
    unsigned int state = 12345;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(GameRandom(0, state), 0u);
}

TEST(GameRandom, SequencesFromFixedSeeds)
{
    struct Case {
        unsigned int seed;
        unsigned int n;
        std::vector<unsigned int> draws;
        unsigned int finalState;
    };
    // The range includes n itself: with n = 5 the second row draws both 5 and 1. finalState is the
    // state after the eighth draw.
    const Case cases[] = {
        {1u, 99u, {27, 88, 66, 37, 75, 62, 63, 15}, 188354804u},
        {123456789u, 5u, {5, 4, 2, 4, 3, 2, 5, 1}, 234852744u},
    };
    for (const Case& c : cases) {
        unsigned int state = c.seed;
        std::vector<unsigned int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(GameRandom(c.n, state));
        EXPECT_EQ(got, c.draws) << "seed " << c.seed;
        EXPECT_EQ(state, c.finalState) << "seed " << c.seed;
    }
}

TEST(GameRandom, StaysInRange)
{
    unsigned int state = 987654321u;
    for (const unsigned int n : {1u, 5u, 12u, 99u, 300u})
        for (int i = 0; i < 2000; ++i)
            EXPECT_LE(GameRandom(n, state), n);
}

TEST(RuntimeRand, SequenceFromSeedOne)
{
    // state = state * 214013 + 2531011, result = bits 16..30 of the new state.
    SeedRuntimeRand(1);
    // 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41, the first value.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int value : expected)
        EXPECT_EQ(RuntimeRand(), value);
}

TEST(RuntimeRand, ReseedingRestartsTheSequence)
{
    SeedRuntimeRand(2026);
    const int a = RuntimeRand();
    const int b = RuntimeRand();
    SeedRuntimeRand(2026);
    EXPECT_EQ(RuntimeRand(), a);
    EXPECT_EQ(RuntimeRand(), b);
}
