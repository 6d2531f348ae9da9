// The mouse cursor the system draws over the window: its stock shapes, cursors made from
// monochrome masks, and hiding it (while the display draws a custom cursor image itself).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

enum class CursorShape {
    Arrow,
    IBeam,
    Wait,
    No,       // the slashed circle
    SizeAll,  // four-way arrow
    SizeNeSw,
    SizeNS,
    SizeNwSe,
    SizeWE,
    Hand,
};

class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // A stock shape; null when SDL has no video or lacks the shape.
    static std::unique_ptr<Cursor> MakeSystem(CursorShape shape);
    // A 32 x 32 (or any multiple of 8 wide) cursor from two masks, one bit per pixel, rows of
    // width / 8 bytes, top bit first: data 1 + mask 1 black, data 0 + mask 1 white, mask 0
    // transparent.
    static std::unique_ptr<Cursor> MakeMonochrome(const uint8_t* data, const uint8_t* mask, int width, int height,
                                                  int hotX, int hotY);
    // Makes this the cursor over every window.
    void Apply() const;

private:
    explicit Cursor(void* handle) : handle_(handle) {}
    void* handle_;
};

// Shows or hides the system cursor over the program's windows.
void ShowSystemCursor(bool show);

}  // namespace plat
