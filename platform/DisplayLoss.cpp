#include "platform/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#include "platform/VideoWindow.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace plat {

namespace {

constexpr const char* kConnectionLost = "the connection to the display was lost";
constexpr const char* kWindowDestroyed = "the window was destroyed by another program";

std::atomic<const char*> gLossReason{nullptr};
std::atomic<unsigned long> gWatchedWindow{0};

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
XErrorHandler gPreviousErrorHandler = nullptr;

int OnConnectionLost(Display*)
{
    gLossReason = kConnectionLost;
    return 0;
}

// Instead of Xlib's exit: the connection stays marked dead and the main loop ends the run.
void OnConnectionLostExit(Display*, void*) { gLossReason = kConnectionLost; }

int OnXError(Display* display, XErrorEvent* error)
{
    // Another client destroyed our window: every later request on it, or on what SDL made
    // inside it, fails the same way. An error that reaches us here would otherwise end the
    // process in Xlib's handler without a save, so any window error counts as that loss.
    if (gWatchedWindow.load() != 0 && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        const char* none = nullptr;
        gLossReason.compare_exchange_strong(none, kWindowDestroyed);
        return 0;
    }
    return gPreviousErrorHandler ? gPreviousErrorHandler(display, error) : 0;
}
#endif

bool OnX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0;
}

}  // namespace

void WatchDisplay()
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
    static bool installed = false;
    if (installed || !OnX11())
        return;
    installed = true;
    XSetIOErrorHandler(OnConnectionLost);
    gPreviousErrorHandler = XSetErrorHandler(OnXError);
#endif
}

void WatchWindow(const VideoWindow& window)
{
    gWatchedWindow = 0;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (OnX11() && window.GetNativeHandle() && SDL_GetWindowWMInfo(window.GetNativeHandle(), &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        gWatchedWindow = static_cast<unsigned long>(info.info.x11.window);
        XSetIOErrorExitHandler(info.info.x11.display, OnConnectionLostExit, nullptr);
    }
#else
    (void)window;
#endif
}

const char* DisplayLossReason() { return gLossReason.load(); }

}  // namespace plat
