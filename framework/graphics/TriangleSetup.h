// Software triangle drawing: a strip of float vertices is cut against the clip rectangle,
// turned into 16.16 records and handed, as a fan per surviving polygon, to the scan-line filler
// that fits what the drawing needs (see TriangleRasterizer.h).
#pragma once

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleRasterizer.h"

namespace Quor {

class MemoryImage;

// Draws the strip v[0..count) (triangle i is v[i], v[i+1], v[i+2], the last two swapped for
// odd i) into the destination. The source may be null (untextured); a format code without
// fillers draws nothing. The fillers add instead of blending in the additive draw mode.
void TriangleSetup(const Rect& clip, const Color& color, const TriVertex* vertices, int count, MemoryImage* source,
                   uint8_t* bits, int pitch, int formatCode, bool blend, bool vertexColors,
                   int drawMode = DrawModeNormal);

// The same without images: the caller gives the texture block (or null), the index bits of
// TriangleFillerBits apart from the format, and the table to choose from.
void DrawTriangleStrip(const Rect& clip, const ColorBlock& color, const TriVertex* vertices, int count,
                       const TextureBlock* texture, int fillerBits, uint8_t* bits, int pitch, int formatCode,
                       const TriangleFillerTable& fillers);

// The source rectangle as a quad centred on the origin, moved through the matrix to (x, y) and
// drawn as a strip (the source must be given).
void DrawTransformedQuad(MemoryImage* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearBlend, uint8_t* bits,
                         int pitch, int formatCode);

// Separate triangles moved by the offset; a triangle with a vertex colour is tinted per vertex.
void DrawTriangleList(MemoryImage* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                      const Color& color, int drawMode, float offsetX, float offsetY, bool linearBlend, uint8_t* bits,
                      int pitch, int formatCode);

// The filler bits (TriangleFillerBits) for a draw; the source's alpha flags are scanned first.
int TriangleFillerBits(MemoryImage* source, const Color& color, bool blend, bool vertexColors);

// The texture block of 32-bit texels of the given size.
TextureBlock MakeTextureBlock(const uint32_t* bits, int width, int height);

}  // namespace Quor
