/*
 * Runs a button from two sides: UpdateSmooth advances the fade, the hover sound and the over
 * animation, while the mouse handlers set the state it reads. Drawing goes through DrawOverlay,
 * directly or by way of the overlay queue, and picks image, frame and label colour from that
 * state. A press reaches the action only when no fade is running.
 */
#include "game/shell/MenuItem.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/shell/GameServices.h"

void MenuItem::UpdateSmooth(float steps)
{
    if (mFadeState == FadingIn) {
        // A full fade takes 64 steps: 63 reach 252, and the next gives 256, which is cut to 255
        // and ends the fade.
        mAlpha += 4.0f * steps;
        if (mAlpha > 255.0f) {
            mAlpha = 255.0f;
            mFadeState = FadeIdle;
        }
    } else if (mFadeState == FadingOut) {
        mAlpha -= 4.0f * steps;
        if (mAlpha < 0.0f) {
            mAlpha = 0.0f;
            mFadeState = FadeIdle;
            // A finished fade-out also takes the item out of use; the fade-in branch above does
            // not undo this.
            SetDisabled(true);
            SetVisible(false);
        }
    }
    if (!mMouseOver)
        return;
    if (mHoverSound != -1 && mHoverSoundArmed) {
        if (GameServices* services = GetGameServices())
            services->PlaySoundById(mHoverSound);
        // One sound per visit: MouseLeave arms it again.
        mHoverSoundArmed = false;
    }
    // The delays are thresholds counted from the moment the mouse came over the item. Without
    // delays the frame parks at -1, which must not index the list on the next frame.
    const int delays = static_cast<int>(mOverFrameDelays.size());
    // The counter is not reset between frames. With delays {3, 6} frame 1 comes on tick 4 and the
    // end on tick 7, where a looping item restarts at 0 and another stays on frame 1.
    if (mOverFrame >= 0 && mOverFrame < delays) {
        ++mOverTickCounter;
        if (mOverTickCounter > mOverFrameDelays[static_cast<size_t>(mOverFrame)])
            ++mOverFrame;
    }
    if (mOverLoops && mOverFrame >= delays) {
        mOverFrame = 0;
        mOverTickCounter = 0;
    }
    if (mOverFrame == delays)
        mOverFrame = delays - 1;
}

void MenuItem::Draw(Quor::Graphics* g)
{
    if (mOverlayPriority == -1)
        DrawOverlay(g);
    else
        QueueOverlay(mOverlayPriority);
}

void MenuItem::DrawImage(Quor::Graphics* g, Quor::Image* image, int x, int y)
{
    if (mFacing <= 0.0f)
        g->DrawImageMirror(image, x, y);
    else
        g->DrawImage(image, x, y);
}

void MenuItem::DrawOverlay(Quor::Graphics* g)
{
    const int alpha = static_cast<int>(mAlpha);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
    if (mImage && !mMouseOver) {
        DrawImage(g, mImage, 0, 0);
    } else if (mOverImage && mMouseOver) {
        if (mOverImage->mNumRows > 1) {
            // The frames are stacked in rows: a picture 120 high with 4 rows has cels of 30, and
            // frame 2 starts at 60. The parked frame -1 is drawn as frame 0.
            const int celHeight = mOverImage->GetHeight() / mOverImage->mNumRows;
            const int frame = mOverFrame < 0 ? 0 : mOverFrame;
            g->DrawImage(mOverImage, mImageX, mImageY,
                         Quor::Rect(0, frame * celHeight, mOverImage->GetWidth(), celHeight));
        } else {
            DrawImage(g, mOverImage, mImageX, mImageY);
        }
    }
    if (!mLabelFont || mLabel.empty())
        return;
    g->SetFont(mLabelFont);
    int w = mWidth;
    int h = mHeight;
    // The normal image sets the label's box even while the over image shows, so the text does not
    // shift on hover.
    if (mImage) {
        w = mImage->GetWidth();
        h = mImage->GetHeight();
    } else if (mOverImage) {
        w = mOverImage->GetWidth();
        h = mOverImage->GetHeight();
    }
    Quor::Color color = mMouseOver ? mLabelHoverColor : mLabelColor;
    color.mAlpha = alpha;
    g->SetColor(color);
    DrawWrappedText(g, mLabel, Quor::Rect(mLabelX, mLabelCenterY - h / 2, w, h), mLabelLineSpacing, mLabelJustify);
}

void MenuItem::MouseEnter() { mMouseOver = true; }

void MenuItem::MouseLeave()
{
    mMouseOver = false;
    mHoverSoundArmed = true;
    mOverFrame = 0;
    mOverTickCounter = 0;
}

void MenuItem::MouseDown(int, int, int)
{
    // A press during a fade is ignored, so a button on its way out cannot start its action.
    if (mFadeState != FadeIdle)
        return;
    if (mClickSound != -1) {
        if (GameServices* services = GetGameServices())
            services->PlaySoundById(mClickSound);
    }
    // The action may close the screen; the item itself is only deferred, so it stays valid.
    mAction();
}
