// One busy frame of the board, update and draw, against the 10 ms update: a chain being dragged
// (its path drawn), tiles falling off and sliding in, a shuffle sweep and a pattern frame, all
// drawn into an 800 x 600 memory image. The goal is under 20% of the update (2 ms) on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/shell/Habitat.h"
#include "game/shell/ResourceBinding.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/FakeSessionHost.h"

namespace {

struct Picture {
    Quor::Image** slot;
    int width, height, cels, delay;
    bool loop;
};

class BusyBoard {
public:
    BusyBoard()
    {
        const std::vector<Picture> pictures = {
            {&IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP, 112, 112, 24, 1, false},
            {&IMAGE_GAME_EFFECTANIM_003, 86, 86, 8, 2, false},
            {&IMAGE_GAME_SPIDER_WEB_FIRE, 86, 86, 10, 3, false},
            {&IMAGE_GAME_HINT_EFFECT, 64, 64, 8, 3, false},
            {&IMAGE_GAME_EFFECTANIM_VIRUS, 86, 86, 8, 3, true},
            {&IMAGE_GAME_WATER_EFFECT, 86, 110, 10, 3, false},
            {&IMAGE_GAME_EFFECTANIM_TWIRL, 106, 106, 10, 4, false},
            {&IMAGE_GAME_EFFECTSTREAK, 40, 40, 8, 2, true},
            {&IMAGE_GAME_SHUFFLE_EFFECT, 180, 90, 6, 5, false},
            {&IMAGE_GAME_LINE_ELEMENT, 10, 10, 1, 0, false},
            {&IMAGE_GAME_FRAMEX2, 192, 105, 1, 0, false},
            {&IMAGE_GAME_HINT_GOLD, 96, 96, 1, 0, false},
        };
        for (const Picture& p : pictures) {
            auto image = std::make_unique<Quor::MemoryImage>();
            image->CreateBlank(p.width, p.height * p.cels);
            image->mNumRows = p.cels;
            if (p.delay > 0) {
                image->mAnimInfo = std::make_unique<Quor::CelAnimInfo>();
                image->mAnimInfo->mAnimType = p.loop ? Quor::AnimType_Loop : Quor::AnimType_Once;
                image->mAnimInfo->mFrameDelay = p.delay;
            }
            *p.slot = image.get();
            images.push_back(std::move(image));
        }
        tileImage.CreateBlank(86, 86);
        auto filler = std::make_unique<Creature>(&tileImage, "filler", 1, nullptr);
        filler->inPlay = true;
        habitat.AddCreature(habitat.Adopt(std::move(filler)));
        screen.CreateBlank(800, 600);
        session.mode = MatchSame;
        session.level.mode = MatchSame;
        board = new GameBoard(&habitat, false);
        board->Resize(256, 16, 532, 532);
        app.widgetManager.AddWidget(board);
        for (int k = 0; k < 36; ++k)
            board->TileAtIndex(k)->SetState(TileIdle);
        board->SetBoardState(BoardIdle);
        board->mPatternKind = PatternTwoAcross;
        board->mPatternAnchor = 7;
        Refill();
    }
    ~BusyBoard()
    {
        app.widgetManager.RemoveWidget(board);
        delete board;
        app.Flush();
    }

    // A new chain off the bottom row: three tiles fall, the columns slide, refills come in; then
    // a chain of four held on the top rows, and the shuffle sweeps restarted.
    void Refill()
    {
        board->ClearChain();
        for (int c = 0; c < 3; ++c)
            board->TryAddToChain(board->TileAt(c, 5), MatchSame);
        board->ComputeDropDistances();
        board->RemoveChainTiles();
        board->ApplyGravityAndRefill();
        board->SetBoardState(BoardClearing);
        board->mShuffleRound = 1;
        board->StartShuffleEffect();
        for (int c = 2; c < 6; ++c)
            board->TryAddToChain(board->TileAt(c, 0), MatchSame);
        board->BuildChainPath();
    }

    void Frame()
    {
        board->UpdateSmooth(1.0f);
        board->UpdateShuffleEffects();
        Quor::Graphics g(&screen);
        g.Translate(256, 16);
        board->Draw(&g);
        board->DrawOverlay(&g);
        board->DrawShuffleEffects(&g);
        app.Flush();
    }

    bool Quiet() const { return board->GetBoardState() == BoardIdle; }

    FakeGameServices app;
    FakeSessionHost session;
    Habitat habitat{"Amazon"};
    Quor::MemoryImage tileImage;
    Quor::MemoryImage screen;
    std::vector<std::unique_ptr<Quor::MemoryImage>> images;
    GameBoard* board = nullptr;
};

void BM_BusyBoardFrame(benchmark::State& state)
{
    BusyBoard scene;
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
