/*
 * Turns a raster job and its vertex list into calls of DrawTriangleStrip, one per triangle. What
 * holds for the whole job (pixel format, texture, blending, filler table) is worked out once; each
 * triangle then adds the bits for its own colours. The class has no fields of its own, so one
 * const instance can serve several users.
 */
#include "framework/graphics/SoftRasterizer3D.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/TriangleRasterizer.h"
#include "framework/graphics/TriangleSetup.h"

namespace Quor {

namespace {

// For 32 bits the depth alone decides, while the 16-bit layouts must match exactly. Zero means
// that no filler fits, and DrawTriangles then draws nothing.
int FormatCode(const plat::PixelLayout& format)
{
    if (format.depth == 32)
        return TriangleFormat8888;
    if (format == plat::PixelLayout::Rgb565())
        return TriangleFormat565;
    if (format == plat::PixelLayout::Rgb555())
        return TriangleFormat555;
    return 0;
}

}  // namespace

const SoftRasterizer3D& SoftRasterizer3D::Instance()
{
    static const SoftRasterizer3D instance;
    return instance;
}

void SoftRasterizer3D::DrawTriangles(const plat::RasterJob& job, const plat::Vertex3D* vertices, int count) const
{
    const int formatCode = FormatCode(job.format);
    if (formatCode == 0 || !job.bits)
        return;
    TextureBlock texture;
    int fillerBits = 0;
    if (job.texels) {
        texture = MakeTextureBlock(job.texels, job.textureWidth, job.textureHeight);
        texture.clearGroups = job.clearGroups;
        fillerBits |= TriangleFillTexture;
        if (job.filtered)
            fillerBits |= TriangleFillFiltered;
    }
    if (job.blend)
        fillerBits |= TriangleFillAlpha;
    const TriangleFillerTable& fillers = job.additive ? AdditiveTriangleFillers() : NormalTriangleFillers();
    const Rect clip(0, 0, job.width, job.height);
    // Every three vertices form a separate triangle and leftovers are ignored: 7 vertices give the
    // triangles starting at 0 and 3.
    for (int i = 0; i + 2 < count; i += 3) {
        TriVertex corners[3];
        for (int k = 0; k < 3; ++k) {
            const plat::Vertex3D& v = vertices[i + k];
            corners[k].x = v.x;
            corners[k].y = v.y;
            corners[k].u = v.tu;
            corners[k].v = v.tv;
            corners[k].color = v.diffuse;
        }
        // Almost every triangle has one colour at all corners, and most of them white: the
        // colour then multiplies every pixel alike (or not at all), so it is applied as a tint
        // instead of being interpolated; the pixels come out the same.
        int bits = fillerBits;
        ColorBlock tint;
        const uint32_t c = corners[0].color;
        if (c != corners[1].color || c != corners[2].color) {
            bits |= TriangleFillVertexColors;
        } else if (c != 0xFFFFFFFFu) {
            // For example, 0x80FF4000 at all corners gives the tint 128, 255, 64, 0. Plain white
            // sets neither bit and leaves the tint at its default.
            bits |= TriangleFillTinted;
            tint = ColorBlock{int32_t(c >> 24), int32_t((c >> 16) & 0xFF), int32_t((c >> 8) & 0xFF), int32_t(c & 0xFF)};
        }
        DrawTriangleStrip(clip, tint, corners, 3, job.texels ? &texture : nullptr, bits, job.bits, job.pitch,
                          formatCode, fillers);
    }
}

}  // namespace Quor
