// Whole habitats walked in the real program, one application run per walk, with shortened levels
// (a level ends with the first chain the player scores, the mini-game at its start button) so a
// habitat takes seconds, not an hour. Every screen is reached the way a player reaches it: clicks
// and drags through the real input path, screens opened and closed by the game itself. The walks
// check which screen is up at each step and what the save files hold at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/play/GameSession.h"
#include "game/play/MiniGameWidget.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/GameMap.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/Creature.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameRandom.h"
#include "game/shell/Habitat.h"
#include "game/shell/HabitatRegistry.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileList.h"
#include "game/shell/SaveFiles.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "tests/flow/game/FlowProbes.h"
#include "tests/screens/ScreenKit.h"

namespace {

constexpr int kAmazon = 0;
constexpr int kGrandCanyon = 1;
constexpr int kPacific = 9;
// Frames any one step may take before the walk gives up: far more than the slowest step (the
// title's logo, the mini-game's curtain, the level report's counting) needs.
constexpr int kStepCap = 3000;

// Drives one running application: waits frame by frame, closes the award transitions a chain
// may earn on the way (as a player does, with the awards screen's back button), presses buttons
// once they have faded in, plays the shortest scoring chain of a level.
class Walk {
public:
    explicit Walk(screenkit::ScreenKit& kit) : mKit(kit) {}

    GameSession* Session() { return mKit.App().GetGameSession(); }

    // The topmost screen is of that kind.
    template <typename Screen>
    bool Top()
    {
        return TopScreenIs<Screen>(&mKit.Widgets());
    }

    // Steps until the condition holds; false at the cap.
    bool Until(const std::function<bool()>& condition, int cap = kStepCap)
    {
        for (int frame = 0; frame < cap; ++frame) {
            if (condition())
                return true;
            CloseAwardTransition();
            mKit.Step();
        }
        return condition();
    }

    // Waits for the visible button of that label to take clicks, then clicks it.
    bool Press(const char* labelId)
    {
        MenuItem* button = nullptr;
        const bool ready = Until([&] {
            button = mKit.FindButton(labelId);
            return button && button->mFadeState == FadeIdle && ScreensSettled(&mKit.Widgets());
        });
        return ready && mKit.Click(button);
    }

    // The level waits for the player: its board is filled and at rest, nothing is over it.
    bool Playable()
    {
        GameSession* session = Session();
        GameBoard* board = session ? session->GetBoard() : nullptr;
        return board && session->GetSessionState() == SessionPlaying && !session->IsFrozen() &&
               board->GetBoardState() == BoardIdle && board->IsSettled() && !mKit.IsOpen("StoryScreens") &&
               !mKit.IsOpen("PauseMenu");
    }

