// What a window shows, read back from its presenter, against the picture it should show. The
// presenter scales the picture to fit the window, keeps its shape, centres it and leaves black
// around it; every pixel of the window is compared with that. Where the picture is scaled, a
// window pixel less than one window pixel from the seam between two picture pixels may show
// either of them (the scaler's rounding there is its own); unscaled, every pixel must match.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/VideoWindow.h"

namespace shown_picture {

struct Picture {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
    int width = 0;
    int height = 0;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// What the window shows now (main thread); empty when it cannot be read.
inline Picture ReadWindow(plat::WindowPresenter& presenter)
{
    Picture shown;
    if (!presenter.ReadPresented(shown.pixels, shown.width, shown.height))
        shown = Picture();
    return shown;
}

// The window pixels that differ from the expected picture shown as the presenter shows it, and
// where the first of them lies ("" when none). An unreadable window counts as all wrong.
struct Difference {
    int wrong = 0;
    std::string first;
};

inline Difference Compare(const Picture& shown, const Picture& expected)
{
    Difference difference;
    if (shown.width <= 0 || shown.height <= 0 || expected.width <= 0 || expected.height <= 0) {
        difference.wrong = std::max(1, expected.width * expected.height);
        difference.first = "the window could not be read";
        return difference;
    }
    int pictureX = 0;
    int pictureY = 0;
    int pictureWidth = shown.width;
    int pictureHeight = shown.height;
    if (int64_t(shown.width) * expected.height > int64_t(shown.height) * expected.width) {
        pictureWidth = int(int64_t(shown.height) * expected.width / expected.height);
        pictureX = (shown.width - pictureWidth) / 2;
    } else {
        pictureHeight = int(int64_t(shown.width) * expected.height / expected.width);
        pictureY = (shown.height - pictureHeight) / 2;
    }
    // The picture pixels a window pixel may show along one axis.
    const auto candidates = [](int window, int shownSize, int size, int out[3]) {
        const double at = (window + 0.5) * size / shownSize;
        const int nearest = std::min(size - 1, int(at));
        int count = 0;
        out[count++] = nearest;
        if (shownSize != size) {
            const double scale = double(shownSize) / size;
            if (nearest > 0 && (at - nearest) * scale < 1.0)
                out[count++] = nearest - 1;
            if (nearest + 1 < size && (nearest + 1 - at) * scale < 1.0)
                out[count++] = nearest + 1;
        }
        return count;
    };
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t got = shown.At(x, y);
            bool ok = false;
            if (x < pictureX || y < pictureY || x >= pictureX + pictureWidth || y >= pictureY + pictureHeight) {
                ok = got == 0xFF000000u;
            } else {
                int xs[3];
                int ys[3];
                const int nx = candidates(x - pictureX, pictureWidth, expected.width, xs);
                const int ny = candidates(y - pictureY, pictureHeight, expected.height, ys);
                for (int i = 0; i < ny && !ok; ++i)
                    for (int j = 0; j < nx && !ok; ++j)
                        ok = got == (0xFF000000u | expected.At(xs[j], ys[i]));
            }
            if (!ok && difference.wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "window (%d, %d) shows %08X", x, y, unsigned(got));
                difference.first = text;
            }
        }
    }
    return difference;
}

}  // namespace shown_picture
