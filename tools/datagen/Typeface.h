// FreeType faces: DejaVu for every written word and glyph sheet, and the colour emoji
// face for creature and item art. One FreeType library serves the whole run.
#pragma once

#include <map>
#include <string>

#include "tools/datagen/Canvas.h"

struct FT_FaceRec_;

namespace datagen {

// Unicode code point of a Windows-1252 byte (0 where the code page leaves it undefined).
unsigned Cp1252ToUnicode(unsigned char c);

struct Glyph {
    Canvas image;     // white, coverage in alpha
    int left = 0;     // from the pen to the image's left edge
    int top = 0;      // from the baseline up to the image's top edge
    int advance = 0;  // pen advance in whole pixels
};

class Typeface {
public:
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    bool Ok() const { return face_ != nullptr; }
    const std::string& Path() const { return path_; }
    bool HasGlyph(unsigned codePoint) const;
    Glyph Render(unsigned codePoint, int pixelSize);
    int Ascent(int pixelSize);
    int Descent(int pixelSize);  // positive, below the baseline
    // Width of a Windows-1252 string in pixels.
    int Measure(const std::string& text, int pixelSize);
    // Draws a Windows-1252 string with its baseline at y; returns the pen's end.
    float Draw(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, const Rgba& colour);

private:
    void SetSize(int pixelSize);
    std::string path_;
    FT_FaceRec_* face_ = nullptr;
    int size_ = 0;
};

// The colour emoji face holds one bitmap strike; pictures come back at that size
// (about 136 x 128) for the caller to scale.
class EmojiFace {
public:
    explicit EmojiFace(const std::string& path);
    ~EmojiFace();
    EmojiFace(const EmojiFace&) = delete;
    EmojiFace& operator=(const EmojiFace&) = delete;

    bool Ok() const { return face_ != nullptr; }
    // Empty canvas when the face has no such picture.
    const Canvas& Picture(unsigned codePoint);

private:
    FT_FaceRec_* face_ = nullptr;
    std::map<unsigned, Canvas> cache_;
};

}  // namespace datagen
