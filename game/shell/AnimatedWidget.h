// A widget that plays the cels of an image (one column, the rows are the frames): per-frame
// delays counted in 10 ms updates, four play modes, rotation, scale, a shadow copy, a tint and
// an optional additive second pass. Owners set most fields directly.
#pragma once

#include <initializer_list>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

class AnimatedWidget : public Quor::Widget {
public:
    enum PlayMode : int { LoopForward = 0, OnceForward = 1, LoopBackward = 2, OnceBackward = 3 };
    enum PlayState : int { Stepping = 0, Started = 1, Finished = 2 };

    AnimatedWidget() = default;
    ~AnimatedWidget() override = default;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    // A null image is ignored.
    void SetImage(Quor::Image* image);
    // Once forward, one delay per row from the image's animation (6 updates without one), rewound,
    // sized to one cel at (0, 0).
    void SetUpFromImage(Quor::Image* image);
    void AddFrameDelay(int delay);
    void AddFrameDelays(std::initializer_list<int> delays);
    void SetFrameDelays(const std::vector<int>& delays);
    // 0 without an image; else the rows, or the delays when there are fewer of those.
    int GetFrameCount() const;
    void Rewind();
    // Degrees per 360 updates turned into a per-update step in radians.
    void SetRotationSpeed(float speed);
    void SetColor(const Quor::Color& color) { mDrawColor = color; }
    using Quor::Widget::SetColor;

    int mPlayState = Stepping;
    bool mRunning = true;
    int mPlayMode = LoopForward;
    int mTickCounter = 0;
    int mCurrentFrame = 0;
    std::vector<int> mFrameDelays;
    Quor::Image* mImage = nullptr;
    bool mRotating = false;
    bool mRotationPaused = false;
    double mAngle = 0.0;
    float mRotationStep = 1.0f;
    float mScale = 1.0f;
    int mFrameLimit = -1;       // loop-forward wraps here when set
    int mOverlayPriority = -1;  // -1 draws in place
    bool mAdditivePass = false;
    Quor::Color mShadowColor{0, 0, 0, 255};
    Quor::Color mDrawColor{255, 255, 255, 255};
    float mShadowOffsetX = 0.0f;
    float mShadowOffsetY = 0.0f;
    bool mShadowOn = false;

private:
    void StepFrame();
    void DrawCel(Quor::Graphics* g, const Quor::Rect& src, float centerX, float centerY);
};
