// The game from start to quit, driven by clicks and keys pushed as SDL events through the real
// main loop, in a fresh home: the title and its click-here button, the name of the first player,
// then every front screen from the main menu and back (select game and its question, awards,
// options and credits, how to play, high scores, change player), and quit, which saves the
// options and the high scores. Run from a run folder with the data set; ends with 0 when every
// step was reached and the save files are there.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/AreYouSureMenu.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/HowToPlay.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/StringLookup.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "tests/flow/game/FlowProbes.h"

namespace {

constexpr const char* kPlayer = "Flow Tester";

class DrivenGame : public GameApp {
public:
    struct Step {
        const char* name;
        std::function<bool()> ready;  // the screen is there and its buttons take clicks
        std::function<void()> act;
    };

    DrivenGame()
    {
        mWantWindowed = true;
        // Each button by its label; Back and Done of whatever screen lies on top.
        mSteps = {
            {"title", [] { return true; }, [this] { Press("BTN_CLICK_HERE"); }},
            {"name entry", [this] { return Top<PlayerNameEntry>(); },
             [this] {
                 const uint32_t window = GetMainWindowId();
                 plat::PushTextEvent(window, kPlayer);
                 plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, true);
                 plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, false);
             }},
            {"select game", [this] { return Top<MainMenu>() && GetProfiles().GetCurrentProfile(); },
             [this] {
                 // A saved adventure, so that a new one asks first.
                 PlayerProfile* profile = GetProfiles().GetCurrentProfile();
                 profile->adventuresStarted = 1;
                 profile->habitatName = GetHabitats().GetHabitatName(1);
                 Press("BTN_START_ADVENTURE");
             }},
            {"new adventure", [this] { return Top<SelectGameMenu>(); }, [this] { Press("BTN_STARTNEWGAME"); }},
            {"question: no", [this] { return Top<AreYouSureMenu>(); }, [this] { Press("BTN_NO"); }},
            {"select game: back", [this] { return Top<SelectGameMenu>(); }, [this] { Press("BTN_BACK"); }},
            {"awards", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_VIEWMYAWARDS"); }},
            {"awards: back", [this] { return Top<AwardsScreen>(); },
             [this] {
                 PressAny({"BTN_BACK", "BTN_DONE"});
             }},
            {"options", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_OPTIONS"); }},
            {"credits", [this] { return Top<OptionsMenu>(); }, [this] { Press("BTN_CREDITS"); }},
            {"credits: back", [this] { return Top<CreditsMenu>(); }, [this] { Press("BTN_BACK"); }},
            {"options: done", [this] { return Top<OptionsMenu>(); }, [this] { Press("BTN_DONE"); }},
            {"how to play", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_HOWTOPLAY"); }},
            {"how to play: back", [this] { return Top<HowToPlay>(); },
             [this] {
                 PressAny({"BTN_DONE", "BTN_BACK"});
             }},
            {"high scores", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_SCORELIST"); }},
            {"high scores: back", [this] { return Top<HighScoresDisplayWidget>(); }, [this] { Press("BTN_BACK"); }},
            {"change player", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_CHANGE_PROFILE"); }},
            {"change player: done", [this] { return Top<SelectProfile>(); }, [this] { Press("BTN_DONE"); }},
            {"quit", [this] { return Top<MainMenu>(); }, [this] { Press("BTN_QUITGAME"); }},
        };
    }

    void RunUpdate() override
    {
        GameApp::RunUpdate();
        if (mUpdateCount > 12000) {  // a step never reached: give up rather than hang
            RequestShutdown();
            return;
        }
        if (mStep >= mSteps.size() || ++mWait < 30 || !Settled())  // let fades settle between steps
            return;
        const Step& step = mSteps[mStep];
        if (!step.ready())
            return;
        mPressed = false;
        step.act();
        if (mPressed || std::string(step.name) == "name entry") {
            ++mStep;
            mWait = 0;
        }
    }

    const char* StepName() const { return mStep < mSteps.size() ? mSteps[mStep].name : "done"; }
    size_t mStep = 0;
    std::vector<Step> mSteps;

private:
    template <typename Screen>
    bool Top()
    {
        return TopScreenIs<Screen>(GetWidgetManager());
    }
    bool Settled() { return ScreensSettled(GetWidgetManager()); }
    // The topmost visible button with that label, clicked at its centre.
    void Press(const char* labelId)
    {
        if (PushClickOn(GetMainWindowId(), TopIdleButton(GetWidgetManager(), GetStrings().GetString(labelId))))
            mPressed = true;
    }
    void PressAny(std::initializer_list<const char*> labelIds)
    {
        for (const char* id : labelIds) {
            if (!mPressed)
                Press(id);
        }
    }

    int mWait = 0;
    bool mPressed = false;
};

long FileSize(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return plat::ReadWholeFile(path, bytes) ? static_cast<long>(bytes.size()) : -1;
}

bool FileHolds(const std::string& path, const std::string& text)
{
    std::vector<uint8_t> bytes;
    return plat::ReadWholeFile(path, bytes) && std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

}  // namespace

int main()
{
    auto game = std::make_unique<DrivenGame>();
    game->Init();
    game->Start();
    const size_t steps = game->mStep;
    const size_t total = game->mSteps.size();
    const std::string stoppedAt = game->StepName();
    const std::string folder = game->SaveFolder();
    game->Teardown();
    game.reset();
    if (steps != total) {
        std::fprintf(stderr, "game flow: stopped at step %zu (%s)\n", steps, stoppedAt.c_str());
        return 1;
    }
    const long options = FileSize(folder + "options.dat");
    const long scores = FileSize(folder + "scoreslists.dat");
    if (options != 18 || scores != 180) {
        std::fprintf(stderr, "game flow: options.dat %ld bytes, scoreslists.dat %ld bytes\n", options, scores);
        return 1;
    }
    if (!FileHolds(folder + "profiles.dat", kPlayer)) {
        std::fprintf(stderr, "game flow: profiles.dat does not hold the new player\n");
        return 1;
    }
    std::printf("game flow: title, name entry, every front screen and back, quit; files saved\n");
    return 0;
}
