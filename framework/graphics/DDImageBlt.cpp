// Blits of memory images onto the locked surface of a surface image. The source is read from
// its premultiplied native copy in the display's format and its run tables, so transparent
// runs are skipped and opaque runs copied; volatile sources are read raw from their bits.
#include <algorithm>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

namespace Quor {

namespace {

// A blit cut to both images: destination position, source rectangle. False when empty.
bool ClipBlt(int& x, int& y, Rect& src, const MemoryImage& from, int destWidth, int destHeight, bool mirror)
{
    // The source is cut first and the destination second, so the second cut starts from a
    // rectangle that really exists in the image. A source of x -2, width 10, on an 8 wide image
    // becomes x 0, width 8: unmirrored the destination x moves right by 2, mirrored it stays,
    // because the lost columns were at the right end. The arguments may already be changed when
    // the result is false.
    const Rect inSource = src.Intersection(Rect(0, 0, from.GetWidth(), from.GetHeight()));
    // Mirrored, the source's left edge lands on the destination's right end.
    x += mirror ? (src.mX + src.mWidth) - (inSource.mX + inSource.mWidth) : inSource.mX - src.mX;
    y += inSource.mY - src.mY;
    src = inSource;
    const Rect dest = Rect(x, y, src.mWidth, src.mHeight).Intersection(Rect(0, 0, destWidth, destHeight));
    if (dest.mWidth <= 0 || dest.mHeight <= 0)
        return false;
    // What the destination edge removes must come off the matching source side. With x 95, width
    // 10 and a 100 wide target, five columns are lost on the right: unmirrored src.mX stays,
    // mirrored it moves by 105 - 100 = 5, since the source's first columns would have landed
    // there.
    src.mX += mirror ? (x + src.mWidth) - (dest.mX + dest.mWidth) : dest.mX - x;
    src.mY += dest.mY - y;
    src.mWidth = dest.mWidth;
    src.mHeight = dest.mHeight;
    x = dest.mX;
    y = dest.mY;
    return true;
}

// Pixel i of source row y: index into the native copy (palette images: the palette index).
struct SourcePixels {
    const MemoryImage& image;
    // For palette images this holds one converted entry per palette colour and is reached through
    // indices; otherwise it holds one entry per pixel. The lookups do no range check, so callers
    // pass coordinates already cut by ClipBlt.
    const uint32_t* native;
    const uint8_t* indices;
    int width;
    size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    uint32_t Native(int x, int y) const { return indices ? native[indices[Index(x, y)]] : native[Index(x, y)]; }
};

}  // namespace

// Clips against the image's own size before locking, so an empty blit costs no lock, then against
// the size of the surface actually locked. On true the surface is locked and the caller must end
// with UnlockSurface; on false there is nothing to unlock. The second clip continues from the
// values the first one left in x, y and src.
bool DDImage::BeginBlt(LockedSurface& target, const MemoryImage& source, int& x, int& y, Rect& src, bool mirror)
{
    if (!ClipBlt(x, y, src, source, mWidth, mHeight, mirror) || !BeginSurfaceDraw(target))
        return false;
    if (ClipBlt(x, y, src, source, target.width, target.height, mirror))
        return true;
    UnlockSurface();
    return false;
}

// Picks one of four ways: a surface-to-surface blit, a raw blend for volatile sources, a plain
// copy, or the run walk for mirrored, tinted or partly transparent drawing. The order of the tests
// matters, because a volatile source with partial alpha satisfies both volatilePath and runPath
// and has to take the first.
void DDImage::SoftwareBlt(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror)
{
    // Has to come before the alpha queries below, which choose the path.
    source->ScanAlphaFlags();
    source->mDrawn = 1;
    const SurfaceColor c(color);
    DDImage* const surfaceSource = dynamic_cast<DDImage*>(source);
    const bool sourceOnSurface = surfaceSource && surfaceSource->HasSurface();
    const bool volatilePath = !mirror && source->IsVolatile() && !sourceOnSurface && c.white && !mVideoBackBuffer;
    const bool runPath = mirror || source->HasPartialAlpha() || !c.white;
    // Nothing is locked yet at this point. A source that wants video memory is not sent this way
    // when the target does not want it; it falls through to the pixel loops.
    if (!volatilePath && !runPath && sourceOnSurface && !(surfaceSource->mVideoMemoryWanted && !mVideoMemoryWanted)) {
        DirectDrawBlt(surfaceSource, Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect);
        return;
    }
    if (!ReadableSource(source))
        return;
    LockedSurface t;
    Rect src = srcRect;
    if (!BeginBlt(t, *source, x, y, src, mirror))
        return;
    const int dirX = mirror ? -1 : 1;
    // Mirrored drawing still reads the source left to right and writes from the right end
    // backwards. With x 10 and width 4, columns 0 to 3 go to 13, 12, 11 and 10.
    const int startX = mirror ? x + src.mWidth - 1 : x;
    // A nonzero S means all three channels of a 16-bit pixel can be spread over one 32-bit word
    // with gaps between them, then multiplied together. Zero sends the pixel to another formula.
    const uint32_t S = t.SpreadMask();

    if (volatilePath) {
        const uint32_t* const bits = source->HasPalette() ? nullptr : source->GetBits();
        const uint32_t* const palette = source->GetPalette();
        const uint8_t* const indices = source->GetIndices();
        // The surface is already locked here, so this exit has to unlock it too.
        if (!bits && !(palette && indices)) {
            UnlockSurface();
            return;
        }
        const bool standard = gRGBOrder;
        for (int j = 0; j < src.mHeight; ++j)
            for (int i = 0; i < src.mWidth; ++i) {
                const size_t at = size_t(src.mY + j) * size_t(source->GetWidth()) + size_t(src.mX + i);
                const uint32_t P = bits ? bits[at] : palette[indices[at]];
                const uint32_t alpha = P >> 24;
                const int dx = startX + i, dy = y + j;
                const uint32_t pixel = t.Get(dx, dy);
                uint32_t out = 0;
                if (standard && S) {
                    const uint32_t d = Spread(pixel, S);
                    // Builds the source pixel directly in spread form: green goes to the upper
                    // half, red and blue stay in the lower. White on 565 gives 0x07E00000 + 0x1F +
                    // 0xF800 = 0x07E0F81F.
                    const uint32_t q = t.Is565() ? ((P & 0xFC00) << 11) + ((P >> 3) & 0x1F) + ((P >> 8) & 0xF800)
                                                 : ((P >> 3) & 0x1F) + ((P >> 9) & 0x7C00) + ((P & 0xF800) << 10);
                    // The raw source is not premultiplied, so this interpolates from d towards q.
                    // The difference may wrap below zero; adding d back and masking with S settles
                    // it. The weight has 32 steps and tops out at 31, so a 31 over a 0 gives 31 *
                    // 31 >> 5 = 30.
                    out = Fold(((((q - d) * (alpha >> 3)) >> 5) + d) & S);
                } else if (standard && t.depth == 32) {
                    const uint32_t rb =
                        (((((P & 0xFF00FF) - (pixel & 0xFF00FF)) * alpha) >> 8) + (pixel & 0xFF00FF)) & 0xFF00FF;
                    const uint32_t g = (((((P & 0xFF00) - (pixel & 0xFF00)) * alpha) >> 8) + (pixel & 0xFF00)) & 0xFF00;
                    out = rb | g;
                } else {
                    const uint32_t channels[3] = {(P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF};
                    for (int ch = 0; ch < 3; ++ch) {
                        const uint32_t m = t.ch[ch].m;
                        // The order of scaling keeps the products within 32 bits. At 16 bits the
                        // largest is 255 * 255 * 0xF800, just below 2^32; with a mask such as
                        // 0xFF0000 the same product would overflow, so there the channel is
                        // reduced by alpha first.
                        const uint32_t from =
                            t.depth == 16 ? (channels[ch] * alpha * m) >> 8 : m * ((channels[ch] * alpha) >> 8);
                        out += (((pixel & m) * (256 - alpha) + from + (m >> 1)) >> 8) & m;
                    }
                }
                t.Set(dx, dy, out);
            }
        UnlockSurface();
        return;
    }

    const SourcePixels from{*source, source->GetPremultipliedNativeBits(*mDisplay),
                            source->HasPalette() ? source->GetIndices() : nullptr, source->GetWidth()};
    // Native entries carry alpha in their top byte, which must not reach a 16-bit pixel.
    const uint32_t low = t.depth == 16 ? 0xFFFFu : 0xFFFFFFFFu;

    if (!runPath) {
        // Opaque copy: no partial alpha, untinted.
        const bool keyed = source->HasTransparency();
        for (int j = 0; j < src.mHeight; ++j)
            for (int i = 0; i < src.mWidth; ++i) {
                const uint32_t n = from.Native(src.mX + i, src.mY + j);
                // An entry below 0x01000000 has alpha 0. Without partial alpha the remaining
                // entries are opaque and need no blending.
                if (keyed && n < 0x01000000u)
                    continue;
                t.Set(startX + dirX * i, y + j, n & low);
            }
        UnlockSurface();
        return;
    }

    const uint8_t* const runs = source->GetAlphaRuns();
    const bool grey = c.Grey() && (S || t.depth == 32);
    for (int j = 0; j < src.mHeight; ++j) {
        const int dy = y + j;
        int i = 0;
        while (i < src.mWidth) {
            const int sx = src.mX + i, sy = src.mY + j;
            // The table is read at the current pixel, not at a run's start, so a clipped blit can
            // begin in the middle of a run. An entry of 200 with 50 columns left gives 50; an
            // entry of 0 counts as 1, so the loop still advances.
            const int length = std::max(1, std::min(int(runs[from.Index(sx, sy)]), src.mWidth - i));
            const uint32_t first = from.Native(sx, sy);
            // The first pixel speaks for the whole run here and in opaqueRun, so the table must
            // not join transparent, opaque and partly transparent pixels into one run.
            if (first < 0x01000000u) {
                i += length;
                continue;
            }
            const bool opaqueRun = first >= 0xFF000000u;
            for (int k = i; k < i + length; ++k) {
                const uint32_t n = from.Native(src.mX + k, sy);
                const uint32_t alpha = n >> 24;
                const int dx = startX + dirX * k;
                uint32_t out = 0;
                if (c.white) {
                    if (opaqueRun) {
                        out = n & low;
                    } else {
                        const uint32_t pixel = t.Get(dx, dy);
                        if (S) {
                            // The source is premultiplied, so only the destination is scaled.
                            // Alpha 128 gives (256 - 128) >> 3 = 16, half of 32, and the source is
                            // then added as it is.
                            out = Fold(((((256 - alpha) >> 3) * Spread(pixel, S)) >> 5) & S) + (n & 0xFFFF);
                        } else if (t.depth == 16) {
                            out = n;
                            for (const SurfaceChannel& ch : t.ch)
                                out += (((pixel & ch.m) * (256 - alpha)) >> 8) & ch.m;
                            out &= 0xFFFF;
                        } else {
                            out = n + ((((pixel & 0xFF00FF) * (256 - alpha)) >> 8) & 0xFF00FF) +
                                  ((((pixel & 0xFF00) * (256 - alpha)) >> 8) & 0xFF00);
                        }
                    }
                } else {
                    const bool replace = alpha == 255 && c.a == 255;
                    // Image alpha and tint alpha combine into one coverage: 128 and 128 give 128 *
                    // 128 / 255 = 64, which leaves the destination 192 of 256.
                    const uint32_t omega = 256 - alpha * c.a / 255;
                    const uint32_t pixel = replace ? 0 : t.Get(dx, dy);
                    // A grey tint has one factor for all channels, so the packed words can be
                    // multiplied whole. Other tints go channel by channel below.
                    if (grey && S) {
                        const uint32_t f = c.k[0] >> 3;
                        const uint32_t spreadN = Spread(n & 0xFFFF, S);
                        out = replace ? Fold(((spreadN * f) >> 5) & S)
                                      : Fold(((spreadN * f + Spread(pixel, S) * (omega >> 3)) >> 5) & S);
                    } else if (grey) {
                        const uint32_t k = c.k[0];
                        out = replace ? ((((n & 0xFF00FF) * k) >> 8) & 0xFF00FF) | ((((n & 0xFF00) * k) >> 8) & 0xFF00)
                                      : ((((pixel & 0xFF00FF) * omega + (n & 0xFF00FF) * k) >> 8) & 0xFF00FF) |
                                            ((((pixel & 0xFF00) * omega + (n & 0xFF00) * k) >> 8) & 0xFF00);
                    } else {
                        for (int ch = 0; ch < 3; ++ch) {
                            const uint32_t m = t.ch[ch].m;
                            out += replace ? (((n & m) * c.k[ch]) >> 8) & m
                                           : (((pixel & m) * omega + (n & m) * c.k[ch]) >> 8) & m;
                        }
                    }
                }
                t.Set(dx, dy, out);
            }
            i += length;
        }
    }
    UnlockSurface();
}

// Works like the run walk of SoftwareBlt, but with runs made for adding: a run is skipped when its
// colour bits are zero, whatever its alpha, because it would add nothing.
void DDImage::AdditiveBlt(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror)
{
    source->ScanAlphaFlags();
    source->mDrawn = 1;
    LockedSurface t;
    Rect src = srcRect;
    if (!BeginBlt(t, *source, x, y, src, mirror))
        return;
    const SurfaceColor c(color);
    const SourcePixels from{*source, source->GetPremultipliedNativeBits(*mDisplay),
                            source->HasPalette() ? source->GetIndices() : nullptr, source->GetWidth()};
    const uint8_t* const runs = source->GetAdditiveRuns(*mDisplay);
    const int dirX = mirror ? -1 : 1;
    const int startX = mirror ? x + src.mWidth - 1 : x;
    for (int j = 0; j < src.mHeight; ++j) {
        const int sy = src.mY + j, dy = y + j;
        int i = 0;
        while (i < src.mWidth) {
            const int length = std::max(1, std::min(int(runs[from.Index(src.mX + i, sy)]), src.mWidth - i));
            if ((from.Native(src.mX + i, sy) & 0xFFFFFF) == 0) {
                i += length;
                continue;
            }
            for (int k = i; k < i + length; ++k) {
                const uint32_t n = from.Native(src.mX + k, sy);
                const int dx = startX + dirX * k;
                uint32_t add[3];
                for (int ch = 0; ch < 3; ++ch) {
                    // AddChannels is given plain channel values, so each is shifted down to bit 0.
                    // With mask 0xF800 and shift 11, 0x8000 becomes 16, and a tint factor of 128
                    // halves it to 8.
                    const uint32_t value = (n & t.ch[ch].m) >> t.ch[ch].s;
                    add[ch] = c.white ? value : (c.k[ch] * value) / 256;
                }
                t.Set(dx, dy, t.AddChannels(t.Get(dx, dy), add));
            }
            i += length;
        }
    }
    UnlockSurface();
}

}  // namespace Quor
