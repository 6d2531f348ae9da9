// The solver's visiting order of the rows of a pass (largest change first) at island sizes around
// the switch from counting places to the radix sort: a row count just below the switch and one at
// it should cost about the same. Every run draws its changes from many sets, so that no branch
// predictor learns them: between passes the order of the changes cannot be foreseen either.
#include "xSolverLCP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace BriscaPHX2D;

namespace {

void RowOrder(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int kSets = 1024;
    std::mt19937 random(n);
    std::uniform_real_distribution<float> exponent(-20.0f, 4.0f);
    std::uniform_int_distribution<int> settled(0, 9);
    std::vector<float> change(static_cast<size_t>(n) * kSets);
    for (float& c : change)
        c = settled(random) == 0 ? 0.0f : std::exp2(exponent(random));  // a few rows settled
    std::vector<int> order(n);
    std::vector<xGaussSouthwell::RowKey> keys(2 * static_cast<size_t>(n));
    int set = 0;
    for (auto _ : state) {
        xGaussSouthwell::sortRows(order.data(), keys.data(), change.data() + static_cast<size_t>(n) * set, n);
        benchmark::DoNotOptimize(order.data());
        set = (set + 1) % kSets;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RowOrder)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(xGaussSouthwell::kRadixSortRows * 10 / 9 - 1)
    ->Arg(xGaussSouthwell::kRadixSortRows * 10 / 9 + 8)
    ->Arg(500)
    ->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
