// The ceremony in the real program: real input, the real awards screen above it, the physics
// world of the application and the real main menu and credits at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/MemoryImage.h"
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

// The ceremony of the last habitat through its letter and awards screen, the awards screen's
// back pressed: the plaque scene begins.
ReceivingAwardsScreen* OpenPlaqueScene(screenkit::ScreenKit& kit)
{
    ReceivingAwardsScreen* ceremony = OpenCeremony(kit, 10);
    if (!ceremony)
        return nullptr;
    // A game session configured the physics library before the habitat was finished.
    ConfigureGamePhysics();
    for (int press = 0; press < 3; ++press) {
        if (!kit.Click(kit.FindButton("BTN_CONTINUE")))
            return nullptr;
        kit.Settle();
    }
    return kit.Click(kit.FindButton("BTN_BACK")) ? ceremony : nullptr;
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
    ReceivingAwardsScreen* ceremony = OpenPlaqueScene(kit);
    ASSERT_NE(ceremony, nullptr);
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

TEST(ReceivingAwardsInTheProgram, TheLettersPaperIsPlainUnderEveryLineOfItsText)
{
    SKIP_WITHOUT_DATA();
    // The letter of the Amazon, and the second page of the Desert's, which writes elsewhere.
    for (const auto& [habitat, presses] : {std::pair<int, int>{1, 2}, std::pair<int, int>{6, 3}}) {
        SCOPED_TRACE("habitat " + std::to_string(habitat) + ", press " + std::to_string(presses));
        screenkit::ScreenKit kit;
        ASSERT_NE(OpenCeremony(kit, habitat), nullptr);
        for (int press = 0; press < presses; ++press) {
            ASSERT_TRUE(kit.Click(kit.FindButton("BTN_CONTINUE")));
            kit.Settle();
        }
        const screenkit::DrawLog frame = kit.CaptureFrame();
        const std::vector<screenkit::DrawnImage> memos = frame.Of(IMAGE_GAME_WAPPO_MEMO);
        ASSERT_EQ(memos.size(), 1u);
        const screenkit::DrawnImage& memo = memos[0];
        auto* paper = dynamic_cast<Quor::MemoryImage*>(memo.image);
        ASSERT_NE(paper, nullptr);
        ASSERT_NE(paper->GetBits(), nullptr);
        // The paper is warm cream, its red well above its blue (by 30 or more); a line ruled
        // across it, even a faint one, is blue-grey.
        int lines = 0, ruled = 0;
        for (const screenkit::DrawnText& text : frame.texts) {
            const Quor::Rect& box = text.box;
            if (text.order < memo.order || box.mX < memo.rect.mX || box.mY < memo.rect.mY ||
                box.mX + box.mWidth > memo.rect.mX + memo.rect.mWidth ||
                box.mY + box.mHeight > memo.rect.mY + memo.rect.mHeight)
                continue;
            ++lines;
            for (int y = box.mY; y < box.mY + box.mHeight; ++y)
                for (int x = box.mX; x < box.mX + box.mWidth; ++x) {
                    const uint32_t pixel = paper->GetBits()[(y - memo.rect.mY) * paper->GetWidth() + x - memo.rect.mX];
                    ruled += static_cast<int>((pixel >> 16) & 0xFF) - static_cast<int>(pixel & 0xFF) < 24 ? 1 : 0;
                }
        }
        EXPECT_GE(lines, 4);
        EXPECT_EQ(ruled, 0) << "pixels of a ruled line under the letter's text";
    }
}

TEST(ReceivingAwardsInTheProgram, TheCaughtStampLeavesTheLettersLetterheadReadable)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ReceivingAwardsScreen* ceremony = OpenPlaqueScene(kit);
    ASSERT_NE(ceremony, nullptr);
    kit.SetDrawing(false);
    ASSERT_TRUE(kit.RunUntil([&] { return ceremony->HasPlaqueLanded(); }, 3000));
    kit.Steps(60);  // the shine over the photo has played out

    const screenkit::DrawLog frame = kit.CaptureFrame();
    ASSERT_TRUE(frame.Drew(IMAGE_GAME_JASON_BUSTED));
    const std::vector<screenkit::DrawnImage> memos = frame.Of(IMAGE_GAME_WAPPO_MEMO);
    ASSERT_EQ(memos.size(), 1u);
    const Quor::Rect& at = memos[0].rect;
    auto* paper = dynamic_cast<Quor::MemoryImage*>(memos[0].image);
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(paper->GetBits(), nullptr);
    const std::vector<uint32_t> shown = kit.Snapshot();

    // The paper itself is light; its dark ink inside the border is the letterhead, and every
    // pixel of it reaches the screen as the letter has it.
    auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    int ink = 0, hidden = 0;
    for (int y = 10; y < paper->GetHeight() - 10; ++y)
        for (int x = 10; x < paper->GetWidth() - 10; ++x) {
            const uint32_t own = paper->GetBits()[y * paper->GetWidth() + x];
            if (channel(own, 24) < 255 || channel(own, 16) + channel(own, 8) + channel(own, 0) > 3 * 140)
                continue;
            ++ink;
            const uint32_t seen = shown[static_cast<size_t>((at.mY + y) * 800 + at.mX + x)];
            for (const int shift : {16, 8, 0})
                if (std::abs(channel(own, shift) - channel(seen, shift)) > 8) {
                    ++hidden;
                    break;
                }
        }
    EXPECT_GT(ink, 300) << "the letter has no letterhead to read";
    EXPECT_EQ(hidden, 0) << "pixels of the letterhead covered in the final scene";
}
