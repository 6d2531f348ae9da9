// What a player sees, measured in the real program: the game is driven by pushed input to the
// main menu, the board (idle, then with chains dragged over it) and the first habitat's mini-game
// (drawn as the start-up chose, then in software), and at each of them for a few seconds it
// counts the frames presented, the gaps between them, the updates run and the processor time
// of the whole process (every thread). One line per
// state on standard output; scripts/frame-report.sh runs it under Xvfb beside a blank window.
// The program reads its own command line as the game does, so the probe takes its settings from
// the environment: FRAME_SECONDS (per state, default 8) and FRAME_WINDOWED=1 (full screen by
// default, as a player starts it).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame/FrameClock.h"
#include "framework/graphics/DDInterface.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "platform/EventPump.h"
#include "platform/VideoWindow.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

constexpr const char* kTag = "frame probe";

class FrameProbe : public DrivenGame {
public:
    // The screens are reached in a window, where pushed clicks land on the picture's own pixels;
    // each state is measured in full screen unless asked otherwise.
    FrameProbe(double seconds, bool windowed) : DrivenGame(kTag, 100000), mSeconds(seconds), mFullScreen(!windowed)
    {
        mSteps = {
            ClickTitle(),
            EnterPlayerName("Frame Probe"),
            {"main menu", [this] { return AtMainMenuWithPlayer() && Item("BTN_START_ADVENTURE"); },
             [this] { return Measure("main menu, idle", [] {}); }},
            StartAdventureWithoutTips(),
            StartNewGame(),
            PressOn<GameMap>("map: done", "BTN_DONE"),
            CloseFirstStoryPage(),
            {"board", [this] { return Playable(); }, [this] { return Measure("board, idle", [] {}); }},
            {"board playing", [this] { return IsGameRunning(); },
             [this] { return Measure("board, playing", [this] { DragChain(); }); }},
            {"mini-game", [this] { return GetGameSession() != nullptr; },
             [this] {
                 GetGameSession()->StartMiniGame();
                 return true;
             }},
            {"mini-game start", [this] { return Item("BTN_START") != nullptr; },
             [this] {
                 const MenuItem* start = Item("BTN_START");
                 PushMouse(start->mX + start->mWidth / 2, start->mY + start->mHeight / 2, 1);
                 PushMouse(start->mX + start->mWidth / 2, start->mY + start->mHeight / 2, -1);
                 return true;
             }},
            {"mini-game playing", [] { return true; },
             [this] { return Measure("mini-game, playing", [this] { Fire(); }); }},
            // The same screen drawn in software, as after Shift+F8 or a failed 3D test. Switched
            // once the screen mode is the measured one: the game's mode switch asks for 3D.
            {"mini-game 2D playing", [] { return true; },
             [this] {
                 if (IsHardware3DOn() && mIsWindowed != mFullScreen)
                     SwitchHardware3D(false, true);
                 return Measure("mini-game, 2D", [this] { Fire(); });
             }},
            {"quit", [] { return true; },
             [this] {
                 RequestShutdown();
                 return true;
             }},
        };
    }

    bool RedrawScreen() override
    {
        const double start = FrameNowMs();
        const bool presented = DrivenGame::RedrawScreen();
        if (presented && mMeasuring) {
            mPresents.push_back(FrameNowMs());
            mRedrawMs.push_back(mPresents.back() - start);
        }
        return presented;
    }

    void RunUpdate() override
    {
        DrivenGame::RunUpdate();
        if (mMeasuring && mAction && ++mActionTick % 100 == 0)
            mAction();
    }

