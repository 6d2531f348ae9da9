// The game from start to quit, driven by clicks pushed as SDL events: the title hands over to
// the main menu, the options panel opens and closes, the high-score panel opens and closes,
// and quit saves the options and the high scores and ends the loop. Run from a run folder with
// the data set; ends with 0 when every step was reached and the save files are there.
#include <cstdio>
#include <string>

#include "framework/widgets/WidgetManager.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/OptionsMenu.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"

namespace {

// Button centres on the 800 x 600 screen.
constexpr int kColumnX = 400;
constexpr int kOptionsY = 215 + 2 * 40 + 20;
constexpr int kHighScoresY = 215 + 4 * 40 + 20;
constexpr int kQuitY = 215 + 5 * 40 + 20;
constexpr int kPanelTop = (600 - 500) / 2;
constexpr int kDoneY = kPanelTop + 500 - 70 + 20;
constexpr int kBackY = kPanelTop + 500 - 80 + 20;

class DrivenGame : public GameApp {
public:
    DrivenGame() { mWantWindowed = true; }

    void RunUpdate() override
    {
        GameApp::RunUpdate();
        if (++mWait < 40)  // let fades settle between steps
            return;
        MainMenu* menu = GetMainMenu();
        switch (mStep) {
        case 0:
            if (ButtonsIdle(menu) && Click(kColumnX, kOptionsY))
                Next();
            break;
        case 1:
            if (GetOptionsMenu() && Click(kColumnX, kDoneY))
                Next();
            break;
        case 2:
            if (!GetOptionsMenu() && ButtonsIdle(menu) && Click(kColumnX, kHighScoresY))
                Next();
            break;
        case 3:
            if (menu->GetHighScores() && menu->GetHighScores()->mAlpha >= 255.0f && Click(kColumnX, kBackY))
                Next();
            break;
        case 4:
            if (!menu->GetHighScores() && ButtonsIdle(menu) && Click(kColumnX, kQuitY))
                Next();
            break;
        default:
            if (mUpdateCount > 6000)  // a step never reached: give up rather than hang
                RequestShutdown();
            break;
        }
        if (mUpdateCount > 6000)
            RequestShutdown();
    }

    int mStep = 0;

private:
    // Buttons take clicks only once they have faded in.
    static bool ButtonsIdle(const MainMenu* menu)
    {
        if (!menu || menu->mMenuItems.empty())
            return false;
        for (const MenuItem* item : menu->mMenuItems)
            if (item->mFadeState != FadeIdle || !item->mVisible)
                return false;
        return true;
    }
    bool Click(int x, int y)
    {
        const uint32_t window = GetMainWindowId();
        plat::PushMouseMoveEvent(window, x, y);
        plat::PushMouseButtonEvent(window, x, y, 1, true);
        plat::PushMouseButtonEvent(window, x, y, 1, false);
        return true;
    }
    void Next()
    {
        ++mStep;
        mWait = 0;
    }
    int mWait = 0;
};

long FileSize(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return plat::ReadWholeFile(path, bytes) ? static_cast<long>(bytes.size()) : -1;
}

}  // namespace

int main()
{
    auto game = std::make_unique<DrivenGame>();
    game->Init();
    game->Start();
    const int steps = game->mStep;
    const std::string folder = game->SaveFolder();
    game->Teardown();
    game.reset();
    if (steps != 5) {
        std::fprintf(stderr, "game flow: stopped at step %d\n", steps);
        return 1;
    }
    const long options = FileSize(folder + "options.dat");
    const long scores = FileSize(folder + "scoreslists.dat");
    if (options != 18 || scores != 180) {
        std::fprintf(stderr, "game flow: options.dat %ld bytes, scoreslists.dat %ld bytes\n", options, scores);
        return 1;
    }
    std::printf("game flow: title, main menu, options, high scores and quit; files saved\n");
    return 0;
}
