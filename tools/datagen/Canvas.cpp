/*
 * Software drawing surface holding four floats per pixel with colour premultiplied by alpha, so
 * layers, blurs and resampling can add pixels up directly. Colours passed in as Rgba are not
 * premultiplied; the drawing code multiplies them on the way in, and the 8-bit export divides
 * alpha out again. Shapes are signed distance functions, negative inside and measured in pixels,
 * which the fill turns into antialiased coverage. Whole canvases can be composited onto one
 * another scaled or rotated, and everything is clipped to the target's bounds.
 */
#include "tools/datagen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green about 0.502 and blue 0.
Rgba Hex(uint32_t rgb, float alpha)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// Alpha is mixed along with the colour, and t is not clamped. Lighten and Darken pass c.a in the
// other colour so that opacity stays as it was.
Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighten(const Rgba& c, float amount) { return Mix(c, Rgba{1, 1, 1, c.a}, amount); }
Rgba Darken(const Rgba& c, float amount) { return Mix(c, Rgba{0, 0, 0, c.a}, amount); }

// Widening to size_t before multiplying keeps the size out of int arithmetic. The zero fill makes
// a new canvas fully transparent, which Crop and Silhouette build on.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f)
{
}

// Replaces what was there instead of blending over it, so a translucent colour leaves a
// translucent canvas.
void Canvas::Clear(const Rgba& c)
{
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r * c.a;
        pixels_[i + 1] = c.g * c.a;
        pixels_[i + 2] = c.b * c.a;
        pixels_[i + 3] = c.a;
    }
}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0)
        return;
    // Source-over: the new colour is premultiplied here and the old pixel keeps the remaining
    // share. Alpha 0.5 at coverage 0.5 gives a = 0.25, so 0.75 of the old pixel stays.
    float* p = At(x, y);
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Paints the area where sdf is negative, asking paint for the colour at each pixel centre. A
// negative x1 or y1 means the canvas edge. Work goes in 8x8 blocks: one sample at the block's
// centre can settle the whole block as outside or inside, which saves most sdf calls on large
// shapes. That holds while sdf changes by no more than about 2 per pixel; steep turns the shortcut
// off for functions that change faster.
void Canvas::FillSdf(const std::function<float(float, float)>& sdf, const std::function<Rgba(float, float)>& paint,
                     int x0, int y0, int x1, int y1, bool steep)
{
    if (x1 < 0)
        x1 = width_;
    if (y1 < 0)
        y1 = height_;
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width_, x1);
    y1 = std::min(height_, y1);
    const int block = 8;
    // Half the block's diagonal, doubled for shapes whose distance is only roughly right.
    const float margin = 2.0f * 5.66f + 1.0f;
    for (int by = y0; by < y1; by += block) {
        for (int bx = x0; bx < x1; bx += block) {
            const int ex = std::min(x1, bx + block), ey = std::min(y1, by + block);
            float known = 0;  // 0: test each pixel; 1: all inside; -1: all outside
            if (!steep) {
                const float d = sdf((bx + ex) * 0.5f, (by + ey) * 0.5f);
                if (d > margin)
                    known = -1;
                else if (d < -margin)
                    known = 1;
            }
            if (known < 0)
                continue;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // The edge is a ramp one pixel wide: distance 0 gives half coverage, -0.5 or
                    // less gives full and 0.5 or more gives none.
                    const float cover = known > 0 ? 1.0f : Clamp01(0.5f - sdf(px, py));
                    if (cover > 0)
                        Blend(x, y, paint(px, py), cover);
                }
            }
        }
    }
}

void Canvas::FillSdf(const std::function<float(float, float)>& sdf, const Rgba& colour, int x0, int y0, int x1, int y1)
{
    FillSdf(
        sdf, [&](float, float) { return colour; }, x0, y0, x1, y1);
}

