// Fills, lines and the coverage fill of surface images, drawn straight into the locked surface.
// Each keeps its own fixed rounding, which differs between the depths: the 16-bit fills scale by
// channel + 1, the 32-bit ones by the channel, so a 255 channel fills as 254 on 32 bits.
#include <algorithm>
#include <cmath>

#include "framework/graphics/DDImage.h"

namespace Quor {

// Blends a rectangle by adding a fill already scaled by alpha to what is kept of each pixel. The
// colour part is worked out once, outside the loops; an area wholly off the surface leaves the
// loops empty but still passes through the unlock.
void DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const Rect area = rect.Intersection(Rect(0, 0, t.width, t.height));
    const SurfaceColor c(color);
    uint32_t fill = 0;
    // Each term is masked so that bits shifted below its channel do not spill into the next. White
    // at alpha 128 in a 5-bit blue channel gives (128 * 255 + 128) >> 8 = 128, plus 1 is 129, and
    // 31 * 129 >> 8 = 15.
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t m = t.ch[ch].m, v = c.c[ch], a = c.a;
        if (t.depth == 16)
            fill += (a == 255 ? (m * (v + 1)) >> 8 : (m * (((a * v + 128) >> 8) + 1)) >> 8) & m;
        else
            fill += (a == 255 ? (m * v) >> 8 : (m * (((a * v + 127) >> 8) + 1)) >> 8) & m;
    }
    // Counted out of 256, so alpha 0 keeps the full pixel. At alpha 128 a 5-bit 31 keeps (31 * 128
    // + 31) >> 8 = 15, and white over white comes to 15 + 15 = 30.
    const uint32_t keep = 256 - c.a;
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x) {
            if (c.a == 255) {
                t.Set(x, y, fill);
                continue;
            }
            const uint32_t pixel = t.Get(x, y);
            uint32_t out = fill;
            for (int ch = 0; ch < 3; ++ch) {
                const uint32_t m = t.ch[ch].m;
                out += (((pixel & m) * keep + (t.depth == 16 ? m : 0)) >> 8) & m;
            }
            t.Set(x, y, out);
        }
    UnlockSurface();
}

// Alpha is folded into the added amounts once, so each pixel needs just one AddChannels.
void DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const Rect area = rect.Intersection(Rect(0, 0, t.width, t.height));
    const SurfaceColor c(color);
    uint32_t add[3];
    // Reduces the 8-bit product to the channel's width, which must not exceed 8. Alpha 128 on a
    // 255 channel gives 128, and 128 >> 3 = 16 for five bits.
    for (int ch = 0; ch < 3; ++ch)
        add[ch] = ((c.a * c.c[ch]) / 255) >> (8 - t.ch[ch].w);
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            t.Set(x, y, t.AddChannels(t.Get(x, y), add));
    UnlockSurface();
}

