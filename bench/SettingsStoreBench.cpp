// Reading a settings file grown to many sections: the first read parses it, in time linear in
// the file; later reads only check that its bytes are unchanged.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace {

// A settings file of n sections with one value in the last; the folder is removed with the object.
class ManySectionsFile {
public:
    explicit ManySectionsFile(int64_t sections)
    {
        char pattern[] = "/tmp/bw_settings_bench_XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        folder = std::string(pattern) + "/";
        plat::SettingsStore store(kKey, folder);
        std::ofstream file(store.FilePath(), std::ios::binary);
        for (int64_t i = 0; i < sections; ++i)
            file << "[s" << i << "]\n";
        file << "v=dword:7\n";
        last = "s" + std::to_string(sections - 1);
    }
    ~ManySectionsFile()
    {
        if (!folder.empty())
            plat::DeleteTreeNoFollow(folder);
    }

    static constexpr const char* kKey = "Bench\\Settings";
    std::string folder;
    std::string last;
};

// Reads after the first: the store keeps the parsed file while its bytes stay the same.
void ReadFromManySections(benchmark::State& state)
{
    const ManySectionsFile file(state.range(0));
    if (file.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const plat::SettingsStore store(ManySectionsFile::kKey, file.folder);
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(store.ReadNumber(file.last, "v", value));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadFromManySections)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// The first read of a store, which parses the file.
void FirstReadFromManySections(benchmark::State& state)
{
    const ManySectionsFile file(state.range(0));
    if (file.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        const plat::SettingsStore store(ManySectionsFile::kKey, file.folder);
        uint32_t value = 0;
        benchmark::DoNotOptimize(store.ReadNumber(file.last, "v", value));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FirstReadFromManySections)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
