// A level played in the real program, driven by clicks and drags pushed as SDL events through
// the main loop, in a fresh home: the first player's name, a new adventure from the main menu,
// the travel map's done button, the first story page, a few chains on the board, then the pause
// menu's save and exit back to the main menu, and quit. Run from a run folder with the data set;
// ends with 0 when every step was reached and the saved game holds the score that was made.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/GameApp.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/StringLookup.h"
#include "platform/EventPump.h"
#include "tests/flow/game/FlowProbes.h"

namespace {

constexpr const char* kPlayer = "Level Tester";
constexpr int kChainsToPlay = 3;

class DrivenGame : public GameApp {
public:
    struct Step {
        const char* name;
        std::function<bool()> ready;
        std::function<bool()> act;  // true once the step is done
    };

    DrivenGame()
    {
        mWantWindowed = true;
        mSteps = {
            {"title", [] { return true; }, [this] { return Press("BTN_CLICK_HERE"); }},
            {"name entry", [this] { return Top<PlayerNameEntry>(); },
             [this] {
                 const uint32_t window = GetMainWindowId();
                 plat::PushTextEvent(window, kPlayer);
                 plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, true);
                 plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, false);
                 return true;
             }},
            {"start adventure", [this] { return Top<MainMenu>() && GetProfiles().GetCurrentProfile(); },
             [this] {
                 // The pages of the first level are enough; the tips would stop play at every step.
                 GetOptions().tutorialTips = false;
                 return Press("BTN_START_ADVENTURE");
             }},
            {"new game", [this] { return Top<SelectGameMenu>(); }, [this] { return Press("BTN_STARTNEWGAME"); }},
            {"map: done", [this] { return Top<GameMap>(); }, [this] { return Press("BTN_DONE"); }},
            // The opening page: its continue buttons and the items it hands over, until it closes.
            {"first story page", [this] { return Top<StoryScreens>() || IsGameRunning(); },
             [this] {
                 if (!IsStoryScreenOpen())
                     return true;
                 if (!Press("BTN_CONTINUE"))
                     PressItem();
                 return false;
             }},
            {"play chains", [this] { return Playable(); }, [this] { return PlayChain(); }},
            {"pause", [this] { return Playable(); }, [this] { return Press("BTN_PAUSE"); }},
            {"save and exit", [this] { return Top<PauseMenu>(); }, [this] { return Press("BTN_SAVEEXIT"); }},
            {"quit", [this] { return Top<MainMenu>() && !IsGameRunning(); }, [this] { return Press("BTN_QUITGAME"); }},
        };
    }

    void RunUpdate() override
    {
        GameApp::RunUpdate();
        if (mUpdateCount > 30000) {  // a step never reached: give up rather than hang
            RequestShutdown();
            return;
        }
        if (GameSession* session = GetGameSession()) {
            mScore = session->GetScore();
        }
        if (mStep >= mSteps.size() || ++mWait < 30 || !Settled())
            return;
        const Step& step = mSteps[mStep];
        if (!step.ready())
            return;
        // Whatever the step pushed is handled before it is looked at again.
        mWait = 0;
        if (step.act()) {
            std::fprintf(stderr, "play flow: %s\n", step.name);
            ++mStep;
        }
    }

    const char* StepName() const { return mStep < mSteps.size() ? mSteps[mStep].name : "done"; }
    size_t mStep = 0;
    std::vector<Step> mSteps;
    int mChains = 0;
    int mScore = 0;

private:
    template <typename Screen>
    bool Top()
    {
        return TopScreenIs<Screen>(GetWidgetManager());
    }
    bool Settled() { return ScreensSettled(GetWidgetManager()); }
    // The level is running and its board waits for the player.
    bool Playable()
    {
        GameSession* session = GetGameSession();
        GameBoard* board = session ? session->GetBoard() : nullptr;
        return session && board && session->GetSessionState() == SessionPlaying && !session->IsFrozen() &&
               board->GetBoardState() == BoardIdle && board->IsSettled() && !IsStoryScreenOpen();
    }
    bool Press(const char* labelId)
    {
        return PushClickOn(GetMainWindowId(), TopIdleButton(GetWidgetManager(), GetStrings().GetString(labelId)));
    }
    // The topmost picture button without a label (an item a page offers).
    bool PressItem() { return PushClickOn(GetMainWindowId(), TopIdleButton(GetWidgetManager(), std::string())); }
    // One chain dragged over the board; done after a few that scored.
    bool PlayChain()
    {
        GameSession* session = GetGameSession();
        const std::vector<int> chain = FindScoringChain(*session);
        if (chain.empty())
            return mChains > 0;
        const uint32_t window = GetMainWindowId();
        plat::PushMouseMoveEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]));
        plat::PushMouseButtonEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]), 1, true);
        for (size_t i = 1; i < chain.size(); ++i)
            plat::PushMouseMoveEvent(window, CellScreenX(chain[i]), CellScreenY(chain[i]));
        plat::PushMouseButtonEvent(window, CellScreenX(chain.back()), CellScreenY(chain.back()), 1, false);
        ++mChains;
        return mChains >= kChainsToPlay && session->GetScore() > 0;
    }

    int mWait = 0;
};

}  // namespace

int main()
{
    auto game = std::make_unique<DrivenGame>();
    game->Init();
    game->Start();
    const size_t steps = game->mStep;
    const size_t total = game->mSteps.size();
    const std::string stoppedAt = game->StepName();
    const int score = game->mScore;
    const PlayerProfile* profile = game->GetProfiles().GetCurrentProfile();
    const bool saved = profile && profile->adventuresStarted > 0 && profile->score == score && score > 0;
    const std::string savedHabitat = profile ? profile->habitatName : std::string();
    game->Teardown();
    game.reset();
    if (steps != total) {
        std::fprintf(stderr, "play flow: stopped at step %zu (%s)\n", steps, stoppedAt.c_str());
        return 1;
    }
    if (!saved) {
        std::fprintf(stderr, "play flow: the saved game does not hold the score %d\n", score);
        return 1;
    }
    std::printf("play flow: new adventure, map, story page, chains for %d points, saved in %s, quit\n", score,
                savedHabitat.c_str());
    return 0;
}
