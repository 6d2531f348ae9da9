// A player closes the window at a screen of a habitat, or across a habitat's end, starts the
// program again and chooses Continue. Each case walks the real program to its screen through real
// input, closes the window, hands the save files to a second run of the program and checks that
// Continue brings back what the running game held: the habitat and level, the score, the goals
// and board of an interrupted level, the stocks, the awards and the finished habitats.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/FoodWebInfoScreen.h"
#include "game/screens/GameMap.h"
#include "game/screens/GameOverMenu.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PanicGameTally.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "tests/flow/game/HabitatWalk.h"

namespace {

using namespace habitatwalk;

// What Continue must bring back.
struct Resume {
    int habitat = -1;
    int level = -1;
    int score = 0;
    int finished = -1;
    std::vector<int> goals;          // goal counts; empty: a fresh level, not compared
    std::vector<std::string> board;  // creature and variant per cell; empty: not compared
    bool gameOver = false;           // the level had no move left: the game over comes back
    bool habitatEnd = false;         // the habitat's last level was won: its story page comes back
    std::array<bool, kAwardCount> awards{};
    std::array<int, 3> stocks{};  // torch, water, shuffle
};

std::vector<int> GoalCounts(const LevelInfo& level)
{
    std::vector<int> counts;
    for (const Goal& goal : level.goals)
        counts.push_back(goal.count);
    return counts;
}

std::vector<std::string> BoardCells(GameSession& session)
{
    std::vector<std::string> cells;
    for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
        const BoardTile* tile = session.GetBoard()->TileAtIndex(cell);
        cells.push_back(tile && tile->mCreature ? tile->mCreature->name + "/" + std::to_string(tile->mVariant) : "-");
    }
    return cells;
}

// The running game as it stands: the interrupted level is what Continue must bring back.
Resume RunningGame(screenkit::ScreenKit& kit, bool withBoard)
{
    Resume resume;
    GameSession& session = *kit.App().GetGameSession();
    const PlayerProfile& profile = *kit.App().GetProfiles().GetCurrentProfile();
    resume.habitat = session.GetHabitatIndex();
    resume.level = session.GetLevel().index;
    resume.score = session.GetScore();
    resume.finished = profile.finishedHabitat;
    resume.goals = GoalCounts(session.GetLevel());
    if (withBoard)
        resume.board = BoardCells(session);
    resume.awards = profile.awards;
    resume.stocks = {profile.torchStock, profile.waterStock, profile.shuffleStock};
    return resume;
}

// Across a habitat's end: the finished habitat, its award and the score it ended with are kept,
// and Continue starts the next habitat's first level.
Resume NextHabitat(screenkit::ScreenKit& kit, int finishedIndex, int score)
{
    Resume resume;
    const PlayerProfile& profile = *kit.App().GetProfiles().GetCurrentProfile();
    HabitatRegistry& habitats = kit.App().GetHabitats();
    resume.habitat = finishedIndex + 1;
    resume.level = habitats.GetHabitat(habitats.GetHabitatName(resume.habitat))->levels.front().index;
    resume.score = score;
    resume.finished = finishedIndex + 1;
    resume.awards = profile.awards;
    resume.awards[static_cast<size_t>(finishedIndex)] = true;
    resume.stocks = {profile.torchStock, profile.waterStock, profile.shuffleStock};
    return resume;
}

// Where a case starts: a new adventure of a new player, a saved game at the second habitat's
// last level (the first habitat finished, its award earned), the same one chain short of a stat
// award, or a saved level whose board has no move left.
enum class Start { NewAdventure, SecondHabitatLastLevel, OneChainFromAnAward, BoardWithoutMoves };

// The stocks, score and award the saved adventures carry in, so the walk sees them kept.
constexpr int kSavedScore = 5000;
constexpr std::array<int, 3> kSavedStocks = {2, 1, 3};
constexpr int kEarlierAward = 12;
constexpr int kCombosForAward = 500;  // the stat award of 500 chains
constexpr int kCombosAward = 10;

