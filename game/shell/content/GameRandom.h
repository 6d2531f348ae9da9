// The game's two random sources. GameRandom is the game's own multiply-with-carry generator;
// RuntimeRand stands in for the C runtime's shared rand(), whose exact sequence the board, the
// tiles and the content pickers were tuned with. glibc's rand() gives a different sequence, so
// the game keeps its own.
#pragma once

// A value from 0 to n inclusive, advancing state. n must stay below 2^32 - 1.
unsigned int GameRandom(unsigned int n, unsigned int& state);

// The process-wide GameRandom state; the application object seeds it from the clock.
unsigned int& GameRandomState();

// The shared runtime generator (framework/core/RuntimeRandom.h): 0 to 32767 per draw.
int RuntimeRand();
// Restarts the shared runtime sequence; before any seeding the state is 1.
void SeedRuntimeRand(unsigned int seed);
