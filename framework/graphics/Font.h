// What the drawing context and the widgets measure and draw text with. Two kinds exist: image
// fonts (glyph sheets described by a font descriptor) and system fonts (installed typefaces).
// Text is single-byte Windows-1252.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Quor {

class Graphics;

class Font {
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int GetAscent() const { return mAscent; }
    virtual int GetAscentPadding() const { return mAscentPadding; }
    // A descriptor may set any int: the sums below are clamped, never wrapped.
    virtual int GetDescent() const { return Saturate(int64_t(mHeight) - mAscent); }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return Saturate(int64_t(mHeight) + mLineSpacingOffset); }

    virtual int StringWidth(const std::string& text);
    virtual int CharWidth(char c);
    // What the character adds after the previous one (0 for none).
    virtual int CharWidthKern(char c, char previous);
    // y is the baseline; x and y are untranslated: the font applies the context's translation.
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip);
    // A new font equal to this one, owned by the caller.
    virtual Font* Duplicate() const = 0;

protected:
    static int Saturate(int64_t v)
    {
        return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    int mAscent = 0;             // top of the cell to the baseline, pixels
    int mAscentPadding = 0;      // top of the ascent that wrapped text does not reserve
    int mHeight = 0;             // top of the cell to its bottom
    int mLineSpacingOffset = 0;  // added to the height between baselines
};

}  // namespace Quor
