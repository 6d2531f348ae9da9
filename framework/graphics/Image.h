// The abstract picture: every drawing target and source. It holds the size and the cel layout
// of a sprite sheet and declares the drawing operations through which the drawing context
// draws. The base implements only what can be said through other operations (outline, spans);
// the rest draw nothing here and are filled in by memory images and surface images. The
// drawing context translates and clips first: these operations trust the rectangles they get.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/graphics/CelAnimInfo.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"

namespace Quor {

// Vertex of textured triangle drawing: u and v run 0..1 across the source image; a colour of
// 0 means the vertex has no colour of its own.
struct TriVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0;  // 0xAARRGGBB
};

// One horizontal run of pixels of a filled shape. Laid out as the int triple (y, x, width)
// that the polygon and glyph code produce.
struct Span {
    int y = 0;
    int x = 0;
    int width = 0;
};

class Image {
public:
    Image() = default;
    // Copies size, cel layout and a deep copy of the animation; path and drawn flag start afresh.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Drawing onto this image goes through the 3D renderer (the screen while 3D is on).
    virtual bool UsesD3D() const { return false; }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // The target takes this image's cel layout and a copy of its animation (or none).
    void CopyCelInfoTo(Image* target) const;

    // --- drawing operations (targets override them) ---
    // True when the polygon was drawn; false leaves it to the caller.
    virtual bool FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                             int offsetX, int offsetY);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // Outline covering width + 1 by height + 1 pixels, as four fills.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // One fill per span.
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    // The coverage byte of pixel (x, y) is coverage[(y - coverageY) * stride + x - coverageX].
    // Spans are not const: surface images may move them in place.
    virtual void FillSpansWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                       const uint8_t* coverage, int coverageX, int coverageY, int coverageStride);
    virtual void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                      int drawMode);
    // Angle in radians; the centre is relative to the source rectangle.
    virtual void BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                            int drawMode, double angle, float centerX, float centerY);
    virtual void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                            const Color& color, int drawMode, bool fastStretch);
    virtual void BltTransformed(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                const Color& color, int drawMode, const Rect& srcRect, bool linearBlend);
    // The source may be null (untextured triangles).
    virtual void DrawTexturedTriangles(Image* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                       const Color& color, int drawMode, float offsetX, float offsetY,
                                       bool linearBlend);
    virtual void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void StretchBltMirror(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                  const Color& color, int drawMode, bool fastStretch);

    uint8_t mDrawn = 0;                      // set on a source by the blit-type operations
    std::string mFilePath;                   // where the image was loaded from; not copied
    int mNumRows = 1;                        // cels stacked vertically (animated widgets: the frame count)
    int mNumCols = 1;                        // cels side by side
    std::unique_ptr<CelAnimInfo> mAnimInfo;  // may be null

protected:
    int mWidth = 0;   // pixels
    int mHeight = 0;  // pixels
};

}  // namespace Quor
