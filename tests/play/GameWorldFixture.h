// A real physics world configured as the game configures it, the fake application (its widget
// manager is the scene) and the fake session, which destroys entities for real on flush.
#pragma once

#include <gtest/gtest.h>

#include "BriscaPhysicsSDK.h"
#include "game/play/GamePhysicsSetup.h"
#include "game/play/xVrennEntity.h"
#include "tests/game/FakeGameServices.h"
#include "tests/physics/WorldTestSupport.h"
#include "tests/play/FakeSessionHost.h"

class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(BriscaPHX2D::bscCreateBriscaSDK(), nullptr);
        ConfigureGamePhysics();
        session.onDestroy = [](xVrennEntity* e) { DestroyGameEntity(e); };
    }
    void TearDown() override
    {
        session.DestroyAllEntities();
        BriscaPHX2D::bscDestroyBriscaSDK();
    }

    // Creates, places in the scene and lists an entity as every creator does.
    template <typename Entity>
    Entity* Spawn(BriscaPHX2D::xEntityDesc& desc)
    {
        xVrennEntity* made = CreateGameEntity(desc);
        EXPECT_NE(made, nullptr);
        if (made == nullptr)
            return nullptr;
        app.widgetManager.AddWidget(made);
        session.AddEntity(made);
        return dynamic_cast<Entity*>(made);
    }

    // One 10 ms update: the world steps (by 1 unless the session halves it) and every entity updates; removals after
    // the step.
    void Tick(int times = 1, float step = 1.0f)
    {
        for (int i = 0; i < times; ++i) {
            BriscaPHX2D::g_ptrSDK->updateF(step);
            for (xVrennEntity* e : std::vector<xVrennEntity*>(session.entities))
                if (e != nullptr)
                    e->Update();
            session.FlushEntityRemovals();
        }
    }

    int LiveEntities() const
    {
        int n = 0;
        for (xVrennEntity* e : session.entities)
            n += e != nullptr;
        return n;
    }

    BriscaPHX2D::SettingsGuard settingsGuard;  // restores the record the game writes
    FakeGameServices app;
    FakeSessionHost session;
};