std::vector<uint8_t> BuildStartSave(Start start)
{
    switch (start) {
    case Start::SecondHabitatLastLevel:
    case Start::OneChainFromAnAward:
        // The level record and board are left unsaved: the level starts on a fresh board.
        return SaveInHabitat(kGrandCanyon, [start](PlayerProfile& bea, const Habitat& canyon) {
            if (start == Start::OneChainFromAnAward)
                bea.stats.combosCreated = kCombosForAward - 1;
            bea.levelIndex = canyon.levels.back().index;
            bea.score = kSavedScore;
            bea.finishedHabitat = kGrandCanyon;
            bea.awards[kAmazon] = true;
            bea.torchStock = kSavedStocks[0];
            bea.waterStock = kSavedStocks[1];
            bea.shuffleStock = kSavedStocks[2];
            bea.awards[kEarlierAward] = true;
            return true;
        });
    case Start::BoardWithoutMoves:
        // The last level of the tenth habitat matches pairs; one variant everywhere leaves none.
        return SaveInHabitat(kPacific, [](PlayerProfile& bea, const Habitat& pacific) {
            const LevelInfo& last = pacific.levels.back();
            if (last.mode != MatchPairs || last.goals.size() < 2)
                return false;
            bea.level = last;
            bea.levelIndex = last.index;
            bea.score = kSavedScore;
            bea.finishedHabitat = kPacific;
            FillSavedBoard(bea, last.goals[0].creature->name, last.goals[1].creature->name, [](int) { return 0; });
            return true;
        });
    case Start::NewAdventure:
        break;
    }
    return {};
}

// Built once per start: each build runs a program of its own.
const std::vector<uint8_t>& StartSave(Start start)
{
    static std::map<Start, std::vector<uint8_t>> built;
    auto it = built.find(start);
    if (it == built.end())
        it = built.emplace(start, BuildStartSave(start)).first;
    return it->second;
}

// The save folder's files after the first run, carried to the second.
using SaveFolderFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

SaveFolderFiles ReadSaveFolder(screenkit::ScreenKit& kit)
{
    SaveFolderFiles files;
    for (const char* name : {"profiles.dat", "options.dat", "scoreslists.dat"}) {
        std::vector<uint8_t> bytes;
        if (plat::ReadWholeFile(kit.SaveFolder() + name, bytes))
            files.emplace_back(name, std::move(bytes));
    }
    return files;
}

// The window's close button, as the player presses it.
bool CloseWindow(screenkit::ScreenKit& kit)
{
    plat::PushCloseEvent(kit.App().GetMainWindowId());
    Quor::QuorAppBase& app = kit.App();
    return kit.RunUntil([&] { return app.IsShuttingDown(); }, 10);
}

using Reach = std::function<bool(Walk& walk, screenkit::ScreenKit& kit, Resume& expected)>;

struct QuitPoint {
    const char* name;
    Start start;
    bool shortLevels;
    Reach reach;  // from the started or continued adventure to the screen; fills what to expect
};

// Test names and failures show the screen, not the record's bytes.
void PrintTo(const QuitPoint& point, std::ostream* out) { *out << point.name; }

bool ToLevel(Walk& walk, screenkit::ScreenKit& kit)
{
    return walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }) && walk.Press("BTN_DONE") &&
           walk.Until([&] { return walk.Playable(); });
}

// The survivor event under way: its intro over, the first animal ill.
bool ToSurvivorEvent(Walk& walk, screenkit::ScreenKit& kit)
{
    if (!ToLevel(walk, kit))
        return false;
    // The event is a roll of the game's generator; it is started here as the roll would.
    walk.Session()->StartSurvivorIntro();
    return walk.Until(
        [&] { return walk.Session()->IsSurvivorActive() && walk.Session()->GetSessionState() == SessionPlaying; });
}

// The habitat's last level played, its story page read: the mini-game's curtain falls.
bool ToMiniGame(Walk& walk, screenkit::ScreenKit& kit)
{
    return ToLevel(walk, kit) && walk.PlayLevels().size() == 1 && walk.ReadStoryPage() == 2 &&
           walk.Until([&] { return walk.Top<MiniGameWidget>(); });
}

bool ToReport(Walk& walk, screenkit::ScreenKit& kit)
{
    return ToMiniGame(walk, kit) && walk.Press("BTN_START") && walk.Press("BTN_DONE") &&
           walk.Until([&] { return walk.Top<LevelCompleteMenu>(); });
}

