// One busy frame of the board, update and draw, against the 10 ms update: a chain being dragged
// (its path drawn), tiles falling off and sliding in, a shuffle sweep and a pattern frame, all
// drawn into an 800 x 600 memory image. The goal is under 20% of the update (2 ms) on one core.
#include <benchmark/benchmark.h>

#include "bench/BusyBoardScene.h"

namespace {

void BM_BusyBoardFrame(benchmark::State& state)
{
    benchscene::BusyBoard scene;
    for (auto _ : state) {
        if (scene.Quiet()) {
            state.PauseTiming();
            scene.Refill();
            state.ResumeTiming();
        }
        scene.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["share_of_10ms_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
