// One mini-game update against the 10 ms update: the world step plus every entity's update and
// the widget's frame, for the busiest bouncer course (Asia: 21 bars, 20 targets) with a ball in
// play, and for three rows of spiders with shots in flight. The goal is under 10% (1 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "BriscaPhysicsSDK.h"
#include "game/play/CannonEntity.h"
#include "game/play/GamePhysicsSetup.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xCollectable.h"
#include "game/shell/content/GameRandom.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/FakeSessionHost.h"

namespace {

class Scene {
public:
    Scene(int habitat, int type, int rounds, int columns)
    {
        BriscaPHX2D::bscCreateBriscaSDK();
        ConfigureGamePhysics();
        SeedRuntimeRand(3);
        session.habitatIndex = habitat;
        session.onDestroy = [](xVrennEntity* e) { DestroyGameEntity(e); };
        widget = new MiniGameWidget(type, rounds, columns);
        app.widgetManager.AddWidget(widget);
        widget->OnStartClicked();
    }
    ~Scene()
    {
        app.widgetManager.RemoveWidget(widget);
        delete widget;
        app.Flush();
        BriscaPHX2D::bscDestroyBriscaSDK();
    }

    void Step()
    {
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
        for (xVrennEntity* e : session.entities)
            if (e != nullptr)
                e->Update();
        widget->UpdateSmooth(1.0f);
    }

    void Fire(float x)
    {
        app.mouseX = x;
        widget->MouseMove(static_cast<int>(x), 300);
        widget->MouseUp(static_cast<int>(x), 300, 0, 1);
    }

    FakeGameServices app;
    FakeSessionHost session;
    MiniGameWidget* widget = nullptr;
};

void BM_BouncerCourseStep(benchmark::State& state)
{
    Scene scene(7, MiniGameBouncer, 10, 1);
    // Never-ending: rounds and shots do not run out, and burst targets are laid again.
    scene.widget->mRounds = 1 << 30;
    for (auto _ : state) {
        if (!scene.widget->AnyAmmoInFlight()) {
            state.PauseTiming();
            scene.widget->mShots = 10;
            if (scene.widget->CountCollectables(-1) == 0 &&
                scene.widget->CountCollectables(xCollectable::Bursting) == 0)
                scene.widget->SpawnCollectables(7);
            scene.Fire(200.0f + static_cast<float>(state.iterations() % 7) * 60.0f);
            state.ResumeTiming();
        }
        scene.Step();
    }
    state.counters["share_of_10ms_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BouncerCourseStep)->Unit(benchmark::kMicrosecond);

void BM_ThreeSpiderRowsStep(benchmark::State& state)
{
    Scene scene(0, MiniGameSpiders, 3, 8);
    scene.widget->LaySpiders(2);
    // Hanging still: a spider creeping onto the cannon would end the game under the benchmark.
    scene.widget->mSpiderCannon->mArmed = false;
    scene.widget->mRounds = 1 << 30;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0 || scene.widget->CountSpiders() < 24) {
            state.PauseTiming();
            if (frame % 10 == 0)
                scene.Fire(250.0f + static_cast<float>((frame / 10) % 8) * 50.0f);
            // Keep three rows hanging: lay them again once shot spiders thin them out.
            if (scene.widget->CountSpiders() < 24)
                scene.widget->LaySpiders(1);
            state.ResumeTiming();
        }
        scene.Step();
    }
    state.counters["share_of_10ms_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreeSpiderRowsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