    // The shortest chain the level scores, dragged over the board; false when there is none.
    bool PlayChain()
    {
        const std::vector<int> chain = FindScoringChain(*Session());
        if (chain.empty())
            return false;
        const uint32_t window = mKit.App().GetMainWindowId();
        plat::PushMouseMoveEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]));
        plat::PushMouseButtonEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]), 1, true);
        for (size_t i = 1; i < chain.size(); ++i)
            plat::PushMouseMoveEvent(window, CellScreenX(chain[i]), CellScreenY(chain[i]));
        plat::PushMouseButtonEvent(window, CellScreenX(chain.back()), CellScreenY(chain.back()), 1, false);
        mKit.Step();
        return true;
    }

    // Plays each level of the habitat with one chain until the habitat's goals are met; the
    // level indices played, in order.
    std::vector<int> PlayLevels()
    {
        std::vector<int> played;
        for (int level = 0; level < 20; ++level) {
            const bool ready = Until(
                [&] { return Playable() || (Session() && Session()->GetSessionState() == SessionHabitatGoalsMet); });
            if (!ready || !Playable())
                break;
            const int index = Session()->GetLevel().index;
            played.push_back(index);
            if (!PlayChain())
                break;
            const bool ended = Until([&] {
                return Session()->GetLevel().index != index || Session()->GetSessionState() == SessionHabitatGoalsMet;
            });
            if (!ended)
                break;
        }
        return played;
    }

    // The open story page, once it stands and waits for the player; null otherwise.
    StoryScreens* ShownPage()
    {
        StoryScreens* story = mKit.Find<StoryScreens>();
        return story && story->mState == StoryScreens::Shown ? story : nullptr;
    }

    // Clicks the page's continue buttons and the items it hands over until it has closed; the
    // page number it showed, -1 when none opened.
    int ReadStoryPage()
    {
        if (!Until([&] { return ShownPage() != nullptr; }))
            return -1;
        const int page = ShownPage()->GetPage();
        const bool closed = Until([&] {
            StoryScreens* story = ShownPage();
            if (!story)
                return !mKit.IsOpen("StoryScreens");
            for (MenuItem* next : {story->mIntroContinueButton, story->mTubesItem, story->mDiaryItem,
                                   story->mBackpackItem, story->mContinueButton}) {
                if (next && next->mVisible && next->mFadeState == FadeIdle) {
                    mKit.Click(next);
                    break;
                }
            }
            return false;
        });
        return closed ? page : -1;
    }

    // The ceremony from the first dialogue line to the awards screen it opens: three presses
    // (the Desert has one letter page more).
    bool ReachCeremonyAwards()
    {
        if (!Until([&] { return Top<ReceivingAwardsScreen>(); }))
            return false;
        for (int press = 0; press < 3; ++press) {
            if (!Press("BTN_CONTINUE"))
                return false;
        }
        return Until([&] { return Top<AwardsScreen>(); }, 10);
    }

    // From the habitat story to the level report's done button: the story page, the mini-game's
    // curtain, start and done, the report's counting.
    bool FinishHabitat()
    {
        if (ReadStoryPage() != 2)
            return false;
        if (!Until([&] { return Top<MiniGameWidget>(); }) || !Press("BTN_START"))
            return false;
        if (!Press("BTN_DONE") || !Until([&] { return Top<LevelCompleteMenu>(); }))
            return false;
        miniGameScore = Session()->GetStats().miniGameScore;
        return Press("BTN_DONE") && Until([&] { return Session() == nullptr; }, 10);
    }

    int miniGameScore = -1;

private:
    // An award earned during play shows its transition, then the awards screen over it.
    void CloseAwardTransition()
    {
        if (!mKit.IsOpen("NewAwardTransition") || !mKit.IsOpen("AwardsScreen") || !ScreensSettled(&mKit.Widgets()))
            return;
        if (MenuItem* back = mKit.FindButton("BTN_BACK"); back && back->mFadeState == FadeIdle)
            mKit.Click(back);
    }

    screenkit::ScreenKit& mKit;
};

// The program's profiles as they are on disk.
std::unique_ptr<PlayerProfile> StoredProfile(screenkit::ScreenKit& kit)
{
    PlatformSaveFiles files;
    ProfileList stored;
    if (stored.ReadProfiles(files, kit.SaveFolder(), kit.App().GetHabitats()) != SaveFileState::Loaded ||
        !stored.GetCurrentProfile())
        return nullptr;
    return std::make_unique<PlayerProfile>(*stored.GetCurrentProfile());
}

// One player, tutorial tips off (the pages of the first level are enough), booted with every
// walk dealing the same boards.
void BootWithOnePlayer(screenkit::ScreenKit& kit, const ProfileList& profiles)
{
    kit.WriteProfiles(profiles);
    GameOptions options;
    options.tutorialTips = false;
    kit.WriteOptions(options);
    kit.Boot();
}

void Reseed()
{
    SeedRuntimeRand(1);
    GameRandomState() = 1;
}

