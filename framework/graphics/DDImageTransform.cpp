// Rotated and stretched drawing onto the locked surface of a surface image. The rotated blit
// samples bilinearly in 16.16 fixed point, each neighbour weighted by its alpha so transparent
// pixels never bleed in, and finds once per row the run whose 2 x 2 neighbourhoods lie inside
// the source; the stretches take the nearest source pixel. Its rounding is its own: the memory
// images' rotated blit differs.
#include <algorithm>
#include <cmath>

#include "framework/graphics/BltGeometry.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

namespace Quor {

namespace {

// Raw 0xAARRGGBB pixels of a memory image (bits, or palette entries by index).
struct RawPixels {
    // When bits is null, both palette and indices must be set, as At then reads through them
    // without a check. The drawing code tests this before its first lookup.
    const uint32_t* bits;
    const uint32_t* palette;
    const uint8_t* indices;
    int width;
    uint32_t At(int x, int y) const
    {
        const size_t at = size_t(y) * size_t(width) + size_t(x);
        return bits ? bits[at] : palette[indices[at]];
    }
};

// Callers pass 16 - 8 * ch, so channels 0, 1 and 2 are red, green and blue.
uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

}  // namespace

// For each destination row, maps the row's start back into the source, works out which columns
// have all four neighbours inside, and then steps through those with a constant source step.
// Everything that can rule out the whole blit is checked before the lock, so those exits need no
// unlock.
void DDImage::RotatedBltSoftware(MemoryImage* source, float x, float y, const Rect& srcRect, const Rect& clip,
                                 const Color& color, bool additive, double angle, float centerX, float centerY)
{
    DoubleRect box;
    if (!RotatedBltBounds(clip, srcRect, x, y, centerX, centerY, angle, box))
        return;
    source->ScanAlphaFlags();
    // A source rectangle that sticks out of the image is not trimmed; the blit is dropped as a
    // whole.
    const Rect inSource = srcRect.Intersection(Rect(0, 0, source->GetWidth(), source->GetHeight()));
    if (inSource != srcRect || srcRect.mWidth < 2 || srcRect.mHeight < 2)
        return;  // every sample needs a 2 x 2 neighbourhood inside the source
    const RawPixels raw{source->HasPalette() ? nullptr : source->GetBits(), source->GetPalette(), source->GetIndices(),
                        source->GetWidth()};
    if (!raw.bits && !(raw.palette && raw.indices))
        return;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    // The source movement for one destination column, in 16.16. Angle 0 gives du 65536 and dv 0,
    // one source pixel to the right per column.
    const int64_t du = TruncToInt(cosA * 65536), dv = TruncToInt(sinA * 65536);
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const SurfaceColor c(color);
    const uint32_t S = t.SpreadMask();
    const bool standard = gRGBOrder;
    const int64_t Ws = srcRect.mWidth, Hs = srcRect.mHeight;
    const int left = TruncToInt(box.mX), top = TruncToInt(box.mY);
    const int rows = TruncToInt(box.mHeight);
    const int64_t lastInBox = TruncToInt(box.mWidth - 1);

    for (int r = top; r < top + rows; ++r) {
        if (r < 0 || r >= t.height)
            continue;
        const float dx = float(double(left) - centerX - x);
        const float dy = float(double(r) - centerY - y);
        // Rotates the destination offset from the centre back into the source, measured from the
        // corner of srcRect. At angle 0 the centre cancels out: left 12 with x 10 starts at u = 2
        // * 65536.
        int64_t u = TruncToInt(65536 * (cosA * dx - sinA * dy + centerX));
        int64_t v = TruncToInt(65536 * (sinA * dx + cosA * dy + centerY));
        // Both are column offsets from left. The u tests and then the v tests narrow the same
        // range, and first greater than last means the row has nothing to draw.
        int64_t first = 0, last = lastInBox;
        if (du < 0) {
            // With du negative u only falls from here, so a row that starts left of the source
            // cannot enter it.
            if ((u >> 16) < 0)
                continue;
            // Finds where a start beyond the right edge comes in. With Ws 8, u at 9.0 and du
            // -65536 the result is 3, so the first sample is at 6.0 and its neighbour is column 7,
            // the last one.
            const int64_t from = (Ws * 65536 - u - 0x27FFF) / du;
            if (from >= 0)
                first = from;
            last = std::min(last, (0x7FFF - u) / du);
        } else if (du >= 1) {
            if ((u >> 16) >= Ws - 1)
                continue;
            // For a start left of the source, takes the last step that does not pass 1.0. From
            // -2.5 with du 65536 that is 3.5, cut to 3, and the first sample is at 0.5.
            const int64_t from = (0x10000 - u) / du;
            if (from > 0)
                first = from;
            // Stops where the right neighbour would leave the source. With Ws 8, u 0 and du 65536
            // this gives 6, so the last pair is columns 6 and 7.
            last = std::min(last, (Ws * 65536 - u - 0x17FFF) / du);
        } else if (!(u >= 0 && u < Ws * 65536 - 0x10000)) {
            continue;
        }
        if (dv < 0) {
            if ((v >> 16) < 0)
                continue;
            // The same limits for v. Taking the larger first and the smaller last keeps the
            // columns that satisfy both axes.
            first = std::max(first, (Hs * 65536 - v - 0x27FFF) / dv);
            last = std::min(last, -(v / dv));
        } else if (dv >= 1) {
            if ((v >> 16) >= Hs - 1)
                continue;
            first = std::max(first, (0x10000 - v) / dv);
            last = std::min(last, (Hs * 65536 - v - 0x17FFF) / dv);
        } else if (!(v >= 0 && v < Hs * 65536 - 0x10000)) {
            continue;
        }
        u += first * du;
        v += first * dv;
        for (int64_t k = first; k <= last; ++k, u += du, v += dv) {
            const int64_t col = u >> 16, row = v >> 16;
            const int64_t destX = left + k;
            // The run set-up keeps samples inside; this only guards the memory.
            if (col < 0 || row < 0 || col + 1 >= Ws || row + 1 >= Hs || destX < 0 || destX >= t.width)
                continue;
            const int sx = srcRect.mX + int(col), sy = srcRect.mY + int(row);
            const uint32_t p[4] = {raw.At(sx, sy), raw.At(sx + 1, sy), raw.At(sx, sy + 1), raw.At(sx + 1, sy + 1)};
            // Forcing the fraction odd keeps it, and its complement, between 1 and 65535. Their
            // product therefore fits in 32 bits, while a full 65536 squared would not.
            const uint32_t fu = (uint32_t(u) & 0xFFFE) + 1, fv = (uint32_t(v) & 0xFFFE) + 1;
            const uint32_t gu = 0x10000 - fu, gv = 0x10000 - fv;
            const uint32_t area[4] = {(gu * gv) >> 16, (fu * gv) >> 16, (gu * fv) >> 16, (fu * fv) >> 16};
            // Weights carry alpha, so the colours need no premultiplying and W is the sample's own
            // alpha. Halfway between four opaque pixels each weight is 63 and W is 252, which
            // leaves the destination 4 of 256.
            uint32_t w[4], W = 0;
            for (int n = 0; n < 4; ++n) {
                w[n] = (area[n] * (p[n] >> 24)) >> 16;
                W += w[n];
            }
            const int px = int(destX);
            const uint32_t pixel = t.Get(px, r);
            uint32_t out = 0;
            if (additive) {
                uint32_t sums[3] = {0, 0, 0};
                for (int n = 0; n < 4; ++n)
                    for (int ch = 0; ch < 3; ++ch)
                        sums[ch] += w[n] * Channel(p[n], 16 - 8 * ch);
                // The sums are 8-bit channels scaled by weights of up to 8 bits, so shifting by 16
                // less the width gives a surface channel; the tint takes off 8 more bits. Red is
                // shifted before the tint and the others after it, so their rounding differs.
                const uint32_t add[3] = {(c.k[0] * (sums[0] >> (16 - t.ch[0].w))) >> 8,
                                         (sums[1] * c.k[1]) >> (24 - t.ch[1].w),
                                         (sums[2] * c.k[2]) >> (24 - t.ch[2].w)};
                out = t.AddChannels(pixel, add);
            } else if (c.white && standard && t.depth == 32) {
                uint32_t rb = 0, g = 0;
                for (int n = 0; n < 4; ++n) {
                    rb += (p[n] & 0xFF00FF) * w[n];
                    g += (p[n] & 0xFF00) * w[n];
                }
                out = (((rb + (pixel & 0xFF00FF) * (256 - W)) >> 8) & 0xFF00FF) |
                      (((g + (pixel & 0xFF00) * (256 - W)) >> 8) & 0xFF00);
            } else if (c.white && standard && S) {
                uint32_t sampled = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    uint32_t sum = 0;
                    for (int n = 0; n < 4; ++n)
                        sum += w[n] * Channel(p[n], 16 - 8 * ch);
                    // Brings each weighted sum back to 8 bits, so that the packing below can cut
                    // the sample into spread form. Alpha is already in the weights, so the sample
                    // is added without further scaling.
                    sampled |= (sum >> 8) << (16 - 8 * ch);
                }
                const uint32_t q =
                    t.Is565() ? ((sampled & 0xFC00) << 11) + ((sampled >> 3) & 0x1F) + ((sampled >> 8) & 0xF800)
                              : ((sampled >> 3) & 0x1F) + ((sampled >> 9) & 0x7C00) + ((sampled & 0xF800) << 10);
                out = Fold(((((256 - W) >> 3) * Spread(pixel, S)) >> 5 & S) + q);
            } else if (c.white) {
                for (int ch = 0; ch < 3; ++ch) {
                    const SurfaceChannel& sc = t.ch[ch];
                    uint32_t sum = 0;
                    for (int n = 0; n < 4; ++n)
                        sum += w[n] * Channel(p[n], 16 - 8 * ch);
                    out += ((sum >> (16 - sc.w)) << sc.s) + ((((pixel & sc.m) * (256 - W)) >> 8) & sc.m);
                }
            } else {
                // The tint's alpha lowers each weight before the colours are summed, and Wt takes
                // the place of W for what the destination keeps.
                uint32_t tinted[4], Wt = 0;
                for (int n = 0; n < 4; ++n) {
                    tinted[n] = (w[n] * c.a) >> 8;
                    Wt += tinted[n];
                }
                for (int ch = 0; ch < 3; ++ch) {
                    const SurfaceChannel& sc = t.ch[ch];
                    uint32_t sum = 0;
                    for (int n = 0; n < 4; ++n)
                        sum += tinted[n] * Channel(p[n], 16 - 8 * ch);
                    // Blue drops its low 8 bits before the tint while red and green keep them
                    // until the final shift. Using one formula for all three would change the
                    // rounding. The factor c.c + 1 lets a 255 channel leave the sum unscaled.
                    const uint32_t value =
                        ch < 2 ? ((c.c[ch] + 1) * sum) >> (24 - sc.w) : ((c.c[ch] + 1) * (sum >> 8)) >> (16 - sc.w);
                    out += (value << sc.s) + ((((pixel & sc.m) * (256 - Wt)) >> 8) & sc.m);
                }
            }
            t.Set(px, r, out);
        }
    }
    UnlockSurface();
}