void Canvas::Draw(const Canvas& src, float x, float y, float w, float h, float opacity)
{
    if (w <= 0 || h <= 0 || src.width_ == 0 || src.height_ == 0)
        return;
    // Source pixels per destination pixel, so above 1 means shrinking. A 100 wide source drawn 50
    // wide has sx = 2, and destination pixel 3 then covers source 6 to 8 when x is 0.
    const float sx = src.width_ / w, sy = src.height_ / h;
    const int dx0 = std::max(0, int(std::floor(x))), dy0 = std::max(0, int(std::floor(y)));
    const int dx1 = std::min(width_, int(std::ceil(x + w))), dy1 = std::min(height_, int(std::ceil(y + h)));
    for (int dy = dy0; dy < dy1; ++dy) {
        for (int dx = dx0; dx < dx1; ++dx) {
            float acc[4] = {0, 0, 0, 0};
            // Footprint of this destination pixel in source coordinates.
            const float fx0 = (dx - x) * sx, fx1 = (dx + 1 - x) * sx;
            const float fy0 = (dy - y) * sy, fy1 = (dy + 1 - y) * sy;
            // If either axis shrinks, both take the averaging branch. A copy at the same size and
            // a whole-number position lands here with tx and ty at 0, so pixels come through
            // unchanged.
            if (sx <= 1.0f && sy <= 1.0f) {
                // Enlarging: bilinear at the pixel centre.
                const float cx = (fx0 + fx1) * 0.5f - 0.5f, cy = (fy0 + fy1) * 0.5f - 0.5f;
                const int ix = int(std::floor(cx)), iy = int(std::floor(cy));
                const float tx = cx - ix, ty = cy - iy;
                for (int k = 0; k < 4; ++k) {
                    const int qx = ix + (k & 1), qy = iy + (k >> 1);
                    const float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    if (qx < 0 || qy < 0 || qx >= src.width_ || qy >= src.height_)
                        continue;
                    const float* s = src.At(qx, qy);
                    for (int c = 0; c < 4; ++c)
                        acc[c] += s[c] * wgt;
                }
            } else {
                // Shrinking: average over the footprint, weighting partly covered source pixels.
                float total = 0;
                for (int qy = std::max(0, int(fy0)); qy < std::min(src.height_, int(std::ceil(fy1))); ++qy) {
                    // Length of the footprint that lies in this source row. With a ratio of 1.5,
                    // destination pixel 1 covers 1.5 to 3, so source pixel 1 weighs 0.5 and pixel
                    // 2 weighs 1.
                    const float wy = std::min(fy1, qy + 1.0f) - std::max(fy0, float(qy));
                    for (int qx = std::max(0, int(fx0)); qx < std::min(src.width_, int(std::ceil(fx1))); ++qx) {
                        const float wx = std::min(fx1, qx + 1.0f) - std::max(fx0, float(qx));
                        const float wgt = wx * wy;
                        const float* s = src.At(qx, qy);
                        for (int c = 0; c < 4; ++c)
                            acc[c] += s[c] * wgt;
                        total += wgt;
                    }
                }
                const float full = (fx1 - fx0) * (fy1 - fy0);
                if (total > 0 && full > 0)
                    for (float& v : acc)
                        v /= full;
            }
            // Edge coverage of the destination pixel by the target rectangle.
            const float cover = (std::min(dx + 1.0f, x + w) - std::max(float(dx), x)) *
                                (std::min(dy + 1.0f, y + h) - std::max(float(dy), y));
            // A target starting at x = 2.25 covers 0.75 of pixel 2. The factor scales colour and
            // alpha alike because acc is premultiplied.
            const float k = opacity * Clamp01(cover);
            float* p = At(dx, dy);
            const float a = Clamp01(acc[3] * k);
            p[0] = acc[0] * k + p[0] * (1 - a);
            p[1] = acc[1] * k + p[1] * (1 - a);
            p[2] = acc[2] * k + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

// Places the centre of src at cx, cy. Each destination sample is turned back by the angle and
// divided by scale to find its source pixel, which leaves no holes; scale must not be zero. A
// positive angle turns the source's x axis towards increasing y.
void Canvas::DrawRotated(const Canvas& src, float cx, float cy, float scale, float angle, float opacity)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = src.width_ * scale * 0.5f, hh = src.height_ * scale * 0.5f;
    // Half the diagonal is the furthest a corner can get at any angle, and 2 more pixels allow for
    // rounding.
    const float reach = std::sqrt(hw * hw + hh * hh) + 2;
    const int x0 = std::max(0, int(cx - reach)), x1 = std::min(width_, int(cx + reach) + 1);
    const int y0 = std::max(0, int(cy - reach)), y1 = std::min(height_, int(cy + reach) + 1);
    // 2x2 supersampling keeps edges smooth without a filtered rotation.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const float px = x + 0.25f + 0.5f * (k & 1) - cx, py = y + 0.25f + 0.5f * (k >> 1) - cy;
                const float ux = (c * px + s * py) / scale + src.width_ * 0.5f;
                const float uy = (-s * px + c * py) / scale + src.height_ * 0.5f;
                const int ix = int(std::floor(ux)), iy = int(std::floor(uy));
                if (ix < 0 || iy < 0 || ix >= src.width_ || iy >= src.height_)
                    continue;
                const float* q = src.At(ix, iy);
                for (int ch = 0; ch < 4; ++ch)
                    acc[ch] += q[ch] * 0.25f;
            }
            float* p = At(x, y);
            const float a = Clamp01(acc[3] * opacity);
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = acc[ch] * opacity + p[ch] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

// Three box blurs in a row come close to a Gaussian, and doing rows and columns separately with a
// running sum keeps the cost per pixel independent of the radius. Colour can spread up to three
// times the radius. Beyond the canvas counts as transparent, so content touching an edge fades
// there.
void Canvas::Blur(int radius)
{
    if (radius <= 0 || pixels_.empty())
        return;
    const float scale = 1.0f / (2 * radius + 1);
    // The sliding step reads up to index len + 2 * radius, so the buffer has to be longer than the
    // padded line itself.
    std::vector<float> line(static_cast<size_t>(std::max(width_, height_)) + 2 * radius + 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const int len = dir == 0 ? width_ : height_, lines = dir == 0 ? height_ : width_;
            const size_t step = dir == 0 ? 4 : static_cast<size_t>(width_) * 4;
            for (int l = 0; l < lines; ++l) {
                const size_t base = dir == 0 ? static_cast<size_t>(l) * width_ * 4 : static_cast<size_t>(l) * 4;
                for (int c = 0; c < 4; ++c) {
                    // Copy the line with transparent padding on both sides, then a running sum.
                    std::fill(line.begin(), line.end(), 0.0f);
                    for (int i = 0; i < len; ++i)
                        line[size_t(i + radius)] = pixels_[base + c + i * step];
                    float sum = 0;
                    for (int i = 0; i < 2 * radius + 1; ++i)
                        sum += line[size_t(i)];
                    // Radius 1 over 3, 6, 9 has a padded line of 0, 3, 6, 9, 0. The sums 9, 18 and
                    // 15 give 3, 6 and 5. Writing into pixels_ is fine because the sum reads only
                    // the copy.
                    for (int i = 0; i < len; ++i) {
                        pixels_[base + c + i * step] = sum * scale;
                        sum += line[size_t(i + 2 * radius + 1)] - line[size_t(i)];
                    }
                }
            }
        }
    }
}

Canvas Canvas::Silhouette(const Rgba& c, float factor) const
{
    Canvas out(width_, height_);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = Clamp01(pixels_[i + 3] * factor * c.a);
        out.pixels_[i] = c.r * a;
        out.pixels_[i + 1] = c.g * a;
        out.pixels_[i + 2] = c.b * a;
        out.pixels_[i + 3] = a;
    }
    return out;
}

