// Keys and the mouse pressed and let go at the X server through its XTest extension, as a
// keyboard and a mouse would: the input takes the whole way a player's takes (the server, SDL,
// the event pump, the game).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

class XTestInput {
public:
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // False without an X server with the XTest extension.
    bool Usable() const { return mDisplay != nullptr; }
    Display* GetDisplay() const { return mDisplay; }

    // The keyboard given to the window, as a window manager gives it to a window it maps (there is
    // none here); the pointer rests on it too.
    void FocusWindow(uint32_t windowId);
    void Key(KeySym key, bool down);
    void Tap(KeySym key);
    // Lower-case letters, digits and capitals (typed with Shift).
    void Type(const std::string& text);

    // The pointer to the window's pixel (x, y); the button pressed or let go where it is.
    void MoveTo(uint32_t windowId, int x, int y);
    void Button(bool down);

    // The window's pixels in that rectangle, 0xRRGGBB row by row, as the server shows them; empty
    // when they cannot be read.
    std::vector<uint32_t> Grab(uint32_t windowId, int x, int y, int width, int height);

private:
    Display* mDisplay;
};
