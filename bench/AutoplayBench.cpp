// A whole habitat played headless by the autoplayer: from the travel map through every level,
// the habitat story and the mini-game's result to the level-complete menu. The goal is seconds
// per habitat, not minutes; the frames played are reported beside the time.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/game/ContentFakes.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/Autoplayer.h"

namespace {

void PlayHabitat(benchmark::State& state, const char* habitat)
{
    int64_t frames = 0;
    int64_t completed = 0;
    for (auto _ : state) {
        FakeGameServices app;
        RecordingImages images;
        BuildHabitatDatabase(HabitatSources{app.strings, images, app.habitats});
        app.profiles.AddProfile(std::make_unique<PlayerProfile>("bench"));
        app.profiles.SetCurrentIndex(0);
        app.options.tutorialTips = false;
        Autoplayer player(app, Autoplayer::Settings{});
        const Autoplayer::Result result = player.PlayHabitat(habitat);
        if (!result.failure.empty())
            state.SkipWithError(result.failure.c_str());
        frames += result.frames;
        completed += result.completed ? 1 : 0;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["completed"] =
        benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(PlayHabitat, GrandCanyon, "Grand Canyon")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(PlayHabitat, Africa, "Africa")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
