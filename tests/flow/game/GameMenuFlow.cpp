// The game from start to quit, driven by clicks and keys pushed as SDL events through the real
// main loop, in a fresh home: the title and its click-here button, the name of the first player,
// then every front screen from the main menu and back (select game and its question, awards,
// options and credits, how to play, high scores, change player), and quit, which saves the
// options and the high scores. Run from a run folder with the data set; ends with 0 when every
// step was reached and the save files are there.
#include <cstdio>
#include <memory>
#include <string>

#include "game/screens/AreYouSureMenu.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/HowToPlay.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

constexpr const char* kTag = "game flow";
constexpr const char* kPlayer = "Flow Tester";

class MenuFlowGame : public DrivenGame {
public:
    MenuFlowGame() : DrivenGame(kTag, 12000)
    {
        // Each button by its label; Back and Done of whatever screen lies on top.
        mSteps = {
            ClickTitle(),
            EnterPlayerName(kPlayer),
            {"select game", [this] { return AtMainMenuWithPlayer(); },
             [this] {
                 // A saved adventure, so that a new one asks first.
                 PlayerProfile* profile = GetProfiles().GetCurrentProfile();
                 profile->adventuresStarted = 1;
                 profile->habitatName = GetHabitats().GetHabitatName(1);
                 return Press("BTN_START_ADVENTURE");
             }},
            PressOn<SelectGameMenu>("new adventure", "BTN_STARTNEWGAME"),
            PressOn<AreYouSureMenu>("question: no", "BTN_NO"),
            PressOn<SelectGameMenu>("select game: back", "BTN_BACK"),
            PressOn<MainMenu>("awards", "BTN_VIEWMYAWARDS"),
            {"awards: back", [this] { return Top<AwardsScreen>(); },
             [this] {
                 return PressFirst({"BTN_BACK", "BTN_DONE"});
             }},
            PressOn<MainMenu>("options", "BTN_OPTIONS"),
            PressOn<OptionsMenu>("credits", "BTN_CREDITS"),
            PressOn<CreditsMenu>("credits: back", "BTN_BACK"),
            PressOn<OptionsMenu>("options: done", "BTN_DONE"),
            PressOn<MainMenu>("how to play", "BTN_HOWTOPLAY"),
            {"how to play: back", [this] { return Top<HowToPlay>(); },
             [this] {
                 return PressFirst({"BTN_DONE", "BTN_BACK"});
             }},
            PressOn<MainMenu>("high scores", "BTN_SCORELIST"),
            PressOn<HighScoresDisplayWidget>("high scores: back", "BTN_BACK"),
            PressOn<MainMenu>("change player", "BTN_CHANGE_PROFILE"),
            PressOn<SelectProfile>("change player: done", "BTN_DONE"),
            Quit(),
        };
    }
};

}  // namespace

int main()
{
    std::string folder;
    if (!RunToQuit(std::make_unique<MenuFlowGame>(), folder) || !QuitSavedFiles(kTag, folder, kPlayer))
        return 1;
    const long options = SavedFileSize(folder + "options.dat");
    const long scores = SavedFileSize(folder + "scoreslists.dat");
    if (options != 18 || scores != 180) {
        std::fprintf(stderr, "%s: options.dat %ld bytes, scoreslists.dat %ld bytes\n", kTag, options, scores);
        return 1;
    }
    std::printf("%s: title, name entry, every front screen and back, quit; files saved\n", kTag);
    return 0;
}
