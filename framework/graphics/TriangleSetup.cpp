/*
 * Turns floating-point triangles into 16.16 records inside a clip rectangle and hands them to the
 * fillers of a chosen table. DrawTransformedQuad and DrawTriangleList build vertices in
 * destination coordinates and pass them to TriangleSetup, which derives the filler bits, texture
 * block and tint before calling DrawTriangleStrip. There each triangle is clipped, converted to
 * fixed point and filled as a fan. Clipping comes before conversion because the fillers do no
 * bounds checks on the destination. Clipped polygons may point into a per-thread pool that the
 * next clip overwrites, so each one is converted before the next triangle is clipped.
 */
#include "framework/graphics/TriangleSetup.h"

#include <cmath>
#include <limits>
#include <utility>

#include "framework/graphics/MemoryImage.h"

namespace Quor {

namespace {

// A triangle cut by four edges gains at most one vertex per edge.
constexpr int kMaxPolygon = 7;
// Each edge makes at most two crossings.
constexpr int kMaxCrossings = 8;

// Crossings of the triangle being clipped. Per thread, so that threads drawing into their own
// buffers (a loading thread, a software 3D device) never share it; emptied for every triangle.
thread_local TriVertex tCrossings[kMaxCrossings];

// Interpolates the four 8-bit lanes separately, rounding down: 10 towards 20 at t = 0.25 gives
// 12.5, stored as 12. The clamp keeps a lane from spilling into its neighbour.
uint32_t LerpColor(uint32_t p, uint32_t q, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = float((p >> shift) & 0xFF), b = float((q >> shift) & 0xFF);
        const float c = std::floor(a + t * (b - a));
        out |= (uint32_t(std::fmax(0.0f, std::fmin(255.0f, c))) & 0xFF) << shift;
    }
    return out;
}

// Which side of an edge a vertex is on, and where an edge from P to Q crosses it.
struct ClipEdge {
    bool vertical;   // x = c, else y = c
    bool keepBelow;  // keep coordinates <= c, else >= c
    float c;

    bool Inside(const TriVertex& p) const
    {
        const float value = vertical ? p.x : p.y;
        return keepBelow ? value <= c : value >= c;
    }
    // Call this only when exactly one of P and Q is inside the edge: their coordinates across it
    // then differ, so the divisor is not zero.
    TriVertex Crossing(const TriVertex& p, const TriVertex& q) const
    {
        TriVertex out;
        const float t = vertical ? (c - p.x) / (q.x - p.x) : (c - p.y) / (q.y - p.y);
        // The coordinate on the edge is set to c itself, not interpolated, so rounding cannot
        // leave the new vertex slightly outside the clip.
        out.x = vertical ? c : p.x + t * (q.x - p.x);
        out.y = vertical ? p.y + t * (q.y - p.y) : c;
        out.u = p.u + t * (q.u - p.u);
        out.v = p.v + t * (q.v - p.v);
        out.color = LerpColor(p.color, q.color, t);
        return out;
    }
};

// Sutherland-Hodgman against the four edges; returns the number of polygon vertices (0 when
// the triangle is gone). The results point into the triangle or into the crossing pool.
int ClipTriangle(const TriVertex* a, const TriVertex* b, const TriVertex* c, const Rect& clip,
                 const TriVertex** polygon)
{
    // Pixel centres lie on whole coordinates and the fillers leave out pixels on a right or
    // bottom edge, so those two edges lie half a pixel past the last centre inside the clip:
    // the clip's last column and row are drawn, and nothing beyond them.
    const ClipEdge edges[4] = {
        {true, false, float(clip.mX)},
        {true, true, float(clip.mX) + float(clip.mWidth) - 0.5f},
        {false, false, float(clip.mY)},
        {false, true, float(clip.mY) + float(clip.mHeight) - 0.5f},
    };
    const TriVertex* in[kMaxPolygon + 1] = {a, b, c};
    int count = 3;
    // Counts over all four edges, since vertices made by an earlier edge may still be referenced
    // by the polygon. Restarting at 0 for each triangle reuses the pool and invalidates the
    // previous result.
    int crossings = 0;
    for (const ClipEdge& edge : edges) {
        const TriVertex* out[kMaxPolygon + 1];
        int outCount = 0;
        for (int i = 0; i < count; ++i) {
            const TriVertex* p = in[i];
            const TriVertex* q = in[(i + 1) % count];
            const bool pIn = edge.Inside(*p), qIn = edge.Inside(*q);
            if (pIn)
                out[outCount++] = p;
            // An edge leaving the clip adds P and then the crossing, one entering it adds just the
            // crossing, so the vertices stay in order around the polygon.
            if (pIn != qIn && crossings < kMaxCrossings && outCount < kMaxPolygon) {
                tCrossings[crossings] = edge.Crossing(*p, *q);
                out[outCount++] = &tCrossings[crossings++];
            }
        }
        if (outCount < 3)
            return 0;
        for (int i = 0; i < outCount; ++i)
            in[i] = out[i];
        count = outCount;
    }
    for (int i = 0; i < count; ++i)
        polygon[i] = in[i];
    return count;
}

// floor(value * 65536), saturated to the int range; false for a value that is not a number.
bool ToFixed(double value, int32_t& out)
{
    // For example 1.5 becomes 98304, while 40000.0 saturates at 2147483647. The test for
    // not-a-number must precede the cast, which has no defined result for such a value; infinities
    // saturate like other large values.
    const double scaled = std::floor(value * 65536.0);
    if (!(scaled == scaled))
        return false;
    const double lo = double(std::numeric_limits<int32_t>::min());
    const double hi = double(std::numeric_limits<int32_t>::max());
    out = int32_t(scaled < lo ? lo : (scaled > hi ? hi : scaled));
    return true;
}

// Scales texture coordinates from fractions of the texture to texels: u = 0.5 on a 64-texel width
// is 32 texels, stored as 2097152. Fields that are not asked for keep the record's default of 0.
bool ToRecord(const TriVertex& v, const TextureBlock* texture, bool vertexColors, TriRecord& record)
{
    if (!ToFixed(v.x, record.x) || !ToFixed(v.y, record.y))
        return false;
    if (vertexColors) {
        record.a = int32_t((v.color >> 24) & 0xFF) << 16;
        record.r = int32_t((v.color >> 16) & 0xFF) << 16;
        record.g = int32_t((v.color >> 8) & 0xFF) << 16;
        record.b = int32_t(v.color & 0xFF) << 16;
    }
    if (texture) {
        if (!ToFixed(double(texture->width) * double(v.u), record.u) ||
            !ToFixed(double(texture->height) * double(v.v), record.v))
            return false;
    }
    return true;
}

}  // namespace

