/*
 * Opens font files with FreeType and turns glyphs into canvases. Text passes byte by byte through
 * the code page conversion, is rendered at the wanted size, tinted and drawn at a moving pen.
 * Colour pictures are looked up by code point and kept in a cache. A face that fails to open stays
 * null: its methods then return empty glyphs, zero sizes or empty pictures.
 */
#include "tools/datagen/Typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

namespace datagen {

namespace {

FT_Library Library()
{
    // The initialiser runs once, on the first call. A failure is remembered as null, so every
    // later attempt to open a face fails too.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            std::fprintf(stderr, "datagen: FreeType failed to start\n");
            return FT_Library(nullptr);
        }
        return lib;
    }();
    return library;
}

const unsigned kHighHalf[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

unsigned Cp1252ToUnicode(unsigned char c)
{
    // Only 0x80..0x9F need the table, indexed from 0x80; other bytes equal their code points, so
    // 0xE9 stays 0xE9.
    if (c >= 0x80 && c < 0xA0)
        return kHighHalf[c - 0x80];
    return c;
}

Typeface::Typeface(const std::string& path) : path_(path)
{
    FT_Library lib = Library();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face_) != 0) {
        std::fprintf(stderr, "datagen: cannot open font %s\n", path.c_str());
        face_ = nullptr;
    }
}

Typeface::~Typeface()
{
    if (face_)
        FT_Done_Face(face_);
}

void Typeface::SetSize(int pixelSize)
{
    // Skips FreeType's resizing when the size is unchanged. The face is used unchecked, so callers
    // must test face_ first.
    if (pixelSize != size_) {
        FT_Set_Pixel_Sizes(face_, 0, pixelSize);
        size_ = pixelSize;
    }
}

bool Typeface::HasGlyph(unsigned codePoint) const { return face_ && FT_Get_Char_Index(face_, codePoint) != 0; }

Glyph Typeface::Render(unsigned codePoint, int pixelSize)
{
    Glyph g;
    if (!face_)
        return g;
    SetSize(pixelSize);
    // A code point the font lacks loads the font's missing-glyph shape and not an error, so ask
    // HasGlyph when that matters.
    if (FT_Load_Char(face_, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.image = Canvas(int(bm.width), int(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x) {
            // Rows are pitch bytes apart, which may be more than the width. All four channels get
            // the coverage, which is white with premultiplied alpha.
            const float a = bm.buffer[y * bm.pitch + x] / 255.0f;
            float* p = g.image.At(int(x), int(y));
            p[0] = p[1] = p[2] = p[3] = a;
        }
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // FreeType counts in 64ths of a pixel: an advance of 650 is 10.16 pixels and becomes 10.
    g.advance = int(std::lround(slot->advance.x / 64.0));
    return g;
}

int Typeface::Ascent(int pixelSize)
{
    if (!face_)
        return 0;
    SetSize(pixelSize);
    return int(std::ceil(face_->size->metrics.ascender / 64.0));
}

int Typeface::Descent(int pixelSize)
{
    if (!face_)
        return 0;
    SetSize(pixelSize);
    // FreeType's descender is negative below the baseline, so it is negated and then rounded up:
    // -300 gives 5 pixels.
    return int(std::ceil(-face_->size->metrics.descender / 64.0));
}

int Typeface::Measure(const std::string& text, int pixelSize)
{
    int w = 0;
    // Adds the same whole-pixel advances as Draw, without kerning, so the measured width matches
    // the pen's travel.
    for (const char c : text)
        w += Render(Cp1252ToUnicode(static_cast<unsigned char>(c)), pixelSize).advance;
    return w;
}

float Typeface::Draw(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, const Rgba& colour)
{
    for (const char c : text) {
        const Glyph g = Render(Cp1252ToUnicode(static_cast<unsigned char>(c)), pixelSize);
        const Canvas tinted = g.image.Silhouette(colour);
        // Rounding x keeps glyphs on whole pixel columns; y is used as given, so a fractional
        // baseline is passed on.
        canvas.Draw(tinted, std::round(x) + g.left, y - g.top);
        x += g.advance;
    }
    return x;
}

EmojiFace::EmojiFace(const std::string& path)
{
    FT_Library lib = Library();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face_) != 0) {
        std::fprintf(stderr, "datagen: cannot open emoji font %s\n", path.c_str());
        face_ = nullptr;
        return;
    }
    // The face carries bitmap strikes only; take the first (109 px).
    if (face_->num_fixed_sizes > 0)
        FT_Select_Size(face_, 0);
}

EmojiFace::~EmojiFace()
{
    if (face_)
        FT_Done_Face(face_);
}

const Canvas& EmojiFace::Picture(unsigned codePoint)
{
    // Misses are cached as empty canvases, so a missing picture is looked up once. Map entries do
    // not move, so a returned reference stays valid while this face lives.
    const auto found = cache_.find(codePoint);
    if (found != cache_.end())
        return found->second;
    Canvas pic;
    if (face_) {
        const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
        if (index != 0 && FT_Load_Glyph(face_, index, FT_LOAD_COLOR | FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = face_->glyph->bitmap;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                pic = Canvas(int(bm.width), int(bm.rows));
                for (unsigned y = 0; y < bm.rows; ++y)
                    for (unsigned x = 0; x < bm.width; ++x) {
                        const unsigned char* s = bm.buffer + y * bm.pitch + x * 4;  // premultiplied BGRA
                        float* p = pic.At(int(x), int(y));
                        // Swaps blue and red into the canvas's RGBA order; the colours stay
                        // premultiplied.
                        p[0] = s[2] / 255.0f;
                        p[1] = s[1] / 255.0f;
                        p[2] = s[0] / 255.0f;
                        p[3] = s[3] / 255.0f;
                    }
            }
        }
    }
    return cache_.emplace(codePoint, std::move(pic)).first->second;
}

}  // namespace datagen