// Draws a line one pixel thick with an integer error term, either blended or added. Both endpoints
// are included when the walk reaches them, and a line of zero length plots a single pixel.
void DDImage::PlainLine(double x1, double y1, double x2, double y2, const Color& color, bool additive)
{
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const SurfaceColor c(color);
    // Per-pixel parts that do not depend on the pixel.
    uint32_t solid = 0, add[3];
    // Both the blended and the additive amounts are prepared here; plot uses one of them. The half
    // mask rounds, and a 255 channel on five bits becomes (255 * 31 + 15) >> 8 = 30.
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t m = t.ch[ch].m, v = c.c[ch];
        if (c.a == 255)
            solid += ((v * m + (m >> 1)) >> 8) & m;
        else
            solid += ((((c.a * v + 128) >> 8) * m + (m >> 1)) >> 8) & m;
        add[ch] = ((c.a * v) / 255) >> (8 - t.ch[ch].w);
    }
    // Bounds are tested per pixel, so endpoints may lie off the surface. The parts outside are
    // still walked, which keeps the error term right where the line enters.
    const auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= t.width || y >= t.height)
            return;
        if (additive) {
            t.Set(x, y, t.AddChannels(t.Get(x, y), add));
        } else if (c.a == 255) {
            t.Set(x, y, solid);
        } else {
            const uint32_t pixel = t.Get(x, y);
            uint32_t out = solid;
            for (const SurfaceChannel& ch : t.ch)
                out += (((pixel & ch.m) * (256 - c.a) + (ch.m >> 1)) >> 8) & ch.m;
            t.Set(x, y, out);
        }
    };

    // Walked along the major axis (a), stepping the minor one (b) by the error term; a
    // diagonal counts as y-major.
    const bool yMajor = std::fabs(x2 - x1) <= std::fabs(y2 - y1);
    double a1 = yMajor ? y1 : x1, b1 = yMajor ? x1 : y1, a2 = yMajor ? y2 : x2, b2 = yMajor ? x2 : y2;
    const double boxAMin = std::min(a1, a2), boxAMax = std::max(a1, a2);
    const double boxBMin = std::min(b1, b2), boxBMax = std::max(b1, b2);
    const auto plotAB = [&](int a, int b) { yMajor ? plot(b, a) : plot(a, b); };
    // The walk only counts a upwards. Swapping b along with it keeps the endpoints paired, and the
    // direction of b then lives in step alone.
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const double da = a2 - a1;
    double db = b2 - b1;
    int step = 1;
    if (db < 0) {
        step = -1;
        db = -db;
    }
    int a = TruncToInt(a1), b = TruncToInt(b1);
    plotAB(a, b);
    // From (0,0) to (4,2), da is 4 and db is 2, so e starts at 0. It then goes 4, 0, 4, 0, and the
    // pixels are (0,0), (1,0), (2,1), (3,1) and (4,2). The first term accounts for a start that
    // lies between pixels.
    int e = TruncToInt((b1 - b) * TruncToInt(2 * db) + TruncToInt(2 * db - da));
    for (a = TruncToInt(a1 + 1); a <= a2; ++a) {
        if (e < 1) {
            e += TruncToInt(2 * db);
        } else {
            b += step;
            // Truncated starts and rounded error steps could carry the walk past the endpoints'
            // box, so a minor step that leaves it ends the line.
            if (b < boxBMin || b > boxBMax || a < boxAMin || a > boxAMax)
                break;
            e += TruncToInt(2 * (db - da));
        }
        plotAB(a, b);
    }
    UnlockSurface();
}

