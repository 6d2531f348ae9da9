// What the game's start-up spends on its data: the resource groups loaded before the main menu
// shows ("Init" and "TitleScreen" on the main thread, "Game" on the loading thread, "Main_Menu"
// when the title hands over), read from the built run folder's main.pak on an 800 x 600 window.
//   BM_StartUpGroups: all four, from the archive to images ready to draw (decoding, alpha scan,
//                     palettes) and sounds; goal: with the window and the first frames, start to
//                     main menu under 1 s (the debug log's "Start to main menu" line).
//   BM_GameGroup: the loading thread's share alone.
// Run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy when there is no screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "framework/core/PakInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/resources/ResourceManager.h"
#include "platform/VideoWindow.h"

namespace {

using namespace Quor;

struct Scene {
    Scene()
    {
        if (::chdir(BRAMBLEWAY_RUN_DIR) != 0 || !plat::StartVideo())
            return;
        PakInterface* const pak = GetSharedPakInterface();
        if (!pak || !pak->AddArchive("main.pak"))
            return;
        app.CreateMainWindow();
        if (!app.GetDisplay() || !app.GetDisplay()->IsReady())
            return;
        app.UseSilentSounds();
        ok = app.GetResourceManager()->ReadManifest("properties/resources_full.xml");
    }
    // Loads the groups, then frees them and the images nobody holds any more, so that the next
    // round decodes everything again.
    bool Load(const std::vector<std::string>& groups, benchmark::State& state)
    {
        ResourceManager& resources = *app.GetResourceManager();
        bool loaded = true;
        for (const std::string& group : groups)
            loaded = resources.LoadGroup(group) && loaded;
        state.PauseTiming();
        for (const std::string& group : groups)
            resources.DeleteGroup(group);
        app.PruneSharedImages();
        state.ResumeTiming();
        return loaded;
    }
    BenchApp app;
    bool ok = false;
};

void Run(benchmark::State& state, const std::vector<std::string>& groups)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no display or no data set in " BRAMBLEWAY_RUN_DIR);
        return;
    }
    for (auto _ : state) {
        if (!scene.Load(groups, state)) {
            state.SkipWithError(scene.app.GetResourceManager()->GetFailureText().c_str());
            return;
        }
    }
}

void BM_StartUpGroups(benchmark::State& state) { Run(state, {"Init", "TitleScreen", "Game", "Main_Menu"}); }
BENCHMARK(BM_StartUpGroups)->Unit(benchmark::kMillisecond);

void BM_GameGroup(benchmark::State& state) { Run(state, {"Game"}); }
BENCHMARK(BM_GameGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