const QuitPoint kQuitPoints[] = {
    {"TheFirstMap", Start::NewAdventure, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         // No level has begun, but the new adventure replaced any older saved game: Continue
         // starts its first level.
         if (!walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }))
             return false;
         expected = RunningGame(kit, false);
         return true;
     }},
    {"TheOpeningLetters", Start::NewAdventure, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }) ||
             !walk.Press("BTN_DONE") || !walk.Until([&] { return walk.ShownPage() != nullptr; }))
             return false;
         expected = RunningGame(kit, false);
         return walk.ShownPage()->GetPage() == 0;
     }},
    {"TheMapOfAContinuedGame", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }))
             return false;
         // No board yet: the exit leaves the saved game as it was.
         expected = RunningGame(kit, false);
         return expected.score == kSavedScore;
     }},
    {"TheBoardMidLevel", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToLevel(walk, kit) || !walk.PlayChain() || !walk.Until([&] { return walk.Playable(); }))
             return false;
         expected = RunningGame(kit, true);
         return expected.score > kSavedScore;
     }},
    {"TheFoodWeb", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToLevel(walk, kit) || !walk.Press("BTN_FOODWEB") ||
             !walk.Until([&] { return walk.Top<FoodWebInfoScreen>(); }))
             return false;
         expected = RunningGame(kit, true);
         return true;
     }},
    {"ThePauseMenu", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToLevel(walk, kit) || !walk.Press("BTN_PAUSE") || !walk.Until([&] { return walk.Top<PauseMenu>(); }))
             return false;
         expected = RunningGame(kit, true);
         return true;
     }},
    {"TheSurvivorEvent", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToSurvivorEvent(walk, kit))
             return false;
         expected = RunningGame(kit, true);
         return true;
     }},
    {"TheSurvivorTally", Start::SecondHabitatLastLevel, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToSurvivorEvent(walk, kit))
             return false;
         // Every animal clicked is rescued; with none left to fall ill, the tally counts them.
         for (int cell = 0; cell < BoardGeometry::kCells && !kit.IsOpen("PanicGameTally"); ++cell)
             kit.ClickAt(CellScreenX(cell), CellScreenY(cell));
         if (!walk.Until([&] { return walk.Top<PanicGameTally>(); }))
             return false;
         expected = RunningGame(kit, true);
         return true;
     }},
    {"TheNewAwardDuringPlay", Start::OneChainFromAnAward, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToLevel(walk, kit) || !walk.PlayChain())
             return false;
         // Stepped by the kit: the walk's own waits would close the award's screens.
         if (!kit.RunUntil([&] { return walk.Top<AwardsScreen>() && kit.IsOpen("NewAwardTransition"); }))
             return false;
         expected = RunningGame(kit, false);
         return expected.awards[kCombosAward];
     }},
    {"TheGameOver", Start::BoardWithoutMoves, false,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }) ||
             !walk.Press("BTN_DONE") || !walk.Until([&] { return walk.Top<GameOverMenu>(); }))
             return false;
         expected = RunningGame(kit, true);
         expected.gameOver = true;
         return true;
     }},
    {"TheHabitatStory", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToLevel(walk, kit) || walk.PlayLevels().size() != 1 ||
             !walk.Until([&] { return walk.ShownPage() != nullptr; }))
             return false;
         // The level is won: Continue brings back the habitat's end, not the level.
         expected = RunningGame(kit, false);
         expected.habitatEnd = true;
         return walk.ShownPage()->GetPage() == 2;
     }},
    {"TheMiniGame", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToMiniGame(walk, kit))
             return false;
         // Its result is not in yet: Continue plays the habitat's end again from the score the
         // mini-game started with.
         expected = RunningGame(kit, false);
         expected.habitatEnd = true;
         return true;
     }},
    {"TheLevelReport", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToReport(walk, kit))
             return false;
         // The mini-game's result is in: the report's bonuses are kept and the habitat is over.
         expected =
             NextHabitat(kit, kGrandCanyon, walk.Session()->GetScore() + kit.Find<LevelCompleteMenu>()->TotalPoints());
         return true;
     }},
    {"TheAwardCeremony", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToReport(walk, kit) || !walk.Press("BTN_DONE") ||
             !walk.Until([&] { return walk.Top<ReceivingAwardsScreen>(); }))
             return false;
         expected = NextHabitat(kit, kGrandCanyon, kit.App().GetCarriedScore());
         return true;
     }},
    {"TheCeremonyAwards", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToReport(walk, kit) || !walk.Press("BTN_DONE") || !walk.ReachCeremonyAwards())
             return false;
         expected = NextHabitat(kit, kGrandCanyon, kit.App().GetCarriedScore());
         return true;
     }},
    {"TheNextMap", Start::SecondHabitatLastLevel, true,
     [](Walk& walk, screenkit::ScreenKit& kit, Resume& expected) {
         if (!ToReport(walk, kit) || !walk.Press("BTN_DONE") || !walk.ReachCeremonyAwards() ||
             !walk.Press("BTN_BACK") ||
             !walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }))
             return false;
         expected = NextHabitat(kit, kGrandCanyon, kit.App().GetCarriedScore());
         return kit.Find<GameMap>()->mHabitatIndex == kGrandCanyon + 1;
     }},
};

