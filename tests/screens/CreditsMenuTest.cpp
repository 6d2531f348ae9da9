/*
 * Checks the credits screen from its opening to its back button. The fixture attaches the screen
 * before each test, takes it out afterwards and flushes what was deferred. Back asks the
 * application to hide the screen and, if an options panel had stepped aside for it, puts that
 * panel back into the tree. The closing test makes the same round trip by clicks in the running
 * program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/LegalLine.h"
#include "game/shell/OptionsMenu.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"
#include "tests/screens/ScreenKit.h"

namespace {

struct CreditsFixture : ::testing::Test {
    CreditsFixture()
    {
        IMAGE_GAME_BACKGROUND_CREDITS = &picture;
        credits = new CreditsMenu();
        credits->Resize(0, 0, 800, 600);
        app.widgetManager.AddWidget(credits);
    }
    // The screen leaves the tree before it is deleted, and the global picture pointer is cleared
    // last, because the picture is destroyed together with the fixture.
    ~CreditsFixture() override
    {
        app.widgetManager.RemoveWidget(credits);
        delete credits;
        app.Flush();
        IMAGE_GAME_BACKGROUND_CREDITS = nullptr;
    }

    BoundScreenResources bound;
    FakeGameServices app;
    RecordingImage picture{800, 600};
    CreditsMenu* credits = nullptr;
};

}  // namespace

TEST_F(CreditsFixture, BackReturnsToTheOptionsPanelWhenItOpenedThem)
{
    auto* options = new OptionsMenu();
    options->Resize(192, 50, 415, 500);
    app.optionsMenu = options;
    app.widgetManager.AddWidget(options);
    options->OnCredits();  // the panel steps out of the tree while the credits show
    ASSERT_FALSE(app.widgetManager.HasWidget(options));
    // Opening the credits leaves its own entry in the list; clearing it means that only the calls
    // made by the back button are compared.
    app.screenCalls.clear();

    credits->mBackButton->MouseDown(1, 1, 1);
    EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"HideCreditsMenu"}));
    // The panel was only detached, not deleted, so the same object can return to the tree.
    EXPECT_TRUE(app.widgetManager.HasWidget(options));

    app.widgetManager.RemoveWidget(options);
    app.Flush();
    delete options;
    app.Flush();
}

TEST_F(CreditsFixture, BackLeavesTheMainMenuShowingAfterTheLastHabitat)
{
    ASSERT_NE(credits->mBackButton, nullptr);
    EXPECT_EQ(credits->mBackButton->GetRect(), Quor::Rect(20, 550, 176, 40));
    EXPECT_LE(credits->mBackButton->mFacing, 0.0f);  // back buttons face back
    EXPECT_EQ(credits->mBackButton->mOverlayPriority, 55);

    // No options panel is registered here, so hiding the credits is the only call expected.
    credits->mBackButton->MouseDown(1, 1, 1);
    EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"HideCreditsMenu"}));
}

TEST_F(CreditsFixture, DrawsDarkenedPictureAndTheLegalLineWithoutFading)
{
    credits->mAlpha = 255.0f;
    credits->mFadeState = FadingIn;
    // A long step leaves the fade state as it was, so this update does not run a fade.
    credits->UpdateSmooth(10.0f);
    EXPECT_EQ(credits->mFadeState, FadingIn);  // shown and removed at once

    // Scan lines add the third draw call; it comes last and so lies over the picture.
    app.options.scanLines = true;
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    credits->DrawOverlay(&g);
    ASSERT_EQ(dest.mCalls.size(), 3u);
    EXPECT_EQ(dest.mCalls[0].op, "FillRect");
    EXPECT_EQ(dest.mCalls[0].rect, Quor::Rect(0, 0, 800, 600));
    EXPECT_EQ(dest.mCalls[0].color, Quor::Color(0, 0, 0, 75));
    EXPECT_EQ(dest.mCalls[1].source, &picture);
    EXPECT_EQ(dest.mCalls[2].source, &bound.scanLines);

    ASSERT_EQ(bound.legals.mDrawn.size(), 1u);
    const auto& legal = bound.legals.mDrawn[0];
    EXPECT_EQ(legal.text, kLegalLine);  // the one legal line of every screen
    EXPECT_EQ(legal.color, Quor::Color::White);
    // The fixed font is 10 wide per character: a line of 40 would start at 1 + (800 - 400) / 2 =
    // 201.
    EXPECT_EQ(legal.x, 1 + (800 - static_cast<int>(legal.text.size()) * 10) / 2);  // centred
    EXPECT_EQ(legal.y, 591);
}

// ---- in the program

using CreditsMenuInTheProgram = screenkit::AtTheMainMenu;

TEST_F(CreditsMenuInTheProgram, FromTheOptionsPanelAndBackToIt)
{
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_OPTIONS")));
    ASSERT_TRUE(kit.Settle());
    OptionsMenu* options = kit.Find<OptionsMenu>();
    ASSERT_NE(options, nullptr);

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_CREDITS")));
    ASSERT_TRUE(kit.Settle());
    EXPECT_TRUE(kit.IsOpen("CreditsMenu"));
    // The panel is out of the tree while the credits show, so the search finds none.
    EXPECT_EQ(kit.Find<OptionsMenu>(), nullptr);
    EXPECT_TRUE(kit.CaptureFrame().Drew(IMAGE_GAME_BACKGROUND_CREDITS));

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    ASSERT_TRUE(kit.Settle());
    EXPECT_FALSE(kit.IsOpen("CreditsMenu"));
    // The same address as before: the panel was kept and put back, not built anew.
    EXPECT_EQ(kit.Find<OptionsMenu>(), options);
}
