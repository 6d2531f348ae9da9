// The title sequence over the recording application: which pictures follow each other with and
// without the optional splash pictures, the click-here button, the logo jingle and the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/TitleScreen.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"
#include "tests/screens/ScreenKit.h"

namespace {

// Runs a title screen against the recording application: a test sets loadingProgress, advances
// with Frame and reads the logs. The fixture owns the screen until it hands over; from then on it
// belongs to the application's deferred deletion. Frame flushes that list, so title must not be
// read after the Frame in which the hand-over happened.
struct TitleFixture : ::testing::Test {
    BoundScreenResources bound;
    FakeGameServices app;
    RecordingImage background{800, 600};
    RecordingImage logo{800, 600};
    RecordingImage loadingLabel{200, 20};
    RecordingImage loadingBar{400, 20};
    TitleScreen* title = nullptr;

    TitleFixture()
    {
        IMAGE_TITLE_BACKGROUND = &background;
        IMAGE_TITLE_COMPANY_LOGO = &logo;
        IMAGE_LOADING_LABEL = &loadingLabel;
        IMAGE_LOADING_PROGRESS_BAR = &loadingBar;
        SOUND_LOGO = 14;
    }
    ~TitleFixture() override
    {
        IMAGE_TITLE_BACKGROUND = IMAGE_TITLE_COMPANY_LOGO = IMAGE_LOADING_LABEL = IMAGE_LOADING_PROGRESS_BAR = nullptr;
        SOUND_LOGO = 0;
    }
    void Open()
    {
        title = new TitleScreen();
        title->Resize(0, 0, 800, 600);
        app.widgetManager.AddWidget(title);
    }
    // After a hand-over the application disposes of the screen, and deleting it here too would
    // free it twice. A test that stopped earlier still has its screen in the widget manager, which
    // must let go of it before the delete.
    void TearDown() override
    {
        if (!HandedOver() && title) {
            app.widgetManager.RemoveWidget(title);
            delete title;
        }
        app.Flush();
    }
    bool HandedOver() const
    {
        // Read from the call log, so a test that opens another screen has to clear screenCalls
        // first, or the old entry would count as the new screen's hand-over.
        return std::count(app.screenCalls.begin(), app.screenCalls.end(), "OnTitleScreenDone") > 0;
    }
    void Frame()
    {
        app.widgetManager.RunFrameUpdateSmooth(1.0f);
        app.Flush();
    }
    // Loading done, the button faded in and clicked.
    void LoadAndClick()
    {
        app.loadingProgress = 1.0;
        Frame();
        ASSERT_NE(title->mClickHere, nullptr);
        // The button takes no click before its fade has ended. The wait is limited to 100 frames,
        // so a fade that does not end fails at the state check below instead of hanging the test.
        for (int i = 0; i < 100 && title->mClickHere->mFadeState != FadeIdle; ++i)
            Frame();
        title->mClickHere->MouseDown(1, 1, 1);
        ASSERT_EQ(title->mState, TitleScreen::FadeOut);
    }
    std::vector<DrawCall> DrawCalls()
    {
        // A new image for each call, so the result holds this one drawing and nothing from earlier
        // frames.
        RecordingImage screen(800, 600);
        Quor::Graphics g(&screen);
        title->Draw(&g);
        return screen.mCalls;
    }
};

TEST_F(TitleFixture, SplashPicturesFollowTheLogoWhenPresentEachDrawnToFillTheScreen)
{
    using P = TitleScreen::Picture;
    struct Case {
        const char* name;
        bool splash1;  // 640 x 480: stretched
        bool splash2;  // 800 x 600: drawn as it is
        std::vector<int> pictures;
    };
    const Case cases[] = {
        {"none", false, false, {P::TitlePicture, P::LogoPicture}},
        {"splash 1", true, false, {P::TitlePicture, P::LogoPicture, P::Splash1Picture}},
        {"splash 2", false, true, {P::TitlePicture, P::LogoPicture, P::Splash2Picture}},
        {"both", true, true, {P::TitlePicture, P::LogoPicture, P::Splash2Picture, P::Splash1Picture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four cases share one application. Without this reset the second case would count as
        // handed over before its first frame, and the jingles and splash pictures of earlier cases
        // would carry over.
        app.screenCalls.clear();
        app.sounds.clear();
        app.programPictures.clear();
        if (c.splash1)
            app.programPictures[TitleScreen::kSplash1File] = {640, 480};
        if (c.splash2)
            app.programPictures[TitleScreen::kSplash2File] = {800, 600};
        Open();
        LoadAndClick();

        // Starts with the picture already showing, because the loop records only changes.
        std::vector<int> shown{title->mPicture};
        int frames = 0;
        for (; frames < 5000 && !HandedOver(); ++frames) {
            const int before = title->mPicture;
            Frame();
            // HandedOver has to be asked first: once it is true, Frame has already flushed the
            // screen and title must not be read.
            if (HandedOver() || title->mPicture == before)
                continue;
            shown.push_back(title->mPicture);
            const std::vector<DrawCall> calls = DrawCalls();
            const bool stretched = title->mPicture == P::Splash1Picture;
            const auto drawn = std::find_if(calls.begin(), calls.end(),
                                            [&](const DrawCall& call) { return call.source == title->GetPicture(); });
            if (title->mPicture == P::LogoPicture)
                continue;  // the logo's own state draws it from the next frame on
            ASSERT_NE(drawn, calls.end());
            EXPECT_EQ(drawn->op, stretched ? "StretchBlt" : "Blt");
            EXPECT_EQ(drawn->rect, Quor::Rect(0, 0, 800, 600));
        }
        EXPECT_EQ(shown, c.pictures);
        EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 14), 1) << "the jingle plays once";
        // The logo alone: fade-out of the title (128 frames), logo fade-in and stay (551), fade-out.
        EXPECT_GT(frames, 128 + 551);
        // More frames after the hand-over, to see that it is not reported again. Only the
        // application is used here, since the screen is gone.
        for (int i = 0; i < 5; ++i)
            app.widgetManager.RunFrameUpdateSmooth(1.0f);
        EXPECT_EQ(std::count(app.screenCalls.begin(), app.screenCalls.end(), "OnTitleScreenDone"), 1);
        EXPECT_EQ(app.widgetManager.GetChildren().size(), 0u);
    }
}

TEST_F(TitleFixture, TheButtonComesOnlyAfterLoadingAndTakesNoClickWhileFadingIn)
{
    Open();
    app.loadingProgress = 0.5;
    Frame();
    EXPECT_EQ(title->mClickHere, nullptr);
    std::vector<DrawCall> calls = DrawCalls();
    const auto bar =
        std::find_if(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.source == &loadingBar; });
    ASSERT_NE(bar, calls.end());
    EXPECT_EQ(bar->clip.mWidth, 200) << "half the bar shows at half the loading";
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.source == &loadingLabel; }));

    app.loadingProgress = 1.0;
    Frame();
    MenuItem* button = title->mClickHere;
    ASSERT_NE(button, nullptr);
    // Centred on the 800 wide screen: (800 - 160) / 2 = 320.
    EXPECT_EQ(button->GetRect(), Quor::Rect(320, 520, 160, 30));
    EXPECT_TRUE(app.widgetManager.HasWidget(button));
    button->MouseDown(1, 1, 1);
    EXPECT_EQ(title->mState, TitleScreen::Title) << "a click while the button fades in is ignored";
    for (int i = 0; i < 100 && button->mFadeState != FadeIdle; ++i)
        Frame();
    button->MouseDown(1, 1, 1);
    EXPECT_EQ(title->mState, TitleScreen::FadeOut);
    EXPECT_EQ(title->mClickHere, nullptr);
    EXPECT_FALSE(app.widgetManager.HasWidget(button));
    EXPECT_TRUE(app.sounds.empty()) << "the button has no sounds";
}

