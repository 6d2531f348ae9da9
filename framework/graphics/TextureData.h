// The textures of one memory image on the 3D device: the image cut into pieces that the device
// accepts (sizes from its limits), the format chosen for the image, and the change count the
// pieces were filled from, so they are refilled only when the pixels moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Device3D.h"

namespace Quor {

class MemoryImage;

enum TextureFormat : int {
    TextureFormatA8R8G8B8 = 1,
    TextureFormatA4R4G4B4 = 2,
    TextureFormatR5G6B5 = 4,
    TextureFormatPalette8 = 8,
};

// The pre-transformed vertex of every primitive.
using TLVertex = plat::Vertex3D;

// Texture size limits of the device.
struct TextureLimits {
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 64;
    int maxHeight = 64;
    int maxAspect = 1;
};

struct TexturePiece {
    std::shared_ptr<plat::Texture3D> texture;
    int width = 0;
    int height = 0;
};

// The part of a piece that a source position falls in, with its texture coordinates.
struct TexturePart {
    const TexturePiece* piece = nullptr;
    float u1 = 0.0f;
    float v1 = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

// The texture size for a requested width and height under the limits (see the piece table).
void GetTextureSize(const TextureLimits& limits, int& width, int& height, bool powerOfTwo, int flags);
// The piece size for one dimension below 1024: a power of two at most 64 past it, or a smaller
// power of two whose last piece is short.
int PieceSizeTable(int size);

// The top four bits of alpha, red, green and blue.
inline uint16_t ToA4R4G4B4(uint32_t c)
{
    return uint16_t(((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F));
}

plat::TextureLayout MakePixelFormat(int format);
// The code whose layout matches exactly, or 0.
int PixelFormatToTextureFormat(const plat::TextureLayout& layout);

struct TextureData {
    std::vector<TexturePiece> pieces;          // row after row
    std::shared_ptr<plat::Palette3D> palette;  // the colours of 8-bit pieces, or null
    int imageWidth = 0;
    int imageHeight = 0;
    int columns = 0;
    int rows = 0;
    int pieceWidth = 64;
    int pieceHeight = 64;
    int changeCount = -1;
    size_t memorySize = 0;  // of the pieces, and 1024 bytes for a palette
    float uScale = 1.0f;
    float vScale = 1.0f;
    int format = 0;
    int flags = 0;

    void CreateLayout(int width, int height, const TextureLimits& limits);
    void ReleaseTextures();
    // Cuts width and height so that the part starting at (x, y) ends inside its piece.
    TexturePart GetTexture(int x, int y, int& width, int& height) const;
    const TexturePiece& Piece(int row, int column) const { return pieces[size_t(row * columns + column)]; }
};

}  // namespace Quor
