// The mini-game in the real program, drawn onto the window's surface with the 3D renderer on and
// off: past its curtain its picture covers the screen and spares what lies beneath on either
// path, and the frame is the one drawn with everything under it painted: nothing of an earlier
// frame is left at the edges. The bouncer's row of shots keeps its colours while a hit's points
// fade out above the course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Image.h"
#include "game/play/GameSession.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/ScorePopup.h"
#include "game/shell/content/ResourceBinding.h"
#include "platform/VideoSurface.h"
#include "tests/screens/ScreenKit.h"

#define SKIP_WITHOUT_DATA() \
    if (!screenkit::DataSetBuilt()) \
    GTEST_SKIP() << "the data set is not built"

namespace {

constexpr uint32_t kStale = 0xFF00FF;  // what an earlier frame left on the surface

// One frame drawn over a surface filled with the stale colour, as the window shows it.
std::vector<uint32_t> DrawOverStale(screenkit::ScreenKit& kit)
{
    plat::VideoSurface* const surface = kit.App().Display()->GetDrawSurface();
    surface->ColorFill(nullptr, kStale);
    kit.Widgets().MarkAllDirty();
    kit.Widgets().DrawDirtyWidgets();
    kit.App().Display()->Redraw();
    std::vector<uint32_t> pixels(size_t(surface->GetWidth()) * size_t(surface->GetHeight()));
    for (int y = 0; y < surface->GetHeight(); y++)
        std::memcpy(&pixels[size_t(y) * size_t(surface->GetWidth())],
                    surface->GetPixels() + size_t(y) * surface->GetPitch(), size_t(surface->GetWidth()) * 4);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// A player's new game of the habitat, its mini-game started at once over the travel map and run
// to its intro panel; null when it did not get there.
MiniGameWidget* OpenMiniGameIntro(screenkit::ScreenKit& kit, int habitat)
{
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    if (::testing::Test::HasFatalFailure() || !kit.EnterMainMenu())
        return nullptr;
    kit.App().forwardSessions = true;
    kit.SetDrawing(false);
    kit.App().OpenGameSession(0, habitat);
    kit.Step();
    GameSession* session = kit.App().GetGameSession();
    if (!session)
        return nullptr;
    session->StartMiniGame();
    MiniGameWidget* game = kit.Find<MiniGameWidget>();
    if (!game || !kit.RunUntil([&] { return game->mState == MiniGameIntro; }, 400))
        return nullptr;
    kit.Step();
    return game;
}

}  // namespace

TEST(MiniGameInTheProgram, PastTheCurtainNothingOfAnEarlierFrameShowsWithOrWithout3D)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    // The travel map stays under the mini-game: something else than its picture lies beneath.
    MiniGameWidget* game = OpenMiniGameIntro(kit, 0);
    ASSERT_NE(game, nullptr);
    ASSERT_GE(game->mOpaqueOverlayPriority, 0);  // its picture is opaque

    for (const bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "3D" : "software");
        kit.App().SwitchHardware3D(hardware, true);
        ASSERT_EQ(kit.App().IsHardware3DOn(), hardware);
        // The widgets beneath are spared on either path.
        kit.Widgets().MarkAllDirty();
        EXPECT_EQ(kit.Widgets().FindCover(), game);
        const std::vector<uint32_t> shown = DrawOverStale(kit);
        const int declared = game->mOpaqueOverlayPriority;
        game->mOpaqueOverlayPriority = -1;
        const std::vector<uint32_t> everythingPainted = DrawOverStale(kit);
        game->mOpaqueOverlayPriority = declared;

        ASSERT_EQ(shown.size(), 800u * 600u);
        int differ = 0;
        int stale = 0;
        for (size_t i = 0; i < shown.size(); i++) {
            differ += shown[i] != everythingPainted[i] ? 1 : 0;
            stale += shown[i] == kStale ? 1 : 0;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(stale, 0);
    }
}