TEST_F(TitleFixture, IsRedrawnOnlyWhenWhatItShowsChanges)
{
    Open();
    app.loadingProgress = 0.5;
    // Settles the screen at half the loading, so that the first step really has nothing new to
    // show.
    Frame();
    struct Step {
        const char* name;
        double progress;
        bool redrawn;
    };
    // The bar is 400 pixels wide: its shown part moves at every 1/400 of the loading.
    const Step steps[] = {
        {"nothing changed", 0.5, false}, {"less than a pixel more", 0.501, false}, {"the bar grew", 0.51, true},
        {"still", 0.51, false},          {"loaded: the label goes", 1.0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared before each frame, so that IsDirty tells what this frame alone did. Each step is
        // measured against the progress of the one before it, so their order matters.
        title->SetDirtyFlag(false);
        app.loadingProgress = step.progress;
        Frame();
        EXPECT_EQ(title->IsDirty(), step.redrawn);
    }

    // Fading out, every frame shows a new alpha.
    for (int i = 0; i < 100 && title->mClickHere->mFadeState != FadeIdle; ++i)
        Frame();
    title->mClickHere->MouseDown(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        title->SetDirtyFlag(false);
        Frame();
        EXPECT_TRUE(title->IsDirty());
    }
}

TEST_F(TitleFixture, HandsOverOnceAndOnlyOnceTheGameResourcesAreIn)
{
    // Every file counted, but the group not bound (or its load failed): the sequence waits.
    app.gameResourcesReady = false;
    app.loadingProgress = 1.0;
    Open();
    Frame();
    EXPECT_EQ(title->mClickHere, nullptr);
    // Set by hand to skip the pictures, so that the resources not being ready is all that can
    // still hold the screen back.
    title->mState = TitleScreen::Done;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(HandedOver());
    EXPECT_TRUE(app.widgetManager.HasWidget(title));

    app.gameResourcesReady = true;
    // The frames are run without Frame, whose Flush would empty the deferred list that is checked
    // below. The second one shows that neither the hand-over nor the deferred deletion happens
    // twice.
    app.widgetManager.RunFrameUpdateSmooth(1.0f);
    app.widgetManager.RunFrameUpdateSmooth(1.0f);
    EXPECT_EQ(std::count(app.screenCalls.begin(), app.screenCalls.end(), "OnTitleScreenDone"), 1);
    EXPECT_EQ(std::count(app.deferred.begin(), app.deferred.end(), title), 1);
    EXPECT_FALSE(app.widgetManager.HasWidget(title));
}

// The same sequence without the fixture: the program is booted with one stored profile, must draw
// the title background while it loads, and has to end with the main menu as its one open screen
// and no popup over it.
TEST(TitleScreenInTheProgram, TheRealSequenceEndsInTheMainMenuWithTheJingleOnce)
{
    if (!screenkit::DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    screenkit::ScreenKit kit;
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    const screenkit::DrawLog loading = kit.CaptureFrame();
    EXPECT_TRUE(loading.Drew(IMAGE_TITLE_BACKGROUND));
    ASSERT_TRUE(kit.PassTitle());
    EXPECT_EQ(kit.OpenScreens(), std::vector<std::string>{"MainMenu"});
    // SOUND_LOGO is the id the program itself has bound here, not the 14 that the fixture sets.
    EXPECT_EQ(std::count(kit.App().sounds.begin(), kit.App().sounds.end(), SOUND_LOGO), 1);
    EXPECT_TRUE(kit.Popups().empty());
}

}  // namespace
