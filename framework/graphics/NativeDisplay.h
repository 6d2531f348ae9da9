// The screen's pixel format: depth, channel masks, widths and shifts. Memory and surface images
// convert colours through it. The display device derives from it and fills it in.
#pragma once

#include <cstdint>

namespace Quor {

class NativeDisplay {
public:
    virtual ~NativeDisplay() = default;

    // Depth and masks as the primary surface reports them; each shift is the index of the
    // lowest set bit of its mask and each width the count from there to the highest set bit.
    void SetPixelFormat(int depth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    int mRGBBits = 0;  // 16 or 32 once set
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int mRedBits = 0;
    int mGreenBits = 0;
    int mBlueBits = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;
};

}  // namespace Quor
