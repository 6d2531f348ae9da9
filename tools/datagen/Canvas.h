// An RGBA picture held as premultiplied floats so that layers, shadows and scaled
// emoji composite without fringes; converted to straight 8-bit RGBA only when saved.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace datagen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Lighten(const Rgba& c, float amount);  // toward white
Rgba Darken(const Rgba& c, float amount);   // toward black

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Premultiplied access.
    float* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const float* At(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    void Clear(const Rgba& c);
    // Source-over of a straight colour with an extra coverage factor.
    void Blend(int x, int y, const Rgba& c, float coverage);
    // Fills every pixel whose signed distance (negative inside) is below zero, antialiased
    // over one pixel; paint gives the colour at each pixel centre. Blocks whose centre lies
    // far from the edge are taken whole, which needs sdf to change by at most about 2 per
    // pixel; shapes that jump (steps, stripes) pass steep = true to test every pixel.
    void FillSdf(const std::function<float(float, float)>& sdf, const std::function<Rgba(float, float)>& paint,
                 int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1, bool steep = false);
    void FillSdf(const std::function<float(float, float)>& sdf, const Rgba& colour, int x0 = 0, int y0 = 0, int x1 = -1,
                 int y1 = -1);
    // Composites src over this canvas, scaled to (w x h) at (x, y) with area sampling when
    // shrinking and bilinear sampling when enlarging; opacity multiplies the source.
    void Draw(const Canvas& src, float x, float y, float w, float h, float opacity = 1.0f);
    void Draw(const Canvas& src, float x, float y) { Draw(src, x, y, float(src.width_), float(src.height_)); }
    // Draws src turned by angle (radians, clockwise on screen) about its centre, centred at (cx, cy).
    void DrawRotated(const Canvas& src, float cx, float cy, float scale, float angle, float opacity = 1.0f);
    // Separable box blur repeated three times (close to a Gaussian).
    void Blur(int radius);
    // Replaces every pixel's colour by c, keeping alpha times factor (for shadows and glows).
    Canvas Silhouette(const Rgba& c, float factor = 1.0f) const;
    // Per-pixel colour transform on straight colour.
    void Map(const std::function<Rgba(const Rgba&)>& f);
    void MultiplyAlpha(const std::function<float(float, float)>& f);
    Canvas FlippedX() const;
    Canvas Crop(int x, int y, int w, int h) const;

    // Straight 8-bit RGBA, row by row.
    std::vector<uint8_t> ToRgba8() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> pixels_;
};

// Signed distances used by the art recipes.
float SdRoundRect(float px, float py, float x, float y, float w, float h, float radius);
float SdCircle(float px, float py, float cx, float cy, float r);
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry);
float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth);
float SdPolygon(float px, float py, const std::vector<float>& xy);

}  // namespace datagen
