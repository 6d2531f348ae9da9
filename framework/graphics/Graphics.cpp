/*
 * Turns drawing calls made in a caller's own coordinates into calls on the destination image.
 * Shapes and pictures get the translation added and are cut to the clip rectangle, or carry it
 * along for the image to apply. The clip is held in destination pixels, so a later translation
 * does not move it. Text passes through layers: wrapping picks the line breaks, the tagged reader
 * splits a line into coloured runs, and the font draws each run. Saved states and context copies
 * let a callee change the shared state and leave the caller's as it was.
 */
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "framework/graphics/Font.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Transform2D.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

// int coordinate + float translation, summed in double and truncated toward zero
inline int Translated(const float translation, const int v) { return int(double(translation) + double(v)); }

inline Rect WholeImage(const Image* image) { return Rect(0, 0, image->GetWidth(), image->GetHeight()); }

inline bool SourceFits(const Image* image, const Rect& src)
{
    // A negative origin or extent would read outside the source's pixels.
    return src.mX >= 0 && src.mY >= 0 && src.mWidth >= 0 && src.mHeight >= 0 &&
           src.mX + src.mWidth <= image->GetWidth() && src.mY + src.mHeight <= image->GetHeight();
}

}  // namespace

Image* GetNullImage()
{
    static Image nullImage;
    return &nullImage;
}

// A null destination becomes the shared null image, so drawing methods can use mDestImage without
// a null test. The clip starts as the whole destination.
Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage ? destImage : GetNullImage();
    mClipRect = WholeImage(mDestImage);
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics* Graphics::Create() const { return new Graphics(*this); }

void Graphics::SaveState() { mStateStack.push_back(*this); }