// "profiles.dat" of one player standing at the last level of the tenth habitat with a board of
// pairs saved, written by the game's own writer in a program started only to know the habitats.
struct LastHabitatSave {
    std::vector<uint8_t> bytes;
    int lastLevel = -1;
};
LastHabitatSave SaveAtTheLastHabitat()
{
    LastHabitatSave save;
    screenkit::ScreenKit kit;
    kit.WriteProfiles({"Bea"}, 0);
    kit.Boot();
    if (!kit.EnterMainMenu())
        return save;
    HabitatRegistry& habitats = kit.App().GetHabitats();
    const std::string pacificName = habitats.GetHabitatName(kPacific);
    const Habitat* pacific = habitats.GetHabitat(pacificName);
    if (!pacific || pacific->levels.empty())
        return save;
    const LevelInfo& last = pacific->levels.back();
    EXPECT_EQ(last.mode, MatchPairs);
    EXPECT_GE(last.goals.size(), 2u);
    if (last.goals.size() < 2)
        return save;

    auto bea = std::make_unique<PlayerProfile>("Bea");
    bea->adventuresStarted = 1;
    bea->habitatName = pacificName;
    bea->level = last;
    bea->levelIndex = last.index;
    bea->score = 123450;
    bea->finishedHabitat = kPacific;
    for (int award = 0; award < kPacific; ++award)
        bea->awards[static_cast<size_t>(award)] = true;
    // Two of the level's creatures, left and right, male and female side by side.
    for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
        SavedTile& saved = bea->board[static_cast<size_t>(cell)];
        saved = SavedTile();
        saved.creatureName = last.goals[BoardGeometry::Column(cell) < 3 ? 0 : 1].creature->name;
        saved.variant = cell % 2;
        saved.mark = 0;
    }
    bea->cellStatuses.fill(-1);
    ProfileList profiles;
    profiles.AddProfile(std::move(bea));
    profiles.SetCurrentIndex(0);
    PlatformSaveFiles files;
    if (profiles.WriteProfiles(files, kit.SaveFolder()) &&
        plat::ReadWholeFile(kit.SaveFolder() + "profiles.dat", save.bytes))
        save.lastLevel = last.index;
    return save;
}

// The data set the walks run on: packed in the run folder, or loose where another build of
// these sources staged it (the sanitizer build has none of its own).
bool DataSetThere()
{
    const std::filesystem::path folder = BRAMBLEWAY_RUN_DIR;
    return std::filesystem::exists(folder / "main.pak") ||
           std::filesystem::exists(folder / "properties" / "resources_full.xml");
}

#define SKIP_WITHOUT_DATA() \
    if (!DataSetThere()) \
    GTEST_SKIP() << "no data set to run on"

}  // namespace

TEST(HabitatWalk, ANewAdventureThroughTheFirstHabitatToTheMapOfTheNext)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    ProfileList profiles;
    profiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    profiles.SetCurrentIndex(0);
    BootWithOnePlayer(kit, profiles);
    Walk walk(kit);
    kit.App().forwardSessions = true;
    kit.App().SetShortLevels(true);
    kit.SetDrawing(false);  // the draw log is not looked at; frames are stepped, not drawn

    // The title: loading, click here, the logo, the main menu.
    ASSERT_TRUE(kit.PassTitle());
    ASSERT_TRUE(walk.Top<MainMenu>());

    // Play: a new adventure, the map of the first habitat, the opening story.
    Reseed();
    ASSERT_TRUE(walk.Press("BTN_START_ADVENTURE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<SelectGameMenu>(); }));
    ASSERT_TRUE(walk.Press("BTN_STARTNEWGAME"));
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

TEST(HabitatWalk, TheLastHabitatEndsInTheMainMenuWithTheCredits)
{
    SKIP_WITHOUT_DATA();
    const LastHabitatSave save = SaveAtTheLastHabitat();
    ASSERT_GE(save.lastLevel, 0);
    screenkit::ScreenKit kit;
    kit.WriteSaveFile("profiles.dat", save.bytes);
    GameOptions options;
    options.tutorialTips = false;
    kit.WriteOptions(options);
    kit.Boot();

    Walk walk(kit);
    kit.App().forwardSessions = true;
    kit.App().SetShortLevels(true);
    kit.SetDrawing(false);
    ASSERT_TRUE(kit.EnterMainMenu());

    // Continue the saved adventure: the tenth habitat's map, straight into its last level.
    Reseed();
    ASSERT_TRUE(walk.Press("BTN_START_ADVENTURE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<SelectGameMenu>(); }));
    ASSERT_TRUE(walk.Press("BTN_CONTINUEADV"));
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

    // Nothing is left to continue: a new adventure is the only choice.
    ASSERT_TRUE(walk.Press("BTN_BACK"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<MainMenu>(); }, 10));
    ASSERT_TRUE(walk.Press("BTN_START_ADVENTURE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<SelectGameMenu>(); }));
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(kit.FindButton("BTN_CONTINUEADV"), nullptr);
    EXPECT_NE(kit.FindButton("BTN_STARTNEWGAME"), nullptr);
}
