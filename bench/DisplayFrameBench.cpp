// The busy board frame as the game draws it, through its own display: the habitat's background
// and the session's panels, then the busy board (bench/BusyBoardScene.h, painted pictures), drawn
// on the display's screen image and presented, once through the software 3D device and once
// through the surface images' 2D path. The goal for the 3D frame is under 5 ms. Run with
// SDL_VIDEODRIVER=dummy when there is no screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchDisplayHost.h"
#include "bench/BusyBoardScene.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/NativeDisplay.h"
#include "platform/VideoWindow.h"

namespace {

// The session's layers under the board: an opaque full-screen background, the left panel with
// its soft edge and the inventory.
struct SessionLayers {
    SessionLayers()
    {
        std::vector<uint32_t> pixels(800 * 600);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        background.SetBits(pixels.data(), 800, 600, true);
        panel.CreateBlank(256, 600);
        benchscene::PaintPicture(panel, 0x605040u);
        inventory.CreateBlank(200, 140);
        benchscene::PaintPicture(inventory, 0x204060u);
    }
    void Draw(Quor::Image* target)
    {
        Quor::Graphics g(target);
        g.DrawImage(&background, 0, 0);
        g.DrawImage(&panel, 0, 0);
        g.DrawImage(&inventory, 40, 440);
    }
    Quor::MemoryImage background;
    Quor::MemoryImage panel;
    Quor::MemoryImage inventory;
};

void BusyBoardThroughTheDisplay(benchmark::State& state, bool use3D)
{
    BenchDisplayHost host;
    std::unique_ptr<plat::VideoWindow> window;
    if (plat::StartVideo())
        window = plat::VideoWindow::Create("frame bench", 800, 600);
    auto display = std::make_unique<Quor::DDInterface>(&host, std::make_unique<Quor::D3DInterface>());
    display->Set3D(use3D);
    if (!window || display->Init(window.get(), true) != Quor::RESULT_OK || display->Is3D() != use3D) {
        state.SkipWithError("no display");
        return;
    }
    Quor::SetNativeDisplay(display.get());
    {
        SessionLayers layers;
        benchscene::BusyBoard scene(true);
        Quor::DDImage* const screen = display->GetScreenImage();
        for (auto _ : state) {
            if (scene.Quiet()) {
                state.PauseTiming();
                scene.Refill();
                state.ResumeTiming();
            }
            layers.Draw(screen);
            scene.Frame(screen);
            display->Redraw();
        }
    }
    Quor::SetNativeDisplay(nullptr);
}

void BM_BusyBoardFrame3D(benchmark::State& state) { BusyBoardThroughTheDisplay(state, true); }
BENCHMARK(BM_BusyBoardFrame3D)->Unit(benchmark::kMillisecond);

void BM_BusyBoardFrame2D(benchmark::State& state) { BusyBoardThroughTheDisplay(state, false); }
BENCHMARK(BM_BusyBoardFrame2D)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