TextureBlock MakeTextureBlock(const uint32_t* bits, int width, int height)
{
    TextureBlock block;
    block.bits = bits;
    int log2 = 0;
    // A width of 100 stops at log2 = 6, giving a shift of 10. The test for width >= 2 also ends
    // the loop for a negative width, which would never shift down to 0.
    while (width >= 2 && (width >> (log2 + 1)) != 0)
        ++log2;
    block.shift = 16 - log2;
    block.maxU = (width - 1) * 65536;
    block.maxV = (height - 1) * 65536;
    block.width = width;
    block.size = width * height;
    block.height = height;
    return block;
}

void DrawTriangleStrip(const Rect& clip, const ColorBlock& color, const TriVertex* vertices, int count,
                       const TextureBlock* texture, int fillerBits, uint8_t* bits, int pitch, int formatCode,
                       const TriangleFillerTable& fillers)
{
    const int formatIndex = TriangleFormatIndex(formatCode);
    if (count < 3 || formatIndex < 0 || !bits)
        return;
    // The mask keeps the filler bits out of the format bits: 0x15 with the 565 format's 0x40
    // selects entry 0x55.
    const TriangleFiller filler = fillers[size_t((fillerBits & 0x1F) | formatIndex)];
    if (!filler)
        return;
    const bool vertexColors = (fillerBits & TriangleFillVertexColors) != 0;
    for (int i = 0; i + 2 < count; ++i) {
        const TriVertex* a = &vertices[i];
        const TriVertex* b = &vertices[i + 1];
        const TriVertex* c = &vertices[i + 2];
        // Swapping on odd triangles gives the whole strip one winding, as consecutive strip
        // triangles otherwise alternate.
        if (i % 2 != 0)
            std::swap(b, c);
        const TriVertex* polygon[kMaxPolygon];
        const int corners = ClipTriangle(a, b, c, clip, polygon);
        TriRecord records[kMaxPolygon];
        bool valid = corners >= 3;
        for (int k = 0; k < corners && valid; ++k)
            valid = ToRecord(*polygon[k], texture, vertexColors, records[k]);
        // A coordinate that is not a number drops this triangle alone; the rest of the strip is
        // still drawn.
        if (!valid)
            continue;
        // The clipped polygon is convex, so a fan from its first vertex covers it: five corners
        // give (0,1,2), (0,2,3) and (0,3,4). Neighbours share identical records, so no pixel on a
        // diagonal is missed or blended twice.
        for (int k = 2; k < corners; ++k)
            filler(records[0], records[k - 1], records[k], bits, pitch, texture, color);
    }
}

