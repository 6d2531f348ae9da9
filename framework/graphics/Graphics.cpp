// Temporary stand-in until the drawing context lands: state keeping and plain fills only.
#include "framework/graphics/Graphics.h"

#include "framework/graphics/Font.h"

namespace Quor {

namespace {
inline int Translated(const float translation, const int v) { return int(double(translation) + double(v)); }
inline Rect WholeImage(const Image* image) {
    return image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect();
}
}  // namespace

Graphics::Graphics(Image* destImage) {
    mDestImage = destImage;
    mClipRect = WholeImage(mDestImage);
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics* Graphics::Create() const { return new Graphics(*this); }

void Graphics::SaveState() { mStateStack.push_back(*this); }

void Graphics::RestoreState() {
    if (mStateStack.empty())
        return;
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(const int dx, const int dy) {
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::ClipRect(const int x, const int y, const int width, const int height) {
    mClipRect = mClipRect.Intersection(Rect(Translated(mTransX, x), Translated(mTransY, y), width, height));
}

void Graphics::FillRect(const int x, const int y, const int width, const int height) {
    if (!mDestImage || mColor.mAlpha == 0)
        return;
    const Rect r = Rect(Translated(mTransX, x), Translated(mTransY, y), width, height).Intersection(mClipRect);
    mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::DrawRect(const int x, const int y, const int width, const int height) {
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawLine(int, int, int, int) {}
void Graphics::DrawImage(Image*, int, int) {}
void Graphics::DrawImage(Image*, int, int, const Rect&) {}
void Graphics::DrawBoxFromImage(const Rect&, Image*) {}
void Graphics::DrawBoxFromImage(const Rect&, const Rect&, Image*) {}

void Graphics::DrawString(const std::string& text, const int x, const int y) {
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

int Graphics::DrawTaggedString(const std::string&, int, int, int, int, bool, int, int, int) { return 0; }
int Graphics::DrawWrappedText(const std::string&, const Rect&, int, int) { return 0; }
int Graphics::MeasureWrappedHeight(const std::string&, int, int) const { return 0; }

}  // namespace Quor
