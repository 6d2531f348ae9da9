#include "framework/graphics/SysFont.h"

#include <cmath>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/SystemFontRenderer.h"

namespace Quor {

int SysFont::PointsToPixels(const int pointSize, const int dotsPerInch)
{
    return int(std::lround(double(pointSize) * dotsPerInch / 72.0));
}

SysFont::SysFont(const std::string& face, const int pointSize, const bool bold, const bool italic, const bool underline,
                 const int dotsPerInch)
    : mFace(face),
      mPixelHeight(PointsToPixels(pointSize, dotsPerInch)),
      mBold(bold),
      mItalic(italic),
      mUnderline(underline)
{
    Init();
}

SysFont::SysFont(const SysFont& other)
    : Font(other),
      mFace(other.mFace),
      mPixelHeight(other.mPixelHeight),
      mBold(other.mBold),
      mItalic(other.mItalic),
      mUnderline(other.mUnderline)
{
    Init();
}

SysFont::~SysFont() = default;

void SysFont::Init()
{
    plat::SystemFontDescription description;
    description.face = mFace;
    description.pixelHeight = mPixelHeight;
    description.bold = mBold;
    description.italic = mItalic;
    description.underline = mUnderline;
    mRenderer = plat::SystemFontRenderer::Create(description);
    mAscent = mRenderer ? mRenderer->GetAscent() : 0;
    mHeight = mRenderer ? mRenderer->GetHeight() : 0;
}

int SysFont::StringWidth(const std::string& text) { return mRenderer ? mRenderer->TextWidth(text) : 0; }

void SysFont::DrawString(Graphics* g, const int x, const int y, const std::string& text, const Color& color,
                         const Rect& /*clip: the context's own clip applies when the image is drawn*/)
{
    if (!mRenderer || g->mDestImage == GetNullImage() || text.empty())
        return;
    // On a surface image the system's text output draws straight onto the surface: the cell's
    // top is one row lower and a shadow or bold copy reaches past the measured cell. Anywhere
    // else the text goes through an image exactly the cell's size, which cuts those copies off.
    const bool onSurface = dynamic_cast<DDImage*>(g->mDestImage) != nullptr;
    const int top = onSurface ? 1 : 0;
    const int extraWidth = onSurface ? int(mSimulateBold) + int(mDrawShadow) : 0;
    const int extraHeight = onSurface ? int(mDrawShadow) : 0;
    const int width = StringWidth(text) + extraWidth;
    const int height = mHeight + extraHeight;
    if (width <= extraWidth || height <= extraHeight)
        return;
    // Only the part of the text cell inside the clip is rendered: a long string must not cost
    // an image of its full width.
    const Rect cell(int(double(g->mTransX) + x), int(double(g->mTransY) + y - mAscent + top), width, height);
    const Rect visible = cell.Intersection(g->mClipRect);
    if (visible.mWidth < 1 || visible.mHeight < 1)
        return;
    const int w = visible.mWidth, h = visible.mHeight;
    const int originX = cell.mX - visible.mX, baseline = cell.mY - visible.mY + mAscent;

    std::vector<uint8_t> face(size_t(w) * size_t(h), 0);
    std::vector<uint8_t> shadow;
    mRenderer->Render(text, originX, baseline, face.data(), w, h, w);
    if (mSimulateBold)
        mRenderer->Render(text, originX + 1, baseline, face.data(), w, h, w);
    if (mDrawShadow) {
        shadow.assign(face.size(), 0);
        mRenderer->Render(text, originX + 1, baseline + 1, shadow.data(), w, h, w);
        if (mSimulateBold)
            mRenderer->Render(text, originX + 2, baseline + 1, shadow.data(), w, h, w);
    }
    // Coverage is the alpha; the colour's own alpha is not used. A shadow pixel is black
    // under the face, so the face's colour is weighed against the combined alpha.
    std::vector<uint32_t> bits(face.size());
    const uint32_t rgb =
        (uint32_t(color.mRed & 0xFF) << 16) | (uint32_t(color.mGreen & 0xFF) << 8) | uint32_t(color.mBlue & 0xFF);
    for (size_t i = 0; i < bits.size(); ++i) {
        const uint32_t a = face[i];
        const uint32_t s = shadow.empty() ? 0 : shadow[i];
        const uint32_t outA = a + s * (255 - a) / 255;
        if (outA == 0) {
            bits[i] = 0;
        } else if (s == 0 || a == 255) {
            bits[i] = (a << 24) | rgb;
        } else {
            const auto weigh = [&](const uint32_t channel) { return channel * a / outA; };
            bits[i] =
                (outA << 24) | (weigh(rgb >> 16 & 0xFF) << 16) | (weigh(rgb >> 8 & 0xFF) << 8) | weigh(rgb & 0xFF);
        }
    }
    MemoryImage image;
    image.SetBits(bits.data(), w, h, true);
    // Drawn untranslated at the visible part's place: the context translates it back.
    g->DrawImage(&image, x + (visible.mX - cell.mX), y - mAscent + top + (visible.mY - cell.mY));
}

}  // namespace Quor