// Hands f plain colour with alpha divided out, then clamps and premultiplies the result. Fully
// transparent pixels are skipped, so f cannot fill empty areas.
void Canvas::Map(const std::function<Rgba(const Rgba&)>& f)
{
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        if (a <= 0)
            continue;
        const Rgba in{pixels_[i] / a, pixels_[i + 1] / a, pixels_[i + 2] / a, a};
        const Rgba o = f(in);
        const float oa = Clamp01(o.a);
        pixels_[i] = Clamp01(o.r) * oa;
        pixels_[i + 1] = Clamp01(o.g) * oa;
        pixels_[i + 2] = Clamp01(o.b) * oa;
        pixels_[i + 3] = oa;
    }
}

void Canvas::MultiplyAlpha(const std::function<float(float, float)>& f)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float k = Clamp01(f(x + 0.5f, y + 0.5f));
            float* p = At(x, y);
            // All four channels shrink together; scaling alpha alone would break premultiplication
            // and brighten the pixel.
            for (int c = 0; c < 4; ++c)
                p[c] *= k;
        }
}

Canvas Canvas::FlippedX() const
{
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            std::copy(At(x, y), At(x, y) + 4, out.At(width_ - 1 - x, y));
    return out;
}

// The rectangle may reach past the canvas, even with negative x or y; what lies outside stays
// transparent.
Canvas Canvas::Crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_)
                std::copy(At(x + i, y + j), At(x + i, y + j) + 4, out.At(i, j));
    return out;
}

