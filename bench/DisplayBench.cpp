// Cost of presenting an 800 x 600 frame (draw surface to primary to the window's texture) and of
// a small fill on the screen image while it draws through the memory routines. Run with
// SDL_VIDEODRIVER=dummy when there is no screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDisplayHost.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "platform/VideoWindow.h"

namespace {

struct Screen {
    BenchDisplayHost host;
    std::unique_ptr<plat::VideoWindow> window = plat::VideoWindow::Create("bench", 800, 600);
    std::unique_ptr<Quor::DDInterface> display = std::make_unique<Quor::DDInterface>(&host);
    bool ok = window && display->Init(window.get(), true) == Quor::RESULT_OK;
};

void BM_Redraw800x600(benchmark::State& state)
{
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.display->Redraw());
}
BENCHMARK(BM_Redraw800x600);

void BM_SmallFillOnScreenImage(benchmark::State& state)
{
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("no display");
        return;
    }
    Quor::DDImage* const image = screen.display->GetScreenImage();
    for (auto _ : state)
        image->FillRect(Quor::Rect(10, 10, 16, 16), Quor::Color(255, 0, 0), 0);
}
BENCHMARK(BM_SmallFillOnScreenImage);

}  // namespace

BENCHMARK_MAIN();
