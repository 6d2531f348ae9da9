// A mini-game on the real physics world: the widget in the fake application's scene, the fake
// session as its host (habitat chosen per test), frames run as the application runs them.
#pragma once

#include <memory>

#include "game/play/MiniGameWidget.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/play/GameWorldFixture.h"
#include "tests/support/ImageFakes.h"

class MiniGameTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        effect.mNumRows = 3;
        saved = {IMAGE_GAME_EFFECTANIM_001, IMAGE_MINI_GAME_CANNON, IMAGE_MINI_GAME_CANNON_BARREL};
        IMAGE_GAME_EFFECTANIM_001 = &effect;
        IMAGE_MINI_GAME_CANNON = &cannonPicture;
        IMAGE_MINI_GAME_CANNON_BARREL = &barrelPicture;
        SeedRuntimeRand(7);
        session.onMiniGameFinished = [this] { CloseMiniGame(session, widget); };
    }
    void TearDown() override
    {
        if (widget != nullptr) {
            app.widgetManager.RemoveWidget(widget);
            delete widget;
            widget = nullptr;
        }
        app.Flush();
        GameWorldTest::TearDown();
        IMAGE_GAME_EFFECTANIM_001 = saved[0];
        IMAGE_MINI_GAME_CANNON = saved[1];
        IMAGE_MINI_GAME_CANNON_BARREL = saved[2];
    }

    // The habitat's game, attached to the scene.
    MiniGameWidget* Open(int habitat)
    {
        std::vector<MiniGameSpec> table;
        BuildMiniGameTable(table);
        session.habitatIndex = habitat;
        const MiniGameSpec& game = table[static_cast<size_t>(habitat)];
        widget = new MiniGameWidget(game.type, game.rounds, game.columns);
        widget->Resize(0, 0, 800, 600);
        app.widgetManager.AddWidget(widget);
        return widget;
    }

    // Opened and started: the first round is built.
    MiniGameWidget* Start(int habitat)
    {
        Open(habitat);
        widget->OnStartClicked();
        return widget;
    }

    // One drawn frame standing for one update: the world steps, the entities update, then the
    // widget runs its frame (which flushes the removals).
    void Frame()
    {
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
        for (xVrennEntity* e : session.GetEntities())
            if (e != nullptr)
                e->Update();
        if (widget != nullptr)
            widget->UpdateSmooth(1.0f);
    }

    void AimAt(float x)
    {
        app.mouseX = x;
        app.mouseY = 300;
        widget->MouseMove(static_cast<int>(x), 300);
    }
    void Click() { widget->MouseUp(static_cast<int>(app.mouseX), 300, 0, 1); }

    template <typename Entity>
    std::vector<Entity*> Listed() const
    {
        std::vector<Entity*> found;
        for (xVrennEntity* e : session.entities)
            if (auto* typed = dynamic_cast<Entity*>(e))
                found.push_back(typed);
        return found;
    }

    RecordingImage effect{96, 288};
    RecordingImage cannonPicture{64, 48};
    RecordingImage barrelPicture{60, 40};
    std::vector<Quor::Image*> saved;
    MiniGameWidget* widget = nullptr;
};
