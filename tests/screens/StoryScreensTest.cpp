/*
 * Opens story and tutorial pages one at a time over a 6 by 6 board, drives them frame by frame and
 * checks what they draw, play, place and report. The tests share one path: Open builds a page,
 * FramesUntil runs it to a state, Press fires its items, and ReadAndClose does the whole way to
 * the end. The effects are then read from the fake application, the fake session and the board.
 * Open has to come first, because FramesUntil and ReadAndClose use the current page without
 * testing for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/play/PlayTypes.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/OptionsMenu.h"
#include "tests/game/FakeSessionPort.h"
#include "tests/game/ScreenFakes.h"
#include "tests/play/BoardTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Points the global picture and sound slots at recording images for as long as the object lives.
// The sizes are part of the tests, since expected rectangles are computed from them: the tubes
// item's x is 248 + (540 - 100) / 2 + 60 = 528, from a page 540 wide and a picture 100 wide.
struct StoryPictures {
    StoryPictures()
    {
        IMAGE_GAME_STORY_BACK = &storyBack;
        IMAGE_GAME_TUTORIAL = &tutorial;
        IMAGE_GAME_EFFECTANIM_RAINBOW = &rainbow;
        IMAGE_GAME_TESTTUBES = &tubes;
        IMAGE_GAME_DIARY = &diary;
        IMAGE_GAME_BACKPACK_SMALL = &backpack;
        IMAGE_CUSTOM_POINTER = &pointer;
        IMAGE_TILE_MACAW = &macaw;
        // Two different ids, so that the last entry of app.sounds tells a story page (61) from a
        // tutorial page (62).
        SOUND_STORY_APPEAR = 61;
        SOUND_TUTORIAL_APPEAR = 62;
    }
    // The slots are globals that outlive this object, so they are cleared here, while the images
    // they point at still exist.
    ~StoryPictures()
    {
        IMAGE_GAME_STORY_BACK = IMAGE_GAME_TUTORIAL = IMAGE_GAME_EFFECTANIM_RAINBOW = nullptr;
        IMAGE_GAME_TESTTUBES = IMAGE_GAME_DIARY = IMAGE_GAME_BACKPACK_SMALL = nullptr;
        IMAGE_CUSTOM_POINTER = IMAGE_TILE_MACAW = nullptr;
        SOUND_STORY_APPEAR = SOUND_TUTORIAL_APPEAR = 0;
    }
    RecordingImage storyBack{540, 576};
    RecordingImage tutorial{420, 560};
    RecordingImage rainbow{200, 100};
    RecordingImage tubes{100, 80};
    RecordingImage diary{90, 80};
    RecordingImage backpack{80, 80};
    RecordingImage pointer{20, 30};
    RecordingImage macaw{86, 86};
};

// A page over a settled level of filler tiles: the fake application and board of the board
// tests, and a fake session whose board is that board.
struct StoryTest : ::testing::Test {
    // The order of these members matters: app refers into level, so level must be built first, and
    // pictures sets its slots after bound is constructed and clears them before bound is
    // destroyed.
    BoundScreenResources bound;
    StoryPictures pictures;
    BoardFixture level{{"F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"}};
    FakeGameServices& app = level.app;
    FakeSessionPort session;
    StoryScreens* story = nullptr;

    StoryTest()
    {
        session.board = level.board;
        session.frozen = true;
        app.sessionPort = &session;
    }
    // The destructor's body runs before the members go, so the page is given up while its
    // pictures, board and widget manager still exist.
    ~StoryTest() override { Discard(); }

    // Ends the current page, if there is one. The widget manager lets go of it before it is handed
    // to the deferred deletion, and the pointer is cleared so that a further call does nothing.
    void Discard()
    {
        if (!story)
            return;
        if (app.widgetManager.HasWidget(story))
            app.widgetManager.RemoveWidget(story);
        app.DeferDelete(story);
        app.Flush();
        story = nullptr;
    }
    // As the session opens a page: board frozen, the application creates and adds the screen.
    void Open(int page)
    {
        // The old page goes first, so that anything it still records is wiped with the logs below.
        // The reset lets one test open many pages and compare exact counts for each. Freezing the
        // board makes a page that leaves it alone recognisable by BoardFrozen.
        Discard();
        session.calls.clear();
        app.storyHides = 0;
        level.board->SetBoardState(BoardFrozen);
        story = new StoryScreens(page);
        app.widgetManager.AddWidget(story);
    }
    // Drawn frames until the state is reached; the number of frames it took, -1 past the limit.
    int FramesUntil(int state, float steps = 1.0f, int limit = 2000)
    {
        // The state is tested after each update, so even a page already in the wanted state gets
        // one frame, and a success returns at least 1. A state entered and left within one update
        // would not be seen.
        for (int frame = 1; frame <= limit; ++frame) {
            story->UpdateSmooth(steps);
            if (story->mState == state)
                return frame;
        }
        return -1;
    }
    static void Press(MenuItem* item)
    {
        // The action is called directly, without a mouse event, and the fade state is set to idle
        // first so that no test has to wait for an item to fade in. A null item fails the test but
        // leaves only this function: the caller goes on.
        ASSERT_NE(item, nullptr);
        item->mFadeState = FadeIdle;
        item->mAction();
    }
    // From the built page to the closed one: page 0 through its three items.
    void ReadAndClose()
    {
        // Needs a page fresh from Open, which also set storyHides to 0. Page 0 creates its items
        // one after another, so each press makes the next pointer valid and their order is fixed.
        // The closing loop gives up after 2000 frames; a page that does not close then shows as
        // storyHides still 0 in the caller.
        ASSERT_EQ(FramesUntil(StoryScreens::Shown) > 0, true);
        if (story->GetPage() == 0) {
            Press(story->mIntroContinueButton);
            Press(story->mTubesItem);
            Press(story->mDiaryItem);
            Press(story->mBackpackItem);
        }
        Press(story->IsTutorial() ? story->mIntroContinueButton : story->mContinueButton);
        for (int frame = 0; frame < 2000 && app.storyHides == 0; ++frame)
            story->UpdateSmooth(1.0f);
    }
};

}  // namespace

TEST_F(StoryTest, AClosedPageTellsTheSessionHowToGoOn)
{
    // The calls are compared as a whole, so their order counts too: in every row Unfreeze comes
    // last. BoardFrozen, as for page 2, means that closing left the board as Open had set it.
    struct Case {
        int page;
        Calls calls;
        int boardState;
        int infected;
    };
    const Case cases[] = {
        {0, {"CreateControls", "SetSessionState 12", "Unfreeze"}, BoardFilling, 0},
        {2, {"SetSessionState 15", "Unfreeze"}, BoardFrozen, 0},
        {3, {"SetSessionState 5", "Unfreeze"}, BoardIdle, 0},
        {4, {"SetSessionState 5", "Unfreeze"}, BoardIdle, 0},
        {5, {"SetSessionState 5", "RefreshBonusPattern", "SetElementsHintBlink 1", "Unfreeze"}, BoardClearing, 0},
        {16, {"SetSessionState 5", "RefreshBonusPattern", "SetElementsHintBlink 1", "Unfreeze"}, BoardClearing, 0},
        {17, {"SetSessionState 5", "RefreshBonusPattern", "SetBackpackHintBlink 1", "Unfreeze"}, BoardClearing, 0},
        {19, {"SetSessionState 5", "RefreshBonusPattern", "SetBackpackHintBlink 1", "Unfreeze"}, BoardClearing, 0},
        {20, {"SetSessionState 5", "RefreshBonusPattern", "Unfreeze"}, BoardClearing, 0},
        {21, {"SetSessionState 5", "RefreshBonusPattern", "Unfreeze"}, BoardClearing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Open(c.page);
        // The cases share one board and page 21 is expected to infect a tile, so all 36 cells are
        // reset to make the count belong to this page alone.
        for (int k = 0; k < 36; ++k)
            level.board->TileAtIndex(k)->SetInfected(false);
        ReadAndClose();
        EXPECT_EQ(app.storyHides, 1);
        EXPECT_EQ(session.calls, c.calls);
        EXPECT_EQ(level.board->GetBoardState(), c.boardState);
        EXPECT_EQ(level.board->CountInfectedTiles(), c.infected);
        // Closed acts once, even if the screen is still updated.
        story->UpdateSmooth(1.0f);
        EXPECT_EQ(app.storyHides, 1);
        EXPECT_EQ(session.calls.size(), c.calls.size());
    }
}

TEST_F(StoryTest, ClosingATutorialPageMarksItsOwnFlagOnly)
{
    // Pairs of a page and its index in tutorialSeen. The index is not simply the page minus 5:
    // pages 11 and 12 take 7 and 6, pages 15 and 16 take 14 and 15, and pages 17 to 20 go back to
    // 10 to 13.
    const int flags[][2] = {{5, 0},  {6, 1},   {7, 2},   {8, 3},   {9, 4},   {10, 5},  {11, 7},  {12, 6}, {13, 8},
                            {14, 9}, {15, 14}, {16, 15}, {17, 10}, {18, 11}, {19, 12}, {20, 13}, {21, 16}};
    PlayerProfile* profile = app.profiles.GetCurrentProfile();
    for (const auto& pf : flags) {
        SCOPED_TRACE(pf[0]);
        profile->tutorialSeen.fill(false);
        Open(pf[0]);
        ReadAndClose();
        // The whole array is compared, so a page that marks a second flag fails as well. For page
        // 11 only index 7 may be true.
        for (int f = 0; f < kTutorialCount; ++f)
            EXPECT_EQ(profile->tutorialSeen[static_cast<size_t>(f)], f == pf[1]) << f;
    }
    // Cleared once for all four story pages: a mark made by one of them would still be there at
    // the end.
    profile->tutorialSeen.fill(false);
    for (int page : {0, 2, 3, 4}) {
        Open(page);
        ReadAndClose();
    }
    for (bool seen : profile->tutorialSeen)
        EXPECT_FALSE(seen);
}

TEST_F(StoryTest, TheDisableBoxSwitchesTipsAndThePageStillClosesAndMarks)
{
    PlayerProfile* profile = app.profiles.GetCurrentProfile();
    // Another page's flag, set beforehand to see that neither the box nor the closing of page 7,
    // which marks index 2, clears it.
    profile->tutorialSeen[3] = true;
    app.options.tutorialTips = true;
    Open(7);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    CustomOptionsCheckbox* box = story->mDisableBox;
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->mChecked);
    EXPECT_TRUE(level.app.widgetManager.HasWidget(box));
    EXPECT_EQ(box->GetRect(), Quor::Rect(30, 560 - 60, 24, 24));

    box->MouseDown(2, 2, 1);
    EXPECT_FALSE(app.options.tutorialTips);
    box->MouseDown(2, 2, 1);
    EXPECT_TRUE(app.options.tutorialTips);
    EXPECT_TRUE(profile->tutorialSeen[3]);  // unchecking forgets nothing
    box->MouseDown(2, 2, 1);
    EXPECT_FALSE(app.options.tutorialTips);

    Press(story->mIntroContinueButton);
    EXPECT_EQ(story->mDisableBox, nullptr);
    // The box leaves the screen with the press, not at the end of the fade. The address kept from
    // before is used, because the page's own pointer is already null.
    EXPECT_FALSE(level.app.widgetManager.HasWidget(box));
    for (int frame = 0; frame < 100 && app.storyHides == 0; ++frame)
        story->UpdateSmooth(1.0f);
    EXPECT_EQ(app.storyHides, 1);
    EXPECT_TRUE(profile->tutorialSeen[2]);
    EXPECT_TRUE(profile->tutorialSeen[3]);

    // With tips off the box starts checked.
    Open(8);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    EXPECT_TRUE(story->mDisableBox->mChecked);
}

TEST_F(StoryTest, TheOpeningStoryHandsOutTheItemsInOrderAndFadesThePanelsIn)
{
    Open(0);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    EXPECT_EQ(story->mStoryStep, StoryScreens::StepGreeting);
    ASSERT_NE(story->mIntroContinueButton, nullptr);
    // 248 + 182 + 80 = 510: centred on the 540 wide page that starts at 248, then moved 80 to the
    // right. The last continue button is held to the same x.
    const int x = 248 + (540 - 176) / 2 + 80;
    EXPECT_EQ(story->mIntroContinueButton->GetRect(), Quor::Rect(x, 12 + 576 - 70, 176, 40));

    Press(story->mIntroContinueButton);
    EXPECT_EQ(story->mIntroContinueButton, nullptr);
    ASSERT_NE(story->mTubesItem, nullptr);
    EXPECT_EQ(story->mTubesItem->GetRect(), Quor::Rect(248 + (540 - 100) / 2 + 60, 12 + 130, 100, 80));
    EXPECT_EQ(story->mTubesItem->mImage, &pictures.tubes);
    EXPECT_EQ(story->mStoryStep, StoryScreens::StepTubes);
    EXPECT_FALSE(session.fadeProgressIn);

    // One link of the chain: pressing field must clear it, create next, place the rainbow, start
    // one of the session's fades and move the story to stepAfter. Pointers to members are used
    // because the later items do not exist yet when the table is built.
    struct Item {
        MenuItem* StoryScreens::*field;
        MenuItem* StoryScreens::*next;
        float rainbowX, rainbowY;
        bool FakeSessionPort::*fade;
        int stepAfter;
    };
    const Item items[] = {
        {&StoryScreens::mTubesItem, &StoryScreens::mDiaryItem, 256, 580, &FakeSessionPort::fadeProgressIn,
         StoryScreens::StepDiary},
        {&StoryScreens::mDiaryItem, &StoryScreens::mBackpackItem, 120, 150, &FakeSessionPort::fadePanelIn,
         StoryScreens::StepBackpack},
        {&StoryScreens::mBackpackItem, &StoryScreens::mContinueButton, 30, 400, &FakeSessionPort::fadeInventoryIn,
         StoryScreens::StepFinalNote},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.rainbowX);
        // Kept because the press clears the field. Flush waits until the end of the pass, so the
        // deferred deletion cannot come before the check that uses this address.
        MenuItem* collected = story->*item.field;
        Press(collected);
        EXPECT_EQ(story->*item.field, nullptr);
        EXPECT_FALSE(app.widgetManager.HasWidget(collected));
        ASSERT_NE(story->*item.next, nullptr);
        EXPECT_TRUE(app.widgetManager.HasWidget(story->*item.next));
        EXPECT_EQ(story->mStoryStep, item.stepAfter);
        EXPECT_FLOAT_EQ(story->mRainbowX, item.rainbowX);
        EXPECT_FLOAT_EQ(story->mRainbowY, item.rainbowY);
        EXPECT_EQ(story->mRainbow.mPlayState, AnimatedWidget::Stepping);
        EXPECT_TRUE(session.*item.fade);
        app.Flush();
    }
    // The rainbow sweeps right along the progress bar only while the diary is shown.
    EXPECT_EQ(story->mContinueButton->GetRect().mX, x);
    story->UpdateSmooth(2.0f);
    EXPECT_FLOAT_EQ(story->mRainbowX, 30);
}

TEST_F(StoryTest, TheRainbowSweepsWithTheFrameLengthWhileTheDiaryShows)
{
    Open(0);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    Press(story->mIntroContinueButton);
    Press(story->mTubesItem);
    story->UpdateSmooth(2.0f);
    story->UpdateSmooth(1.0f);
    // The two frames add up to 3 steps of 7.5 pixels each, so the rainbow goes from 256 to 278.5.
    EXPECT_FLOAT_EQ(story->mRainbowX, 256 + 7.5f * 3);
}

TEST_F(StoryTest, StoryPagesSlideAndTutorialPagesFadeOneStepPerDrawnFrame)
{
    struct Case {
        int page;
        float steps;
        int framesToBuild;
        int framesToClose;
    };
    const Case cases[] = {
        {2, 1.0f, 77, 77},     // 8 pixels a frame: -600 passes 12 at 16, set to 12
        {2, 2.0f, 39, 39},     // 16 pixels a frame
        {3, 0.05f, 612, 612},  // a very short frame still moves a pixel
        {5, 1.0f, 32, 32},     // 8 alpha a frame
        {9, 2.0f, 32, 32},     // the fade does not scale with the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 100 + c.steps);
        Open(c.page);
        EXPECT_EQ(app.sounds.back(), c.page >= 5 ? 62 : 61);
        EXPECT_EQ(FramesUntil(StoryScreens::Building, c.steps), c.framesToBuild);
        if (c.page < 5) {
            EXPECT_EQ(story->GetRect(), Quor::Rect(248, 12, 540, 576));
        } else {
            // 32 steps of 8 would make 256, so the last one is cut off at 255.
            EXPECT_EQ(story->mTutorialAlpha, 255);
        }
        // Building takes a single frame, whatever the frame length.
        EXPECT_EQ(FramesUntil(StoryScreens::Shown, c.steps), 1);
        Press(story->IsTutorial() ? story->mIntroContinueButton : story->mContinueButton);
        EXPECT_EQ(FramesUntil(StoryScreens::Closed, c.steps), c.framesToClose);
        if (c.page < 5) {
            // Not an equality, because the slide may overshoot: 77 frames of 8 pixels from 12 can
            // carry the panel to 12 - 616 = -604.
            EXPECT_LE(story->mPanelY, -600);
        } else {
            EXPECT_EQ(story->mTutorialAlpha, 0);
        }
    }
}

TEST_F(StoryTest, TutorialPanelsAndControlsTakeTheirPlaces)
{
    struct Case {
        int page;
        int x;
        int controlsHeight;
    };
    // Page 12 points out of the panel; page 6 uses the smaller frame.
    for (const Case c : {Case{5, 0, 560}, Case{12, 236, 560}, Case{6, 0, 500}}) {
        SCOPED_TRACE(c.page);
        Open(c.page);
        ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
        EXPECT_EQ(story->GetRect(), Quor::Rect(c.x, 0, 420, 560));
        // Page 12 gives x 236 + 200 = 436 and y 560 - 60 = 500. On page 6 the y is 500 - 60 = 440,
        // although the page's own rectangle stays 560 high.
        EXPECT_EQ(story->mIntroContinueButton->GetRect(), Quor::Rect(c.x + 200, c.controlsHeight - 60, 176, 40));
        EXPECT_EQ(story->mDisableBox->GetRect().mY, c.controlsHeight - 60);
    }
}

TEST_F(StoryTest, TheFoodChainTipKeepsItsDemonstrationInItsFrameAboveItsControls)
{
    RecordingImage anaconda{86, 86}, fruits{86, 86}, mouse{24, 32}, line{10, 10};
    // Puts the old pointer back when the test ends, also when an ASSERT returns early. slot refers
    // to the global itself, while old is a copy taken before the assignments below. The array is
    // declared after the images and so destroyed before them, which leaves no slot pointing at a
    // dead image.
    struct Swap {
        Quor::Image*& slot;
        Quor::Image* old;
        ~Swap() { slot = old; }
    } swaps[] = {{IMAGE_TILE_ANACONDA, IMAGE_TILE_ANACONDA},
                 {IMAGE_TILE_FRUITS, IMAGE_TILE_FRUITS},
                 {IMAGE_GAME_MOUSE_LBTN, IMAGE_GAME_MOUSE_LBTN},
                 {IMAGE_GAME_LINE_ELEMENT, IMAGE_GAME_LINE_ELEMENT}};
    IMAGE_TILE_ANACONDA = &anaconda;
    IMAGE_TILE_FRUITS = &fruits;
    IMAGE_GAME_MOUSE_LBTN = &mouse;
    IMAGE_GAME_LINE_ELEMENT = &line;
    Open(6);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    // Two segments drawn, the pointer and the mouse button on the third tile.
    for (int frame = 0; frame < 400 && story->mDemoStep != 2; ++frame)
        story->UpdateSmooth(1.0f);
    ASSERT_EQ(story->mDemoStep, 2);
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    story->DrawOverlay(&g);
    const int frameHeight = IMAGE_GAME_SUBMENU->GetHeight();
    const int controlsTop = story->mIntroContinueButton->GetRect().mY;
    ASSERT_EQ(controlsTop, frameHeight - 60);
    // Counts the tile pictures that pass the filter, so that the bounds in the loop cannot hold
    // merely because nothing was drawn.
    int tiles = 0;
    for (const DrawCall& call : dest.mCalls) {
        const Quor::Image* s = call.source;
        if (s != &anaconda && s != &pictures.macaw && s != &fruits && s != &mouse && s != &line &&
            s != &pictures.pointer)
            continue;
        tiles += s == &anaconda || s == &pictures.macaw || s == &fruits;
        SCOPED_TRACE(call.rect.mY);
        EXPECT_GE(call.rect.mY, 0);
        EXPECT_LE(call.rect.mX + call.rect.mWidth, IMAGE_GAME_SUBMENU->GetWidth());
        EXPECT_LE(call.rect.mY + call.rect.mHeight, controlsTop) << "on the controls or below the frame";
    }
    EXPECT_EQ(tiles, 3);
}

TEST_F(StoryTest, TheChainDemonstrationCyclesEveryHundredAndSixtyFrames)
{
    // The demonstration's tick runs from the first frame, fade-in included. From frame 80 on, the
    // step changes every 40 frames: 0 at 80, 1 at 120, 2 at 160, 3 at 200 and 0 again at 240. On
    // page 5 a segment is 8 line elements, so step 2 shows 16.
    struct Case {
        int page;
        int frames;  // drawn frames since the page opened
        int demoStep;
        int lineElements;
        int pointers;
    };
    const Case cases[] = {
        {5, 79, 3, 0, 0},  // tiles alone until the tick reaches 80
        {5, 80, 0, 0, 1},  {5, 120, 1, 8, 1},   {5, 160, 2, 16, 1}, {5, 200, 3, 0, 0},
        {5, 240, 0, 0, 1}, {15, 120, 1, 12, 1}, {15, 160, 2, 0, 0},  // one segment at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 1000 + c.frames);
        Open(c.page);
        for (int frame = 0; frame < c.frames; ++frame)
            story->UpdateSmooth(1.0f);
        EXPECT_EQ(story->mDemoStep, c.demoStep);
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        story->DrawOverlay(&g);
        EXPECT_EQ(dest.CountDrawsOf(IMAGE_GAME_LINE_ELEMENT), c.lineElements);
        EXPECT_EQ(dest.CountDrawsOf(&pictures.pointer), c.pointers);
        if (c.page == 5) {
            EXPECT_EQ(dest.CountDrawsOf(&pictures.macaw), 3);
        }
    }
}

TEST_F(StoryTest, TheScatteredFramesTipShowsItsFramesApart)
{
    RecordingImage coyote{86, 86}, frame{106, 108};
    struct Swap {
        Quor::Image*& slot;
        Quor::Image* old;
        ~Swap() { slot = old; }
    } swaps[] = {{IMAGE_TILE_COYOTE, IMAGE_TILE_COYOTE}, {IMAGE_GAME_FRAMEX1, IMAGE_GAME_FRAMEX1}};
    IMAGE_TILE_COYOTE = &coyote;
    IMAGE_GAME_FRAMEX1 = &frame;
    Open(14);
    ASSERT_GT(FramesUntil(StoryScreens::Shown), 0);
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    story->DrawOverlay(&g);
    std::vector<Quor::Rect> frames;
    for (const DrawCall& call : dest.mCalls)
        if (call.source == &frame)
            frames.push_back(call.rect);
    ASSERT_EQ(frames.size(), 2u);
    // The order of drawing is left open, so the two are sorted by x. With frames 106 wide the gap
    // has to be at least 53 pixels.
    const Quor::Rect& left = frames[0].mX < frames[1].mX ? frames[0] : frames[1];
    const Quor::Rect& right = frames[0].mX < frames[1].mX ? frames[1] : frames[0];
    // Far enough apart that nobody reads them as neighbouring cells, and still on the panel.
    EXPECT_GE(right.mX - (left.mX + left.mWidth), left.mWidth / 2);
    EXPECT_LE(right.mX + right.mWidth, story->GetRect().mWidth);
}