// Scales by stepping through the source in 16.16 and taking the pixel each step falls on. A
// mirrored draw keeps the same source steps and only reverses the destination columns, so both
// versions pick the same pixels.
void DDImage::NearestStretch(MemoryImage* source, const Rect& dest, const DoubleRect& srcPart, const Color& color,
                             bool additive, bool mirror)
{
    // The destination size divides below, and the clamps need at least one source row and column.
    if (dest.mWidth <= 0 || dest.mHeight <= 0 || source->GetWidth() <= 0 || source->GetHeight() <= 0)
        return;
    const int64_t uStart = TruncToInt(srcPart.mX * 65536), vStart = TruncToInt(srcPart.mY * 65536);
    // A part 10 wide drawn 20 wide gives a step of 32768, so each source column is taken twice.
    const int64_t du = TruncToInt(srcPart.mWidth * 65536 / dest.mWidth);
    const int64_t dv = TruncToInt(srcPart.mHeight * 65536 / dest.mHeight);
    source->ScanAlphaFlags();
    const uint32_t* const native = source->GetPremultipliedNativeBits(*mDisplay);
    const uint8_t* const indices = source->HasPalette() ? source->GetIndices() : nullptr;
    LockedSurface t;
    if (!BeginSurfaceDraw(t, true))
        return;
    const SurfaceColor c(color);
    const int sourceWidth = source->GetWidth(), sourceHeight = source->GetHeight();
    const uint32_t low = t.depth == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int j = 0; j < dest.mHeight; ++j) {
        const int y = dest.mY + j;
        // Held inside both images: the set-up's doubles may round a step past the edge.
        const int sy = int(std::clamp<int64_t>((vStart + j * dv) >> 16, 0, sourceHeight - 1));
        if (y < 0 || y >= t.height)
            continue;
        for (int i = 0; i < dest.mWidth; ++i) {
            // Columns outside the surface are skipped one at a time, not clipped beforehand, so i
            // still counts from the true edge and the sampling does not shift.
            const int x = mirror ? dest.mX + dest.mWidth - 1 - i : dest.mX + i;
            if (x < 0 || x >= t.width)
                continue;
            const int sx = int(std::clamp<int64_t>((uStart + i * du) >> 16, 0, sourceWidth - 1));
            const size_t at = size_t(sy) * size_t(sourceWidth) + size_t(sx);
            const uint32_t n = indices ? native[indices[at]] : native[at];
            const uint32_t alpha = n >> 24;
            const uint32_t pixel = t.Get(x, y);
            uint32_t out = 0;
            if (!additive && c.white) {
                if (n <= 0x00FFFFFFu)
                    continue;
                // The copy is premultiplied, so it is added whole to the scaled destination. Its
                // alpha byte goes into the sum as well and is masked off afterwards at 16 bits.
                out = n;
                for (const SurfaceChannel& ch : t.ch)
                    out += (((pixel & ch.m) * (256 - alpha)) >> 8) & ch.m;
                out &= low;
            } else if (!additive) {
                // Combined coverage of image and tint: alpha 128 at tint alpha 128 gives 64. At 0
                // the pixel is left as it was.
                const uint32_t U = alpha * c.a / 255;
                if (U == 0)
                    continue;
                for (int ch = 0; ch < 3; ++ch) {
                    const uint32_t m = t.ch[ch].m;
                    out += (((pixel & m) * (256 - U) + (n & m) * c.k[ch]) >> 8) & m;
                }
            } else {
                // Only an entry that is zero throughout is skipped. One with alpha but no colour
                // goes on and adds zeros.
                if (n == 0)
                    continue;
                uint32_t add[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const uint32_t value = (n & t.ch[ch].m) >> t.ch[ch].s;
                    add[ch] = c.white ? value : (value * c.k[ch]) / 256;
                }
                out = t.AddChannels(pixel, add);
            }
            t.Set(x, y, out);
        }
    }
    UnlockSurface();
}

}  // namespace Quor