void Graphics::RestoreState()
{
    if (mStateStack.empty())
        return;
    // The cast picks the base struct's assignment, because Graphics deletes its own; the stack is
    // not part of what is assigned.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(const int dx, const int dy)
{
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::TranslateF(const float dx, const float dy)
{
    mTransX += dx;
    mTransY += dy;
}

void Graphics::ClearClipRect() { mClipRect = WholeImage(mDestImage); }

Rect Graphics::TranslateRect(const Rect& rect) const
{
    return Rect(Translated(mTransX, rect.mX), Translated(mTransY, rect.mY), rect.mWidth, rect.mHeight);
}

// The old clip plays no part here. Intersecting with the whole image keeps the result inside the
// destination, which calls without a clip argument, such as Blt, rely on.
void Graphics::SetClipRect(const int x, const int y, const int width, const int height)
{
    mClipRect = TranslateRect(Rect(x, y, width, height)).Intersection(WholeImage(mDestImage));
}

void Graphics::SetClipRect(const Rect& rect) { SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::ClipRect(const int x, const int y, const int width, const int height)
{
    mClipRect = mClipRect.Intersection(TranslateRect(Rect(x, y, width, height)));
}

// ---- primitives

void Graphics::FillRect(const int x, const int y, const int width, const int height)
{
    if (mColor.mAlpha == 0)
        return;
    mDestImage->FillRect(TranslateRect(Rect(x, y, width, height)).Intersection(mClipRect), mColor, mDrawMode);
}

void Graphics::DrawRect(const int x, const int y, const int width, const int height)
{
    if (mColor.mAlpha == 0)
        return;
    // The outline covers one pixel more than the given size each way: 4 by 3 touches 5 by 4
    // pixels. All of it must be visible, since the image's DrawRect takes no clip.
    const Rect full(Translated(mTransX, x), Translated(mTransY, y), width + 1, height + 1);
    if (full.Intersection(mClipRect) == full) {
        mDestImage->DrawRect(Rect(full.mX, full.mY, width, height), mColor, mDrawMode);
        return;
    }
    // A partly hidden outline becomes four strips, each clipped by FillRect. The sides start one
    // row down and are height - 1 tall, so a translucent colour does not blend the corner pixels
    // twice.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

// One axis of the line clip: a is clipped to [low, high - 1], b interpolated along.
static bool ClipAxis(double& a1, double& b1, double& a2, double& b2, const double low, const double high)
{
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 < low) {
        if (a2 < low)
            return false;
        // Moves b along the slope by as much as a falls short of low: from (-10, 0) to (10, 20)
        // with low 0, b1 becomes 10. The divisor can't be zero, as a2 is not below low.
        b1 += (b2 - b1) / (a2 - a1) * (low - a1);
        a1 = low;
    }
    if (a2 >= high) {
        if (a1 >= high)
            return false;
        // high is one past the last pixel, so with high 100 a line from (0, 0) to (198, 198) ends
        // at (99, 99).
        b2 += (b2 - b1) / (a2 - a1) * (high - 1 - a2);
        a2 = high - 1;
    }
    return true;
}

// The second pass works on what the first one left, with x and y exchanged. A clip without width
// or height rejects the line, since low then equals high.
bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    const Rect& c = mClipRect;
    return ClipAxis(x1, y1, x2, y2, c.mX, double(c.mX) + c.mWidth) &&
           ClipAxis(y1, x1, y2, x2, c.mY, double(c.mY) + c.mHeight);
}

// Both line styles share this path and differ in the method op points to. The translation keeps
// its fraction here, unlike in the rectangle calls.
void Graphics::DrawLineWith(LineOp op, const int x1, const int y1, const int x2, const int y2)
{
    double ax = double(mTransX) + x1, ay = double(mTransY) + y1;
    double bx = double(mTransX) + x2, by = double(mTransY) + y2;
    if (ClipLine(ax, ay, bx, by))
        (mDestImage->*op)(ax, ay, bx, by, mColor, mDrawMode);
}

void Graphics::DrawLine(const int x1, const int y1, const int x2, const int y2)
{
    DrawLineWith(&Image::DrawLine, x1, y1, x2, y2);
}

void Graphics::DrawLineAA(const int x1, const int y1, const int x2, const int y2)
{
    DrawLineWith(&Image::DrawLineAA, x1, y1, x2, y2);
}

// ---- images

void Graphics::DrawImage(Image* image, const int x, const int y)
{
    if (!image)
        return;
    if (mScaleX != 1.0f || mScaleY != 1.0f) {
        DrawImage(image, x, y, WholeImage(image));
        return;
    }
    const int X = Translated(mTransX, x), Y = Translated(mTransY, y);
    const Rect r = Rect(X, Y, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1)
        return;
    // What the clip cut off at the left or top is skipped in the source too: with X at -3 and r.mX
    // at 0, copying begins at source column 3.
    mDestImage->Blt(image, r.mX, r.mY, Rect(r.mX - X, r.mY - Y, r.mWidth, r.mHeight), ImageTint(), mDrawMode);
}

void Graphics::DrawImage(Image* image, const int x, const int y, const Rect& srcRect)
{
    if (!image || !SourceFits(image, srcRect))
        return;
    const int X = Translated(mTransX, x), Y = Translated(mTransY, y);
    if (mScaleX != 1.0f || mScaleY != 1.0f) {
        // The size is rounded up, so 5 columns at scale 1.5 give 7.5 and then 8. The position is
        // scaled about the scale origin and rounded down: X 10 with origin 4 and scale 2 lands on
        // 6 * 2 + 4 = 16.
        const int w = int(std::ceil(float(srcRect.mWidth) * mScaleX));
        const int h = int(std::ceil(float(srcRect.mHeight) * mScaleY));
        const int dx = int(std::floor((float(X) - mScaleOrigX) * mScaleX) + mScaleOrigX);
        const int dy = int(std::floor((float(Y) - mScaleOrigY) * mScaleY) + mScaleOrigY);
        // The clip is handed on with the uncut rectangles, because trimming the destination alone
        // would change the stretch ratio.
        mDestImage->StretchBlt(image, Rect(dx, dy, w, h), srcRect, mClipRect, ImageTint(), mDrawMode, mFastStretch);
        return;
    }
    const Rect r = Rect(X, Y, srcRect.mWidth, srcRect.mHeight).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1)
        return;
    mDestImage->Blt(image, r.mX, r.mY, Rect(srcRect.mX + r.mX - X, srcRect.mY + r.mY - Y, r.mWidth, r.mHeight),
                    ImageTint(), mDrawMode);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect)
{
    if (!image)
        return;
    mDestImage->StretchBlt(image, TranslateRect(destRect), srcRect, mClipRect, ImageTint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageMirror(Image* image, const int x, const int y)
{
    if (image)
        DrawImageMirror(image, x, y, WholeImage(image));
}

void Graphics::DrawImageMirror(Image* image, const int x, const int y, const Rect& srcRect)
{
    if (!image || !SourceFits(image, srcRect))
        return;
    const int X = Translated(mTransX, x), Y = Translated(mTransY, y);
    const Rect r = Rect(X, Y, srcRect.mWidth, srcRect.mHeight).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1)
        return;
    // Mirrored, the part cut off at the destination's right edge is the source's left side.
    const int srcX = srcRect.mX + (X + srcRect.mWidth) - (r.mX + r.mWidth);
    // With X 0, a 10-pixel source from column 0 and a clip ending at 6, srcX is 10 - 6 = 4. Rows
    // are not flipped, so the top cut is simply added.
    mDestImage->BltMirror(image, r.mX, r.mY, Rect(srcX, srcRect.mY + r.mY - Y, r.mWidth, r.mHeight), ImageTint(),
                          mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, const bool mirror)
{
    if (!image)
        return;
    if (!mirror) {
        DrawImage(image, destRect, srcRect);
        return;
    }
    mDestImage->StretchBltMirror(image, TranslateRect(destRect), srcRect, mClipRect, ImageTint(), mDrawMode,
                                 mFastStretch);
}

void Graphics::DrawImageF(Image* image, const float x, const float y)
{
    if (image)
        DrawImageF(image, x, y, WholeImage(image));
}

void Graphics::DrawImageF(Image* image, const float x, const float y, const Rect& srcRect)
{
    if (image)
        mDestImage->BltF(image, x + mTransX, y + mTransY, srcRect, mClipRect, ImageTint(), mDrawMode);
}

void Graphics::DrawImageRotated(Image* image, const int x, const int y, const double angle, const int centerX,
                                const int centerY, const Rect* srcRect)
{
    DrawImageRotatedF(image, float(x), float(y), angle, float(centerX), float(centerY), srcRect);
}

// The centre is measured from the picture's own top left corner, so it gets no translation, while
// x and y do. A null srcRect means the whole image.
void Graphics::DrawImageRotatedF(Image* image, const float x, const float y, const double angle, const float centerX,
                                 const float centerY, const Rect* srcRect)
{
    if (!image)
        return;
    const Rect src = srcRect ? *srcRect : WholeImage(image);
    mDestImage->BltRotated(image, x + mTransX, y + mTransY, src, mClipRect, ImageTint(), mDrawMode, angle, centerX,
                           centerY);
}

void Graphics::DrawImageRotatedF(Image* image, const float x, const float y, const double angle)
{
    if (image)
        DrawImageRotatedF(image, x, y, angle, float(image->GetWidth()) * 0.5f, float(image->GetHeight()) * 0.5f);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, const float x, const float y)
{
    if (image)
        mDestImage->BltTransformed(image, x + mTransX, y + mTransY, matrix, mClipRect, ImageTint(), mDrawMode, srcRect,
                                   mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, Transform2D& transform, const float x, const float y)
{
    DrawImageTransformHelper(image, transform, x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, Transform2D& transform, const float x, const float y)
{
    DrawImageTransformHelper(image, transform, x, y, true);
}

// Tries matrix, rotation, plain flip, scale and plain move in that order. mComplex must be tested
// first, because each later branch reads just some of the transform's fields and would ignore the
// rest.
void Graphics::DrawImageTransformHelper(Image* image, Transform2D& t, const float x, const float y, const bool useFloat)
{
    if (!image)
        return;
    const Rect src = WholeImage(image);
    const float hw = float(src.mWidth) * 0.5f;
    const float hh = float(src.mHeight) * 0.5f;
    if (t.mComplex || (useFloat && mDestImage && mDestImage->UsesD3D())) {
        DrawImageMatrix(image, t.GetMatrix(), src, x, y);
        return;
    }
    if (t.mHaveRot) {
        // The first translation shifts the picture against the pivot, so the pivot moves the other
        // way within it: a 20-wide picture with mTransX1 4 has cx 6. Subtracting cx in px keeps
        // the pivot at x + mTransX2, plus the half pixel.
        const float cx = hw - t.mTransX1, cy = hh - t.mTransY1;
        const float px = x + t.mTransX2 - cx + 0.5f, py = y + t.mTransY2 - cy + 0.5f;
        if (useFloat)
            DrawImageRotatedF(image, px, py, t.mRot, cx, cy, &src);
        else
            DrawImageRotated(image, int(px), int(py), t.mRot, int(cx), int(cy), &src);
        return;
    }
    // A plain left-right flip needs no stretching. Adding 0.5 before the cast rounds positive
    // positions to the nearest pixel: 7.6 becomes int(8.1), which is 8.
    if (t.mHaveScale && t.mScaleX == -1.0f && t.mScaleY == 1.0f) {
        DrawImageMirror(image, int(t.mTransX1 + x + t.mTransX2 - hw + 0.5f),
                        int(t.mTransY1 + y + t.mTransY2 - hh + 0.5f), src);
        return;
    }
    if (t.mHaveScale) {
        const float sw = t.mScaleX * hw, sh = t.mScaleY * hh;
        Rect dest(int(x + t.mTransX2 - sw), int(y + t.mTransY2 - sh), int(2 * sw), int(2 * sh));
        // A negative scale gives a negative extent whose origin is the far edge: the same area
        // as the positive extent starting that far to the left (or up).
        if (dest.mWidth < 0) {
            // For x 100, mTransX2 0, a 20-wide picture and scale -2, the origin is 120 and the
            // width -40; they become 80 and 40.
            dest.mX += dest.mWidth;
            dest.mWidth = -dest.mWidth;
        }
        if (dest.mHeight < 0) {
            dest.mY += dest.mHeight;
            dest.mHeight = -dest.mHeight;
        }
        DrawImageMirror(image, dest, src, t.mScaleX == -1.0f);
        return;
    }
    const float px = t.mTransX1 + x + t.mTransX2 - hw + 0.5f;
    const float py = t.mTransY1 + y + t.mTransY2 - hh + 0.5f;
    if (useFloat)
        DrawImageF(image, px, py, src);
    else
        DrawImage(image, int(px), int(py), src);
}

void Graphics::DrawImageCel(Image* image, const int x, const int y, const int cel)
{
    // cel counts rows from the top of the first column. Passing the range test also means mNumRows
    // is at least 1, so the division below can't be by zero.
    if (!image || cel < 0 || cel >= image->mNumRows || image->mNumCols <= 0)
        return;
    const int rowHeight = image->GetHeight() / image->mNumRows;
    DrawImage(image, x, y, Rect(0, cel * rowHeight, image->GetWidth() / image->mNumCols, rowHeight));
}

void Graphics::DrawBoxFromImage(const Rect& destRect, Image* image)
{
    if (image)
        DrawBoxFromImage(destRect, WholeImage(image), image);
}

void Graphics::DrawBoxFromImage(const Rect& d, const Rect& s, Image* image)
{
    if (!image || s.mWidth <= 0 || s.mHeight <= 0)
        return;
    // The middle part takes the division's remainder, so it is at least 1 and can serve as a
    // divisor below: 10 pixels split into 3, 4 and 3, and 2 pixels into 0, 2 and 0.
    const int cw = s.mWidth / 3, ch = s.mHeight / 3;
    const int mw = s.mWidth - 2 * cw, mh = s.mHeight - 2 * ch;
    DrawImage(image, d.mX, d.mY, Rect(s.mX, s.mY, cw, ch));
    DrawImage(image, d.mX + d.mWidth - cw, d.mY, Rect(s.mX + cw + mw, s.mY, cw, ch));
    DrawImage(image, d.mX, d.mY + d.mHeight - ch, Rect(s.mX, s.mY + ch + mh, cw, ch));
    DrawImage(image, d.mX + d.mWidth - cw, d.mY + d.mHeight - ch, Rect(s.mX + cw + mw, s.mY + ch + mh, cw, ch));

    // Rounds up so that the tiles cover the gap: 25 pixels between the corners with mw 4 give 28 /
    // 4 = 7 tiles. A box narrower than its two corners gives zero or less, and the loops do not
    // run.
    const int columns = (d.mWidth - 2 * cw + mw - 1) / mw;
    const int rows = (d.mHeight - 2 * ch + mh - 1) / mh;
    {
        // The last tile may overrun the gap, so a copy with a narrower clip cuts it off; this
        // context's clip stays unchanged.
        Graphics edges(*this);
        edges.ClipRect(d.mX + cw, d.mY, d.mWidth - 2 * cw, d.mHeight);
        for (int i = 0; i < columns; ++i) {
            edges.DrawImage(image, d.mX + cw + i * mw, d.mY, Rect(s.mX + cw, s.mY, mw, ch));
            edges.DrawImage(image, d.mX + cw + i * mw, d.mY + d.mHeight - ch, Rect(s.mX + cw, s.mY + ch + mh, mw, ch));
        }
    }
    {
        Graphics edges(*this);
        edges.ClipRect(d.mX, d.mY + ch, d.mWidth, d.mHeight - 2 * ch);
        for (int j = 0; j < rows; ++j) {
            edges.DrawImage(image, d.mX, d.mY + ch + j * mh, Rect(s.mX, s.mY + ch, cw, mh));
            edges.DrawImage(image, d.mX + d.mWidth - cw, d.mY + ch + j * mh, Rect(s.mX + cw + mw, s.mY + ch, cw, mh));
        }
    }
    Graphics centre(*this);
    centre.ClipRect(d.mX + cw, d.mY + ch, d.mWidth - 2 * cw, d.mHeight - 2 * ch);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(image, d.mX + cw + i * mw, d.mY + ch + j * mh, Rect(s.mX + cw, s.mY + ch, mw, mh));
}

// ---- text

namespace {
Graphics::TextObserver& CurrentTextObserver()
{
    static Graphics::TextObserver observer;
    return observer;
}

// Text layout sums font metrics, which a font's descriptor may make as large as an int holds:
// the sums are taken in 64 bits and clamped back into int range.
int SaturatedInt(const int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void Graphics::SetTextObserver(TextObserver observer) { CurrentTextObserver() = std::move(observer); }

void Graphics::DrawString(const std::string& text, const int x, const int y)
{
    if (!mFont)
        return;
    // An empty std::function tests as false, so nothing is reported until an observer is set.
    if (const TextObserver& observer = CurrentTextObserver())
        observer(text, x + int(mTransX), y + int(mTransY), mColor, mFont);
    mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

// Collects plain characters in segment until an escape or the end, and draws them in the old
// colour before the new one takes over. With draw false the same walk just adds up widths and
// leaves mColor alone.
int Graphics::DrawTaggedString(const std::string& text, int x, const int y, const int width, const int justify,
                               const bool draw, int offset, const int length, int startColor)
{
    if (startColor == -1)
        startColor = mColor.ToInt();
    if (draw && (justify == 0 || justify == 1)) {
        // Alignment needs the width first. Measuring with justify -1 and draw false also ends the
        // recursion after one level. With width 100 and a text of 40, room is 60, so x moves by 30
        // to centre or 60 to align right.
        const int measured = DrawTaggedString(text, x, y, width, -1, false, offset, length, startColor);
        const int64_t room = int64_t(width) - measured;
        x = SaturatedInt(x + (justify == 0 ? room / 2 : room));
    }
    const int size = int(text.size());
    offset = std::max(offset, 0);
    const int end = (length < 0 || int64_t(offset) + length > size) ? size : offset + length;
    const auto widthOf = [this](const std::string& s) { return mFont ? mFont->StringWidth(s) : 0; };

    std::string segment;
    int64_t runOffset = 0;
    for (int i = offset; i < end;) {
        const char c = text[size_t(i)];
        if (c != '^' || !mWriteColoredString) {
            segment += c;
            ++i;
            continue;
        }
        // This test must come before the colour escape, which starts with the same character.
        if (i + 1 < end && text[size_t(i) + 1] == '^') {
            segment += '^';
            i += 2;
            continue;
        }
        // An escape takes 8 characters: the caret, six for the colour and a closing one. If fewer
        // remain, reading stops and they are neither drawn nor measured.
        if (end - i < 8)
            break;
        int newColor = 0;
        if (text[size_t(i) + 1] == 'o') {
            if (text.compare(size_t(i) + 1, 6, "oldclr") == 0)
                newColor = startColor;
        } else {
            // Each digit pushes the earlier ones up by 4 bits, so ff8000 gives 0xFF8000, split
            // below into 255, 128 and 0.
            for (int k = 1; k <= 6; ++k)
                newColor = (newColor << 4) | std::max(0, plat::HexDigitValue(text[size_t(i + k)]));  // others count 0
        }
        if (draw) {
            DrawString(segment, SaturatedInt(x + runOffset), y);
            // Alpha is carried over, so faded text stays faded across escapes.
            mColor = Color((newColor >> 16) & 0xFF, (newColor >> 8) & 0xFF, newColor & 0xFF, mColor.mAlpha);
        }
        runOffset += widthOf(segment);
        segment.clear();
        i += 8;
    }
    if (draw)
        DrawString(segment, SaturatedInt(x + runOffset), y);
    return SaturatedInt(runOffset + widthOf(segment));
}

void Graphics::DrawWrappedLine(const std::string& text, const Rect& rect, const int yOffset, const int justify,
                               const int lineStart, int length, const int startColor)
{
    const int left = int(text.size()) - lineStart;
    if (length > left)
        length = left;
    if (left <= 0)
        length = -1;
    DrawTaggedString(text, rect.mX, SaturatedInt(int64_t(rect.mY) + yOffset), rect.mWidth, justify, true, lineStart,
                     length, startColor);
}

// Adds up character widths until a line overflows, draws it up to the last space or newline and
// resumes just after that, so an unfinished word is measured again for the next line. Drawing a
// line can change mColor through escapes, hence the save and restore; startColor stays fixed so
// that "oldclr" on a later line still means the colour before the call.
int Graphics::DrawWrappedText(const std::string& text, const Rect& rect, int lineSpacing, const int justify)
{
    Font* const font = mFont;
    if (!font)
        return 0;
    const Color savedColor = mColor;
    int startColor = mColor.ToInt();
    if (mColor.mAlpha == 255)
        startColor &= 0x00FFFFFF;  // reads back as opaque, and is never taken for -1
    // Text is placed by its baseline, so the first line sits one ascent, less padding, below the
    // top.
    int64_t yOffset = int64_t(font->GetAscent()) - font->GetAscentPadding();
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();

    const int size = int(text.size());
    int lineStart = 0, lastSpace = -1;
    int64_t lineWidth = 0;
    char previous = 0, lastScanned = 0;
    int i = 0;
    while (i < size) {
        if (text[size_t(i)] == '^' && mWriteColoredString && i + 1 < size) {
            if (text[size_t(i) + 1] != '^') {
                i += 8;  // an escape: measured as nothing
                continue;
            }
            ++i;  // a doubled caret: the second one is measured
        }
        const char c = text[size_t(i)];
        lastScanned = c;
        if (c == ' ') {
            lastSpace = i;
        } else if (c == '\n') {
            lineWidth = int64_t(rect.mWidth) + 1;  // forced break
            lastSpace = i;
        }
        lineWidth += font->CharWidthKern(c, previous);
        previous = c;
        if (lineWidth <= rect.mWidth) {
            ++i;
            continue;
        }
        bool ended = false;
        if (lastSpace != -1) {
            // A line with its baseline above the clip is skipped. Below the clip one more line
            // spacing is allowed, since glyphs stand above their baseline and may still reach in.
            const double baseline = std::trunc(double(mTransY) + rect.mY + double(yOffset));
            if (baseline >= mClipRect.mY && baseline < double(mClipRect.mY) + mClipRect.mHeight + lineSpacing)
                DrawWrappedLine(text, rect, SaturatedInt(yOffset), justify, lineStart, lastSpace - lineStart,
                                startColor);
            const bool fromNewline = text[size_t(lastSpace)] == '\n';
            // Further spaces after a wrap at a space are swallowed; after a newline they are kept
            // as indentation.
            i = lastSpace + 1;
            if (!fromNewline)
                while (i < size && text[size_t(i)] == ' ')
                    ++i;
        } else {
            // Without the extra one, a character wider than rect would leave i at lineStart and
            // the loop would never advance.
            const int lineEnd = i == lineStart ? i + 1 : i;  // a lone wide character stays on its line
            DrawWrappedLine(text, rect, SaturatedInt(yOffset), justify, lineStart, lineEnd - lineStart, startColor);
            i = lineEnd;
            ended = i >= size;
        }
        yOffset += lineSpacing;
        lineStart = i;
        lineWidth = 0;
        lastSpace = -1;
        previous = 0;
        if (ended)
            break;
    }
    int64_t total = yOffset;
    if (lineStart < size) {
        DrawWrappedLine(text, rect, SaturatedInt(yOffset), justify, lineStart, size - lineStart, startColor);
        total = yOffset + lineSpacing;
    } else if (lastScanned == '\n') {
        // A newline at the very end opens an empty line, which counts towards the height.
        total = yOffset + lineSpacing;
    }
    mColor = savedColor;
    // The last line counts with its descent instead of a full spacing. With ascent 10, no padding,
    // descent 3 and spacing 14, one line gives 24 + 3 - 14 = 13 and two lines give 27.
    return SaturatedInt(total + font->GetDescent() - lineSpacing);
}

// Runs the real layout on a scratch context over the null image, so no pixels change. The
// rectangle's height can be 0 because the wrapping does not read it.
int Graphics::MeasureWrappedHeight(const std::string& text, const int width, const int lineSpacing) const
{
    Graphics scratch;
    scratch.SetFont(mFont);
    return scratch.DrawWrappedText(text, Rect(0, 0, width, 0), lineSpacing, -1);
}

std::string Graphics::EscapeCarets(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '^')
            out += '^';
    }
    return out;
}

// The escape reader turns each doubled caret back into one, which needs mWriteColoredString to be
// set.
int Graphics::DrawTaggedUserString(const std::string& text, const int x, const int y, const int width,
                                   const int justify)
{
    return DrawTaggedString(EscapeCarets(text), x, y, width, justify);
}

int Graphics::DrawWrappedUserText(const std::string& text, const Rect& rect, const int lineSpacing, const int justify)
{
    return DrawWrappedText(EscapeCarets(text), rect, lineSpacing, justify);
}

}  // namespace Quor