int TriangleFillerBits(MemoryImage* source, const Color& color, bool blend, bool vertexColors)
{
    int bits = 0;
    if (source) {
        source->ScanAlphaFlags();
        bits |= TriangleFillTexture;
        if (source->HasPartialAlpha() || source->HasTransparency())
            bits |= TriangleFillAlpha;
    }
    // Without a source the filtered bit has no effect, because the table enables filtering only
    // for textured fillers.
    if (blend)
        bits |= TriangleFillAlpha | TriangleFillFiltered;
    if (vertexColors)
        bits |= TriangleFillVertexColors;
    if (!color.IsWhite())
        bits |= TriangleFillTinted;
    return bits;
}

void TriangleSetup(const Rect& clip, const Color& color, const TriVertex* vertices, int count, MemoryImage* source,
                   uint8_t* bits, int pitch, int formatCode, bool blend, bool vertexColors, int drawMode)
{
    if (count < 3)
        return;
    const int fillerBits = TriangleFillerBits(source, color, blend, vertexColors);
    TextureBlock texture;
    if (source)
        texture = MakeTextureBlock(source->GetBits(), source->GetWidth(), source->GetHeight());
    const ColorBlock block{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    const TriangleFillerTable& fillers =
        drawMode == DrawModeAdditive ? AdditiveTriangleFillers() : NormalTriangleFillers();
    DrawTriangleStrip(clip, block, vertices, count, source ? &texture : nullptr, fillerBits, bits, pitch, formatCode,
                      fillers);
}

// Source must not be null. The corners are centred on the origin, so the matrix turns and scales
// the picture about its middle before that middle is moved to (x, y).
void DrawTransformedQuad(MemoryImage* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearBlend, uint8_t* bits,
                         int pitch, int formatCode)
{
    const float halfW = srcRect.mWidth / 2.0f, halfH = srcRect.mHeight / 2.0f;
    const float texW = float(source->GetWidth()), texH = float(source->GetHeight());
    const float u0 = srcRect.mX / texW, v0 = srcRect.mY / texH;
    const float u1 = (srcRect.mX + srcRect.mWidth) / texW, v1 = (srcRect.mY + srcRect.mHeight) / texH;
    TriVertex quad[4] = {
        {-halfW, -halfH, u0, v0, 0xFFFFFFFFu},
        {halfW, -halfH, u1, v0, 0xFFFFFFFFu},
        {-halfW, halfH, u0, v1, 0xFFFFFFFFu},
        {halfW, halfH, u1, v1, 0xFFFFFFFFu},
    };
    for (TriVertex& corner : quad) {
        const Vector3 p = matrix * Vector3(corner.x, corner.y, 1.0f);
        // The half-pixel shift suits pixel centres on whole coordinates: untransformed, a 64-wide
        // source at x = 100 spans 67.5 to 131.5 and fills columns 68 to 131, each sampling at a
        // texel centre.
        corner.x = p.x + (x - 0.5f);
        corner.y = p.y + (y - 0.5f);
    }
    TriangleSetup(clip, color, quad, 4, source, bits, pitch, formatCode, linearBlend, false, drawMode);
}

void DrawTriangleList(MemoryImage* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                      const Color& color, int drawMode, float offsetX, float offsetY, bool linearBlend, uint8_t* bits,
                      int pitch, int formatCode)
{
    for (int t = 0; t < count; ++t) {
        TriVertex corners[3];
        bool vertexColors = false;
        for (int i = 0; i < 3; ++i) {
            corners[i] = triangles[t][i];
            corners[i].x += offsetX;
            corners[i].y += offsetY;
            // Decided afresh for each triangle: if all three colours are 0, they are ignored and
            // the triangle is drawn unmodulated. Once one is non-zero, a corner of colour 0 counts
            // as transparent black.
            vertexColors = vertexColors || corners[i].color != 0;
        }
        TriangleSetup(clip, color, corners, 3, source, bits, pitch, formatCode, linearBlend, vertexColors, drawMode);
    }
}

}  // namespace Quor
