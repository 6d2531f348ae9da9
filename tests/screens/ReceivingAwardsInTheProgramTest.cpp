// The ceremony in the real program: real input, the real awards screen above it, the physics
// world of the application and the real main menu and credits at the end.
#include <gtest/gtest.h>

#include "game/play/GamePhysicsSetup.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "tests/screens/ScreenKit.h"

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

namespace {

// The program at its main menu with one player, the ceremony opened for a finished habitat.
ReceivingAwardsScreen* OpenCeremony(screenkit::ScreenKit& kit, int habitatNumber)
{
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    if (!kit.EnterMainMenu())
        return nullptr;
    kit.App().ShowReceivingAwardsScreen(habitatNumber);
    kit.Settle();
    return kit.Find<ReceivingAwardsScreen>();
}

}  // namespace

TEST(ReceivingAwardsInTheProgram, TheAwardsScreenCoversContinueAndItsBackStartsTheNextHabitat)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ReceivingAwardsScreen* ceremony = OpenCeremony(kit, 1);
    ASSERT_NE(ceremony, nullptr);
    MenuItem* next = kit.FindButton("BTN_CONTINUE");
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(kit.Click(next));
        kit.Settle();
    }
    // The letter over the world map, with the habitat's award and its caption.
    const screenkit::DrawLog letter = kit.CaptureFrame();
    EXPECT_TRUE(letter.Drew(IMAGE_GAME_GAMEMAP));
    EXPECT_TRUE(letter.Drew(IMAGE_GAME_WAPPO_MEMO));
    EXPECT_TRUE(letter.Drew(IMAGE_AWARD_AMAZON));
    EXPECT_TRUE(letter.DrewText(kit.Text("LBL_AWARD_AMAZON")));
    ASSERT_TRUE(kit.Click(next));
    kit.Settle();
    ASSERT_TRUE(kit.IsOpen("AwardsScreen"));
    EXPECT_TRUE(kit.App().GetProfiles().GetCurrentProfile()->awards[0]);

    // The awards screen lies above the continue button and takes the click.
    kit.Click(next);
    EXPECT_EQ(ceremony->GetPresses(), 3);
    EXPECT_TRUE(kit.IsOpen("AwardsScreen"));

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    kit.Steps(2);
    EXPECT_FALSE(kit.IsOpen("AwardsScreen"));
    EXPECT_FALSE(kit.IsOpen("ReceivingAwardsScreen"));
    ASSERT_EQ(kit.App().sessionRequests.size(), 1u);
    EXPECT_EQ(kit.App().sessionRequests[0].continueSaved, 0);
    EXPECT_EQ(kit.App().sessionRequests[0].habitatIndex, 1);
}

TEST(ReceivingAwardsInTheProgram, TheLastHabitatEndsWithThePlaqueTheMainMenuAndTheCredits)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ReceivingAwardsScreen* ceremony = OpenCeremony(kit, 10);
    ASSERT_NE(ceremony, nullptr);
    // A game session configured the physics library before the habitat was finished.
    ConfigureGamePhysics();
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(kit.Click(kit.FindButton("BTN_CONTINUE")));
        kit.Settle();
    }
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    kit.Step();
    ASSERT_EQ(ceremony->GetMode(), ReceivingAwardsScreen::PlaqueScene);
    ASSERT_NE(ceremony->GetPlaque(), nullptr);

    kit.SetDrawing(false);
    EXPECT_TRUE(kit.RunUntil([&] { return ceremony->HasPlaqueLanded(); }, 3000));
    kit.Step();
    EXPECT_EQ(ceremony->GetPlaque(), nullptr);
    kit.SetDrawing(true);

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_CONTINUE")));
    kit.Steps(2);
    EXPECT_FALSE(kit.IsOpen("ReceivingAwardsScreen"));
    EXPECT_TRUE(kit.IsOpen("MainMenu"));
    EXPECT_TRUE(kit.IsOpen("CreditsMenu"));
    const PlayerProfile* ann = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->habitatName, "Invalid_uninitialized");
    EXPECT_EQ(ann->finishedHabitat, 9);
}
