// The per-step lists of the physics world are built and dropped every frame; once warm their
// storage should come from the block allocator's arena and caches, not from the heap.
#include "xArray.h"

#include <benchmark/benchmark.h>

using namespace BriscaPHX2D;

namespace {

// A frame's worth of short-lived lists: a few small, one of a few hundred entries.
void PerStepLists(benchmark::State& state)
{
    const int bodies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        xArray<void*> remaining, island, joints;
        for (int i = 0; i < bodies; ++i)
            remaining.append(&remaining);
        for (int i = 0; i < 8; ++i)
            island.append(&island);
        joints.preallocate(16);
        benchmark::DoNotOptimize(remaining.dataPtr());
        benchmark::DoNotOptimize(island.dataPtr());
        benchmark::DoNotOptimize(joints.dataPtr());
    }
}
BENCHMARK(PerStepLists)->Arg(8)->Arg(64)->Arg(400);

void AlignedAllocFree(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* const p = bscAlignedAlloc(size);
        benchmark::DoNotOptimize(p);
        bscAlignedFree(p);
    }
}
BENCHMARK(AlignedAllocFree)->Arg(32)->Arg(800)->Arg(4000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
