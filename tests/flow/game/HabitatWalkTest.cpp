// Whole habitats walked in the real program, one application run per walk, with shortened levels
// (a level ends with the first chain the player scores, the mini-game at its start button) so a
// habitat takes seconds, not an hour. Every screen is reached the way a player reaches it: clicks
// and drags through the real input path, screens opened and closed by the game itself. The walks
// check which screen is up at each step and what the save files hold at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/CreditsMenu.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/save/HighScoreLists.h"
#include "tests/flow/game/HabitatWalk.h"

namespace {

using namespace habitatwalk;

// "profiles.dat" of one player standing at the last level of the tenth habitat with a board of
// pairs saved.
struct LastHabitatSave {
    std::vector<uint8_t> bytes;
    int lastLevel = -1;
};
LastHabitatSave SaveAtTheLastHabitat()
{
    LastHabitatSave save;
    int lastLevel = -1;
    save.bytes = SaveInHabitat(kPacific, [&](PlayerProfile& bea, const Habitat& pacific) {
        const LevelInfo& last = pacific.levels.back();
        EXPECT_EQ(last.mode, MatchPairs);
        EXPECT_GE(last.goals.size(), 2u);
        if (last.goals.size() < 2)
            return false;
        bea.level = last;
        bea.levelIndex = last.index;
        bea.score = 123450;
        bea.finishedHabitat = kPacific;
        for (int award = 0; award < kPacific; ++award)
            bea.awards[static_cast<size_t>(award)] = true;
        // Two of the level's creatures, left and right, male and female side by side.
        FillSavedBoard(bea, last.goals[0].creature->name, last.goals[1].creature->name,
                       [](int cell) { return cell % 2; });
        lastLevel = last.index;
        return true;
    });
    if (!save.bytes.empty())
        save.lastLevel = lastLevel;
    return save;
}

// Pixels of the drawn text that stand out in the table's highlight red; -1 when the text was not
// drawn.
int HighlightPixelsOf(screenkit::ScreenKit& kit, const std::string& text)
{
    const std::vector<screenkit::DrawnText> drawn = kit.CaptureFrame().TextsEqual(text);
    if (drawn.empty())
        return -1;
    const std::vector<uint32_t> screen = kit.Snapshot();
    int red = 0;
    for (const screenkit::DrawnText& line : drawn)
        for (int y = std::max(line.box.mY, 0); y < std::min(line.box.mY + line.box.mHeight, 600); ++y)
            for (int x = std::max(line.box.mX, 0); x < std::min(line.box.mX + line.box.mWidth, 800); ++x) {
                const uint32_t p = screen[size_t(y) * 800 + size_t(x)];
                red += ((p >> 16) & 0xFF) >= 120 && ((p >> 8) & 0xFF) < 50 && (p & 0xFF) < 50 ? 1 : 0;
            }
    return red;
}

}  // namespace

TEST(HabitatWalk, ANewAdventureThroughTheFirstHabitatToTheMapOfTheNext)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    BootWithANewPlayer(kit);
    Walk walk(kit);
    PlaySessions(kit, true);

    // The title: loading, click here, the logo, the main menu.
    ASSERT_TRUE(kit.PassTitle());
    ASSERT_TRUE(walk.Top<MainMenu>());

    // Play: a new adventure, the map of the first habitat, the opening story.
    Reseed();
    ASSERT_TRUE(ChooseAdventure(walk, "BTN_STARTNEWGAME"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }));
    EXPECT_EQ(kit.Find<GameMap>()->mHabitatIndex, kAmazon);
    ASSERT_TRUE(walk.Press("BTN_DONE"));
    ASSERT_EQ(walk.ReadStoryPage(), 0);

    // The first level, paused and resumed before its chain.
    ASSERT_TRUE(walk.Until([&] { return walk.Playable(); }));
    ASSERT_TRUE(walk.Press("BTN_PAUSE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<PauseMenu>(); }));
    EXPECT_TRUE(walk.Session()->IsFrozen());
    ASSERT_TRUE(walk.Press("BTN_RESUMEGAME"));
    ASSERT_TRUE(walk.Until([&] { return !kit.IsOpen("PauseMenu") && walk.Playable(); }));

    // Every level of the habitat in order, one chain each.
    Habitat* amazon = kit.App().GetHabitats().GetHabitat(kit.App().GetHabitats().GetHabitatName(kAmazon));
    ASSERT_NE(amazon, nullptr);
    std::vector<int> everyLevel;
    for (const LevelInfo& level : amazon->levels)
        everyLevel.push_back(level.index);
    EXPECT_EQ(walk.PlayLevels(), everyLevel);
    ASSERT_EQ(walk.Session()->GetSessionState(), SessionHabitatGoalsMet);
    const int levelsScore = walk.Session()->GetScore();
    EXPECT_GT(levelsScore, 0);
    // Each level's end saved the game at the start of the next one.
    std::unique_ptr<PlayerProfile> stored = StoredProfile(kit);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->habitatName, amazon->GetName());
    EXPECT_EQ(stored->levelIndex, everyLevel.back());
    EXPECT_GT(stored->score, 0);

    // The habitat story, the mini-game, the level report; the session hands on its score.
    ASSERT_TRUE(walk.FinishHabitat());
    EXPECT_EQ(walk.miniGameScore, 0);
    const int carried = kit.App().GetCarriedScore();
    EXPECT_GT(carried, levelsScore);  // the report's bonus lines were added

    // The ceremony, its awards screen with the habitat's award, and back: the next habitat's map.
    ASSERT_TRUE(walk.ReachCeremonyAwards());
    PlayerProfile* ann = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(ann->awards[0]);
    EXPECT_EQ(ann->finishedHabitat, kAmazon + 1);
    ASSERT_TRUE(walk.Press("BTN_BACK"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<GameMap>(); }, 10));
    EXPECT_FALSE(kit.IsOpen("ReceivingAwardsScreen"));
    EXPECT_FALSE(kit.IsOpen("AwardsScreen"));
    EXPECT_TRUE(kit.Find<GameMap>()->mTravelling);
    EXPECT_EQ(kit.Find<GameMap>()->mHabitatIndex, kGrandCanyon);
    ASSERT_TRUE(walk.Until([&] { return kit.Find<GameMap>()->mArrived; }));
    EXPECT_EQ(walk.Session()->GetScore(), carried);

    // Into the next habitat's first level, then quit: the exit saves the running game.
    ASSERT_TRUE(walk.Press("BTN_DONE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Playable(); }));
    kit.App().RequestQuit();
    kit.Step();
    stored = StoredProfile(kit);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->habitatName, kit.App().GetHabitats().GetHabitatName(kGrandCanyon));
    EXPECT_EQ(stored->levelIndex, 0);
    EXPECT_EQ(stored->score, carried);
    EXPECT_EQ(stored->finishedHabitat, kAmazon + 1);
    EXPECT_TRUE(stored->awards[0]);
}

