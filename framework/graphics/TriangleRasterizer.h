// Scan-line fillers for triangles given in 16.16 fixed point, over a plain pixel buffer
// (pointer, pitch, format code). Nothing here knows about images: the memory images' triangle
// set-up, the surface images and a software 3D device all hand their geometry to the same
// fillers.
//
// Coverage follows the usual top-left convention with pixel centres at whole coordinates: a
// pixel is filled when its centre lies inside the triangle, or on a left or top edge. Two
// triangles that share an edge therefore fill each pixel along it exactly once, so strips,
// fans and meshes blend without seams or doubled pixels.
#pragma once

#include <array>
#include <cstdint>

namespace Quor {

// A vertex as the fillers take it: every field 16.16 fixed point. Colour channels are
// channel * 65536 (0..255); u and v are in texel units of the texture.
struct TriRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t a = 0;
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t u = 0;
    int32_t v = 0;
};

// The texture of a textured filler: 32-bit 0xAARRGGBB texels, row-major.
struct TextureBlock {
    const uint32_t* bits = nullptr;
    int32_t shift = 16;  // 16 - floor(log2 width); a width below 2 counts as log 0
    int32_t maxU = 0;    // (width - 1) * 65536
    int32_t maxV = 0;    // (height - 1) * 65536
    int32_t width = 0;
    int32_t size = 0;  // width * height
    int32_t height = 0;
    // Optional: per row, one byte per plat::kClearGroupTexels texels, 1 when all of them are
    // transparent (plat::BuildClearGroups); such groups are passed over unread.
    const uint8_t* clearGroups = nullptr;
};

// The tint, each channel 0..255.
struct ColorBlock {
    int32_t a = 255;
    int32_t r = 255;
    int32_t g = 255;
    int32_t b = 255;
};

// Destination pixel formats.
enum TriangleFormat : int {
    TriangleFormat8888 = 0x8888,  // 32-bit, the destination's alpha is kept up to date
    TriangleFormat888 = 0x888,    // 32-bit, alpha not kept (written opaque)
    TriangleFormat565 = 0x565,    // 16-bit r5 g6 b5
    TriangleFormat555 = 0x555,    // 16-bit x1 r5 g5 b5
};

// Bits of a filler's index in the table.
enum TriangleFillerBits : int {
    TriangleFillTexture = 0x10,       // sample the texture
    TriangleFillAlpha = 0x08,         // the texture has alpha to blend by
    TriangleFillVertexColors = 0x04,  // multiply by the interpolated vertex colour
    TriangleFillTinted = 0x02,        // multiply by the colour block
    TriangleFillFiltered = 0x01,      // bilinear sampling instead of the nearest texel
};

// 0x00, 0x20, 0x40 or 0x60 for the formats above; -1 for a code no filler handles.
int TriangleFormatIndex(int formatCode);

// Fills one triangle. The records must lie inside the destination (the set-up clips them);
// the texture is only read by textured fillers and may be null otherwise.
using TriangleFiller = void (*)(const TriRecord& v0, const TriRecord& v1, const TriRecord& v2, uint8_t* bits, int pitch,
                                const TextureBlock* texture, const ColorBlock& color);
using TriangleFillerTable = std::array<TriangleFiller, 128>;

// The fillers that blend by alpha (normal drawing) and those that add, clamped at 255, with
// the destination's alpha kept (additive drawing). Every entry is set.
const TriangleFillerTable& NormalTriangleFillers();
const TriangleFillerTable& AdditiveTriangleFillers();

}  // namespace Quor
