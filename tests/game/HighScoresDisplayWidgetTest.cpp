/*
 * Checks what the high score panel draws and how it handles its Back button. The first test draws
 * the panel into a recording image and a recording font, then reads the calls back by position, so
 * it depends on the drawing order: dimmed screen, panel picture, title, then the rows. The second
 * adds the panel to the widget manager and follows the button as it comes and goes with the panel.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Graphics.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"

TEST(HighScoresDisplayWidget, DrawsRanksNamesAndScoresWithTheHighlightedRow)
{
    BoundScreenResources bound;
    FakeGameServices app;
    app.strings.texts["LABEL_SCORES"] = "Scores";
    app.highScores.GetList().SetDefaults();
    app.highScores.GetList().rows[1].name = "Ann";
    HighScoresDisplayWidget panel;
    panel.Resize(192, 50, 415, 500);
    panel.mAlpha = 200.0f;
    panel.mHighlightedRow = 1;

    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    g.Translate(192, 50);  // as the manager draws the panel
    panel.Draw(&g);

    ASSERT_GE(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].op, "FillRect");
    EXPECT_EQ(dest.mCalls[0].rect, Quor::Rect(0, 0, 800, 600));  // the whole screen, from the panel's origin
    EXPECT_EQ(dest.mCalls[0].color, Quor::Color(0, 0, 0, 75));
    EXPECT_EQ(dest.mCalls[1].source, &bound.panel);

    const auto& drawn = bound.labels.mDrawn;
    // The title is drawn twice and each of the 10 rows takes three texts, rank, name and score,
    // which makes 32.
    ASSERT_EQ(drawn.size(), 2u + 3u * 10u);
    EXPECT_EQ(drawn[0].text, "Scores");
    EXPECT_EQ(drawn[0].color, Quor::Color::White);
    EXPECT_EQ(drawn[1].color, Quor::Color(0, 130, 49, 255));
    // The white copy comes first and sits one pixel to the right, so the green copy is drawn over
    // it. The title keeps its full alpha of 255 although the panel stands at 200; the rows below
    // do follow the panel.
    EXPECT_EQ(drawn[0].x, drawn[1].x + 1);

    struct Row {
        int index;
        std::string rank, name, score;
        Quor::Color color;
    };
    const Quor::Color text(66, 36, 0, 200);
    for (const Row& row : {Row{0, "1", "Player 1", "550", text}, Row{1, "2", "Ann", "500", Quor::Color(155, 0, 0, 200)},
                           Row{9, "10", "Player 1", "100", text}}) {
        SCOPED_TRACE(row.index);
        const size_t at = 2 + 3 * static_cast<size_t>(row.index);
        const int baseline = row.index * (16 + 2) + 100;
        EXPECT_EQ(drawn[at].text, row.rank);
        // The rank is centred in a column 25 wide that starts at 30, with 10 per character: "1"
        // lands at 30 + 15 / 2 = 37 and "10" at 30 + 5 / 2 = 32.
        EXPECT_EQ(drawn[at].x, 30 + (25 - static_cast<int>(row.rank.size()) * 10) / 2);
        EXPECT_EQ(drawn[at + 1].text, row.name);
        EXPECT_EQ(drawn[at + 1].x, 70);
        EXPECT_EQ(drawn[at + 2].text, row.score);
        EXPECT_EQ(drawn[at + 2].x, 255);
        EXPECT_EQ(drawn[at + 1].y, drawn[at + 2].y);
        // Measured against the score of row 0, so just the row spacing of 18 is tested: row 9 lies
        // 162 below it.
        EXPECT_EQ(drawn[at + 2].y - drawn[2 + 2].y, baseline - 100);
        for (size_t k = at; k < at + 3; ++k)
            EXPECT_EQ(drawn[k].color, row.color);
    }
}

TEST(HighScoresDisplayWidget, BackButtonIsMirroredBelowThePanelAndLeavesWithIt)
{
    BoundScreenResources bound;
    FakeGameServices app;
    auto* panel = new HighScoresDisplayWidget();
    panel->Resize(192, 50, 415, 500);
    // Adding the panel brings its button into the manager as well, and the button is placed from
    // the panel's rectangle, so Resize has to come first.
    app.widgetManager.AddWidget(panel);
    MenuItem* back = panel->mBackButton;
    ASSERT_NE(back, nullptr);
    // x is 192 + 239 / 2 = 311 and y is 470, both in screen coordinates rather than relative to
    // the panel.
    EXPECT_EQ(back->GetRect(), Quor::Rect(192 + (415 - 176) / 2, 50 + 500 - 80, 176, 40));
    EXPECT_LT(back->mFacing, 0.0f);
    EXPECT_EQ(back->mOverlayPriority, 51);
    EXPECT_TRUE(app.widgetManager.HasWidget(back));
    back->MouseDown(1, 1, 1);  // no main menu: nothing to close, no crash
    app.widgetManager.RemoveWidget(panel);
    EXPECT_FALSE(app.widgetManager.HasWidget(back));
    app.Flush();
    // Removing the panel from the manager does not delete it, so the test that created it has to.
    delete panel;
}
