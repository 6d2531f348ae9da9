/*
 * Computes where a rotated image lands and which part of a source a clipped stretch needs. Both
 * results are cut to the clip rectangle, and both functions return false when nothing remains.
 */
#include "framework/graphics/BltGeometry.h"

#include <algorithm>
#include <cmath>

namespace Quor {

bool RotatedBltBounds(const Rect& clip, const Rect& srcRect, double x, double y, double centerX, double centerY,
                      double angle, DoubleRect& box)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Starts as an inside-out box so that the first corner replaces all four limits, provided
    // coordinates stay within ten million.
    double left = 10000000.0, top = 10000000.0, right = -10000000.0, bottom = -10000000.0;
    const double offsetsX[2] = {-centerX, srcRect.mWidth - centerX};
    const double offsetsY[2] = {-centerY, srcRect.mHeight - centerY};
    for (const double px : offsetsX)
        for (const double py : offsetsY) {
            // Turns the corner about the centre; with y pointing down, a positive angle turns
            // counter-clockwise on the screen.
            const double tx = x + centerX + px * c + py * s;
            const double ty = y + centerY + py * c - px * s;
            left = std::min(left, tx);
            right = std::max(right, tx);
            top = std::min(top, ty);
            bottom = std::max(bottom, ty);
        }
    const DoubleRect clipRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight);
    box = DoubleRect(left, top, right - left, bottom - top).Intersection(clipRect);
    return box.mWidth > 0 && box.mHeight > 0;
}

namespace {

bool StretchSetup(const Rect& destRect, const Rect& clip, const Rect& srcRect, bool mirror, Rect& clippedDest,
                  DoubleRect& srcPart)
{
    clippedDest = destRect.Intersection(clip);
    const Rect& d = destRect;
    const Rect& c = clippedDest;
    // Source pixels for each destination pixel. Stretching 50 pixels to 100 gives 0.5, and if the
    // clip leaves the first 30 destination pixels, the source part is 50 + 0.5 * (30 - 100) = 15
    // wide. It starts at 0, or when mirrored at 0.5 * (100 - 30) = 35.
    const double scaleX = double(srcRect.mWidth) / d.mWidth;
    const double scaleY = double(srcRect.mHeight) / d.mHeight;
    srcPart.mX =
        mirror ? srcRect.mX + scaleX * (d.mX + d.mWidth - c.mX - c.mWidth) : scaleX * (c.mX - d.mX) + srcRect.mX;
    srcPart.mY = scaleY * (c.mY - d.mY) + srcRect.mY;
    srcPart.mWidth = srcRect.mWidth + scaleX * (c.mWidth - d.mWidth);
    srcPart.mHeight = srcRect.mHeight + scaleY * (c.mHeight - d.mHeight);
    // Also false for the not-a-number of an empty destination.
    return srcPart.mWidth > 0 && srcPart.mHeight > 0 && c.mWidth > 0 && c.mHeight > 0;
}

}  // namespace

bool StretchBltSetup(const Rect& destRect, const Rect& clip, const Rect& srcRect, Rect& clippedDest,
                     DoubleRect& srcPart)
{
    return StretchSetup(destRect, clip, srcRect, false, clippedDest, srcPart);
}

bool StretchBltMirrorSetup(const Rect& destRect, const Rect& clip, const Rect& srcRect, Rect& clippedDest,
                           DoubleRect& srcPart)
{
    return StretchSetup(destRect, clip, srcRect, true, clippedDest, srcPart);
}

}  // namespace Quor
