// Stand-in images and a font for tests: a destination image that records the drawing
// operations it receives and a fixed-pitch font that records the strings it is asked to draw
// (together they show exactly what the drawing context turns each call into), an image that only
// has a size, and one that counts its deletions.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

struct DrawCall {
    std::string op;
    Quor::Rect rect;  // destination (or filled) rectangle
    Quor::Rect src;   // source rectangle of image operations
    Quor::Rect clip;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // lines and float positions
    Quor::Color color;
    int mode = 0;
    Quor::Image* source = nullptr;
};

inline DrawCall& SetLineOf(DrawCall& call, double x1, double y1, double x2, double y2)
{
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    return call;
}

class RecordingImage : public Quor::Image {
public:
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }
    void FillRect(const Quor::Rect& r, const Quor::Color& c, int mode) override { Add("FillRect", r, {}, c, mode); }
    void DrawRect(const Quor::Rect& r, const Quor::Color& c, int mode) override { Add("DrawRect", r, {}, c, mode); }
    void DrawLine(double x1, double y1, double x2, double y2, const Quor::Color& c, int mode) override
    {
        SetLineOf(Add("DrawLine", {}, {}, c, mode), x1, y1, x2, y2);
    }
    void Blt(Quor::Image* s, int x, int y, const Quor::Rect& src, const Quor::Color& c, int mode) override
    {
        Add("Blt", Quor::Rect(x, y, src.mWidth, src.mHeight), src, c, mode).source = s;
    }
    void BltMirror(Quor::Image* s, int x, int y, const Quor::Rect& src, const Quor::Color& c, int mode) override
    {
        Add("BltMirror", Quor::Rect(x, y, src.mWidth, src.mHeight), src, c, mode).source = s;
    }
    void BltF(Quor::Image* s, float x, float y, const Quor::Rect& src, const Quor::Rect& clip, const Quor::Color& c,
              int mode) override
    {
        DrawCall& call = SetLineOf(Add("BltF", {}, src, c, mode), x, y, 0, 0);
        call.clip = clip;
        call.source = s;
    }
    void BltRotated(Quor::Image* s, float x, float y, const Quor::Rect& src, const Quor::Rect& clip,
                    const Quor::Color& c, int mode, double angle, float cx, float cy) override
    {
        DrawCall& call = SetLineOf(Add("BltRotated", {}, src, c, mode), x, y, cx, cy);
        call.clip = clip;
        call.source = s;
        mAngle = angle;
    }
    void StretchBlt(Quor::Image* s, const Quor::Rect& dest, const Quor::Rect& src, const Quor::Rect& clip,
                    const Quor::Color& c, int mode, bool) override
    {
        Add("StretchBlt", dest, src, c, mode).clip = clip;
        mCalls.back().source = s;
    }
    void StretchBltMirror(Quor::Image* s, const Quor::Rect& dest, const Quor::Rect& src, const Quor::Rect& clip,
                          const Quor::Color& c, int mode, bool) override
    {
        Add("StretchBltMirror", dest, src, c, mode).clip = clip;
        mCalls.back().source = s;
    }
    void BltTransformed(Quor::Image* s, float x, float y, const Quor::Matrix3&, const Quor::Rect& clip,
                        const Quor::Color& c, int mode, const Quor::Rect& src, bool) override
    {
        DrawCall& call = SetLineOf(Add("BltTransformed", {}, src, c, mode), x, y, 0, 0);
        call.clip = clip;
        call.source = s;
    }

    // How many of the recorded operations drew the source image.
    int CountDrawsOf(const Quor::Image* source) const
    {
        int n = 0;
        for (const DrawCall& call : mCalls)
            n += call.source == source;
        return n;
    }

    std::vector<DrawCall> mCalls;
    double mAngle = 0;

private:
    DrawCall& Add(const char* op, const Quor::Rect& r, const Quor::Rect& src, const Quor::Color& c, int mode)
    {
        DrawCall call;
        call.op = op;
        call.rect = r;
        call.src = src;
        call.color = c;
        call.mode = mode;
        mCalls.push_back(call);
        return mCalls.back();
    }
};

// Every character is 10 pixels wide ("W" 30, so that words overflow where a test wants);
// ascent 12, height 16, line spacing 20.
class FixedFont : public Quor::Font {
public:
    struct Drawn {
        std::string text;
        int x, y;
        Quor::Color color;
    };
    FixedFont()
    {
        mAscent = 12;
        mHeight = 16;
        mLineSpacingOffset = 4;
    }
    int CharWidthKern(char c, char) override { return c == 'W' ? 30 : 10; }
    int StringWidth(const std::string& text) override
    {
        int w = 0;
        for (const char c : text)
            w += CharWidthKern(c, 0);
        return w;
    }
    void DrawString(Quor::Graphics*, int x, int y, const std::string& text, const Quor::Color& color,
                    const Quor::Rect&) override
    {
        mDrawn.push_back({text, x, y, color});
    }
    Quor::Font* Duplicate() const override { return new FixedFont(*this); }

    std::vector<Drawn> mDrawn;
};

// An image of a size, with no pixels; drawing into it does nothing.
class BareImage : public Quor::Image {
public:
    BareImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }
};

// Counts its deletions, to see who deletes an image (also from another thread).
class CountedImage : public Quor::Image {
public:
    explicit CountedImage(std::atomic<int>* deletions) : mDeletions(deletions) {}
    ~CountedImage() override { ++*mDeletions; }

private:
    std::atomic<int>* mDeletions;
};
