/*
 * Plays the rows of an image as animation frames. Update counts ticks against the current frame's
 * delay and calls StepFrame when it has run out; StepFrame picks the next frame by the play mode.
 * Draw either paints at once or queues DrawOverlay for later, and DrawOverlay cuts the current cel
 * out of the image and paints it through DrawCel. The frame count depends on both the image and
 * the delay list, so both must be in place before Rewind.
 */
#include "game/shell/AnimatedWidget.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"

void AnimatedWidget::SetImage(Quor::Image* image)
{
    if (image)
        mImage = image;
}

void AnimatedWidget::SetUpFromImage(Quor::Image* image)
{
    if (!image)
        return;
    mPlayMode = OnceForward;
    const int rows = image->mNumRows;
    if (image->mAnimInfo) {
        for (int i = 0; i < rows; ++i)
            mFrameDelays.push_back(image->mAnimInfo->mFrameDelay);
        if (image->mAnimInfo->mAnimType == Quor::AnimType_Loop)
            mPlayMode = LoopForward;
    } else {
        for (int i = 0; i < rows; ++i)
            mFrameDelays.push_back(6);
    }
    // Rewind asks GetFrameCount, which needs the delays added above and this image; rewinding
    // earlier could leave the frame at -1.
    SetImage(image);
    Rewind();
    mPlayState = Started;
    Resize(0, 0, image->GetWidth(), rows > 0 ? image->GetHeight() / rows : 0);
}

void AnimatedWidget::AddFrameDelay(int delay) { mFrameDelays.push_back(delay); }

void AnimatedWidget::AddFrameDelays(std::initializer_list<int> delays)
{
    mFrameDelays.insert(mFrameDelays.end(), delays.begin(), delays.end());
}

void AnimatedWidget::SetFrameDelays(const std::vector<int>& delays)
{
    mFrameDelays.insert(mFrameDelays.end(), delays.begin(), delays.end());
}

int AnimatedWidget::GetFrameCount() const
{
    if (!mImage)
        return 0;
    const int delays = static_cast<int>(mFrameDelays.size());
    return delays < mImage->mNumRows ? delays : mImage->mNumRows;
}

void AnimatedWidget::Rewind()
{
    // With no frames, last is -1 and becomes the current frame, which Update takes as nothing to
    // step; otherwise play starts at frame 0, in the backward modes too.
    const int last = GetFrameCount() - 1;
    mCurrentFrame = last < 0 ? last : 0;
}

void AnimatedWidget::SetRotationSpeed(float speed)
{
    // Also lifts a pause. The angle goes on from where it stood; a speed of 90 adds 0.25 to it per
    // update.
    mRotating = true;
    mRotationPaused = false;
    mRotationStep = speed / 360.0f;
}

void AnimatedWidget::Update()
{
    // Clearing mRunning holds the frames only; rotation has its own pause flag.
    if (mRunning)
        ++mTickCounter;
    if (mRotating && !mRotationPaused)
        mAngle += mRotationStep;
    if (mFrameDelays.empty())
        return;
    // A frame outside the delay list (no image yet, or delays cut short) has no delay to wait
    // for: the step is skipped rather than read past the list.
    if (mCurrentFrame < 0 || mCurrentFrame >= static_cast<int>(mFrameDelays.size()))
        return;
    // The test is strict, so a delay of 6 holds the frame until the counter reaches 7, and a delay
    // of 0 steps on every running update.
    if (mTickCounter > mFrameDelays[static_cast<size_t>(mCurrentFrame)]) {
        mTickCounter = 0;
        StepFrame();
    }
}

void AnimatedWidget::StepFrame()
{
    const int count = GetFrameCount();
    switch (mPlayMode) {
    case LoopForward: {
        // A limit of 3 plays frames 0, 1, 2 and starts again, whatever the frame count.
        const int wrap = mFrameLimit != -1 ? mFrameLimit : count;
        if (++mCurrentFrame >= wrap)
            mCurrentFrame = 0;
        mPlayState = Stepping;
        break;
    }
    // The last frame is held for its own delay before Finished is set: with 4 frames, the step
    // taken at frame 3 finishes and stays there.
    case OnceForward:
        if (mCurrentFrame < count - 1)
            ++mCurrentFrame;
        else
            mPlayState = Finished;
        break;
    case LoopBackward:
        if (--mCurrentFrame < 0)
            mCurrentFrame = count - 1;
        mPlayState = Stepping;
        break;
    // Finishes on the step after frame 0, so an owner must set a later start frame itself.
    case OnceBackward:
        if (--mCurrentFrame < 0) {
            mCurrentFrame = 0;
            mPlayState = Finished;
        }
        break;
    default:
        break;
    }
}

void AnimatedWidget::Draw(Quor::Graphics* g)
{
    if (mOverlayPriority == -1)
        DrawOverlay(g);
    else
        QueueOverlay(mOverlayPriority);
}

void AnimatedWidget::DrawCel(Quor::Graphics* g, const Quor::Rect& src, float centerX, float centerY)
{
    Quor::Matrix3 matrix;
    if (mRotating)
        matrix.Rotate(static_cast<float>(mAngle));
    if (std::fabs(mScale - 1.0f) > 0.001f)
        matrix.Scale(mScale, mScale);
    g->DrawImageMatrix(mImage, matrix, src, centerX, centerY);
}

void AnimatedWidget::DrawOverlay(Quor::Graphics* g)
{
    g->SetLinearBlend(true);
    if (mImage && mImage->mNumRows > 0 && mImage->mNumCols > 0) {
        const int celWidth = mImage->GetWidth() / mImage->mNumCols;
        const int celHeight = mImage->GetHeight() / mImage->mNumRows;
        // Frames are taken from the first column: with 4 rows in a 120-pixel-high image, frame 2
        // starts at y 60.
        const Quor::Rect src(0, mCurrentFrame * celHeight, celWidth, celHeight);
        const float halfW = static_cast<float>(mWidth / 2);
        const float halfH = static_cast<float>(mHeight / 2);
        // The shadow goes first so that the cel covers it; its offset is cut to whole pixels.
        if (mShadowOn) {
            g->SetTintImages(true);
            g->SetColor(mShadowColor);
            DrawCel(g, src, std::trunc(mShadowOffsetX) + halfW, std::trunc(mShadowOffsetY) + halfH);
        }
        g->SetColor(mDrawColor);
        DrawCel(g, src, halfW, halfH);
        if (mAdditivePass) {
            g->SetDrawMode(Quor::DrawModeAdditive);
            DrawCel(g, src, halfW, halfH);
            // Without this reset, whatever is drawn next would be additive as well.
            g->SetDrawMode(Quor::DrawModeNormal);
        }
    }
    g->SetLinearBlend(false);
}
