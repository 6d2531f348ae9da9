/*
 * Asks the X server for the current state of one key, going from key code to SDL key to X keysym
 * to keycode, and answers Unknown when a step fails or X11 support is not built in.
 */
#include "platform/KeyboardQuery.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/KeyTable.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
#include <X11/Xlib.h>
#endif

namespace plat {

KeyboardAnswer AskKeyboard(const uint32_t windowId, const int keyCode)
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRAMBLEWAY_X11)
    SDL_Window* const window = SDL_GetWindowFromID(windowId);
    const int32_t sdlKey = SdlKeyFromKeyCode(keyCode);
    SDL_SysWMinfo info;
    // SDL checks this version to learn which structure layout the caller uses, so it must be set
    // before SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    if (!window || sdlKey == SDLK_UNKNOWN || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return KeyboardAnswer::Unknown;
    // SDL's key names are X's for the keys that matter here (letters, Return, the F keys).
    const KeySym symbol = XStringToKeysym(SDL_GetKeyName(sdlKey));
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(info.info.x11.display, symbol);
    if (code == 0)
        return KeyboardAnswer::Unknown;
    char keys[32] = {};
    XQueryKeymap(info.info.x11.display, keys);
    // The map has one bit per keycode, lowest bit first: keycode 38 is byte 4, bit 6.
    return (keys[code / 8] & (1 << (code % 8))) != 0 ? KeyboardAnswer::Down : KeyboardAnswer::Up;
#else
    (void)windowId;
    (void)keyCode;
    return KeyboardAnswer::Unknown;
#endif
}

}  // namespace plat
