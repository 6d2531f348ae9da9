// A font drawn from an installed typeface. Glyph coverage from the platform's font renderer is
// written straight into the alpha of a text image, which is then drawn through the context
// (so its translation, clip and draw mode apply). Metrics come from the face itself.
#pragma once

#include <memory>
#include <string>

#include "framework/graphics/Font.h"

namespace plat {
class SystemFontRenderer;
}

namespace Quor {

class SysFont : public Font {
public:
    // Face name, point size, bold, italic, underline; 96 dots per inch unless given.
    SysFont(const std::string& face, int pointSize, bool bold = false, bool italic = false, bool underline = false,
            int dotsPerInch = 96);
    // The same description; the shadow and simulated-bold flags start off.
    SysFont(const SysFont& other);
    ~SysFont() override;

    // Pixel (character) height of a point size: point size * dpi / 72, rounded.
    static int PointsToPixels(int pointSize, int dotsPerInch);

    int StringWidth(const std::string& text) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override;
    Font* Duplicate() const override { return new SysFont(*this); }

    bool IsValid() const { return mRenderer != nullptr; }  // a face was found

    bool mDrawShadow = false;    // a black copy one pixel right and down, under the text
    bool mSimulateBold = false;  // every pass drawn again one pixel to the right

private:
    void Init();

    std::string mFace;
    int mPixelHeight = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    std::unique_ptr<plat::SystemFontRenderer> mRenderer;  // null when no face was found
};

}  // namespace Quor
