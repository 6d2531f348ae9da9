// The drawing context through which widgets, screens and fonts draw. It wraps one destination
// image and a drawing state (translation, scale, clip, colour, font, draw mode, four flags),
// turns every call into translated and clipped calls of the image's drawing operations, and
// keeps a stack of saved states. It owns none of the images or fonts it is given. A context is
// copied (without its stack) when a callee must narrow the clip or move the origin.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"

namespace Quor {

class Font;
class Matrix3;
class Transform2D;

// One process-wide 0 x 0 image of the base class: every drawing operation does nothing. A
// context without a destination draws into it, so layout and measuring passes draw nothing.
Image* GetNullImage();

// Plain record: copied whole by the stack and by context copies.
struct GraphicsState {
    Image* mDestImage = nullptr;  // not owned; never null in a context
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mScaleOrigX = 0.0f;
    float mScaleOrigY = 0.0f;
    Rect mClipRect;  // destination pixels, translation already applied
    Color mColor{0, 0, 0, 255};
    Font* mFont = nullptr;  // not owned
    int mDrawMode = DrawModeNormal;
    bool mColorizeImages = false;  // tint images with the current colour
    bool mFastStretch = false;
    bool mWriteColoredString = true;  // "^" colour escapes are read in tagged and wrapped text
    bool mLinearBlend = false;
};

class Graphics : public GraphicsState {
public:
    explicit Graphics(Image* destImage = nullptr);
    Graphics(const Graphics& other);  // the state only; the copy's stack starts empty
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    // A heap copy of this context's state; the caller deletes it.
    Graphics* Create() const;
    void SaveState();
    void RestoreState();  // nothing with an empty stack

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetTintImages(bool on) { mColorizeImages = on; }
    bool GetTintImages() const { return mColorizeImages; }
    void SetFastStretch(bool on) { mFastStretch = on; }
    void SetLinearBlend(bool on) { mLinearBlend = on; }

    void Translate(int dx, int dy);
    void TranslateF(float dx, float dy);
    void ClearClipRect();
    // Replaces the clip (it can widen it again, up to the destination's bounds).
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect);
    // Narrows the clip; never widens it.
    void ClipRect(int x, int y, int width, int height);

    // --- primitives, in the current colour and draw mode ---
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    // Outline covering width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawLineAA(int x1, int y1, int x2, int y2);
    // Clips the segment to the clip rectangle (right and bottom edges inclusive at the last
    // pixel); false when nothing is left. The end points may come back swapped.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    // --- images ---
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageMirror(Image* image, int x, int y);
    void DrawImageMirror(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                          const Rect* srcRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                           const Rect* srcRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
    void DrawImageTransform(Image* image, Transform2D& transform, float x, float y);
    void DrawImageTransformF(Image* image, Transform2D& transform, float x, float y);
    void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawBoxFromImage(const Rect& destRect, Image* image);
    void DrawBoxFromImage(const Rect& destRect, const Rect& srcRect, Image* image);

    // --- text; tagged and wrapped text measure with the font, so set one first ---
    void DrawString(const std::string& text, int x, int y);
    // justify 0 centres in width, -1 left, 1 right; length -1 runs to the end; start colour -1
    // is the current colour. Returns the width in pixels. The last escape's colour stays.
    int DrawTaggedString(const std::string& text, int x, int y, int width, int justify = -1, bool draw = true,
                         int offset = 0, int length = -1, int startColor = -1);
    // Word-wraps into the rectangle's width from its top; returns the height used. Line spacing
    // -1 means the font's. The colour is the same after the call as before.
    int DrawWrappedText(const std::string& text, const Rect& rect, int lineSpacing = -1, int justify = -1);
    int MeasureWrappedHeight(const std::string& text, int width, int lineSpacing = -1) const;

    // Text typed by a user (player names) must show every "^" as it stands: these double each
    // "^" before the text goes through the escape reader.
    static std::string EscapeCarets(const std::string& text);

    // Sees every string handed to a font, at its place on the destination (translation applied),
    // with the font that draws it; screen tests record what a screen shows, and where it ends,
    // with it. Main thread only; none by default.
    using TextObserver = std::function<void(const std::string& text, int x, int y, const Color& color, Font* font)>;
    static void SetTextObserver(TextObserver observer);
    int DrawTaggedUserString(const std::string& text, int x, int y, int width, int justify = -1);
    int DrawWrappedUserText(const std::string& text, const Rect& rect, int lineSpacing = -1, int justify = -1);

private:
    using LineOp = void (Image::*)(double, double, double, double, const Color&, int);
    void DrawLineWith(LineOp op, int x1, int y1, int x2, int y2);
    Rect TranslateRect(const Rect& rect) const;  // int rule: translation added, truncated
    Color ImageTint() const { return mColorizeImages ? mColor : Color::White; }
    void DrawImageTransformHelper(Image* image, Transform2D& transform, float x, float y, bool useFloat);
    void DrawWrappedLine(const std::string& text, const Rect& rect, int yOffset, int justify, int lineStart, int length,
                         int startColor);

    std::vector<GraphicsState> mStateStack;  // last saved last
};

}  // namespace Quor
