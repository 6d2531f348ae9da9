// An illness round that ends a habitat's last level, in the running program: the round is
// started as a chain starts it, the animals are rescued with clicks through the real input path,
// the tally's button ends the level, and the goal panel is read from the window's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "game/play/BoardTile.h"
#include "game/play/MiniGameWidget.h"
#include "game/screens/PanicGameTally.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/screens/SavedLevelInTheProgram.h"

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

namespace {

// Share of the picture's opaque pixels that the screen shows unchanged at (x, y); -1 when the
// picture cannot be read.
double ShownShareOf(const std::vector<uint32_t>& screen, Quor::Image* image, int x, int y)
{
    auto* picture = dynamic_cast<Quor::MemoryImage*>(image);
    if (!picture || !picture->GetBits())
        return -1.0;
    int opaque = 0, shown = 0;
    for (int py = 0; py < picture->GetHeight(); ++py)
        for (int px = 0; px < picture->GetWidth(); ++px) {
            const uint32_t p = picture->GetBits()[py * picture->GetWidth() + px];
            if ((p >> 24) != 0xFF || x + px >= 800 || y + py >= 600)
                continue;
            ++opaque;
            const uint32_t s = screen[size_t(y + py) * 800 + size_t(x + px)];
            bool same = true;
            for (int shift = 0; shift < 24; shift += 8)
                same = same && std::abs(int((s >> shift) & 0xFF) - int((p >> shift) & 0xFF)) <= 3;
            shown += same ? 1 : 0;
        }
    return opaque > 0 ? double(shown) / opaque : -1.0;
}

}  // namespace

TEST(SurvivorEndInTheProgram, TheGoalPanelShowsOnlyTheLevelsGoalsWhenTheRoundEndsTheHabitat)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    Habitat* desert = savedlevel::BootInHabitat(kit, MiniGameHabitats::kDesert);
    ASSERT_NE(desert, nullptr);
    // The last level: two goals and a creature that is only on the board. One of each goal is
    // left to find.
    LevelInfo level = desert->levels.back();
    std::vector<std::string> names;
    int goals = 0;
    bool boardOnly = false;
    for (Goal& goal : level.goals) {
        if (!goal.creature)
            continue;
        names.push_back(goal.creature->name);
        boardOnly = boardOnly || goal.count < 0;
        if (goal.count >= 0 && goal.creature->foodLevel >= 0) {
            goal.count = 1;
            ++goals;
        }
    }
    ASSERT_TRUE(boardOnly);
    ASSERT_EQ(goals, 2);
    GameSession* session =
        savedlevel::ContinueLevel(kit, *desert, level, [&](int cell) { return names[size_t(cell) % names.size()]; });
    ASSERT_NE(session, nullptr);
    GameBoard* board = session->GetBoard();

    // The round as a chain starts it; once a tile has fallen ill, every animal is clicked.
    session->StartSurvivorIntro();
    ASSERT_TRUE(
        kit.RunUntil([&] { return session->IsSurvivorActive() && session->GetSessionState() == SessionPlaying; }, 400));
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            const BoardTile* tile = board->TileAt(column, row);
            if (tile && !tile->mLost)
                kit.ClickAt(BoardGeometry::kBoardX + BoardGeometry::kCellPitch * column + 37,
                            BoardGeometry::kBoardY + BoardGeometry::kCellPitch * row + 43);
        }
    MenuItem* next = nullptr;
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            next = kit.Find<PanicGameTally>() ? kit.FindButton("BTN_CONTINUEADV") : nullptr;
            return next && next->mFadeState == FadeIdle;
        },
        2000));
    ASSERT_TRUE(kit.Click(next));
    ASSERT_EQ(session->GetSessionState(), SessionHabitatGoalsMet);

    // The panel: a tick for each of the two goals, and no third row.
    const std::vector<uint32_t> screen = kit.Snapshot();
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE("row " + std::to_string(j));
        const double tick = ShownShareOf(screen, IMAGE_GAME_GOAL_CHECK, 115, 100 + 60 * j);
        ASSERT_GE(tick, 0.0);
        if (j < goals)
            EXPECT_GT(tick, 0.9);
        else
            EXPECT_LT(tick, 0.5);
    }
    EXPECT_EQ(kit.CaptureFrame().Of(IMAGE_GAME_GOAL_CHECK).size(), size_t(goals));
}
