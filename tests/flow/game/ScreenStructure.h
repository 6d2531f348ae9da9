// Screenshots of the game's window read back from the X server, and their comparison with the
// layout a screen should have: an expected picture is painted from the data set's own pictures
// at the places the layout gives, and each part of the screen is compared block by block (mean
// colour of 8 x 8 blocks, with a tolerance), not pixel by pixel. Text, the cursor and small
// animations change a few blocks; a missing, moved or wrong picture changes most of its blocks.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Rect.h"

namespace shots {

// 0xRRGGBB pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    Picture() = default;
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), rgb(size_t(w) * size_t(h), fill) {}
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& At(int x, int y) { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    bool Empty() const { return rgb.empty(); }
};

// Reads the contents of the mapped top-level window of that size (the game's), or false when
// there is none yet.
bool GrabWindow(Display* display, int width, int height, Picture& shot);

// A picture of the data set (by its path in the pak or on disk), 0xAARRGGBB; empty when it
// cannot be read.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    bool Empty() const { return argb.empty(); }
};
Sprite LoadSprite(const std::string& path);

// Paints the sprite with its alpha over the picture, its top-left corner at (x, y); mirrored
// flips it left to right.
void Paint(Picture& picture, const Sprite& sprite, int x, int y, bool mirrored = false);

// The share (0..1) of the 8 x 8 blocks inside the rectangle whose mean colour differs from the
// expected picture's by at most the tolerance in every channel.
double MatchingBlocks(const Picture& shot, const Picture& expected, const Quor::Rect& area, int tolerance = 24);

// One part of a screen: where it is, how it should look, and how it would look without it (the
// control). With a control, most of the blocks where the two differ must show the part; without
// one, most blocks of the area must match.
struct Part {
    std::string name;
    Quor::Rect area;
    Picture expected;
    Picture without;
};

// Checks every part, prints one line each, and false when any part is missing or misplaced.
// A control that cannot be told from the expected picture fails too: such a part proves nothing.
bool CheckParts(const std::string& screen, const Picture& shot, const std::vector<Part>& parts);

// Writes the picture as a binary PPM (for a look at a failed comparison).
void WritePpm(const std::string& path, const Picture& picture);

}  // namespace shots
