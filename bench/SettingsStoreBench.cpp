// Reading a settings file grown to many sections: the cost stays linear in the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace {

void ReadFromManySections(benchmark::State& state)
{
    char pattern[] = "/tmp/bw_settings_bench_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    plat::SettingsStore store("Bench\\Settings", folder);
    {
        std::ofstream file(store.FilePath(), std::ios::binary);
        for (int64_t i = 0; i < state.range(0); ++i)
            file << "[s" << i << "]\n";
        file << "v=dword:7\n";  // in the last section
    }
    const std::string last = "s" + std::to_string(state.range(0) - 1);
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(store.ReadNumber(last, "v", value));
    }
    state.SetComplexityN(state.range(0));
    plat::DeleteTreeNoFollow(folder);
}
BENCHMARK(ReadFromManySections)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
