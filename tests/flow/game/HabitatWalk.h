// The driver of the habitat walks: one running application stepped frame by frame through the
// screen test kit, with its buttons pressed and its board played the way a player does, and the
// save fixtures and probes the walks share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/play/GameSession.h"
#include "game/play/MiniGameWidget.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "game/shell/save/SaveFiles.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "tests/flow/game/FlowProbes.h"
#include "tests/screens/ScreenKit.h"

namespace habitatwalk {

constexpr int kAmazon = 0;
constexpr int kGrandCanyon = 1;
constexpr int kPacific = 9;
constexpr int kHabitats = 10;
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

// The program's profiles as they are on disk.
inline std::unique_ptr<PlayerProfile> StoredProfile(screenkit::ScreenKit& kit)
{
    PlatformSaveFiles files;
    ProfileList stored;
    if (stored.ReadProfiles(files, kit.SaveFolder(), kit.App().GetHabitats()) != SaveFileState::Loaded ||
        !stored.GetCurrentProfile())
        return nullptr;
    return std::make_unique<PlayerProfile>(*stored.GetCurrentProfile());
}

// Tutorial tips off (the pages of the first level are enough), then the boot.
inline void BootWithTipsOff(screenkit::ScreenKit& kit)
{
    GameOptions options;
    options.tutorialTips = false;
    kit.WriteOptions(options);
    kit.Boot();
}

// One new player, "Ann", tutorial tips off, booted.
inline void BootWithANewPlayer(screenkit::ScreenKit& kit)
{
    kit.WriteProfiles({"Ann"}, 0);
    BootWithTipsOff(kit);
}

// Adventures open their real sessions, with levels shortened or not; frames are stepped, not
// drawn (the draw log is not looked at).
inline void PlaySessions(screenkit::ScreenKit& kit, bool shortLevels)
{
    kit.App().forwardSessions = true;
    kit.App().SetShortLevels(shortLevels);
    kit.SetDrawing(false);
}

// From the main menu: the adventure button, then that choice of the select-game menu.
inline bool ChooseAdventure(Walk& walk, const char* choiceLabel)
{
    return walk.Press("BTN_START_ADVENTURE") && walk.Until([&] { return walk.Top<SelectGameMenu>(); }) &&
           walk.Press(choiceLabel);
}

inline void Reseed()
{
    SeedRuntimeRand(1);
    GameRandomState() = 1;
}

// "profiles.dat" of one player, "Bea", shaped by the caller around a habitat of the game's own
// database, written by the game's own writer in a program started only to know the habitats.
// Empty when the program or the habitat is not there.
using ProfileShaper = std::function<bool(PlayerProfile& bea, const Habitat& habitat)>;
inline std::vector<uint8_t> SaveInHabitat(int habitatIndex, const ProfileShaper& shape)
{
    std::vector<uint8_t> bytes;
    screenkit::ScreenKit kit;
    kit.WriteProfiles({"Bea"}, 0);
    kit.Boot();
    if (!kit.EnterMainMenu())
        return bytes;
    HabitatRegistry& habitats = kit.App().GetHabitats();
    const Habitat* habitat = habitats.GetHabitat(habitats.GetHabitatName(habitatIndex));
    if (!habitat || habitat->levels.empty())
        return bytes;
    auto bea = std::make_unique<PlayerProfile>("Bea");
    bea->adventuresStarted = 1;
    bea->habitatName = habitat->GetName();
    bea->cellStatuses.fill(-1);
    if (!shape(*bea, *habitat))
        return bytes;
    ProfileList profiles;
    profiles.AddProfile(std::move(bea));
    profiles.SetCurrentIndex(0);
    PlatformSaveFiles files;
    if (!profiles.WriteProfiles(files, kit.SaveFolder()) ||
        !plat::ReadWholeFile(kit.SaveFolder() + ProfileList::kFileName, bytes))
        bytes.clear();
    return bytes;
}

// A saved board of two creatures, the left half one and the right half the other, each cell's
// variant given by the caller.
inline void FillSavedBoard(PlayerProfile& profile, const std::string& left, const std::string& right,
                           const std::function<int(int cell)>& variant)
{
    for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
        SavedTile& saved = profile.board[static_cast<size_t>(cell)];
        saved = SavedTile();
        saved.creatureName = BoardGeometry::Column(cell) < 3 ? left : right;
        saved.variant = variant(cell);
        saved.mark = 0;
    }
}

// The data set the walks run on: packed in the run folder, or loose where another build of
// these sources staged it (the sanitizer build has none of its own).
inline bool DataSetThere()
{
    const std::filesystem::path folder = BRAMBLEWAY_RUN_DIR;
    return std::filesystem::exists(folder / "main.pak") ||
           std::filesystem::exists(folder / "properties" / "resources_full.xml");
}

}  // namespace habitatwalk

#define SKIP_WITHOUT_DATA() \
    if (!habitatwalk::DataSetThere()) \
    GTEST_SKIP() << "no data set to run on"
