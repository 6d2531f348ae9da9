// The filtered stretch of memory images: a separable two-pass resampler that interpolates
// when enlarging and averages (box filter) when shrinking. Surface images use it too, to fill
// a temporary memory image that they then blit.
#pragma once

#include <cstdint>

#include "framework/graphics/Rect.h"

namespace Quor {

class MemoryImage;

// Resamples the part `srcPart` of the source (bits or palette) into the width x height pixels
// at `dest` (row stride in pixels), composited over what is there. Colour and draw mode play
// no part.
void SmoothStretch(MemoryImage& source, const DoubleRect& srcPart, uint32_t* dest, int destStride, int width,
                   int height);

}  // namespace Quor
