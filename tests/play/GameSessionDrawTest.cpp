/*
 * Draws a game session onto a recording screen and checks which pictures land where.
 * BoundFramePictures fills the global image slots with distinct fakes before the session draws,
 * and DrawsOf then picks out the recorded calls by image address. The tests set session fields
 * such as mMapClosed by hand and draw at once, without running frames. The slots are shared
 * globals, so the pictures have to stay bound for as long as a test draws or compares.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Graphics.h"
#include "tests/support/ImageFakes.h"
#include "tests/play/GameSessionFixture.h"

namespace {

// The frame's own pictures, each a distinct image so draws can be told apart.
struct BoundFramePictures {
    // The digits are bound first, so owned[d] is the picture of digit d. The score test looks
    // digits up by that index, so anything bound ahead of them would break it.
    BoundFramePictures()
    {
        Quor::Image** digits[10] = {&IMAGE_GAME_NUM_0, &IMAGE_GAME_NUM_1, &IMAGE_GAME_NUM_2, &IMAGE_GAME_NUM_3,
                                    &IMAGE_GAME_NUM_4, &IMAGE_GAME_NUM_5, &IMAGE_GAME_NUM_6, &IMAGE_GAME_NUM_7,
                                    &IMAGE_GAME_NUM_8, &IMAGE_GAME_NUM_9};
        for (int d = 0; d < 10; ++d)
            Bind(digits[d], 20, 30);
        Bind(&IMAGE_GAME_TORCH, 40, 50);
        Bind(&IMAGE_GAME_BUCKET, 40, 50);
        Bind(&IMAGE_GAME_SHUFFLECOIN, 40, 50);
        Bind(&IMAGE_GAME_GOAL_PROGRESS_BAR_BASE, 100, 30);
        Bind(&IMAGE_GAME_GOAL_PROGRESS_BAR_FULL, 100, 30);
        Bind(&IMAGE_GAME_GOAL_CHECK, 30, 30);
        Bind(&IMAGE_GAME_ELEMENTS_HOLDER, 250, 600);
    }
    // The slots are globals and the images die with this object, so they are nulled here to keep a
    // later test from drawing a freed picture.
    ~BoundFramePictures()
    {
        for (Quor::Image** slot : slots)
            *slot = nullptr;
    }
    // Images are held through unique_ptr, so the address stored in the slot stays valid when the
    // vector grows.
    void Bind(Quor::Image** slot, int width, int height)
    {
        owned.push_back(std::make_unique<BareImage>(width, height));
        *slot = owned.back().get();
        slots.push_back(slot);
    }
    std::vector<std::unique_ptr<BareImage>> owned;
    std::vector<Quor::Image**> slots;
};

// Calls come back in draw order. The pointers lead into screen.mCalls, so they hold only until
// that screen records another draw.
std::vector<const DrawCall*> DrawsOf(const RecordingImage& screen, const Quor::Image* picture)
{
    std::vector<const DrawCall*> draws;
    for (const DrawCall& call : screen.mCalls)
        if (call.source == picture)
            draws.push_back(&call);
    return draws;
}

}  // namespace

TEST(GameSessionDraw, TheScoreShowsNineDigitsWithLeadingZeros)
{
    EXPECT_EQ(ScoreDigitsOf(1234), (std::vector<int>{0, 0, 0, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(ScoreDigitsOf(0), std::vector<int>(9, 0));
    EXPECT_EQ(ScoreDigitsOf(987654321), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Digits never fall outside the picture table, whatever the score.
    EXPECT_EQ(ScoreDigitsOf(-25), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2, 5}));

    BoundFramePictures pictures;
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    session.mScore = 1234;
    session.mMapClosed = true;
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    session.DrawOverlay(&g);

    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 2, 3, 4};
    // Collected in draw order, so the checks below also require the digits to be drawn from left
    // to right.
    std::vector<std::pair<int, int>> shown;  // (digit, x)
    for (const DrawCall& call : screen.mCalls)
        for (int d = 0; d < 10; ++d)
            if (call.source == pictures.owned[static_cast<size_t>(d)].get()) {
                shown.push_back({d, call.rect.mX});
                EXPECT_EQ(call.rect.mY, 63);
            }
    ASSERT_EQ(shown.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(shown[k].first, expected[k]);
        // Digits stand one picture width apart: the first at 120, the ninth at 120 + 20 * 8 = 280.
        EXPECT_EQ(shown[k].second, 120 + 20 * static_cast<int>(k));
    }
}

TEST(GameSessionDraw, NothingOfTheFrameBeforeTheMapClosesAndToolsOnlyWithAWholeUse)
{
    BoundFramePictures pictures;
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    // One use takes three pieces: 2 gives none, 7 gives two with one left over, and 3 gives
    // exactly one. The torch must therefore stay undrawn although its stock is not zero.
    f.Profile().torchStock = 2;    // less than one use
    f.Profile().waterStock = 7;    // two uses
    f.Profile().shuffleStock = 3;  // one use
    {
        // A screen of its own, so the empty call list speaks for the state before the map closes
        // and nothing carries over to the second drawing.
        RecordingImage screen(800, 600);
        Quor::Graphics g(&screen);
        session.Draw(&g);
        EXPECT_TRUE(screen.mCalls.empty());
    }
    session.mMapClosed = true;
    // No frames run in this test, so the inventory is made fully opaque by hand.
    session.mInventoryAlpha = 255;
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    session.Draw(&g);
    EXPECT_TRUE(DrawsOf(screen, IMAGE_GAME_TORCH).empty());
    ASSERT_EQ(DrawsOf(screen, IMAGE_GAME_BUCKET).size(), 1u);
    EXPECT_EQ(DrawsOf(screen, IMAGE_GAME_BUCKET)[0]->rect.mX, 160);
    EXPECT_EQ(DrawsOf(screen, IMAGE_GAME_SHUFFLECOIN).size(), 1u);
    EXPECT_EQ(DrawsOf(screen, IMAGE_GAME_ELEMENTS_HOLDER).size(), 1u);
}

TEST(GameSessionDraw, AGoalNotCountedTakesNoRowAndAMetGoalShowsItsCheck)
{
    BoundFramePictures pictures;
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    session.mMapClosed = true;
    LevelInfo& level = session.GetLevel();
    // EAGLE 6, RABBIT 6, GRASS on the board only: move the uncounted one first.
    ASSERT_EQ(level.goals.size(), 3u);
    // Goals and their starting counts are matched by index, so both lists are swapped together.
    // Otherwise progress would be measured against another goal's start.
    std::swap(level.goals[0], level.goals[2]);
    std::swap(level.initialCounts[0], level.initialCounts[2]);
    level.goals[1].count = 3;  // half done
    level.goals[2].count = 0;  // met

    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    session.DrawOverlay(&g);
    const auto bases = DrawsOf(screen, IMAGE_GAME_GOAL_PROGRESS_BAR_BASE);
    // Of three goals only the half-done one draws a bar: the uncounted goal takes no row, and the
    // met one shows its check instead.
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(bases[0]->rect.mY, 105);  // first row: the uncounted goal took none
    const auto checks = DrawsOf(screen, IMAGE_GAME_GOAL_CHECK);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]->rect.mX, 115);
    EXPECT_EQ(checks[0]->rect.mY, 160);  // second row
    const auto full = DrawsOf(screen, IMAGE_GAME_GOAL_PROGRESS_BAR_FULL);
    ASSERT_EQ(full.size(), 1u);
    // Three of six are collected, so the 100 wide bar is cut to 100 * 3 / 6 = 50.
    EXPECT_EQ(full[0]->rect.mWidth, 50);  // half the bar, clipped
}
