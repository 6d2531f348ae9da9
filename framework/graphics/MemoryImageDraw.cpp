// Fills, lines and coverage spans of memory images, drawn onto their 32-bit bits. The caller
// (the drawing context) has translated and clipped; each routine keeps its own fixed-point
// rounding because the look of the game depends on it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

namespace Quor {

using namespace PixelBlend;

namespace {

// A row of one 32-bit value at the speed of memset: the C library's wide-character fill is the
// tuned 32-bit store loop on this platform.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wide characters are 32-bit words here");
void FillWords(uint32_t* row, int count, uint32_t value)
{
    if (count > 0)
        std::wmemset(reinterpret_cast<wchar_t*>(row), wchar_t(value), size_t(count));
}

// The over composite of one colour along a row. Over opaque pixels the weight is the colour's
// alpha itself, and four such pixels are done at once: each 32-bit word holds two channels
// 16 bits apart, and c * w + d * (256 - w) stays below 2^16 in a 16-bit lane, so the lanes
// give exactly the scalar result. Other pixels take the general composite one by one.

void FillRowOver(uint32_t* row, int count, const Color& color)
{
    const int a = color.mAlpha;
    const auto inRange = [](int c) { return c >= 0 && c <= 255; };
    int x = 0;
    if (a > 0 && a < 255 && inRange(color.mRed) && inRange(color.mGreen) && inRange(color.mBlue)) {
        const uint32_t w = uint32_t(a), iw = 256 - w;
        const Lanes8 keep = Lanes8(Words4{} + (iw | (iw << 16)));
        // c * w for red and blue, and for green, laid out as the pixels' channel pairs.
        const uint32_t red = uint32_t(color.mRed), green = uint32_t(color.mGreen), blue = uint32_t(color.mBlue);
        const Lanes8 addRB = Lanes8(Words4{} + ((red * w) << 16 | (blue * w)));
        const Lanes8 addG = Lanes8(Words4{} + green * w);
        for (; x + 4 <= count; x += 4) {
            Words4 d;
            std::memcpy(&d, row + x, 16);
            if (((d[0] & d[1] & d[2] & d[3]) >> 24) != 255) {
                for (int i = 0; i < 4; ++i)
                    row[x + i] = Over(row[x + i], a, color.mRed, color.mGreen, color.mBlue);
                continue;
            }
            const Words4 rb = Words4((Lanes8(d & 0xFF00FF) * keep + addRB) >> 8);
            const Words4 g = Words4((Lanes8((d >> 8) & 0xFF) * keep + addG) >> 8);
            const Words4 out = rb | (g << 8) | 0xFF000000u;
            std::memcpy(row + x, &out, 16);
        }
    }
    for (; x < count; ++x)
        row[x] = Over(row[x], a, color.mRed, color.mGreen, color.mBlue);
}

// Bresenham stepping shared by the normal and the additive line: one pixel per step along the
// major axis (x only when |dx| > |dy|), from the truncated start, until the major coordinate
// passes the end; a minor step that leaves the end points' bounding box ends the line.
template <typename Plot>
void StepLine(double x1, double y1, double x2, double y2, bool startFraction, Plot&& plot)
{
    const bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
    double startMajor = xMajor ? x1 : y1;
    double startMinor = xMajor ? y1 : x1;
    double endMajor = xMajor ? x2 : y2;
    double endMinor = xMajor ? y2 : x2;
    if (startMajor > endMajor) {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const double dMajor = std::fabs(endMajor - startMajor);
    const double dMinor = std::fabs(endMinor - startMinor);
    const int minorStep = endMinor >= startMinor ? 1 : -1;
    const double minorLow = std::min(startMinor, endMinor);
    const double minorHigh = std::max(startMinor, endMinor);

    const int straightInc = int(2.0 * dMinor);
    const int diagonalInc = int(2.0 * (dMinor - dMajor));
    const int base = int(2.0 * dMinor - dMajor);
    const double fraction = startMinor - double(int(startMinor));
    int decision = startFraction ? int(fraction * straightInc + base) : base;

    int major = int(startMajor);
    int minor = int(startMinor);
    while (major <= endMajor) {
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
        if (decision < 1) {
            decision += straightInc;
        } else {
            minor += minorStep;
            if (minor < minorLow || minor > minorHigh)
                break;
            decision += diagonalInc;
        }
        ++major;
    }
}

}  // namespace

void MemoryImage::FillRect(const Rect& rect, const Color& color, int /*drawMode: additive fills blend as normal*/)
{
    uint32_t* bits = GetBits();
    if (color.mAlpha == 255) {
        const uint32_t packed = uint32_t(color.ToInt());
        for (int y = 0; y < rect.mHeight; ++y)
            FillWords(bits + size_t(rect.mY + y) * size_t(mWidth) + rect.mX, rect.mWidth, packed);
    } else if (color.mAlpha != 0) {
        for (int y = 0; y < rect.mHeight; ++y)
            FillRowOver(bits + size_t(rect.mY + y) * size_t(mWidth) + rect.mX, rect.mWidth, color);
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    for (int y = 0; y < rect.mHeight; ++y) {
        FillWords(bits + size_t(rect.mY + y) * size_t(mWidth) + rect.mX, rect.mWidth, 0u);
    }
    MarkBitsChanged();
}

void MemoryImage::FillSpansWithCoverage(Span* spans, int count, const Color& color, int /*drawMode*/,
                                        const uint8_t* coverage, int coverageX, int coverageY, int coverageStride)
{
    uint32_t* bits = GetBits();
    for (int s = 0; s < count; ++s) {
        const Span& span = spans[s];
        uint32_t* row = bits + size_t(span.y) * size_t(mWidth) + span.x;
        const uint8_t* cover = coverage + (ptrdiff_t(span.y) - coverageY) * coverageStride - coverageX + span.x;
        for (int i = 0; i < span.width; ++i) {
            const int a = (color.mAlpha * (cover[i] + 1)) >> 8;
            if (a != 0)
                row[i] = Over(row[i], a, color.mRed, color.mGreen, color.mBlue);
        }
    }
    MarkBitsChanged();
}

// Horizontal and vertical lines of both line kinds are fills; true when the line was one.
static bool FillStraightLine(Image& image, double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (y1 == y2) {
        const int left = int(std::min(x1, x2));
        const int right = int(std::max(x1, x2));
        image.FillRect(Rect(left, int(y1), right - left + 1, 1), color, drawMode);
        return true;
    }
    if (x1 == x2) {
        const int top = int(std::min(y1, y2));
        const int bottom = int(std::max(y1, y2));
        image.FillRect(Rect(int(x1), top, 1, bottom - top + 1), color, drawMode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillStraightLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    uint32_t* bits = GetBits();
    const size_t stride = size_t(mWidth);

    if (drawMode == DrawModeNormal) {
        const int v = color.mAlpha;
        if (v == 255) {
            // (c * 255 + 127) >> 8: full white comes out as 254.
            const uint32_t pixel =
                Pack(255, uint32_t((color.mRed * 255 + 127) >> 8), uint32_t((color.mGreen * 255 + 127) >> 8),
                     uint32_t((color.mBlue * 255 + 127) >> 8));
            StepLine(x1, y1, x2, y2, true, [&](int x, int y) { bits[size_t(y) * stride + x] = pixel; });
        } else {
            const auto weighted = [v](int c) { return ((((v * c + 128) >> 8) * 255) + 127) >> 8; };
            const int qr = weighted(color.mRed), qg = weighted(color.mGreen), qb = weighted(color.mBlue);
            const int keep = 256 - v;
            StepLine(x1, y1, x2, y2, true, [&](int x, int y) {
                uint32_t& p = bits[size_t(y) * stride + x];
                p = Pack(255, uint32_t(((Red(p) * keep + 127) >> 8) + qr),
                         uint32_t(((Green(p) * keep + 127) >> 8) + qg), uint32_t(((Blue(p) * keep + 127) >> 8) + qb));
            });
        }
    } else if (drawMode == DrawModeAdditive) {
        const uint32_t ar = uint32_t(color.mAlpha * color.mRed / 255);
        const uint32_t ag = uint32_t(color.mAlpha * color.mGreen / 255);
        const uint32_t ab = uint32_t(color.mAlpha * color.mBlue / 255);
        StepLine(x1, y1, x2, y2, false, [&](int x, int y) {
            uint32_t& p = bits[size_t(y) * stride + x];
            p = Pack(255, Sat(uint32_t(Red(p)) + ar), Sat(uint32_t(Green(p)) + ag), Sat(uint32_t(Blue(p)) + ab));
        });
    }
    MarkBitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillStraightLine(*this, x1, y1, x2, y2, color, drawMode))
        return;
    uint32_t* bits = GetBits();
    if (drawMode != DrawModeNormal) {
        MarkBitsChanged();
        return;
    }

    // A Wu line in 16.16 fixed point. Slope and directions come from the exact end points, so
    // that end points sharing a pixel row or column still step toward each other; coverage is
    // kept to 0..255 and every write to the image (the accumulated start may carry the line a
    // column past its end).
    const bool opaque = color.mAlpha == 255;
    const auto plot = [&](int x, int y, int cover) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        cover = std::clamp(cover, 0, 255);
        const int a = opaque ? cover : ((color.mAlpha + 1) * cover) >> 8;
        uint32_t& p = bits[size_t(y) * size_t(mWidth) + x];
        p = Over(p, a, color.mRed, color.mGreen, color.mBlue);
    };

    int px1 = int(x1), py1 = int(y1), px2 = int(x2), py2 = int(y2);
    if (py1 > py2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(px1, px2);
        std::swap(py1, py2);
    }
    const int xStep = x2 >= x1 ? 1 : -1;
    const int yStep = y2 >= y1 ? 1 : -1;  // -1 only when both ends lie in one pixel row
    const int dx = std::abs(px2 - px1);
    const int dy = py2 - py1;

    int64_t acc = std::llround(std::fabs(x1 - px1) * std::fabs(y1 - py1) * 65536.0);
    plot(px1, py1, 255 - int((acc >> 8) & 255));

    int x = px1;
    int y = py1;
    if (dx < dy) {
        if (dy > 1) {
            const int64_t k = std::llround(65536.0 * std::fabs(x2 - x1) / (y2 - y1));
            for (int i = 1; i < dy; ++i) {
                acc += k;
                if (acc > 0xFFFF) {
                    x += xStep;
                    acc &= 0xFFFF;
                }
                ++y;
                plot(x, y, 255 - int(acc >> 8));
                plot(x + xStep, y, int(acc >> 8));
            }
        }
    } else if (dx > 1) {
        const int64_t k = std::llround(65536.0 * std::fabs(y2 - y1) / std::fabs(x2 - x1));
        for (int i = 1; i < dx; ++i) {
            acc += k;
            if (acc > 0xFFFF) {
                y += yStep;
                acc &= 0xFFFF;
            }
            x += xStep;
            plot(x, y, 255 - int(acc >> 8));
            plot(x, y + yStep, int(acc >> 8));
        }
    }
    plot(px2, py2, 255 - int((acc >> 8) & 255));
    MarkBitsChanged();
}

}  // namespace Quor