class QuitAndRestart : public ::testing::TestWithParam<QuitPoint> {};

TEST_P(QuitAndRestart, ContinueResumesWhereTheWindowClosed)
{
    SKIP_WITHOUT_DATA();
    const QuitPoint& point = GetParam();
    Resume expected;
    SaveFolderFiles saved;
    {
        screenkit::ScreenKit kit;
        if (point.start == Start::NewAdventure) {
            BootWithANewPlayer(kit);
        } else {
            const std::vector<uint8_t> bytes = StartSave(point.start);
            ASSERT_FALSE(bytes.empty());
            kit.WriteSaveFile(ProfileList::kFileName, bytes);
            BootWithTipsOff(kit);
        }
        Walk walk(kit);
        PlaySessions(kit, point.shortLevels);
        ASSERT_TRUE(kit.EnterMainMenu());
        Reseed();
        ASSERT_TRUE(ChooseAdventure(walk, point.start == Start::NewAdventure ? "BTN_STARTNEWGAME" : "BTN_CONTINUEADV"));
        ASSERT_TRUE(point.reach(walk, kit, expected));
        ASSERT_TRUE(CloseWindow(kit));
        saved = ReadSaveFolder(kit);
    }

    // The second run, on the first run's save files.
    screenkit::ScreenKit kit;
    for (const auto& [name, bytes] : saved)
        kit.WriteSaveFile(name, bytes);
    kit.Boot();
    Walk walk(kit);
    PlaySessions(kit, false);
    ASSERT_TRUE(kit.EnterMainMenu());
    ASSERT_TRUE(walk.Press("BTN_START_ADVENTURE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<SelectGameMenu>(); }));
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(walk.Press("BTN_CONTINUEADV"));

    // A continued game shows its habitat on the map at once, without the flight.
    ASSERT_TRUE(walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }));
    EXPECT_EQ(kit.Find<GameMap>()->mHabitatIndex, expected.habitat);
    EXPECT_FALSE(kit.Find<GameMap>()->mTravelling);
    ASSERT_TRUE(walk.Press("BTN_DONE"));
    if (expected.gameOver)
        ASSERT_TRUE(walk.Until([&] { return walk.Top<GameOverMenu>(); }));
    else if (expected.habitatEnd)
        ASSERT_TRUE(walk.Until([&] { return walk.ShownPage() && walk.ShownPage()->GetPage() == 2; }));
    else
        ASSERT_TRUE(walk.Until([&] { return walk.Playable(); }));

    GameSession& session = *walk.Session();
    EXPECT_EQ(session.GetHabitatIndex(), expected.habitat);
    EXPECT_EQ(session.GetLevel().index, expected.level);
    EXPECT_EQ(session.GetScore(), expected.score);
    EXPECT_FALSE(session.IsSurvivorActive());  // a continued level never resumes the survivor event
    if (!expected.goals.empty()) {
        EXPECT_EQ(GoalCounts(session.GetLevel()), expected.goals);
    }
    if (!expected.board.empty()) {
        EXPECT_EQ(BoardCells(session), expected.board);
    }
    const PlayerProfile& profile = *kit.App().GetProfiles().GetCurrentProfile();
    EXPECT_EQ(profile.finishedHabitat, expected.finished);
    EXPECT_EQ(profile.awards, expected.awards);
    EXPECT_EQ((std::array<int, 3>{profile.torchStock, profile.waterStock, profile.shuffleStock}), expected.stocks);
    if (expected.habitatEnd) {
        // Its story page leads to the mini-game, played once more.
        EXPECT_EQ(walk.ReadStoryPage(), 2);
        EXPECT_TRUE(walk.Until([&] { return walk.Top<MiniGameWidget>(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitAndRestart, ::testing::ValuesIn(kQuitPoints),
                         [](const ::testing::TestParamInfo<QuitPoint>& info) { return std::string(info.param.name); });

}  // namespace
