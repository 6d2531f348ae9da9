// Whether a key is down at the keyboard now, asked of the display server itself: SDL's own table
// forgets the keys held when their window is destroyed (a switch of screen mode), and a key let
// go while no window of the program had the keyboard never reports its release.
#pragma once

#include <cstdint>

namespace plat {

enum class KeyboardAnswer { Up, Down, Unknown };

// keyCode is the program's key code; the server is the one showing the window. Unknown where the
// server cannot be asked (no X11, no such window, a key without an X name).
KeyboardAnswer AskKeyboard(uint32_t windowId, int keyCode);

}  // namespace plat
