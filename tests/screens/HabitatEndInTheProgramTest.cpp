// A habitat's end in the running program: the pair that meets the last goal of the last level,
// dragged over the board through the real input path, and the habitat's tubes as the window
// shows them on the very next frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/ResourceBinding.h"
#include "platform/EventPump.h"
#include "tests/screens/SavedLevelInTheProgram.h"

namespace {

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

int TileCentreX(int column) { return BoardGeometry::kBoardX + BoardGeometry::kCellPitch * column + 37; }
int TileCentreY(int row) { return BoardGeometry::kBoardY + BoardGeometry::kCellPitch * row + 43; }

// The columns of the habitat tube's middle row that still show the empty tube's picture (only
// where it differs from the full one); -1 when the pictures cannot be read or never differ. The
// flash at the tube's end may cover some of them, never add any.
int EmptyTubeColumns(const std::vector<uint32_t>& screen)
{
    auto* full = dynamic_cast<Quor::MemoryImage*>(IMAGE_GAME_PROGRESS_BAR_FULL);
    auto* empty = dynamic_cast<Quor::MemoryImage*>(IMAGE_GAME_PROGRESS_BAR_BASE);
    if (!full || !empty || !full->GetBits() || !empty->GetBits())
        return -1;
    const int w = full->GetWidth();
    const int h = full->GetHeight();
    const int row = h / 2;
    const int screenY = 599 - h + row;
    int differing = 0;
    int shownEmpty = 0;
    for (int x = 0; x < w; ++x) {
        const uint32_t fullPixel = full->GetBits()[row * w + x] & 0xFFFFFF;
        const uint32_t emptyPixel = empty->GetBits()[row * w + x] & 0xFFFFFF;
        if (fullPixel == emptyPixel)
            continue;
        ++differing;
        shownEmpty += (screen[size_t(screenY * 800 + 256 + x)] & 0xFFFFFF) == emptyPixel ? 1 : 0;
    }
    return differing > 0 ? shownEmpty : -1;
}

}  // namespace

TEST(HabitatEndInTheProgram, TheTubesAreFullOnTheFirstFrameAfterTheLastGoal)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    Habitat* amazon = savedlevel::BootInHabitat(kit, 0);
    ASSERT_NE(amazon, nullptr);

    // A saved game in the Amazon's last level, played for pairs, with one pair left to find:
    // its creature fills the board, the two kinds of it side by side. Every other goal of the
    // habitat is met.
    LevelInfo level = amazon->levels.back();
    Goal* left = nullptr;
    for (Goal& goal : level.goals) {
        if (goal.count < 0 || !goal.creature)
            continue;
        goal.count = left ? 0 : 1;
        if (!left)
            left = &goal;
    }
    ASSERT_NE(left, nullptr);
    level.mode = MatchPairs;
    level.featureKinds.clear();
    level.featurePercents.clear();
    level.survivorPercent = 0;
    level.plateKind = -1;
    PlayerProfile* ann = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    ann->habitatGoalProgress = amazon->goalTotal - 1;
    const std::string pairs = left->creature->name;
    GameSession* session = savedlevel::ContinueLevel(kit, *amazon, level, [&](int) { return pairs; });
    ASSERT_NE(session, nullptr);
    kit.Step();
    const int tube = IMAGE_GAME_PROGRESS_BAR_FULL->GetWidth();
    // One goal of the habitat is left: the end of the tube is still empty.
    EXPECT_GT(EmptyTubeColumns(kit.Snapshot()), 0);

    // The pair at the top left, as a player drags it.
    const uint32_t window = kit.App().GetMainWindowId();
    plat::PushMouseMoveEvent(window, TileCentreX(0), TileCentreY(0));
    plat::PushMouseButtonEvent(window, TileCentreX(0), TileCentreY(0), 1, true);
    plat::PushMouseMoveEvent(window, TileCentreX(1), TileCentreY(0));
    plat::PushMouseButtonEvent(window, TileCentreX(1), TileCentreY(0), 1, false);
    kit.Step();
    ASSERT_EQ(session->GetSessionState(), SessionHabitatGoalsMet);

    // The first frame: the sparkle that follows the tube's filled end stands past its far end,
    // so it hides no column of the tube, and nothing of the empty tube shows.
    const std::vector<screenkit::DrawnImage> sparkles = kit.CaptureFrame().Of(IMAGE_GAME_EFFECTANIM_002);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_GE(sparkles[0].rect.mX, 256 + tube);
    EXPECT_EQ(EmptyTubeColumns(kit.Snapshot()), 0);
    // Once the sparkle is over, every column shows the full tube.
    ASSERT_TRUE(kit.RunUntil([&] { return !kit.CaptureFrame().Drew(IMAGE_GAME_EFFECTANIM_002); }, 60));
    ASSERT_EQ(session->GetSessionState(), SessionHabitatGoalsMet);
    EXPECT_EQ(EmptyTubeColumns(kit.Snapshot()), 0);
}