TEST(HabitatWalk, TheLastHabitatEndsWithTheCreditsAndTheScoreTableOverTheMainMenu)
{
    SKIP_WITHOUT_DATA();
    const LastHabitatSave save = SaveAtTheLastHabitat();
    ASSERT_GE(save.lastLevel, 0);
    screenkit::ScreenKit kit;
    kit.WriteSaveFile("profiles.dat", save.bytes);
    BootWithTipsOff(kit);

    Walk walk(kit);
    PlaySessions(kit, true);
    ASSERT_TRUE(kit.EnterMainMenu());

    // Continue the saved adventure: the tenth habitat's map, straight into its last level.
    Reseed();
    ASSERT_TRUE(ChooseAdventure(walk, "BTN_CONTINUEADV"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }));
    EXPECT_EQ(kit.Find<GameMap>()->mHabitatIndex, kPacific);
    EXPECT_FALSE(kit.Find<GameMap>()->mTravelling);
    ASSERT_TRUE(walk.Press("BTN_DONE"));
    EXPECT_EQ(walk.PlayLevels(), std::vector<int>{save.lastLevel});
    ASSERT_TRUE(walk.FinishHabitat());

    // The ceremony for the tenth habitat: its awards screen, then the plaque swings in.
    ASSERT_TRUE(walk.ReachCeremonyAwards());
    ReceivingAwardsScreen* ceremony = kit.Find<ReceivingAwardsScreen>();
    ASSERT_NE(ceremony, nullptr);
    ASSERT_TRUE(walk.Press("BTN_BACK"));
    ASSERT_TRUE(walk.Until([&] { return ceremony->GetMode() == ReceivingAwardsScreen::PlaqueScene; }, 10));
    ASSERT_TRUE(walk.Until([&] { return ceremony->HasPlaqueLanded(); }));
    ASSERT_TRUE(walk.Until([&] { return ceremony->GetPlaque() == nullptr; }, 10));

    // Its last press: the main menu with the credits, and the adventure is over on disk.
    ASSERT_TRUE(walk.Press("BTN_CONTINUE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<CreditsMenu>(); }, 10));
    EXPECT_TRUE(kit.IsOpen("MainMenu"));
    EXPECT_FALSE(kit.IsOpen("ReceivingAwardsScreen"));
    EXPECT_EQ(walk.Session(), nullptr);
    // On disk: no habitat to continue, the finished habitat 9, the last award earned.
    const std::unique_ptr<PlayerProfile> stored = StoredProfile(kit);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->habitatName, PlayerProfile::kNoSavedHabitat);
    EXPECT_EQ(stored->finishedHabitat, 9);
    EXPECT_TRUE(stored->awards[kPacific]);
    EXPECT_FALSE(SelectGameMenu::HasSavedGame(stored.get(), kit.App().GetHabitats()));

    // The adventure's score is in the table on disk, as a game over enters it: name, finished
    // habitats, score, above the ten default rows.
    ASSERT_GT(stored->score, 123450);
    PlatformSaveFiles files;
    HighScoreLists scores;
    ASSERT_EQ(scores.Load(files, kit.SaveFolder()), SaveFileState::Loaded);
    const HighScoreEntry& best = scores.GetList().rows.at(0);
    EXPECT_EQ(best.name, "Bea");
    EXPECT_EQ(best.value, 9);
    EXPECT_EQ(best.score, stored->score);
    EXPECT_EQ(scores.GetList().rows.at(1).score, 550);

    // The credits' back button shows the table, the new row in red, then the main menu.
    ASSERT_TRUE(walk.Press("BTN_BACK"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<HighScoresDisplayWidget>(); }, 10));
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(kit.Find<HighScoresDisplayWidget>()->mHighlightedRow, 0);
    EXPECT_GT(HighlightPixelsOf(kit, std::to_string(stored->score)), 10);
    EXPECT_GT(HighlightPixelsOf(kit, "Bea"), 10);
    EXPECT_EQ(HighlightPixelsOf(kit, "550"), 0);
    ASSERT_TRUE(walk.Press("BTN_BACK"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<MainMenu>(); }, 10));

    // Nothing is left to continue: a new adventure is the only choice.
    ASSERT_TRUE(walk.Press("BTN_START_ADVENTURE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<SelectGameMenu>(); }));
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(kit.FindButton("BTN_CONTINUEADV"), nullptr);
    EXPECT_NE(kit.FindButton("BTN_STARTNEWGAME"), nullptr);
}
