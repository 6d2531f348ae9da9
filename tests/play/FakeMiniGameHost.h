// A recording stand-in for the running mini-game, for entity tests: it counts scores and
// catches, says whether the spider cannon is armed, and puts spawned shots into the scene and
// the fake session's list as the mini-game does.
#pragma once

#include <vector>

#include "framework/widgets/WidgetManager.h"
#include "game/play/MiniGameHost.h"
#include "game/play/SessionHost.h"
#include "game/play/xVrennEntity.h"

class FakeMiniGameHost : public MiniGameHost {
public:
    explicit FakeMiniGameHost(Quor::WidgetManager& scene) : mScene(scene) {}

    void AddHitScore(const BriscaPHX2D::Vec2& point) override { hits.push_back(point); }
    void CountCatch() override { ++catches; }
    void EndEarly() override { ++endedEarly; }
    void ClearSuccess() override { success = false; }
    bool IsSpiderCannonArmed() const override { return armed; }
    int GetMiniGameState() const override { return state; }
    void SpawnEntity(xVrennEntity* entity) override
    {
        spawned.push_back(entity);
        mScene.AddWidget(entity);
        if (SessionHost* session = GetSessionHost())
            session->AddEntity(entity);
    }

    std::vector<BriscaPHX2D::Vec2> hits;
    int catches = 0;
    int endedEarly = 0;
    bool success = true;
    bool armed = true;
    int state = MiniGamePlaying;
    std::vector<xVrennEntity*> spawned;

private:
    Quor::WidgetManager& mScene;
};
