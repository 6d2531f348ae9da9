// What a frame costs the application object itself, on an 800 x 600 window:
//   BM_IdleFrame: pump, timing, queue, one update and a redraw with nothing dirty (no present);
//                 the goal is under 1% of the 10 ms update.
//   BM_FullScreenSoftwareRedraw: a full-screen widget drawn through the software path and
//                 presented; the goal is under 3 ms.
// Run with SDL_VIDEODRIVER=dummy when there is no screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchApp.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/VideoWindow.h"

namespace {

using namespace Quor;

class Panel : public Widget {
public:
    explicit Panel(Image* image) : mImage(image) {}
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(40, 80, 120));
        g->FillRect(0, 0, mWidth, mHeight);
        if (mImage)
            g->DrawImage(mImage, 100, 100);
    }
    Image* mImage;
};

struct Scene {
    Scene()
    {
        ok = plat::StartVideo();
        if (!ok)
            return;
        app.CreateMainWindow();
        ok = app.GetDisplay() && app.GetDisplay()->IsReady();
        if (!ok)
            return;
        picture = std::make_unique<DDImage>(app.GetDisplay());
        std::vector<uint32_t> pixels(256 * 256, 0xC0FF8040);
        picture->SetBits(pixels.data(), 256, 256, true);
        for (int i = 0; i < 8; i++) {
            panels.push_back(std::make_unique<Panel>(picture.get()));
            panels.back()->Resize(i == 0 ? 0 : 50 * i, i == 0 ? 0 : 40 * i, i == 0 ? 800 : 120, i == 0 ? 600 : 60);
            app.GetWidgetManager()->AddWidget(panels.back().get());
        }
        app.GetWidgetManager()->DrawDirtyWidgets();
    }
    ~Scene() { app.GetWidgetManager()->RemoveAllWidgets(); }
    BenchApp app;
    std::unique_ptr<DDImage> picture;
    std::vector<std::unique_ptr<Panel>> panels;
    bool ok = false;
};

void BM_IdleFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no display");
        return;
    }
    BenchApp& app = scene.app;
    for (auto _ : state) {
        app.Pump();
        app.ReplayQueuedMessages();
        app.AccumulateFrameTime();
        app.TryRunUpdate();
        app.RunPartialUpdate(1.0f);
        app.mLastPresentTime = plat::TickCount();  // keeps the once-a-second present out
        app.mUpdateSinceDraw = true;
        benchmark::DoNotOptimize(app.RedrawScreen());
    }
}
BENCHMARK(BM_IdleFrame);

void BM_FullScreenSoftwareRedraw(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no display");
        return;
    }
    BenchApp& app = scene.app;
    app.SwitchHardware3D(false, true);
    for (auto _ : state) {
        app.GetWidgetManager()->MarkAllDirty();
        app.mUpdateSinceDraw = true;
        benchmark::DoNotOptimize(app.RedrawScreen());
    }
}
BENCHMARK(BM_FullScreenSoftwareRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
