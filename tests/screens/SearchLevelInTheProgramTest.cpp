// A search level of the Arctic in the running program: once its board has filled, the frost mask
// hides every tile, the target's pulse included, except in the hole around the mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "game/play/MiniGameWidget.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/screens/SavedLevelInTheProgram.h"

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

namespace {

struct MaskCompare {
    int notOpaque = 0;  // mask pixels over the board that would let it show
    int unlike = 0;     // board pixels on screen that are not the mask's, outside the hole
    int unlikeInHole = 0;
};

bool WithinRect(const Quor::Rect& r, int x, int y)
{
    return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
}

// The board's square on screen against the mask drawn 16 px up and left of the board; pixels in
// the hole or under the search frame are counted apart, or skipped.
MaskCompare CompareBoardWithMask(const std::vector<uint32_t>& screen, const Quor::Rect& hole, const Quor::Rect& frame)
{
    MaskCompare result;
    auto* mask = dynamic_cast<Quor::MemoryImage*>(IMAGE_GAME_MASK_ARCTIC);
    if (!mask || !mask->GetBits()) {
        result.notOpaque = -1;
        return result;
    }
    const int maskX = BoardGeometry::kBoardX - 16, maskY = BoardGeometry::kBoardY - 16;
    for (int y = BoardGeometry::kBoardY; y < BoardGeometry::kBoardY + BoardGeometry::kBoardPixels; ++y)
        for (int x = BoardGeometry::kBoardX; x < BoardGeometry::kBoardX + BoardGeometry::kBoardPixels && x < 800; ++x) {
            const uint32_t m = mask->GetBits()[(y - maskY) * mask->GetWidth() + (x - maskX)];
            if ((m >> 24) != 0xFF)
                ++result.notOpaque;
            const uint32_t s = screen[size_t(y) * 800 + size_t(x)];
            bool differs = false;
            for (int shift = 0; shift < 24; shift += 8)
                differs = differs || std::abs(int((s >> shift) & 0xFF) - int((m >> shift) & 0xFF)) > 3;
            if (WithinRect(hole, x, y))
                result.unlikeInHole += differs ? 1 : 0;
            else if (!WithinRect(frame, x, y))
                result.unlike += differs ? 1 : 0;
        }
    return result;
}

}  // namespace

TEST(SearchLevelInTheProgram, OnceTheBoardHasFilledOnlyTheHoleAroundTheMouseShowsIt)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    Habitat* arctic = savedlevel::BootInHabitat(kit, MiniGameHabitats::kArctic);
    ASSERT_NE(arctic, nullptr);
    const LevelInfo* search = nullptr;
    for (const LevelInfo& level : arctic->levels)
        if (!search && level.mode == MatchSearch)
            search = &level;
    ASSERT_NE(search, nullptr);
    std::vector<std::string> names;
    for (const Goal& goal : search->goals)
        if (goal.creature)
            names.push_back(goal.creature->name);
    ASSERT_FALSE(names.empty());
    GameSession* session =
        savedlevel::ContinueLevel(kit, *arctic, *search, [&](int cell) { return names[size_t(cell) % names.size()]; });
    ASSERT_NE(session, nullptr);
    GameBoard* board = session->GetBoard();
    ASSERT_EQ(board->CountSearchTargets(), 1);

    // The mouse off the board: the whole mask, and nothing of the board through it.
    kit.MouseMove(100, 500);
    kit.Step();
    ASSERT_FALSE(board->mIsOver);
    const MaskCompare away = CompareBoardWithMask(kit.Snapshot(), Quor::Rect(), Quor::Rect());
    ASSERT_EQ(away.notOpaque, 0);
    EXPECT_EQ(away.unlike, 0) << "board pixels showing through the mask";

    // Over the board: the hole around the mouse shows the tiles beneath, and only the hole.
    const int mouseX = BoardGeometry::kBoardX + 200, mouseY = BoardGeometry::kBoardY + 300;
    kit.MouseMove(mouseX, mouseY);
    kit.Step();
    ASSERT_TRUE(board->mIsOver);
    ASSERT_NE(IMAGE_GAME_FRAMEX1, nullptr);
    const int frameW = IMAGE_GAME_FRAMEX1->GetWidth(), frameH = IMAGE_GAME_FRAMEX1->GetHeight();
    const MaskCompare over = CompareBoardWithMask(kit.Snapshot(), Quor::Rect(mouseX - 50, mouseY - 50, 100, 100),
                                                  Quor::Rect(mouseX - frameW / 2, mouseY - frameH / 2, frameW, frameH));
    EXPECT_EQ(over.unlike, 0) << "board pixels showing through the mask";
    EXPECT_GT(over.unlikeInHole, 100 * 100 / 2);
}
