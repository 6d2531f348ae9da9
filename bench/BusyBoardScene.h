// The busy board of the frame benchmarks: a chain being dragged (its path drawn), tiles falling
// off and sliding in, a shuffle sweep and a pattern frame, over a 6 x 6 board of one creature.
// With painted pictures (opaque middles, soft edges, transparent corners, as the data set's are)
// it draws what a player sees; blank ones draw nothing and leave the widget work alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/FakeSessionHost.h"

namespace benchscene {

// A picture like the data set's: an opaque middle, a soft rim and transparent corners.
inline void PaintPicture(Quor::MemoryImage& image, uint32_t colour)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const uint32_t alpha = edge < 2 ? 0u : edge < 6 ? uint32_t(edge * 40) : 255u;
            pixels[size_t(y) * size_t(w) + size_t(x)] = (alpha << 24) | ((colour + uint32_t(x * 3 + y)) & 0xFFFFFF);
        }
    image.SetBits(pixels.data(), w, h, true);
}

struct Picture {
    Quor::Image** slot;
    int width, height, cels, delay;
    bool loop;
};

class BusyBoard {
public:
    explicit BusyBoard(bool painted = false)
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
            if (painted)
                PaintPicture(*image, 0x402010u * uint32_t(images.size() + 1));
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
        if (painted)
            PaintPicture(tileImage, 0x3080C0u);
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

    // One update of the board and its drawing onto the target (the scene's own memory screen
    // when none is given).
    void Frame(Quor::Image* target = nullptr)
    {
        board->UpdateSmooth(1.0f);
        board->UpdateShuffleEffects();
        Quor::Graphics g(target ? target : &screen);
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

}  // namespace benchscene
