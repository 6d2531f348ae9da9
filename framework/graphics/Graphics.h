// Temporary stand-in until the drawing context lands: only the members the widgets use, with
// the drawing context's own names and signatures. Drop this file when the real one is merged.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"

namespace Quor {

class Font;

struct GraphicsState {
    Image* mDestImage = nullptr;
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    Rect mClipRect;
    Color mColor{0, 0, 0, 255};
    Font* mFont = nullptr;
    int mDrawMode = 0;
    bool mColorizeImages = false;
    bool mFastStretch = false;
    bool mWriteColoredString = true;
    bool mLinearBlend = false;
};

class Graphics : public GraphicsState {
public:
    explicit Graphics(Image* destImage = nullptr);
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    Graphics* Create() const;
    void SaveState();
    void RestoreState();

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetTintImages(bool on) { mColorizeImages = on; }
    bool GetTintImages() const { return mColorizeImages; }
    void SetFastStretch(bool on) { mFastStretch = on; }
    void SetLinearBlend(bool on) { mLinearBlend = on; }

    void Translate(int dx, int dy);
    void ClipRect(int x, int y, int width, int height);

    void FillRect(int x, int y, int width, int height);
    void DrawRect(int x, int y, int width, int height);
    void DrawLine(int x1, int y1, int x2, int y2);

    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    void DrawBoxFromImage(const Rect& destRect, Image* image);
    void DrawBoxFromImage(const Rect& destRect, const Rect& srcRect, Image* image);

    void DrawString(const std::string& text, int x, int y);
    int DrawTaggedString(const std::string& text, int x, int y, int width, int justify = -1, bool draw = true,
                         int offset = 0, int length = -1, int startColor = -1);
    int DrawWrappedText(const std::string& text, const Rect& rect, int lineSpacing = -1, int justify = -1);
    int MeasureWrappedHeight(const std::string& text, int width, int lineSpacing = -1) const;

private:
    std::vector<GraphicsState> mStateStack;
};

}  // namespace Quor
