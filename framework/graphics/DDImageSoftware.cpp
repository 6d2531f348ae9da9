// Fills, lines and the coverage fill of surface images, drawn straight into the locked surface.
// Each keeps its own fixed rounding, which differs between the depths: the 16-bit fills scale by
// channel + 1, the 32-bit ones by the channel, so a 255 channel fills as 254 on 32 bits.
#include <algorithm>
#include <cmath>

#include "framework/graphics/DDImage.h"

namespace Quor {

void DDImage::FillRectNormal(const Rect& rect, const Color& color) {
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const Rect area = rect.Intersection(Rect(0, 0, t.width, t.height));
    const SurfaceColor c(color);
    uint32_t fill = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t m = t.ch[ch].m, v = c.c[ch], a = c.a;
        if (t.depth == 16)
            fill += (a == 255 ? (m * (v + 1)) >> 8 : (m * (((a * v + 128) >> 8) + 1)) >> 8) & m;
        else
            fill += (a == 255 ? (m * v) >> 8 : (m * (((a * v + 127) >> 8) + 1)) >> 8) & m;
    }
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

void DDImage::FillRectAdditive(const Rect& rect, const Color& color) {
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const Rect area = rect.Intersection(Rect(0, 0, t.width, t.height));
    const SurfaceColor c(color);
    uint32_t add[3];
    for (int ch = 0; ch < 3; ++ch)
        add[ch] = ((c.a * c.c[ch]) / 255) >> (8 - t.ch[ch].w);
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            t.Set(x, y, t.AddChannels(t.Get(x, y), add));
    UnlockSurface();
}

void DDImage::PlainLine(double x1, double y1, double x2, double y2, const Color& color, bool additive) {
    LockedSurface t;
    if (!BeginSurfaceDraw(t))
        return;
    const SurfaceColor c(color);
    // Per-pixel parts that do not depend on the pixel.
    uint32_t solid = 0, add[3];
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t m = t.ch[ch].m, v = c.c[ch];
        if (c.a == 255)
            solid += ((v * m + (m >> 1)) >> 8) & m;
        else
            solid += ((((c.a * v + 128) >> 8) * m + (m >> 1)) >> 8) & m;
        add[ch] = ((c.a * v) / 255) >> (8 - t.ch[ch].w);
    }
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

    const double boxLeft = std::min(x1, x2), boxRight = std::max(x1, x2);
    const double boxTop = std::min(y1, y2), boxBottom = std::max(y1, y2);
    double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) <= std::fabs(dy)) {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dx < 0) {
            step = -1;
            dx = -dx;
        }
        int x = TruncToInt(x1), y = TruncToInt(y1);
        plot(x, y);
        int e = TruncToInt((x1 - x) * TruncToInt(2 * dx) + TruncToInt(2 * dx - dy));
        for (y = TruncToInt(y1 + 1); y <= y2; ++y) {
            if (e < 1) {
                e += TruncToInt(2 * dx);
            } else {
                x += step;
                if (x < boxLeft || x > boxRight || y > boxBottom)
                    break;
                e += TruncToInt(2 * (dx - dy));
            }
            plot(x, y);
        }
    } else {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dy < 0) {
            step = -1;
            dy = -dy;
        }
        int x = TruncToInt(x1), y = TruncToInt(y1);
        plot(x, y);
        int e = TruncToInt((y1 - y) * TruncToInt(2 * dy) + TruncToInt(2 * dy - dx));
        for (x = TruncToInt(x1 + 1); x <= x2; ++x) {
            if (x < boxLeft)
                break;
            if (e < 1) {
                e += TruncToInt(2 * dy);
            } else {
                y += step;
                if (y < boxTop || y > boxBottom || x > boxRight)
                    break;
                e += TruncToInt(2 * (dy - dx));
            }
            plot(x, y);
        }
    }
    UnlockSurface();
}

void DDImage::DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color) {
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
    int e = TruncToInt(std::fabs(x1 - X0) * std::fabs(y1 - Y0) * 65536.0);
    blend(X0, Y0, 255 - ((e >> 8) & 0xFF));
    if (deltaX < deltaY) {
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

void DDImage::CoverageFill(const Span* spans, int count, const Color& color, const uint8_t* coverage, int coverageX,
                           int coverageY, int coverageStride) {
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
        const uint8_t* cover = coverage + (ptrdiff_t(span.y) - coverageY) * coverageStride + (span.x - coverageX);
        for (int k = 0; k < span.width; ++k) {
            const int x = span.x + k;
            if (x < 0 || x >= t.width)
                continue;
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
