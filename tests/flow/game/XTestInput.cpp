/*
 * Sends fake key, button and motion events over its own X connection and follows them with XSync,
 * so the server has handled them when a method returns. Typing is built from taps, and taps from
 * single key events; focusing also moves the pointer. An id without an X11 window makes the window
 * methods do nothing or return no pixels. The connection itself is not checked on each call, so
 * callers must see Usable() return true first.
 */
#include "tests/flow/game/XTestInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

namespace {

// The X window of an SDL window; 0 when it is not on X11.
Window XWindowOf(uint32_t windowId)
{
    SDL_Window* const window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

}  // namespace

XTestInput::XTestInput() : mDisplay(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Without XTest the connection is closed at once, and the null pointer is what Usable()
    // reports.
    if (mDisplay && !XTestQueryExtension(mDisplay, &event, &error, &major, &minor)) {
        XCloseDisplay(mDisplay);
        mDisplay = nullptr;
    }
}

XTestInput::~XTestInput()
{
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

void XTestInput::FocusWindow(const uint32_t windowId)
{
    const Window window = XWindowOf(windowId);
    if (!window)
        return;
    MoveTo(windowId, 4, 4);
    XSetInputFocus(mDisplay, window, RevertToParent, CurrentTime);
    XSync(mDisplay, False);
}

void XTestInput::Key(const KeySym key, const bool down)
{
    XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), down ? True : False, CurrentTime);
    XSync(mDisplay, False);
}

void XTestInput::Tap(const KeySym key)
{
    Key(key, true);
    Key(key, false);
}

void XTestInput::Type(const std::string& text)
{
    for (const char c : text) {
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (capital)
            Key(XK_Shift_L, true);
        // The keysym names of letters and digits are the characters themselves; 'Q' becomes Shift
        // down, q down, q up, Shift up.
        Tap(XStringToKeysym(std::string(1, char(std::tolower(static_cast<unsigned char>(c)))).c_str()));
        if (capital)
            Key(XK_Shift_L, false);
    }
}

void XTestInput::MoveTo(const uint32_t windowId, const int x, const int y)
{
    const Window window = XWindowOf(windowId);
    if (!window)
        return;
    // Where the window's pixel lies on the screen, as the server places it.
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
    // Screen -1 stands for the screen the pointer is already on.
    XTestFakeMotionEvent(mDisplay, -1, rootX, rootY, CurrentTime);
    XSync(mDisplay, False);
}

void XTestInput::Button(const bool down)
{
    XTestFakeButtonEvent(mDisplay, 1, down ? True : False, CurrentTime);
    XSync(mDisplay, False);
}

std::vector<uint32_t> XTestInput::Grab(const uint32_t windowId, const int x, const int y, const int width,
                                       const int height)
{
    std::vector<uint32_t> rgb;
    const Window window = XWindowOf(windowId);
    if (!window)
        return rgb;
    XSync(mDisplay, False);
    XImage* const image = XGetImage(mDisplay, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return rgb;
    rgb.reserve(size_t(width) * size_t(height));
    // The mask drops whatever a 32-bit pixel holds above its 24 colour bits.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            rgb.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return rgb;
}
