// The game's window destroyed by another X client in the middle of a level, and the level
// continued afterwards. Runs under an X server, twice in the same home (window-lost.sh):
//   destroy: a new adventure's first level with a few chains played, then the window destroyed
//     through a second connection to the server; prints the window's "icon: W x H" and
//     "score: N" first. The game is expected to save and end by itself with exit code 1;
//     returning here at all is a failure.
//   kill-server: the same, but the X server (its process id in XVFB_PID) is killed instead.
//   continue: the saved adventure continued from the main menu; prints "continued score: N"
//     once its board is playable, then quits.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

// The X window of an SDL window, 0 when it is not on X11.
::Window XWindowOf(uint32_t windowId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* const window = SDL_GetWindowFromID(windowId);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// The size of the first icon the window carries for the desktop, as "icon: W x H".
void PrintIconSize(Display* display, ::Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, icon, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 2) {
        const unsigned long* size = reinterpret_cast<const unsigned long*>(data);
        std::printf("icon: %lu x %lu\n", size[0], size[1]);
    }
    if (data)
        XFree(data);
}

class LostWindowGame : public DrivenGame {
public:
    // killServer: the X server itself is ended (its process id in XVFB_PID) instead.
    explicit LostWindowGame(bool killServer) : DrivenGame("destroy", 30000), mKillServer(killServer)
    {
        mCommandLineRead = true;  // the arguments are this program's
        mSteps = IntoFirstLevel("Window Tester");
        mSteps.push_back(PlayChains(2));
        mSteps.push_back({"destroy the window", [this] { return Playable(); },
                          [this] { return mKillServer ? KillServer() : DestroyWindow(); }});
    }

private:
    bool KillServer()
    {
        const char* pid = std::getenv("XVFB_PID");
        if (!pid || std::atoi(pid) <= 0) {
            std::fprintf(stderr, "destroy: no XVFB_PID\n");
            return false;
        }
        std::printf("score: %d\n", GetGameSession()->GetScore());
        std::fflush(stdout);
        return ::kill(std::atoi(pid), SIGKILL) == 0;
    }

    // Another client (a second connection) destroys the game's window.
    bool DestroyWindow()
    {
        const ::Window window = XWindowOf(GetMainWindowId());
        Display* const other = XOpenDisplay(nullptr);
        if (!window || !other) {
            std::fprintf(stderr, "destroy: no X window or no second connection\n");
            return false;
        }
        PrintIconSize(other, window);
        std::printf("score: %d\n", GetGameSession()->GetScore());
        std::fflush(stdout);
        XDestroyWindow(other, window);
        XSync(other, False);
        XCloseDisplay(other);
        return true;
    }
    bool mKillServer;
};

class ContinuedGame : public DrivenGame {
public:
    ContinuedGame() : DrivenGame("continue", 30000)
    {
        mCommandLineRead = true;
        mSteps = {
            ClickTitle(),
            {"start adventure", [this] { return AtMainMenuWithPlayer(); },
             [this] { return Press("BTN_START_ADVENTURE"); }},
            PressOn<SelectGameMenu>("continue", "BTN_CONTINUEADV"),
            // The travel map and the level's pages may come first.
            {"board", [this] { return Playable() || Top<GameMap>() || IsStoryScreenOpen(); },
             [this] {
                 if (Top<GameMap>())
                     return Press("BTN_DONE") && false;
                 if (IsStoryScreenOpen()) {
                     if (!Press("BTN_CONTINUE"))
                         PressItem();
                     return false;
                 }
                 std::printf("continued score: %d\n", GetGameSession()->GetScore());
                 RequestShutdown();
                 return true;
             }},
        };
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "destroy") == 0 || std::strcmp(argv[1], "kill-server") == 0)) {
        std::string folder;
        RunToQuit(std::make_unique<LostWindowGame>(std::strcmp(argv[1], "kill-server") == 0), folder);
        std::fprintf(stderr, "destroy: the game went on after its window was destroyed\n");
        return 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "continue") == 0) {
        std::string folder;
        return RunToQuit(std::make_unique<ContinuedGame>(), folder) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: game_window_lost destroy|kill-server|continue\n");
    return 1;
}