TEST(MiniGameInTheProgram, TheBearGamesIntroTextEndsAboveTheCannon)
{
    SKIP_WITHOUT_DATA();
    for (const auto& [habitat, textId] :
         {std::pair<int, const char*>{MiniGameHabitats::kAlaska, "MINIGAME_FISH_ALASKA_INTRO"},
          std::pair<int, const char*>{MiniGameHabitats::kArctic, "MINIGAME_FISH_ARCTIC_INTRO"}}) {
        SCOPED_TRACE(textId);
        screenkit::ScreenKit kit;
        MiniGameWidget* game = OpenMiniGameIntro(kit, habitat);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->HabitatIndex(), habitat);

        const screenkit::DrawLog frame = kit.CaptureFrame();
        int piecesTop = 600;
        for (Quor::Image* piece : {IMAGE_MINI_GAME_WHEEL_BACK, IMAGE_MINI_GAME_ARROW, IMAGE_MINI_GAME_CANNON_BARREL,
                                   IMAGE_MINI_GAME_WHEEL_FRONT, IMAGE_MINI_GAME_FISH})
            for (const screenkit::DrawnImage& drawn : frame.Of(piece))
                piecesTop = std::min(piecesTop, drawn.rect.mY);
        ASSERT_LT(piecesTop, 600) << "no piece of the cannon drawn";
        // Every line of the intro text, as wrapped on the panel.
        const std::string intro = kit.Text(textId);
        int lines = 0;
        for (const screenkit::DrawnText& line : frame.texts) {
            if (line.text.empty() || intro.find(line.text) == std::string::npos)
                continue;
            ++lines;
            EXPECT_LE(line.box.mY + line.box.mHeight, piecesTop) << "\"" << line.text << "\" runs into the cannon";
        }
        EXPECT_GT(lines, 0);
    }
}

TEST(MiniGameInTheProgram, TheBouncersShotsKeepTheirColoursWhileAHitsPointsFade)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    MiniGameWidget* game = OpenMiniGameIntro(kit, MiniGameHabitats::kEurope);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->mType, MiniGameBouncer);
    GameSession* session = kit.App().GetGameSession();
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_START")));
    ASSERT_EQ(game->mState, MiniGamePlaying);
    kit.Steps(5);

    // The row of ten shots at the top left, before any hit.
    ASSERT_NE(IMAGE_GAME_AMMO_GOLD, nullptr);
    ASSERT_EQ(game->mShots, 10);
    const int rowRight = 30 + 25 * 9 + IMAGE_GAME_AMMO_GOLD->GetWidth();
    const int rowBottom = 15 + IMAGE_GAME_AMMO_GOLD->GetHeight();
    auto shotsRow = [&](const std::vector<uint32_t>& screen) {
        std::vector<uint32_t> row;
        for (int y = 15; y < rowBottom; ++y)
            for (int x = 30; x < rowRight; ++x)
                row.push_back(screen[size_t(y) * 800 + size_t(x)] & 0xFFFFFF);
        return row;
    };
    const std::vector<uint32_t> before = shotsRow(kit.Snapshot());
    auto changedPixels = [&] {
        const std::vector<uint32_t> now = shotsRow(kit.Snapshot());
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i)
            changed += now[i] != before[i] ? 1 : 0;
        return changed;
    };

    // A target hit far from the row: its "+100" rises and fades over the course.
    game->AddHitScore(BriscaPHX2D::Vec2(500.0f, 400.0f));
    ASSERT_EQ(session->mPopups.size(), 1u);
    // Compared while it shows in full, then every tenth frame of its fading.
    int fadedCompared = 0;
    for (int frame = 1; frame <= 150 && !session->mPopups.empty(); ++frame) {
        kit.Step();
        if (session->mPopups.empty())
            break;
        const int alpha = session->mPopups.front()->alpha;
        if (frame != 1 && (alpha == 255 || alpha == 0 || frame % 10 != 0))
            continue;
        EXPECT_EQ(changedPixels(), 0) << "with the points at alpha " << alpha;
        fadedCompared += alpha < 255 ? 1 : 0;
    }
    EXPECT_GE(fadedCompared, 3);
}
