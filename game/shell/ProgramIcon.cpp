#include "game/shell/ProgramIcon.h"

#include <cmath>

namespace {

// A bramble leaf across the picture with a ripe berry at its foot, on a clear background.
uint32_t WindowIconPixel(double u, double v)
{
    // The berry is drawn over the leaf.
    const double bu = u - 0.42;
    const double bv = v - 0.45;
    const double berry = std::sqrt(bu * bu + bv * bv);
    if (berry <= 0.36)
        return berry > 0.26 ? 0xFF3A0F4Au : (bu + bv < -0.2 ? 0xFFB388C8u : 0xFF6A1B9Au);
    // The leaf: an ellipse along the falling diagonal, its outline a darker green.
    const double along = (u + v) / std::sqrt(2.0);
    const double across = (v - u) / std::sqrt(2.0);
    const double leaf = (along * along) / (0.95 * 0.95) + (across * across) / (0.42 * 0.42);
    if (leaf > 1.0)
        return 0x00000000u;
    if (leaf > 0.62 || std::fabs(across) < 0.05)
        return 0xFF1B4D1Fu;
    return 0xFF43A047u;
}

}  // namespace

bool LoadProgramIcon(const int resourceId, const int size, std::vector<uint32_t>& pixels)
{
    if (resourceId != kWindowIconResource || size <= 0)
        return false;
    pixels.assign(size_t(size) * size_t(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[size_t(y) * size + x] = WindowIconPixel((x + 0.5) * 2.0 / size - 1.0, (y + 0.5) * 2.0 / size - 1.0);
    return true;
}
