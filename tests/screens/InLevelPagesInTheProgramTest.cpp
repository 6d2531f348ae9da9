// The travel map, the story and tutorial pages and the pause menu in the running program: a new
// game in the first habitat, clicked through the real input path, saved and exited (also on a
// full disk).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "game/play/PlayTypes.h"
#include "game/play/SessionPort.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "game/shell/save/SaveFiles.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "tests/screens/ScreenKit.h"

namespace {

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

// The open story page once it has been built and waits for the player, else null.
StoryScreens* ShownPage(screenkit::ScreenKit& kit)
{
    StoryScreens* story = kit.Find<StoryScreens>();
    return story && story->mState == StoryScreens::Shown ? story : nullptr;
}

}  // namespace

TEST(InLevelPagesInTheProgram, ANewGameThroughTheMapTheOpeningStoryAFieldTipAndSaveAndExit)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ASSERT_TRUE(kit.OpenFirstGameAsAnn());

    // The first habitat: no flight, the flag at once and the done button after 30 frames.
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<GameMap>() && kit.Find<GameMap>()->mArrived; }, 200));
    GameMap* map = kit.Find<GameMap>();
    EXPECT_FALSE(map->mTravelling);
    EXPECT_EQ(map->mFrameCounter, 30);
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));

    // The opening story slides in; the three items come one after the other.
    ASSERT_TRUE(kit.RunUntil([&] { return ShownPage(kit) != nullptr; }, 300));
    StoryScreens* story = ShownPage(kit);
    EXPECT_EQ(story->GetPage(), 0);
    EXPECT_EQ(story->GetRect().mY, 12);
    ASSERT_TRUE(kit.Click(story->mIntroContinueButton));
    for (MenuItem* StoryScreens::*item :
         {&StoryScreens::mTubesItem, &StoryScreens::mDiaryItem, &StoryScreens::mBackpackItem}) {
        kit.Step();
        ASSERT_NE(story->*item, nullptr);
        // The caption under the item is not covered by its picture.
        const std::vector<screenkit::DrawnText> hint = kit.CaptureFrame().TextsEqual(StoryScreens::kCollectHint);
        ASSERT_EQ(hint.size(), 1u);
        EXPECT_GE(hint[0].y - FONT_STORY_TEXT->GetAscent(), (story->*item)->mY + (story->*item)->mHeight);
        ASSERT_TRUE(kit.Click(story->*item));
    }
    EXPECT_EQ(story->mStoryStep, StoryScreens::StepFinalNote);
    ASSERT_TRUE(kit.Click(story->mContinueButton));
    ASSERT_TRUE(kit.RunUntil([&] { return !kit.IsOpen("StoryScreens"); }, 300));

    // The board fills and settles; the first field tip opens before any chain.
    ASSERT_TRUE(kit.RunUntil([&] { return ShownPage(kit) != nullptr; }, 1500));
    story = ShownPage(kit);
    EXPECT_EQ(story->GetPage(), 5);
    EXPECT_EQ(story->mTutorialAlpha, 255);
    ASSERT_TRUE(kit.Click(story->mIntroContinueButton));
    ASSERT_TRUE(kit.RunUntil([&] { return !kit.IsOpen("StoryScreens"); }, 100));
    PlayerProfile* ann = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(ann->tutorialSeen[0]);
    SessionPort* session = kit.App().GetSessionPort();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(kit.RunUntil([&] { return session->GetSessionState() == SessionPlaying; }, 100));

    // Pause, then save and exit: the main menu is back and the game is on disk to continue.
    kit.Step();
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_PAUSE")));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<PauseMenu>() != nullptr; }, 10));
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_SAVEEXIT")));
    kit.Steps(3);
    EXPECT_EQ(kit.App().GetSessionPort(), nullptr);
    EXPECT_FALSE(kit.IsOpen("PauseMenu"));
    EXPECT_TRUE(kit.IsOpen("MainMenu"));
    EXPECT_TRUE(kit.App().IsAlreadySaved());
    PlatformSaveFiles files;
    ProfileList stored;
    ASSERT_EQ(stored.ReadProfiles(files, kit.SaveFolder(), kit.App().GetHabitats()), SaveFileState::Loaded);
    ASSERT_NE(stored.GetCurrentProfile(), nullptr);
    EXPECT_GT(stored.GetCurrentProfile()->adventuresStarted, 0);
    EXPECT_TRUE(stored.GetCurrentProfile()->tutorialSeen[0]);
}

// Save and Exit on a full disk (the write layer fails as a full disk does): the player is told in
// a box which file could not be saved and why, the main menu comes back, and the save on disk is
// the one from before.
TEST(InLevelPagesInTheProgram, ASaveAndExitThatCannotBeWrittenIsToldAndTheOldSaveKept)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ASSERT_TRUE(kit.OpenFirstGameAsAnn());

    // The map, the opening story and the first field tip, clicked through to the board.
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<GameMap>() && kit.Find<GameMap>()->mArrived; }, 200));
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_DONE")));
    ASSERT_TRUE(kit.RunUntil([&] { return ShownPage(kit) != nullptr; }, 300));
    StoryScreens* story = ShownPage(kit);
    ASSERT_TRUE(kit.Click(story->mIntroContinueButton));
    for (MenuItem* StoryScreens::*item :
         {&StoryScreens::mTubesItem, &StoryScreens::mDiaryItem, &StoryScreens::mBackpackItem}) {
        kit.Step();
        ASSERT_TRUE(kit.Click(story->*item));
    }
    ASSERT_TRUE(kit.Click(story->mContinueButton));
    ASSERT_TRUE(kit.RunUntil([&] { return !kit.IsOpen("StoryScreens"); }, 300));
    ASSERT_TRUE(kit.RunUntil([&] { return ShownPage(kit) != nullptr; }, 1500));
    ASSERT_TRUE(kit.Click(ShownPage(kit)->mIntroContinueButton));
    SessionPort* session = kit.App().GetSessionPort();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(kit.RunUntil([&] { return session->GetSessionState() == SessionPlaying; }, 200));

    kit.Step();
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_PAUSE")));
    ASSERT_TRUE(kit.RunUntil([&] { return kit.Find<PauseMenu>() != nullptr; }, 10));
    ASSERT_TRUE(kit.Settle());
    const size_t boxesBefore = kit.Popups().size();
    {
        const plat::ScopedWriteFaultForTests full(ENOSPC);
        ASSERT_TRUE(kit.Click(kit.FindButton("BTN_SAVEEXIT")));
        kit.Steps(3);
    }
    EXPECT_TRUE(kit.IsOpen("MainMenu"));
    ASSERT_EQ(kit.Popups().size(), boxesBefore + 1);
    const plat::MessageBoxCall& box = kit.Popups().back();
    const std::string expected =
        "Could not save " + kit.SaveFolder() + "profiles.dat: No space left on device. The previous save is kept.";
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.flags & 0xF0u, unsigned(plat::MB_ICONWARNING));

    PlatformSaveFiles files;
    ProfileList stored;
    ASSERT_EQ(stored.ReadProfiles(files, kit.SaveFolder(), kit.App().GetHabitats()), SaveFileState::Loaded);
    ASSERT_NE(stored.GetCurrentProfile(), nullptr);
    EXPECT_EQ(stored.GetCurrentProfile()->adventuresStarted, 0);
}