// Output is straight alpha, row by row: stored red 0.25 at alpha 0.5 becomes 128 with alpha 128.
// Alpha that rounds to 0 also skips the division.
std::vector<uint8_t> Canvas::ToRgba8() const
{
    std::vector<uint8_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = Clamp01(pixels_[i + 3]);
        const uint8_t a8 = uint8_t(std::lround(a * 255));
        out[i + 3] = a8;
        for (int c = 0; c < 3; ++c) {
            // Fully transparent pixels get black so identical pictures give identical bytes.
            const float v = a8 == 0 ? 0.0f : Clamp01(pixels_[i + c] / a);
            out[i + c] = a8 == 0 ? 0 : uint8_t(std::lround(v * 255));
        }
    }
    return out;
}

// Measures to a box shrunk by radius, then subtracts radius to round the corners, so radius should
// be at most half the shorter side. At the centre of a 20 by 10 box with radius 2, qx is -8 and qy
// is -3, giving -5: the nearest side is 5 away.
float SdRoundRect(float px, float py, float x, float y, float w, float h, float radius)
{
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float qx = std::fabs(px - cx) - (w * 0.5f - radius), qy = std::fabs(py - cy) - (h * 0.5f - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdCircle(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

float SdEllipse(float px, float py, float cx, float cy, float rx, float ry)
{
    // Scaled-circle approximation: exact enough for antialiasing at these sizes.
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    // Along the longer axis this reads short: with radii 20 and 10, a point 30 to the right of the
    // centre has k = 1.5 and gets 5, though the rim is 10 away. Both radii must be non-zero.
    return (k - 1.0f) * std::min(rx, ry);
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth)
{
    const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    const float len2 = vx * vx + vy * vy;
    // Clamping the projection to the ends gives round caps. From (0,0) to (10,0) with half width
    // 2, the point (13,0) has t = 1.3 cut to 1 and distance 3 - 2 = 1. A segment of zero length
    // acts as a circle.
    const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - vx * t, wy - vy * t) - halfWidth;
}

// Takes x, y pairs and closes the outline from the last point to the first. The size of the result
// is the distance to the nearest edge; the sign comes from counting edges crossed by a ray towards
// +x, so areas overlapped twice count as outside. Without points the result is 1e9, outside
// everywhere.
float SdPolygon(float px, float py, const std::vector<float>& xy)
{
    const size_t n = xy.size() / 2;
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
        best = std::min(best, SdSegment(px, py, ax, ay, bx, by, 0));
        // The first test passes only if the edge's ends lie on different sides of py, which also
        // rules out a division by zero for level edges.
        if (((by > py) != (ay > py)) && (px < (ax - bx) * (py - by) / (ay - by) + bx))
            inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace datagen
