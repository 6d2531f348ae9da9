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

std::atomic<DisplayLostHandler> gConnectionLost{nullptr};
std::atomic<unsigned long> gWatchedWindow{0};
std::atomic<bool> gWindowLost{false};

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
XErrorHandler gPreviousErrorHandler = nullptr;

int OnConnectionLost(Display*)
{
    if (const DisplayLostHandler handler = gConnectionLost.load())
        handler("the connection to the display was lost");
    return 0;
}

int OnXError(Display* display, XErrorEvent* error)
{
    const unsigned long window = gWatchedWindow.load();
    // Another client destroyed our window: every later request on it fails the same way.
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        gWindowLost = true;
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

void WatchDisplay(const DisplayLostHandler connectionLost)
{
    gConnectionLost = connectionLost;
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
    gWindowLost = false;
    gWatchedWindow = 0;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (OnX11() && window.GetNativeHandle() && SDL_GetWindowWMInfo(window.GetNativeHandle(), &info) &&
        info.subsystem == SDL_SYSWM_X11)
        gWatchedWindow = static_cast<unsigned long>(info.info.x11.window);
#else
    (void)window;
#endif
}

bool WatchedWindowLost() { return gWindowLost.load(); }

}  // namespace plat