    bool mMeasuredAll = false;

private:
    // Starts measuring at the first call, ends after the set time with one report line.
    bool Measure(const char* state, std::function<void()> action)
    {
        if (mFullScreen && mIsWindowed) {
            SetScreenMode(false);
            return false;
        }
        if (!mMeasuring) {
            mMeasuring = true;
            mAction = std::move(action);
            mActionTick = 0;
            mPresents.clear();
            mRedrawMs.clear();
            mStartMs = FrameNowMs();
            mStartCpu = FrameProcessCpuMs();
            mStartUpdates = mUpdateCount;
            return false;
        }
        const double elapsed = FrameNowMs() - mStartMs;
        if (elapsed < mSeconds * 1000.0)
            return false;
        const double cpu = FrameProcessCpuMs() - mStartCpu;
        mMeasuring = false;
        const bool fullScreen = !mIsWindowed;
        const bool drawn3D = IsHardware3DOn();  // the switch back to the window asks for 3D
        if (fullScreen)
            SetScreenMode(true);  // back to the window for the next steps' clicks
        mAction = nullptr;
        std::vector<double> gaps;
        for (size_t i = 1; i < mPresents.size(); ++i)
            gaps.push_back(mPresents[i] - mPresents[i - 1]);
        const auto median = [](std::vector<double> v) {
            if (v.empty())
                return 0.0;
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double worst = gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end());
        std::printf(
            "%-20s  draws/s %6.1f  median gap %5.1f ms  worst gap %6.1f ms  median redraw %5.1f ms  "
            "updates/s %6.1f  cpu %5.1f %%  (%s, %s)\n",
            state, double(mPresents.size()) * 1000.0 / elapsed, median(gaps), worst, median(mRedrawMs),
            double(mUpdateCount - mStartUpdates) * 1000.0 / elapsed, cpu * 100.0 / elapsed, drawn3D ? "3D" : "2D",
            fullScreen ? "full screen" : "windowed");
        std::fflush(stdout);
        if (std::strcmp(state, "mini-game, 2D") == 0)
            mMeasuredAll = true;
        return true;
    }

    void DragChain()
    {
        GameSession* session = GetGameSession();
        if (!session || !Playable())
            return;
        const std::vector<int> chain = FindScoringChain(*session);
        if (chain.empty())
            return;
        for (size_t i = 0; i < chain.size(); ++i)
            PushMouse(CellScreenX(chain[i]), CellScreenY(chain[i]), i == 0 ? 1 : 0);
        PushMouse(CellScreenX(chain.back()), CellScreenY(chain.back()), -1);
    }

    void Fire()
    {
        const int x = 100 + (mActionTick / 100 * 97) % 600;
        PushMouse(x, 500, 1);
        PushMouse(x, 500, -1);
    }

    // A move to a point of the 800 x 600 picture, then the left button down (1) or up (-1). In full
    // screen the picture is scaled to fit the desktop and centred.
    void PushMouse(int x, int y, int button)
    {
        if (!mIsWindowed) {
            int width = 0, height = 0;
            plat::GetDesktopSize(width, height);
            if (width > 0 && height > 0) {
                const double scale = std::min(width / 800.0, height / 600.0);
                x = int((width - 800 * scale) / 2 + (x + 0.5) * scale);
                y = int((height - 600 * scale) / 2 + (y + 0.5) * scale);
            }
        }
        const uint32_t window = GetMainWindowId();
        plat::PushMouseMoveEvent(window, x, y);
        if (button != 0)
            plat::PushMouseButtonEvent(window, x, y, 1, button > 0);
    }

    double mSeconds;
    bool mFullScreen;
    bool mMeasuring = false;
    std::function<void()> mAction;
    int mActionTick = 0;
    std::vector<double> mPresents;
    std::vector<double> mRedrawMs;
    double mStartMs = 0.0;
    double mStartCpu = 0.0;
    int mStartUpdates = 0;
};

}  // namespace

int main()
{
    const char* const secondsText = std::getenv("FRAME_SECONDS");
    const char* const windowedText = std::getenv("FRAME_WINDOWED");
    const double seconds = secondsText ? std::max(1.0, std::atof(secondsText)) : 8.0;
    const bool windowed = windowedText && std::strcmp(windowedText, "1") == 0;
    auto game = std::make_unique<FrameProbe>(seconds, windowed);
    FrameProbe* probe = game.get();
    bool measured = false;
    std::string folder;
    RunToQuit(std::move(game), folder, [&](FrameProbe&) { measured = probe->mMeasuredAll; });
    if (!measured) {
        std::fprintf(stderr, "%s: not every state was reached\n", kTag);
        return 1;
    }
    return 0;
}
