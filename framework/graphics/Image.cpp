/*
 * Gives images a base whose pixel operations draw nothing, so code can call them on an image
 * without storage. DrawRect and FillSpans are the exceptions in form: they break their shape into
 * FillRect calls and so draw whatever FillRect draws. The rest copies the cel layout between
 * images.
 */
#include "framework/graphics/Image.h"

namespace Quor {

// The animation record is cloned, because a unique_ptr has one owner; a null record stays null.
Image::Image(const Image& other)
    : mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? std::make_unique<CelAnimInfo>(*other.mAnimInfo) : nullptr),
      mWidth(other.mWidth),
      mHeight(other.mHeight)
{
}

Image::~Image() = default;

// Copies the cel counts and animation but not the size. The target must not be null, and its
// previous animation record is freed by the assignment.
void Image::CopyCelInfoTo(Image* target) const
{
    target->mNumRows = mNumRows;
    target->mNumCols = mNumCols;
    target->mAnimInfo = mAnimInfo ? std::make_unique<CelAnimInfo>(*mAnimInfo) : nullptr;
}

bool Image::FillPolygon(const Point*, int, const Rect&, const Color&, int, int, int) { return false; }

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    // Top, bottom, left, right; the side strips are height - 1 tall (none for a flat rect).
    FillRect(Rect(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    // The bottom strip lies at mY + mHeight, so a 4 by 3 rectangle covers 5 by 4 pixels.
    FillRect(Rect(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(Rect(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

// spans must hold at least count entries; a count of zero or less draws nothing.
void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillSpansWithCoverage(Span*, int, const Color&, int, const uint8_t*, int, int, int) {}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltTransformed(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}

void Image::DrawTexturedTriangles(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float,
                                  bool)
{
}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

}  // namespace Quor
