// Each habitat's mini-game played headless from the falling curtain to the done button, with
// scripted aiming and firing, on the real physics world.
#include <string>

#include "game/play/BearEntity.h"
#include "game/play/CannonEntity.h"
#include "game/play/SpiderEntity.h"
#include "tests/play/MiniGameFixture.h"

using namespace BriscaPHX2D;

namespace {
struct RunResult {
    int score = 0;
    int catches = 0;
    bool success = false;
    int frames = 0;
    std::vector<std::string> log;  // each state change with its frame and the live entities
};

class MiniGameRunTest : public MiniGameTest, public ::testing::WithParamInterface<int> {
protected:
    // The player: spiders are shot from below one after another, fish are thrown at a few fixed
    // angles, bouncer balls at ten angles in turn.
    void Play(int frame)
    {
        if (widget->mState != MiniGamePlaying)
            return;
        switch (widget->mType) {
        case MiniGameSpiders:
            if (frame % 12 == 0)
                for (SpiderEntity* s : Listed<SpiderEntity>())
                    if (s->HasThread()) {
                        AimAt(s->absPlacement().x);
                        Click();
                        break;
                    }
            break;
        case MiniGameBears:
            if (frame % 30 == 0 && widget->mShots > 0) {
                const float angles[] = {300, 420, 520, 620};
                AimAt(angles[(frame / 30) % 4]);
                Click();
            }
            break;
        case MiniGameBouncer:
            // Each shot once the last one's round has ended.
            if (!widget->AnyAmmoInFlight() && !widget->mShotFired) {
                AimAt(150.0f + 50.0f * static_cast<float>(widget->mShots % 10));
                Click();
            }
            break;
        default:
            break;
        }
    }

    RunResult Run(int habitat)
    {
        SeedRuntimeRand(3);
        GameRandomState() = 5;
        RunResult r;
        Open(habitat);
        int lastState = -1;
        for (int frame = 0; frame < 40000 && widget->mState != MiniGameDone; ++frame) {
            if (widget->mState == MiniGameIntro)
                widget->mIntroButton->mAction();
            Play(frame);
            Frame();
            if (widget->mState != lastState) {
                lastState = widget->mState;
                r.log.push_back(std::to_string(frame) + ": state " + std::to_string(lastState) + ", round " +
                                std::to_string(widget->mRound) + ", entities " + std::to_string(LiveEntities()));
            }
            r.frames = frame;
        }
        r.score = widget->mScore;
        r.catches = widget->mCatches;
        r.success = widget->mSuccess;
        return r;
    }
};
}  // namespace

TEST_P(MiniGameRunTest, RunsFromCurtainToDoneTheSameWayTwiceLeavingNoEntity)
{
    const int habitat = GetParam();
    const RunResult first = Run(habitat);
    ASSERT_EQ(widget->mState, MiniGameDone) << "habitat " << habitat << " stuck after " << first.frames;
    EXPECT_TRUE(widget->mFinished);
    EXPECT_GT(first.score, 0) << habitat;
    EXPECT_EQ(first.score % 100, 0);
    EXPECT_EQ(LiveEntities(), 0);
    EXPECT_EQ(g_ptrSDK->entities().size(), 0);
    for (Quor::Widget* w : app.widgetManager.GetChildren())
        EXPECT_EQ(dynamic_cast<xVrennEntity*>(w), nullptr);

    // The done button hands the score over and the widget goes.
    ASSERT_EQ(widget->mMenuItems.size(), 1u);
    widget->mMenuItems[0]->mAction();
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(session.stats.miniGameScore, first.score);
    app.Flush();
    session.entities.clear();

    const RunResult second = Run(habitat);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.catches, first.catches);
    EXPECT_EQ(second.success, first.success);
    EXPECT_EQ(second.log, first.log);
}

INSTANTIATE_TEST_SUITE_P(EveryHabitat, MiniGameRunTest, ::testing::Range(0, 10));
