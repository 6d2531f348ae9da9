/*
 * Checks when the transition opens the awards screen and what it draws on the way there. The tests
 * set the height and speed of a fake ball, which the transition reaches through the session's
 * board, and call UpdateSmooth once per drawn frame. The fake application only records the request
 * for the screen, and the tests count those records. Drawing is checked apart from the timing, on
 * an image that records its calls.
 */
#include "game/screens/NewAwardTransition.h"

#include <algorithm>

#include "game/play/GameBoard.h"
#include "game/screens/AwardsScreen.h"
#include "tests/screens/InLevelScreenTest.h"

namespace {

// The medal ball as the test places it.
class FakeBall : public BoardPhysics {
public:
    void Create(Quor::WidgetManager*) override {}
    void Destroy(Quor::WidgetManager*) override {}
    void ResetBall() override {}
    BriscaPHX2D::Vec3 GetBallPlacement() const override { return BriscaPHX2D::Vec3(0.0f, y, 0.0f); }
    BriscaPHX2D::Vec2 GetBallVelocity() const override { return BriscaPHX2D::Vec2(0.0f, vy); }
    // At rest at this height the ball counts as low, so a test that leaves both fields alone gets
    // the early opening.
    float y = 560.0f;
    float vy = 0.0f;
};

class NewAwardTransitionTest : public InLevelScreenTest {
protected:
    NewAwardTransitionTest()
    {
        auto physics = std::make_unique<FakeBall>();
        // The board takes ownership in the next step; the plain pointer is kept so that tests can
        // still move the ball, and it is good as long as the board lives.
        ball = physics.get();
        board.SetPhysics(std::move(physics));
        session.board = &board;
    }

    int Opened() const
    {
        // The 12 is the award number given to the transition, so a request for another award would
        // not be counted.
        return static_cast<int>(std::count(app.screenCalls.begin(), app.screenCalls.end(), "ShowAwardsScreen 12"));
    }

    GameBoard board{nullptr, false};
    FakeBall* ball = nullptr;
    NewAwardTransition transition{12};
};

}  // namespace

// Each call passes 2.0, so a transition adding up the argument would reach 220 after 110 calls.
// The 500 further frames run past the cap as well and still bring no second opening.
TEST_F(NewAwardTransitionTest, ABallRestingLowOpensTheAwardsScreenOnceAfterFrame220)
{
    // Drawn frames count one each, whatever the steps.
    for (int frame = 1; frame <= 220; ++frame)
        transition.UpdateSmooth(2.0f);
    EXPECT_EQ(Opened(), 0);
    transition.UpdateSmooth(2.0f);
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(transition.HasOpened());
    for (int frame = 0; frame < 500; ++frame)
        transition.UpdateSmooth(1.0f);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(NewAwardTransitionTest, ABallStillMovingOrHighWaitsAndTheCapOpensAtFrame601)
{
    struct Case {
        float y, vy;
    };
    // Each case breaks one condition only: speed, height, then a very small speed of the opposite
    // sign, which still counts as moving.
    for (const Case c : {Case{560.0f, 0.5f}, Case{500.0f, 0.0f}, Case{560.0f, -0.001f}}) {
        // A fresh transition for each case, since one that has opened does not open again.
        NewAwardTransition waiting(12);
        ball->y = c.y;
        ball->vy = c.vy;
        app.screenCalls.clear();
        for (int frame = 1; frame <= NewAwardTransition::kGiveUpFrames; ++frame)
            waiting.UpdateSmooth(1.0f);
        EXPECT_EQ(Opened(), 0) << c.y << " " << c.vy;
        waiting.UpdateSmooth(1.0f);
        EXPECT_EQ(Opened(), 1) << c.y << " " << c.vy;
    }
}

TEST_F(NewAwardTransitionTest, AnOpenAwardsScreenIsNotOpenedASecondTime)
{
    auto* open = new AwardsScreen(-1);
    app.widgetManager.AddWidget(open);
    for (int frame = 0; frame < 700; ++frame)
        transition.UpdateSmooth(1.0f);
    EXPECT_EQ(Opened(), 0);
    app.widgetManager.RemoveWidget(open);
    app.Flush();
    delete open;
    // The 700 frames passed both the early limit and the cap, but the opening was held back, not
    // used up: the first update after the other screen is gone asks for it.
    transition.UpdateSmooth(1.0f);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(NewAwardTransitionTest, TheWordsConvergeAndTheScreenDarkensAsTheBallFalls)
{
    RecordingImage newWord(240, 80), awardWord(320, 80);
    IMAGE_GAME_CHEER_LABEL_NEW = &newWord;
    IMAGE_GAME_CHEER_LABEL_AWARD = &awardWord;
    struct Case {
        float y;
        int darkness;
        double newY, awardY;
    };
    // A ball still above the screen leaves it clear rather than at a negative alpha.
    for (const Case c : {Case{560.0f, 128, 180, 300}, Case{150.0f, 6, -230, 710}, Case{0.0f, 0, -380, 860}}) {
        ball->y = c.y;
        RecordingImage target(800, 600);
        Quor::Graphics g(&target);
        transition.DrawOverlay(&g);
        // At darkness 0 no fill is drawn at all, leaving just the two words.
        ASSERT_EQ(target.mCalls.size(), c.darkness > 0 ? 3u : 2u) << c.y;
        size_t k = 0;
        if (c.darkness > 0) {
            EXPECT_EQ(target.mCalls[k].op, "FillRect");
            EXPECT_EQ(target.mCalls[k++].color, Quor::Color(32, 32, 32, c.darkness));
        }
        EXPECT_EQ(target.mCalls[k].source, &newWord);
        // Each word is centred in a strip 532 px wide from x 256: 146 + 256 = 402 here, 106 + 256
        // = 362 for the wider one.
        EXPECT_DOUBLE_EQ(target.mCalls[k].x1, (532 - 240) / 2 + 256);
        EXPECT_DOUBLE_EQ(target.mCalls[k++].y1, c.newY);
        EXPECT_EQ(target.mCalls[k].source, &awardWord);
        EXPECT_DOUBLE_EQ(target.mCalls[k].x1, (532 - 320) / 2 + 256);
        EXPECT_DOUBLE_EQ(target.mCalls[k].y1, c.awardY);
    }
    // The globals point at images local to this test and must not outlive them.
    IMAGE_GAME_CHEER_LABEL_NEW = IMAGE_GAME_CHEER_LABEL_AWARD = nullptr;
}