// Spreads each inner step over two neighbouring pixels whose weights add up to 255, moving along
// the longer axis with a 16-bit fraction in e. The two end pixels are blended outside the loops,
// which is why those run one step short.
void DDImage::DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color)
{
    LockedSurface t;
    if (!BeginSurfaceDraw(t, true))
        return;
    const SurfaceColor c(color);
    uint32_t col = 0;
    for (int ch = 0; ch < 3; ++ch)
        col += ((c.c[ch] * t.ch[ch].m) >> 8) & t.ch[ch].m;
    const uint32_t S = t.SpreadMask();
    const auto blend = [&](int x, int y, int weight) {
        if (x < 0 || y < 0 || x >= t.width || y >= t.height)
            return;
        uint32_t w = uint32_t(weight);
        // Scales coverage by alpha + 1, so weight 255 at alpha 127 becomes 255 * 128 >> 8 = 127.
        if (c.a < 255)
            w = (w * (c.a + 1)) >> 8;
        const uint32_t pixel = t.Get(x, y);
        uint32_t out = 0;
        if (t.depth == 32) {
            out = ((((pixel & 0xFF00FF) * (256 - w) + (col & 0xFF00FF) * w) >> 8) & 0xFF00FF) |
                  ((((pixel & 0xFF00) * (256 - w) + (col & 0xFF00) * w) >> 8) & 0xFF00);
        } else if (S) {
            out = Fold((((w >> 3) * Spread(col, S)) >> 5) & S) + Fold(((Spread(pixel, S) * ((256 - w) >> 3)) >> 5) & S);
        } else {
            for (const SurfaceChannel& ch : t.ch)
                out += (((pixel & ch.m) * (256 - w) + (col & ch.m) * w) >> 8) & ch.m;
        }
        t.Set(x, y, out);
    };

    int X0 = TruncToInt(x1), Y0 = TruncToInt(y1), X1 = TruncToInt(x2), Y1 = TruncToInt(y2);
    // Ordered so that y grows. All four pairs must be swapped together, because the fractions
    // below use the doubles with their own integer parts.
    if (Y1 < Y0) {
        std::swap(X0, X1);
        std::swap(Y0, Y1);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int deltaX = X1 - X0;
    const int deltaY = Y1 - Y0;
    double dxd = x2 - x1;
    const double dyd = y2 - y1;
    int step = 1;
    if (deltaX < 0) {
        deltaX = -deltaX;
        dxd = -dxd;
        step = -1;
    }
    // The starting fraction is the product of both offsets within the pixel: 0.5 and 0.5 give
    // 16384, and the first weight is 255 - 64 = 191.
    int e = TruncToInt(std::fabs(x1 - X0) * std::fabs(y1 - Y0) * 65536.0);
    blend(X0, Y0, 255 - ((e >> 8) & 0xFF));
    if (deltaX < deltaY) {
        // The fraction gained per row. From (0,0) to (2,8) it is 16384, so the second pixel's
        // weight goes 64, 128, 192, and on the fourth row e passes 0xFFFF, X0 moves on and the
        // weight is 0 again.
        const int adj = TruncToInt(65536.0 * dxd / dyd);
        for (int i = 0; i < deltaY - 1; ++i) {
            e += adj;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                X0 += step;
            }
            Y0 += 1;
            const int w = 255 - ((e >> 8) & 0xFF);
            blend(X0, Y0, w);
            blend(X0 + step, Y0, 255 - w);
        }
    } else if (deltaX > 0) {
        // An exact diagonal also comes here: adj is 65536, so Y0 steps on every column and the
        // fraction stays as it was.
        const int adj = TruncToInt(65536.0 * dyd / dxd);
        for (int i = 0; i < deltaX - 1; ++i) {
            e += adj;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                Y0 += 1;
            }
            X0 += step;
            const int w = 255 - ((e >> 8) & 0xFF);
            blend(X0, Y0, w);
            if (Y0 < t.height - 1)
                blend(X0, Y0 + 1, 255 - w);
        }
    }
    blend(X1, Y1, 255 - ((e >> 8) & 0xFF));
    UnlockSurface();
}

// Blends one colour through a coverage map, span by span. Missing coverage returns before the lock
// is taken, so there is nothing to release.
void DDImage::CoverageFill(const Span* spans, int count, const Color& color, const uint8_t* coverage, int coverageX,
                           int coverageY, int coverageStride)
{
    LockedSurface t;
    if (!coverage || !BeginSurfaceDraw(t, true))
        return;
    const SurfaceColor c(color);
    uint32_t col = 0;
    for (int ch = 0; ch < 3; ++ch)
        col += ((t.ch[ch].m * c.c[ch]) >> 8) & t.ch[ch].m;
    for (int i = 0; i < count; ++i) {
        const Span& span = spans[i];
        if (span.y < 0 || span.y >= t.height)
            continue;
        // The map's first byte stands for the point (coverageX, coverageY). The row difference is
        // signed, and cover may point at a column off the surface; such columns are skipped before
        // they are read. On the surface, each span must lie within the map.
        const uint8_t* cover = coverage + (ptrdiff_t(span.y) - coverageY) * coverageStride + (span.x - coverageX);
        for (int k = 0; k < span.width; ++k) {
            const int x = span.x + k;
            if (x < 0 || x >= t.width)
                continue;
            // Adding 1 lets full coverage pass alpha through unchanged: 255 at alpha 128 gives
            // 128. Coverage 0 gives 0 even at alpha 255, so the pixel is kept.
            const uint32_t q = ((uint32_t(cover[k]) + 1) * c.a) >> 8;
            const uint32_t pixel = t.Get(x, span.y);
            uint32_t out = 0;
            for (const SurfaceChannel& ch : t.ch)
                out += (((col & ch.m) * q + (pixel & ch.m) * (256 - q)) >> 8) & ch.m;
            t.Set(x, span.y, out);
        }
    }
    UnlockSurface();
}

}  // namespace Quor
