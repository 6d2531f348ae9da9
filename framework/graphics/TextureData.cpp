/*
 * Cuts an image into a grid of textures that a device accepts and maps source positions to places
 * in them. CreateLayout picks the sizes through GetTextureSize, which looks them up in a table or
 * rounds them up to powers of two; the last column, last row and corner are sized separately for
 * what remains there. It has to run before GetTexture can find a piece. The textures themselves
 * are held and released here, not created.
 */
#include "framework/graphics/TextureData.h"

#include <algorithm>
#include <array>

namespace Quor {

namespace {

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

int PieceSizeTable(int size)
{
    static const std::array<int, 1024> table = [] {
        std::array<int, 1024> entries{};
        for (int i = 0; i < 1024; ++i) {
            const int b = NextPowerOfTwo(i);
            // Up to 64 unused pixels are accepted: 200 gives 256. Otherwise the size is halved
            // until the remainder is below 64 or a power of two: 300 gives 256 (remainder 44),
            // while 400 leaves 144 at 256 and so drops to 128 (remainder 16).
            if (b - i <= 64) {
                entries[size_t(i)] = b;
                continue;
            }
            int c = b / 2;
            while (c > 1 && i % c >= 64 && !IsPowerOfTwo(i % c))
                c /= 2;
            entries[size_t(i)] = c;
        }
        return entries;
    }();
    // Larger sizes share the last entry, 1024, so a width of 1500 under a limit of 2048 gets
    // pieces 1024 wide.
    return table[size_t(std::clamp(size, 0, 1023))];
}

void GetTextureSize(const TextureLimits& limits, int& width, int& height, bool powerOfTwo, int flags)
{
    if (flags & 2) {  // TextureFlagForce64
        width = 64;
        height = 64;
        return;
    }
    const bool pow2 = powerOfTwo || (flags & 1) != 0;  // TextureFlagMinSubdivide
    const auto size = [pow2](int value, int maximum) {
        if (value >= maximum)
            return maximum;
        return pow2 ? NextPowerOfTwo(value) : PieceSizeTable(value);
    };
    width = std::max(size(width, limits.maxWidth), limits.minWidth);
    height = std::max(size(height, limits.maxHeight), limits.minHeight);
    // The shorter side is doubled until the ratio fits: 256 by 64 with a maxAspect of 1 becomes
    // 256 by 256. The loops need a maxAspect of at least 1 to end.
    const long aspect = limits.maxAspect;
    if (height < width && aspect * height < width) {
        while (aspect * height < width)
            height *= 2;
    } else if (width < height && aspect * width < height) {
        while (aspect * width < height)
            width *= 2;
    }
}

plat::TextureLayout MakePixelFormat(int format)
{
    switch (format) {
    case TextureFormatA8R8G8B8:
        return plat::TextureLayout::Argb8888();
    case TextureFormatA4R4G4B4:
        return plat::TextureLayout::Argb4444();
    case TextureFormatR5G6B5:
        return plat::TextureLayout::Rgb565();
    default:
        return plat::TextureLayout::Palette8();
    }
}

int PixelFormatToTextureFormat(const plat::TextureLayout& layout)
{
    for (const int format : {TextureFormatA8R8G8B8, TextureFormatA4R4G4B4, TextureFormatR5G6B5, TextureFormatPalette8})
        if (MakePixelFormat(format) == layout)
            return format;
    return 0;
}

void TextureData::CreateLayout(int width, int height, const TextureLimits& limits)
{
    imageWidth = width;
    imageHeight = height;
    int pw = width, ph = height;
    GetTextureSize(limits, pw, ph, false, flags);
    pieceWidth = pw;
    pieceHeight = ph;
    // With limits of 64 to 256, maxAspect 4 and no flags, a 300 by 100 image gets pieces of 256 by
    // 128; the 44 columns left over get a texture of 64 by 128.
    int lastColumnW = width % pw, lastColumnH = ph;
    if (lastColumnW == 0)
        lastColumnW = pw;
    else
        GetTextureSize(limits, lastColumnW, lastColumnH, true, flags);
    int lastRowW = pw, lastRowH = height % ph;
    if (lastRowH == 0)
        lastRowH = ph;
    else
        GetTextureSize(limits, lastRowW, lastRowH, true, flags);
    // Both sides are already sized; this call settles the aspect ratio for the two together.
    int cornerW = lastColumnW, cornerH = lastRowH;
    GetTextureSize(limits, cornerW, cornerH, true, flags);
    columns = (width + pw - 1) / pw;
    rows = (height + ph - 1) / ph;
    pieces.assign(size_t(columns) * size_t(rows), TexturePiece{nullptr, pw, ph});
    for (int row = 0; row < rows; ++row) {
        TexturePiece& last = pieces[size_t(row * columns + columns - 1)];
        last.width = lastColumnW;
        last.height = lastColumnH;
    }
    // Overwrites the corner set by the column loop, which is why the corner's own size is written
    // last.
    for (int column = 0; column < columns; ++column) {
        TexturePiece& last = pieces[size_t((rows - 1) * columns + column)];
        last.width = lastRowW;
        last.height = lastRowH;
    }
    if (!pieces.empty()) {
        pieces.back().width = cornerW;
        pieces.back().height = cornerH;
    }
    uScale = float(width) / float(pw);
    vScale = float(height) / float(ph);
}

void TextureData::ReleaseTextures()
{
    // The grid and its sizes stay, so the pieces can be filled again without a new layout.
    for (TexturePiece& piece : pieces)
        piece.texture.reset();
    memorySize = 0;
}

TexturePart TextureData::GetTexture(int x, int y, int& width, int& height) const
{
    TexturePart part;
    const int column = x / pieceWidth, row = y / pieceHeight;
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        width = height = 0;
        return part;
    }
    const TexturePiece& piece = Piece(row, column);
    const int left = x % pieceWidth, top = y % pieceHeight;
    // The cut is at the piece's edge: with a piece 256 wide, x = 200 and width = 90 come back as
    // width 56, and u runs from 0.78 to 1. The caller continues at x + width for the rest.
    width = std::min(width, piece.width - left);
    height = std::min(height, piece.height - top);
    // Points into the pieces vector, so the part must not be used after another CreateLayout.
    part.piece = &piece;
    part.u1 = float(left) / float(piece.width);
    part.v1 = float(top) / float(piece.height);
    part.u2 = float(left + width) / float(piece.width);
    part.v2 = float(top + height) / float(piece.height);
    return part;
}

}  // namespace Quor
