// Geometry shared by the rotated and stretched drawing of memory images and of surface images:
// where a rotated rectangle lands, and how a stretch is cut to the clip rectangle.
#pragma once

#include "framework/graphics/Rect.h"

namespace Quor {

// The bounding box of the source rectangle rotated by `angle` (radians) about the centre
// (centerX, centerY), relative to the rectangle, and placed at (x, y), cut to the clip
// rectangle. False when the box has no area.
bool RotatedBltBounds(const Rect& clip, const Rect& srcRect, double x, double y, double centerX, double centerY,
                      double angle, DoubleRect& box);

// The destination rectangle cut by the clip rectangle, and the part of the source rectangle
// that lands in it, in doubles. False when nothing is left to draw.
bool StretchBltSetup(const Rect& destRect, const Rect& clip, const Rect& srcRect, Rect& clippedDest,
                     DoubleRect& srcPart);
// The same for a stretch mirrored left to right: the source part is taken from the right end.
bool StretchBltMirrorSetup(const Rect& destRect, const Rect& clip, const Rect& srcRect, Rect& clippedDest,
                           DoubleRect& srcPart);

}  // namespace Quor
