/*
 * Checks the help screen's page turning, its demonstration clock and the drawing of its pages.
 * Most tests use a fixture with fake services, which either steps the screen through UpdateSmooth
 * or sets page, step and tick directly and counts the pictures drawn. The clock counts calls, and
 * a page change restarts its count but keeps the current step. The last test opens the same screen
 * from the main menu of the running program and works it through real clicks and frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/graphics/Graphics.h"
#include "game/screens/HowToPlay.h"
#include "game/screens/MainMenu.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"
#include "tests/screens/AwardIcons.h"
#include "tests/screens/ScreenKit.h"

namespace {

// Owns the screen and the pictures it draws. At most one screen may be opened per test, since the
// destructor deletes only the one in the pointer.
struct HowToPlayFixture : ::testing::Test {
    HowToPlayFixture()
    {
        // Members are built before this body runs, so these pictures replace whatever the two
        // Bound members put into the same slots.
        IMAGE_GAME_STORY_BACK = &storyBack;
        IMAGE_GAME_LINE_ELEMENT = &lineElement;
        IMAGE_GAME_HINT_GOLD = &hint;
        IMAGE_TILE_MACAW = &macaw;
        IMAGE_CUSTOM_POINTER = &pointer;
        IMAGE_GAME_MOUSE_LBTN = &mouseButton;
        FONT_STORY_TEXT = &icons.story;
    }
    ~HowToPlayFixture() override
    {
        // The screen must leave the tree before it is deleted, and the picture slots are emptied
        // only after that. A test that never opened a screen has a null pointer here, which delete
        // accepts.
        if (screen && app.widgetManager.HasWidget(screen))
            app.widgetManager.RemoveWidget(screen);
        delete screen;
        app.Flush();
        IMAGE_GAME_STORY_BACK = IMAGE_GAME_LINE_ELEMENT = IMAGE_GAME_HINT_GOLD = IMAGE_TILE_MACAW = nullptr;
        IMAGE_CUSTOM_POINTER = IMAGE_GAME_MOUSE_LBTN = nullptr;
    }
    HowToPlay* Open()
    {
        screen = new HowToPlay();
        app.widgetManager.AddWidget(screen);
        return screen;
    }
    // The page as drawn now.
    RecordingImage DrawPage(int page, int step, int tick = 0)
    {
        // Sets the state by hand, so any page and step can be drawn without leafing or waiting.
        // All three fields are written, so nothing from an earlier draw carries over.
        screen->mPage = page;
        screen->mDemoStep = step;
        screen->mTickCounter = tick;
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        // The page draws relative to its own corner. With this shift the recorded positions are
        // display positions, such as 130 + 410 = 540 for the first award.
        g.Translate(screen->mX, screen->mY);
        screen->DrawOverlay(&g);
        return dest;
    }

    BoundScreenResources bound;
    BoundAwardIcons icons;
    FakeGameServices app;
    HowToPlay* screen = nullptr;
    RecordingImage storyBack{540, 570};
    RecordingImage lineElement{10, 10};
    RecordingImage hint{96, 96};
    RecordingImage macaw{86, 86};
    RecordingImage pointer{32, 32};
    RecordingImage mouseButton{24, 32};
};

}  // namespace

TEST_F(HowToPlayFixture, ButtonsLeafBothWaysAroundTheEighteenPages)
{
    Open();
    // The picture's 540 by 570 leaves (800 - 540) / 2 = 130 and (600 - 570) / 2 = 15. The button
    // positions below are on the display too, measured up from the page's bottom edge at 585.
    EXPECT_EQ(screen->GetRect(), Quor::Rect(130, 15, 540, 570));  // centred on the display
    ASSERT_EQ(screen->mMenuItems.size(), 3u);
    MenuItem* done = screen->mMenuItems[0];
    MenuItem* next = screen->mMenuItems[1];
    MenuItem* previous = screen->mMenuItems[2];
    EXPECT_EQ(done->GetRect(), Quor::Rect(130 + 135, 585 - 50, 176, 40));
    EXPECT_EQ(next->GetRect(), Quor::Rect(130 + 140 + 176, 585 - 90, 176, 40));
    EXPECT_EQ(previous->GetRect(), Quor::Rect(130 + 135, 585 - 90, 176, 40));
    EXPECT_LE(done->mFacing, 0.0f);
    EXPECT_GT(next->mFacing, 0.0f);
    EXPECT_LE(previous->mFacing, 0.0f);

    EXPECT_EQ(screen->mPage, 0);
    // The press alone turns the page; no release is sent. From page 0 it wraps to the last page,
    // 17.
    previous->MouseDown(1, 1, 1);
    EXPECT_EQ(screen->mPage, 17);
    next->MouseDown(1, 1, 1);
    EXPECT_EQ(screen->mPage, 0);
    // 17 presses lead from page 0 to 17, and the next one wraps to 0.
    for (int page = 1; page <= 17; ++page)
        next->MouseDown(1, 1, 1);
    EXPECT_EQ(screen->mPage, 17);
    next->MouseDown(1, 1, 1);
    EXPECT_EQ(screen->mPage, 0);
}

TEST_F(HowToPlayFixture, StepHoldsEightyFramesAfterAPageChangeThenMovesEveryForty)
{
    Open();
    // The clock starts on step 1, so the first change leads to step 2.
    EXPECT_EQ(screen->mDemoStep, 1);
    struct Mark {
        int frame;
        int step;
    };
    int frame = 0;
    for (const Mark& m :
         {Mark{79, 1}, Mark{80, 2}, Mark{119, 2}, Mark{120, 3}, Mark{240, 6}, Mark{280, 0}, Mark{320, 1}}) {
        // The frame counter runs on between marks. Step 6 comes at 240, 0 at 280 and 1 at 320: the
        // steps go round from 0 to 6.
        for (; frame < m.frame; ++frame)
            screen->UpdateSmooth(3.0f);  // one frame whatever the steps
        EXPECT_EQ(screen->mDemoStep, m.step) << "after frame " << m.frame;
    }

    // A page change holds the step it has for another 80 frames.
    for (; frame < 330; ++frame)
        screen->UpdateSmooth(1.0f);
    // Ten frames have passed since the change at 320. Without the restart the next one would come
    // 30 frames from now, not 80.
    screen->OnNext();
    EXPECT_EQ(screen->mTickCounter, 0);
    EXPECT_EQ(screen->mDemoStep, 1);
    for (int i = 0; i < 79; ++i)
        screen->UpdateSmooth(1.0f);
    EXPECT_EQ(screen->mDemoStep, 1);
    screen->UpdateSmooth(1.0f);
    EXPECT_EQ(screen->mDemoStep, 2);
}

TEST_F(HowToPlayFixture, DoneClosesAndShowsTheMainMenuButtonsAgain)
{
    auto* menu = new MainMenu();
    menu->Resize(0, 0, 800, 600);
    app.mainMenu = menu;
    app.widgetManager.AddWidget(menu);
    // Brings the menu into the state it has while the help is open, so that the buttons returning
    // is a real change.
    menu->DisableButtons();
    Open();

    screen->mMenuItems[0]->MouseDown(1, 1, 1);
    EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"HideHowToPlay"}));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(menu->mMenuItems.empty());
    for (MenuItem* item : menu->mMenuItems) {
        EXPECT_TRUE(item->mVisible);
        EXPECT_EQ(item->mFadeState, FadingIn);
    }

    // The fixture deletes only the help screen, so the menu made here is removed and deleted here.
    app.widgetManager.RemoveWidget(menu);
    app.Flush();
    delete menu;
}

// Two lines grow together, each with step - 1 segments. The first alternates straight and
// diagonal, 7 and 9 pieces, and the second is straight throughout. Step 3 gives 7 + 9 plus 7 * 2,
// which is 30; step 6 gives 39 + 35 = 74. The hint is gone again at step 6.
TEST_F(HowToPlayFixture, TheFirstPageTracesOneMoreSegmentEachStep)
{
    Open();
    // Pieces every 8 px, ends included: 50 px makes 7, a diagonal of 70.7 px makes 9.
    struct Case {
        int step;
        int pieces;
        int hints;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 7 + 7, 1}, Case{3, 7 + 9 + 7 * 2, 1},
                          Case{5, 7 + 9 + 7 + 9 + 7 * 4, 1}, Case{6, 7 + 9 + 7 + 9 + 7 + 7 * 5, 0}}) {
        SCOPED_TRACE(c.step);
        const RecordingImage dest = DrawPage(0, c.step);
        EXPECT_EQ(dest.CountDrawsOf(&lineElement), c.pieces);
        EXPECT_EQ(dest.CountDrawsOf(&hint), c.hints);
        // The tiles do not depend on the step: six for each of the two examples.
        EXPECT_EQ(dest.CountDrawsOf(&macaw), 6 + 6);
    }
}

TEST_F(HowToPlayFixture, DemoLineRunsFromBTowardsATurnedAlongIt)
{
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    // The last argument is where the line begins. Pieces stand at 0, 8, up to 48 pixels from it,
    // so the last one stops 2 pixels short of the other end.
    DrawDemoLine(BriscaPHX2D::Vec2(150, 100), &g, BriscaPHX2D::Vec2(100, 100));
    ASSERT_EQ(dest.mCalls.size(), 7u);
    EXPECT_EQ(dest.mCalls.front().op, "BltRotated");
    EXPECT_DOUBLE_EQ(dest.mCalls.front().x1, 95.0);  // centred on b
    EXPECT_DOUBLE_EQ(dest.mCalls.front().y1, 95.0);
    EXPECT_DOUBLE_EQ(dest.mCalls.back().x1, 95.0 + 48.0);
    // Half a turn may be recorded as plus or minus pi, which look the same, so only the size is
    // compared.
    EXPECT_NEAR(std::fabs(dest.mAngle), 3.14159265, 1e-5);  // along the x axis

    RecordingImage still(800, 600);
    Quor::Graphics g2(&still);
    DrawDemoLine(BriscaPHX2D::Vec2(100, 100), &g2, BriscaPHX2D::Vec2(100, 100));
    ASSERT_EQ(still.mCalls.size(), 1u);  // a line of no length is its one piece
    EXPECT_DOUBLE_EQ(still.mCalls[0].x1, 95.0);
}

TEST_F(HowToPlayFixture, PointersShowOnlyOnTheirSteps)
{
    Open();
    struct Case {
        int page;
        int lastStep;  // the pointer shows for steps 0..lastStep
    };
    for (const Case& c : {Case{3, 2}, Case{4, 2}, Case{5, 1}}) {
        for (int step = 0; step <= HowToPlay::kDemoPathLength; ++step) {
            SCOPED_TRACE("page " + std::to_string(c.page) + " step " + std::to_string(step));
            const RecordingImage dest = DrawPage(c.page, step);
            const bool shows = step <= c.lastStep;
            EXPECT_EQ(dest.CountDrawsOf(&pointer), shows ? 1 : 0);
            EXPECT_EQ(dest.CountDrawsOf(&mouseButton), shows ? 1 : 0);
            // The line grows by 8 pieces a step on page 3 and by 12 on the other two, so page 3 at
            // step 2 has 16. At step 0 the pointer is there without a line, and when the pointer
            // goes the line goes too.
            EXPECT_EQ(dest.CountDrawsOf(&lineElement), shows ? step * (c.page == 3 ? 8 : 12) : 0);
        }
    }
}

// Ticks are tenths of a degree: 900 is a quarter turn, 3600 a full one. The first award starts 90
// pixels right of (320, 300) and is 90 pixels below it after the quarter, so the ring turns
// clockwise on the display.
TEST_F(HowToPlayFixture, TheAwardRingTurnsATenthOfADegreePerFrameFromTheRight)
{
    Open();
    const float x = static_cast<float>(screen->mX);
    const float y = static_cast<float>(screen->mY);
    struct Case {
        int tick;
        float cx, cy;  // the first award's centre, on the display
    };
    for (const Case& c : {Case{0, 410, 300}, Case{900, 320, 390}, Case{3600, 410, 300}}) {
        SCOPED_TRACE(c.tick);
        const RecordingImage dest = DrawPage(16, 1, c.tick);
        const DrawCall* first = nullptr;
        for (const DrawCall& call : dest.mCalls)
            if (call.source == &icons.icons[0])
                first = &call;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->rect.mWidth, 42);  // half size
        // Adds half of the drawn size to get the centre; the tolerance of one pixel takes up the
        // rounding to whole pixels.
        EXPECT_NEAR(first->rect.mX + 21, c.cx + x, 1.0);
        EXPECT_NEAR(first->rect.mY + 20, c.cy + y, 1.0);
        for (int k = 1; k < 10; ++k)
            EXPECT_EQ(dest.CountDrawsOf(&icons.icons[k]), 1);
    }
}

TEST_F(HowToPlayFixture, EveryPageDrawsItsTitleAndTextsAtEveryStep)
{
    Open();
    app.strings.texts["HTP_LABEL_MONKEY"] = "Monkey";
    app.strings.texts["HTP_PAGE_MONKEY"] = "Bananas";
    for (int page = 0; page < HowToPlay::kPageCount; ++page) {
        for (int step = 0; step <= HowToPlay::kDemoPathLength; ++step) {
            SCOPED_TRACE("page " + std::to_string(page) + " step " + std::to_string(step));
            // The fonts collect every text drawn, so without clearing, the count of one title
            // would hold for the first page only.
            bound.labels.mDrawn.clear();
            icons.story.mDrawn.clear();
            DrawPage(page, step, 77);
            ASSERT_EQ(bound.labels.mDrawn.size(), 1u);
            EXPECT_EQ(bound.labels.mDrawn[0].x, 140);
            EXPECT_EQ(bound.labels.mDrawn[0].color, Quor::Color(66, 36, 0, 255));
            EXPECT_FALSE(icons.story.mDrawn.empty());
        }
    }
    bound.labels.mDrawn.clear();
    icons.story.mDrawn.clear();
    // Page 8 is the one that uses the two texts set above, so its title and first text must be
    // exactly those.
    DrawPage(8, 1);
    EXPECT_EQ(bound.labels.mDrawn[0].text, "Monkey");
    EXPECT_EQ(icons.story.mDrawn[0].text, "Bananas");
}

// ---- in the program

using HowToPlayInTheProgram = screenkit::AtTheMainMenu;

TEST_F(HowToPlayInTheProgram, LeafedFromTheMainMenuAndBackWithItsButtons)
{
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_HOWTOPLAY")));
    ASSERT_TRUE(kit.Settle());
    HowToPlay* help = kit.Find<HowToPlay>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(kit.FindButton("BTN_OPTIONS"), nullptr);  // the menu's buttons step aside meanwhile

    // Back from page 0 to 17, then forward over the end to 0 and on to 1.
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_PREVIOUS")));
    EXPECT_EQ(help->mPage, 17);
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_NEXT")));
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_NEXT")));
    EXPECT_EQ(help->mPage, 1);

    // The demonstration clock runs on drawn frames, whatever each one stands for.
    const int step = help->mDemoStep;
    kit.SetDrawing(false);  // nothing is looked at while the clock runs
    // Stops one frame before the change: with the counter at 10 this runs 69 frames, to 79. At 4
    // steps each, a clock that counted steps would have moved long before.
    kit.Steps(80 - help->mTickCounter - 1, 4.0f);
    EXPECT_EQ(help->mDemoStep, step);
    kit.Step(4.0f);
    EXPECT_EQ(help->mDemoStep, step + 1);
    // Drawing must be on again before a frame can be captured and searched for the page's picture
    // and title.
    kit.SetDrawing(true);
    const screenkit::DrawLog frame = kit.CaptureFrame();
    EXPECT_TRUE(frame.Drew(IMAGE_GAME_STORY_BACK));
    EXPECT_TRUE(frame.DrewText(kit.Text("HTP_LABEL_0_1")));

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
    ASSERT_TRUE(kit.Settle());
    EXPECT_FALSE(kit.IsOpen("HowToPlay"));
    EXPECT_NE(kit.FindButton("BTN_OPTIONS"), nullptr);
}
