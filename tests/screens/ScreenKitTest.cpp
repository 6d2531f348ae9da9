// The kit itself: the real program boots headless, passes its title, and takes clicks where a
// player would click; the draw log sees what was drawn.
#include <gtest/gtest.h>

#include "game/screens/MainMenu.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/screens/ScreenKit.h"

using screenkit::ScreenKit;

namespace {

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

TEST(ScreenKit, BootsPassesTheTitleAndClicksThroughTheRealInputPath)
{
    SKIP_WITHOUT_DATA();
    ScreenKit kit;
    kit.WriteProfiles({"Ann", "Bo"}, 1);
    kit.Boot();
    ASSERT_TRUE(kit.IsOpen("TitleScreen"));
    ASSERT_TRUE(kit.PassTitle());
    EXPECT_FALSE(kit.IsOpen("TitleScreen"));
    ASSERT_TRUE(kit.IsOpen("MainMenu"));

    const screenkit::DrawLog frame = kit.CaptureFrame();
    EXPECT_TRUE(frame.Drew(IMAGE_MENU_BACKGROUND));
    EXPECT_TRUE(frame.DrewText("Bo"));  // the current player's name
    EXPECT_TRUE(frame.DrewText(kit.Text("BTN_OPTIONS")));

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_OPTIONS")));
    EXPECT_NE(kit.Find<OptionsMenu>(), nullptr);
    EXPECT_EQ(kit.FindButton("BTN_OPTIONS"), nullptr);  // the menu's buttons are hidden
}

}  // namespace
