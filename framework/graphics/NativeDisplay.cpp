#include "framework/graphics/NativeDisplay.h"

namespace Quor {

namespace {

void MaskToShiftAndWidth(uint32_t mask, int& shift, int& width) {
    shift = 0;
    width = 0;
    if (mask == 0)
        return;
    int low = 0;
    while (((mask >> low) & 1u) == 0)
        ++low;
    int high = 31;
    while (((mask >> high) & 1u) == 0)
        --high;
    shift = low;
    width = high - low + 1;
}

}  // namespace

void NativeDisplay::SetPixelFormat(int depth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    mRGBBits = depth;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    MaskToShiftAndWidth(redMask, mRedShift, mRedBits);
    MaskToShiftAndWidth(greenMask, mGreenShift, mGreenBits);
    MaskToShiftAndWidth(blueMask, mBlueShift, mBlueBits);
}

}  // namespace Quor
