/*
 * Exercises the session's tools and web burst by calling click handlers and update steps directly,
 * then reading the fields of the session, profile and board. Stock is held in units on the profile
 * and one use costs three, so the cases sit on either side of that limit. A torch click arms the
 * tool, a board click on a web spends the use and starts the burst, and play resumes when the
 * burst ends. Cursor images, sounds and draw calls are recorded by fakes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/screens/PanicGameTally.h"
#include "game/screens/PauseMenu.h"
#include "tests/support/ImageFakes.h"
#include "tests/play/SessionRulesFixture.h"

namespace {

// A screen field holds a real screen for the check and gives it back afterwards.
template <typename Screen>
struct OpenScreen {
    // The reference is bound to the session's own pointer, so assigning here changes what the
    // session itself sees. With open false the field is left as it was.
    OpenScreen(Screen*& field, bool open) : field(field)
    {
        if (open)
            field = new Screen();
    }
    // Runs on leaving the case, also when an ASSERT returns early. Clearing the pointer matters
    // because the session outlives this guard and would otherwise keep the address of a deleted
    // screen.
    ~OpenScreen()
    {
        delete field;
        field = nullptr;
    }
    Screen*& field;
};

}  // namespace

// Each refusal case has plenty of stock, except the one about stock, so the named condition alone
// explains why nothing is armed.
TEST(SessionTools, TorchAndWaterArmOnlyWhenEveryConditionHolds)
{
    const struct {
        const char* name;
        bool water;  // else the torch
        int stock;
        std::function<void(SessionRulesFixture&)> setUp;
        bool pauseOpen, tallyOpen;
        int armed;  // ToolKind after the click
    } cases[] = {
        {"torch with one use", false, 5, nullptr, false, false, ToolTorch},
        {"water with one use", true, 3, nullptr, false, false, ToolWater},
        {"two units are no use", false, 2, nullptr, false, false, ToolNone},
        {"no tools in this level", false, 9, [](SessionRulesFixture& f) { f.session->mLevel.toolSetting = -1; }, false,
         false, ToolNone},
        {"not while the board fills", false, 9, [](SessionRulesFixture& f) { f.session->mState = SessionNewBoard; },
         false, false, ToolNone},
        {"not in the search mode", true, 9, [](SessionRulesFixture& f) { f.session->mGameMode = MatchSearch; }, false,
         false, ToolNone},
        {"not during the survivor game", false, 9, [](SessionRulesFixture& f) { f.session->mSurvivorActive = true; },
         false, false, ToolNone},
        {"not under the pause menu", false, 9, nullptr, true, false, ToolNone},
        {"not under the survivor tally", true, 9, nullptr, false, true, ToolNone},
        {"the other tool armed: the click only disarms", false, 9,
         [](SessionRulesFixture& f) {
             // The water is armed by hand because this case gives it no stock. The torch click
             // must then end with no tool armed, not with a switch to the torch, although 9 units
             // are there.
             f.session->mToolArmed = true;
             f.session->mArmedTool = ToolWater;
         },
         false, false, ToolNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRulesFixture f(kFiller, FoodChain);
        // The other tool gets zero units, so a click that looked at the wrong stock would fail to
        // arm.
        f.profile->torchStock = c.water ? 0 : c.stock;
        f.profile->waterStock = c.water ? c.stock : 0;
        // An empty std::function tests false, and calling it would throw.
        if (c.setUp)
            c.setUp(f);
        // Declared after the fixture, so both guards are destroyed first, while the session's
        // fields still exist.
        OpenScreen<PauseMenu> pause(f.session->mPauseMenu, c.pauseOpen);
        OpenScreen<PanicGameTally> tally(f.session->mSurvivorTally, c.tallyOpen);
        // Drops cursor changes made during setup, so the single entry expected below comes from
        // the click.
        f.app.cursorImages.clear();
        if (c.water)
            f.session->OnWaterClicked();
        else
            f.session->OnTorchClicked();
        EXPECT_EQ(f.session->mArmedTool, c.armed);
        EXPECT_EQ(f.session->mToolArmed, c.armed != ToolNone);
        if (c.armed != ToolNone) {
            ASSERT_EQ(f.app.cursorImages.size(), 1u);
            EXPECT_EQ(f.app.cursorImages[0].kind, 0);
            EXPECT_EQ(f.app.cursorImages[0].image, c.water ? IMAGE_GAME_BUCKET : IMAGE_GAME_TORCH_CURSOR);
        }
    }
}

TEST(SessionTools, ATorchUseSpendsThreeUnitsAndDisarmingRestoresThePointer)
{
    SessionRulesFixture f(kFiller, FoodChain);
    f.profile->torchStock = 5;
    f.session->OnTorchClicked();
    ASSERT_EQ(f.session->mArmedTool, ToolTorch);
    // Called directly in place of a board click. The stock goes from 5 to 2 over the whole
    // sequence, so three units are taken once, not at both arming and use.
    f.session->ConsumeToolUse();
    f.session->DisarmTool();
    EXPECT_EQ(f.profile->torchStock, 2);
    // Arming has already recorded a cursor image, hence the check of the last entry and not the
    // first.
    EXPECT_EQ(f.app.cursorImages.back().image, IMAGE_CUSTOM_POINTER);
    f.session->OnTorchClicked();
    EXPECT_EQ(f.session->mArmedTool, ToolNone) << "2 units are no use";
}

TEST(SessionTools, TheShuffleIsSpentAtOnceOnAnIdleBoard)
{
    const struct {
        const char* name;
        int boardState;
        int stock;
        int toolSetting;
        bool shuffles;
    } cases[] = {
        {"idle board", BoardIdle, 3, 0, true},
        {"tool setting does not matter", BoardIdle, 4, -1, true},
        {"board clearing", BoardClearing, 3, 0, false},
        {"no use left", BoardIdle, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRulesFixture f(kFiller, FoodChain);
        f.profile->shuffleStock = c.stock;
        f.session->mLevel.toolSetting = c.toolSetting;
        // A torch is armed beforehand in every case, so a refused shuffle is also shown to disarm
        // it.
        f.session->mToolArmed = true;
        f.session->mArmedTool = ToolTorch;
        f.board->SetBoardState(c.boardState);
        f.session->OnShuffleClicked();
        EXPECT_FALSE(f.session->mToolArmed) << "the shuffle never stays armed";
        // A refused click must leave the board in the state it had, BoardClearing for instance,
        // and the stock untouched. An accepted one with 4 units leaves 1.
        EXPECT_EQ(f.board->GetBoardState(), c.shuffles ? BoardShuffleStart : c.boardState);
        EXPECT_EQ(f.profile->shuffleStock, c.shuffles ? c.stock - 3 : c.stock);
        EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_SHUFFLE_ID), c.shuffles ? 1 : 0);
    }
}

TEST(SessionTools, FreedTilesPayTheirReward)
{
    SessionRulesFixture f(kFiller, FoodChain);
    const BoardTile& tile = *f.board->TileAt(1, 2);
    f.session->RewardUnlock(tile);
    f.session->RewardCageRelease(tile);
    // 750 for the unlock plus 100 for the cage release. The popups are listed in the order of the
    // calls, so the first one belongs to the unlock.
    EXPECT_EQ(f.session->mScore, 850);
    EXPECT_EQ(f.PopupNames(), (std::vector<std::string>{"PNT_750", "PNT_DIAMOND"}));
    EXPECT_FLOAT_EQ(f.session->mPopups[0]->x, static_cast<float>(tile.mX));
    EXPECT_FLOAT_EQ(f.session->mPopups[0]->y, static_cast<float>(tile.mY));
}

TEST(SessionWebBurst, FiveFireballsComeFromTheRingAndLandOnTheTileAfter128Frames)
{
    SessionRulesFixture f(kFiller, FoodChain);
    BareImage fireball(64, 64);
    for (AnimatedWidget& ball : f.session->mFireballs)
        ball.mImage = &fireball;
    // Several seeds, because the ring angles are random while the speed, spacing and landing point
    // must hold for all of them.
    for (unsigned seed : {1u, 7u, 12345u}) {
        SeedRuntimeRand(seed);
        const BriscaPHX2D::Vec2 tile(345.0f, 283.0f);
        f.session->StartWebBurstEffect(tile);
        EXPECT_EQ(f.session->mState, SessionWebBurstEffect);
        ASSERT_EQ(f.session->mFireballVelocities.size(), 5u);
        ASSERT_EQ(f.session->mFireballPositions.size(), 5u);
        std::vector<int> angles;
        for (size_t i = 0; i < 5; ++i) {
            const BriscaPHX2D::Vec2 v = f.session->mFireballVelocities[i];
            // 600 pixels in 128 frames is 4.6875 pixels a frame, whatever the direction.
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 600.0f / 128.0f, 1e-3f);
            // The ball comes from the ring point opposite its flight.
            const double degrees = std::atan2(-v.y, -v.x) * 180.0 / 3.14159265358979;
            // atan2 gives -180 to 180 degrees. Adding 360 before the remainder keeps the value
            // positive, so -90 becomes 270.
            angles.push_back(static_cast<int>(std::lround(degrees + 360.0)) % 360);
            EXPECT_EQ(f.session->mFireballs[i].mPlayState, AnimatedWidget::Stepping);
            EXPECT_NEAR(f.session->mFireballs[i].mAngle, std::atan2(v.y, v.x) - 3.14159265358979 / 2, 1e-4);
        }
        for (size_t i = 1; i < angles.size(); ++i) {
            // A ball at 340 followed by one at 20 gives -320, and adding 350 makes it a step of
            // 30, the smallest allowed.
            int step = angles[i] - angles[i - 1];
            if (step < 0)
                step += 350;  // the walk wraps at 350
            EXPECT_GE(step, 30) << "seed " << seed;
            EXPECT_LE(step, 99) << "seed " << seed;
        }

        RecordingImage screen(800, 600);
        Quor::Graphics g(&screen);
        // No update is called here: drawing itself moves the balls, so the number of draws decides
        // how far they get.
        for (int frame = 0; frame < 128; ++frame)
            f.session->DrawWebBurst(&g);
        for (const BriscaPHX2D::Vec2& p : f.session->mFireballPositions) {
            // The end position is the tile less a fixed offset, here (259, 240). The offset equals
            // half of a 172 by 86 cel and does not follow the 64 by 64 image used in this test.
            EXPECT_NEAR(p.x, tile.x - 86.0f, 0.05f);
            EXPECT_NEAR(p.y, tile.y - 43.0f, 0.05f);
        }
    }
}

TEST(SessionWebBurst, TheScreenDarkensThenPlayResumesOnASettledBoard)
{
    SessionRulesFixture f(kFiller, FoodChain);
    BareImage fireball(64, 64);
    for (AnimatedWidget& ball : f.session->mFireballs)
        ball.mImage = &fireball;
    f.session->StartWebBurstEffect(BriscaPHX2D::Vec2(100.0f, 100.0f));
    // Stops one update short of the end, so the last darkened frame can be examined before the
    // burst closes.
    for (int frame = 1; frame <= 135; ++frame)
        f.session->UpdateWebBurst();
    EXPECT_EQ(f.session->mBurstCounter, 127);
    EXPECT_EQ(f.session->mState, SessionWebBurstEffect);
    EXPECT_EQ(f.session->GetFireballState(), AnimatedWidget::Stepping);

    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    f.session->DrawWebBurst(&g);
    ASSERT_FALSE(screen.mCalls.empty());
    // The fill must come first, or it would darken the balls as well. Its alpha is the burst
    // counter.
    EXPECT_EQ(screen.mCalls[0].op, "FillRect");
    EXPECT_EQ(screen.mCalls[0].color.mAlpha, 127);

    // Update 136 does everything at once: it resets the counter, finishes the balls and returns to
    // play.
    f.session->UpdateWebBurst();
    EXPECT_EQ(f.session->mBurstCounter, 0);
    EXPECT_EQ(f.session->GetFireballState(), AnimatedWidget::Finished);
    EXPECT_EQ(f.session->mState, SessionPlaying);
}

TEST(SessionWebBurst, BurningAWebWithTheTorchRunsTheBurstAndPaysTheUnlock)
{
    SessionRulesFixture f(BoardWith({{2, 2, "Z#"}}), FoodChain);
    // The data set's fireball: 40 cels played once, 2 updates each.
    BareImage fireball(172, 86 * 40);
    fireball.mNumRows = 40;
    fireball.mAnimInfo = std::make_unique<Quor::CelAnimInfo>();
    fireball.mAnimInfo->mAnimType = Quor::AnimType_Once;
    fireball.mAnimInfo->mFrameDelay = 2;
    for (AnimatedWidget& ball : f.session->mFireballs)
        ball.SetUpFromImage(&fireball);
    // Exactly one use, so the stock must reach zero.
    f.profile->torchStock = 3;

    f.session->OnTorchClicked();
    f.board->MouseDown(BoardFixture::CellX(2), BoardFixture::CellY(2), 0, 1);
    EXPECT_EQ(f.profile->torchStock, 0);
    EXPECT_FALSE(f.session->mToolArmed);
    // Without this the loop below could be skipped and the later checks would fail for a
    // misleading reason.
    ASSERT_EQ(f.session->mState, SessionWebBurstEffect);

    int frames = 0;
    // The cap of 600 keeps a burst that never ends from hanging the test; the state check after
    // the loop then reports it.
    while (f.session->mState == SessionWebBurstEffect && frames < 600) {
        f.app.widgetManager.RunFrameUpdateSmooth(1.0f);
        f.app.Flush();
        ++frames;
    }
    EXPECT_EQ(f.session->mState, SessionPlaying);
    EXPECT_GE(frames, 117) << "the web burns at the fireball's cel 39";
    EXPECT_EQ(f.session->mStats->websBurnt, 1);
    // Just the unlock reward, paid once.
    EXPECT_EQ(f.session->mScore, 750);
    EXPECT_EQ(f.board->TileAt(2, 2)->mLock, LockNone);
}
