// Presenting a frame and the software cursor of the display.
#include <chrono>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

namespace Quor {

namespace {

plat::VideoRect ToVideoRect(const Rect& r) { return plat::VideoRect{r.mX, r.mY, r.mWidth, r.mHeight}; }

// Moves both rectangles so that the target lies inside (0, 0, width, height).
void ClipToBounds(Rect& area, Rect& target, int width, int height)
{
    // The area rectangle moves by whatever is cut off the target's left and top, so each area
    // pixel keeps its place on the target. With bounds of 800 by 600, target (-10, 5, 64, 64) and
    // area (0, 0, 64, 64) become target (0, 5, 54, 64) and area (10, 0, 54, 64). The target is
    // overwritten last because the shift is measured from its old corner.
    const Rect clipped = target.Intersection(Rect(0, 0, width, height));
    area = Rect(area.mX + clipped.mX - target.mX, area.mY + clipped.mY - target.mY, clipped.mWidth, clipped.mHeight);
    target = clipped;
}

}  // namespace

// The cursor position is the middle of the square. For 64 by 64 areas, a 640 by 480 picture at (0,
// 0) and a cursor at (10, 300), the square (-22, 268, 64, 64) is cut to target (0, 268, 42, 64)
// and area (22, 0, 42, 64). Returns false with both outputs untouched when no part of the square
// lies in the picture.
bool DDInterface::CursorRects(int x, int y, bool toScreen, Rect& area, Rect& target) const
{
    const Rect square(x - mCursorAreaWidth / 2, y - mCursorAreaHeight / 2, mCursorAreaWidth, mCursorAreaHeight);
    const Rect clipped = square.Intersection(mPictureRect);
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return false;
    area = Rect(clipped.mX - square.mX, clipped.mY - square.mY, clipped.mWidth, clipped.mHeight);
    target = clipped;
    // Only the target moves to screen coordinates; the area stays relative to the square. The draw
    // surface has no window offset, so callers drawing into it pass false.
    if (toScreen && mWindow) {
        int originX = 0;
        int originY = 0;
        mWindow->GetClientOrigin(originX, originY);
        target.mX += originX;
        target.mY += originY;
    }
    return true;
}

// The rectangles come in by value, so the caller does not learn that a retry was clipped. PutArea
// therefore repeats the same clipping against the primary when its own first blit fails. Returns
// false when nothing is left after clipping or the second blit fails too.
bool DDInterface::SaveArea(plat::VideoSurface* surface, plat::VideoSurface* areaSurface, Rect area, Rect target)
{
    plat::VideoRect areaRect = ToVideoRect(area);
    plat::VideoRect targetRect = ToVideoRect(target);
    if (!plat::VideoFailed(areaSurface->Blt(&areaRect, surface, &targetRect, plat::kBltWait)))
        return true;
    ClipToBounds(area, target, mPrimary->GetWidth(), mPrimary->GetHeight());
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return false;
    areaRect = ToVideoRect(area);
    targetRect = ToVideoRect(target);
    return !plat::VideoFailed(areaSurface->Blt(&areaRect, surface, &targetRect, plat::kBltWait));
}

// Blits an area back onto a surface, once more clipped to the primary's bounds when it fails.
static void PutArea(plat::VideoSurface* surface, plat::VideoSurface* areaSurface, Rect area, Rect target,
                    const plat::VideoSurface& primary)
{
    plat::VideoRect areaRect = ToVideoRect(area);
    plat::VideoRect targetRect = ToVideoRect(target);
    if (!plat::VideoFailed(surface->Blt(&targetRect, areaSurface, &areaRect, plat::kBltWait)))
        return;
    ClipToBounds(area, target, primary.GetWidth(), primary.GetHeight());
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    areaRect = ToVideoRect(area);
    targetRect = ToVideoRect(target);
    surface->Blt(&targetRect, areaSurface, &areaRect, plat::kBltWait);
}

// The position is in the target image's own coordinates and may be negative or past its edge. Does
// nothing without a target or a cursor image, so callers need not check for an image wholly
// outside.
void DDInterface::DrawCursorImage(DDImage* target, int x, int y)
{
    if (!target || !mCursorImage)
        return;
    // Only the part inside the target: the image operations trust their rectangles.
    const Rect placed(x, y, mCursorImage->GetWidth(), mCursorImage->GetHeight());
    const Rect visible = placed.Intersection(Rect(0, 0, target->GetWidth(), target->GetHeight()));
    if (visible.mWidth <= 0 || visible.mHeight <= 0)
        return;
    // The source starts where the cut left off: a 32 by 32 cursor at (-5, 10) shows its columns
    // from 5 on, as source (5, 0, 27, 32) placed at (0, 10).
    const Rect source(visible.mX - x, visible.mY - y, visible.mWidth, visible.mHeight);
    target->Blt(mCursorImage, visible.mX, visible.mY, source, Color::White, 0);
}

// Saves the clean background into the old area surface before any cursor pixel is drawn, since
// RestoreCursorArea and MoveCursorTo rebuild the picture from that save. The drawn position must
// be set beforehand, and mCursorOnScreen tells afterwards whether the save is valid.
void DDInterface::DrawCursorTo(plat::VideoSurface* surface, bool toScreen)
{
    if (!mCursorImage || !mPrimary || !surface) {
        mCursorOnScreen = false;
        return;
    }
    Rect area;
    Rect target;
    if (!CursorRects(mDrawnCursorX, mDrawnCursorY, toScreen, area, target)) {
        mCursorOnScreen = false;
        return;
    }
    mCursorOnScreen = SaveArea(surface, mOldAreaSurface.get(), area, target);
    // An area that could not be saved could not be restored either: no cursor until the next draw.
    if (!mCursorOnScreen)
        return;
    // Centres the image in the area: a 32 pixel wide cursor in a 64 pixel area starts at 16. An
    // image larger than the area gets a negative offset and DrawCursorImage trims its edges.
    const int centreX = (mCursorAreaWidth - mCursorImage->GetWidth()) / 2;
    const int centreY = (mCursorAreaHeight - mCursorImage->GetHeight()) / 2;
    // The cursor is put together off the surface, on a copy of the background, and arrives in one
    // blit, so a visible surface never shows the bare background in between. With 3D on the draw
    // surface goes this way too, because the screen image draws through the renderer, whose frame
    // Redraw has already ended.
    if (surface != mDrawSurface.get() || mIs3D) {
        plat::VideoRect areaRect = ToVideoRect(area);
        mNewAreaSurface->Blt(&areaRect, mOldAreaSurface.get(), &areaRect, plat::kBltWait);
        DrawCursorImage(mNewAreaImage.get(), centreX, centreY);
        PutArea(surface, mNewAreaSurface.get(), area, target, *mPrimary);
    } else {
        // Here the offset within the square is turned into a position on the screen image: a 32
        // pixel wide cursor at x 100 starts at 16 + 100 - 32 = 84, which puts its middle on 100.
        DrawCursorImage(mScreenImage.get(), centreX + mDrawnCursorX - mCursorAreaWidth / 2,
                        centreY + mDrawnCursorY - mCursorAreaHeight / 2);
    }
}

// Moves the cursor on an already presented picture without another present. Each area surface
// holds one square: the old one the background under the cursor, the new one the background at the
// destination. The steps below depend on their order, and the caller must hold the display lock.
void DDInterface::MoveCursorTo(plat::VideoSurface* surface, int x, int y)
{
    if (!mCursorOnScreen)
        return;
    if (!mCursorImage || !mPrimary) {
        mCursorOnScreen = false;
        return;
    }
    Rect oldArea;
    Rect oldTarget;
    Rect newArea;
    Rect newTarget;
    const bool oldVisible = CursorRects(mDrawnCursorX, mDrawnCursorY, true, oldArea, oldTarget);
    const bool newVisible = CursorRects(x, y, true, newArea, newTarget);
    // The save at the new place is tried only when both squares are visible. RestoreCursorArea
    // must run before the drawn position changes, since it finds the square from it; it also
    // clears mCursorOnScreen, so the next SetCursorPos draws from scratch.
    if (!oldVisible || !newVisible || !SaveArea(surface, mNewAreaSurface.get(), newArea, newTarget)) {
        // The cursor cannot be shown at the new place: take it off and draw it afresh later.
        RestoreCursorArea(surface);
        mDrawnCursorX = x;
        mDrawnCursorY = y;
        return;
    }
    // Where the squares overlap, the new save shows the old cursor: take the true background
    // from the old area instead.
    const Rect overlap = oldTarget.Intersection(newTarget);
    // Moving from (100, 100) to (110, 100) with 64 pixel squares and no window offset gives
    // targets starting at x 68 and 78 and an overlap 54 wide. Columns 10 to 63 of the old area
    // then go to columns 0 to 53 of the new one.
    if (overlap.mWidth > 0 && overlap.mHeight > 0) {
        plat::VideoRect into =
            ToVideoRect(Rect(overlap.mX - newTarget.mX + newArea.mX, overlap.mY - newTarget.mY + newArea.mY,
                             overlap.mWidth, overlap.mHeight));
        plat::VideoRect from =
            ToVideoRect(Rect(overlap.mX - oldTarget.mX + oldArea.mX, overlap.mY - oldTarget.mY + oldArea.mY,
                             overlap.mWidth, overlap.mHeight));
        mNewAreaSurface->Blt(&into, mOldAreaSurface.get(), &from, plat::kBltWait);
    }
    const int centreX = (mCursorAreaWidth - mCursorImage->GetWidth()) / 2;
    const int centreY = (mCursorAreaHeight - mCursorImage->GetHeight()) / 2;
    // Draws the cursor at its new place into the old square's background, so the next blit erases
    // the old cursor and shows the overlapping part of the new one at once. After a long move the
    // image falls outside the area and only the erasing remains. The old area is no longer clean
    // background from here on, so the overlap must have been copied before.
    DrawCursorImage(mOldAreaImage.get(), centreX + x - mDrawnCursorX, centreY + y - mDrawnCursorY);
    PutArea(surface, mOldAreaSurface.get(), oldArea, oldTarget, *mPrimary);
    // The new background becomes the saved one for the next move or restore. This must come before
    // the cursor is drawn into the new area, or the cursor itself would be saved as background.
    // Null rectangles mean the whole surface.
    mOldAreaSurface->Blt(nullptr, mNewAreaSurface.get(), nullptr, plat::kBltWait);
    DrawCursorImage(mNewAreaImage.get(), centreX, centreY);
    PutArea(surface, mNewAreaSurface.get(), newArea, newTarget, *mPrimary);
    mDrawnCursorX = x;
    mDrawnCursorY = y;
}

// Clears mCursorOnScreen even when nothing could be put back. The saved area itself is left as it
// is, which lets Redraw set the flag again and go on using the save for the primary.
void DDInterface::RestoreCursorArea(plat::VideoSurface* surface)
{
    if (mCursorOnScreen && mPrimary && surface) {
        Rect area;
        Rect target;
        if (CursorRects(mDrawnCursorX, mDrawnCursorY, false, area, target))
            PutArea(surface, mOldAreaSurface.get(), area, target, *mPrimary);
    }
    mCursorOnScreen = false;
}

// Keeps the bare pointer without owning the image, so the image must outlive its use here; null
// means no cursor. Nothing is redrawn: the change shows with the next cursor draw, and true tells
// the caller that there is one to make.
bool DDInterface::SetCursorImage(Image* image)
{
    const LockScope hold(mDisplayLock);
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

void DDInterface::GetDrawnCursorPos(int& x, int& y)
{
    const LockScope hold(mDisplayLock);
    x = mDrawnCursorX;
    y = mDrawnCursorY;
}

void DDInterface::SetCursorPos(int x, int y)
{
    // The request is stored before the test, so a redraw under way can still pick it up, or else
    // the next one does. Returning then keeps the cursor thread from waiting on the display lock
    // for the whole present.
    StoreCursorPos(x, y);
    if (mRedrawing)
        return;
    const LockScope hold(mDisplayLock);
    if (mCursorOnScreen) {
        MoveCursorTo(mPrimary.get(), x, y);
    } else {
        mDrawnCursorX = x;
        mDrawnCursorY = y;
        DrawCursorTo(mPrimary.get(), true);
    }
}

void DDInterface::PresentPendingCursor()
{
    // Only this thread replaces the primary, so it may look without the lock, which the loading
    // thread may hold for a while.
    if (!mPrimary || !plat::VideoDevice::HasPendingPresent(*mPrimary))
        return;
    const LockScope hold(mDisplayLock);
    plat::VideoDevice::PresentPending(*mPrimary);
}

void DDInterface::MarkWindowStale()
{
    const LockScope hold(mDisplayLock);
    if (mPrimary)
        plat::VideoDevice::MarkShownStale(*mPrimary);
}

plat::VideoResult DDInterface::PresentWindowed(const plat::VideoRect& source, const plat::VideoRect& dest)
{
    const DisplaySettings& settings = mHost->GetDisplaySettings();
    const uint32_t flags = plat::kBltWait | (mLetterbox ? plat::kBltArithStretchY : 0u);
    if (!settings.waitForVSync || settings.paceBySleeping)
        return mPrimary->Blt(&dest, mDrawSurface.get(), &source, flags);

    if (mVBlankMisses < 3) {
        // Split blit: the upper half once the beam has passed the middle of the picture, the
        // lower half once it has passed the bottom, so neither half tears.
        const int half = settings.height / 2;
        const int splitLine = dest.y + half;
        const int bottomLine = dest.y + mDrawHeight;
        const int screenHeight = mPrimary->GetHeight();
        int scanLine = 2147483647;
        bool armed = false;
        bool split = false;
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) {
            int line = 0;
            const plat::VideoResult result = mDevice->GetScanLine(line);
            // A blank before the beam was seen above the split line says nothing yet. Once armed,
            // it means the beam has run past the split line unnoticed between two polls, so the
            // upper half may be copied.
            if (result == plat::video_error::DDERR_VERTICALBLANKINPROGRESS) {
                if (armed) {
                    split = true;
                    break;
                }
                continue;
            }
            if (plat::VideoFailed(result))
                break;
            // The beam must first be seen above the split line, so that the crossing itself is
            // caught. With the split at 340, a first reading of 500 is ignored, 20 arms the loop
            // and 345 ends it, leaving almost half a picture's time for the upper blit.
            if (!armed && splitLine - line > 0 && line < screenHeight) {
                armed = true;
                scanLine = line;
                continue;
            }
            if (armed && line >= splitLine) {
                scanLine = line;
                split = true;
                break;
            }
        }
        if (split) {
            mVBlankMisses = 0;
            const plat::VideoRect upperDest{dest.x, dest.y, dest.width, splitLine - dest.y};
            const plat::VideoRect upperSource{source.x, source.y, source.width, half};
            mPrimary->Blt(&upperDest, mDrawSurface.get(), &upperSource, flags);
            const int startLine = scanLine;
            const auto lowerStart = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - lowerStart < std::chrono::milliseconds(200)) {
                int line = 0;
                if (plat::VideoFailed(mDevice->GetScanLine(line)))
                    continue;
                // Waits for the beam to leave the lower half: it has reached the bottom line, or a
                // smaller line number shows that a new frame has begun. Starting from 345 with the
                // bottom at 580, a reading of 400 waits, while 580 or 5 ends the wait. Failed
                // readings, the blank among them, keep polling until the 200 ms are up.
                if (line < startLine || line >= bottomLine)
                    break;
            }
            const plat::VideoRect lowerDest{dest.x, splitLine, dest.width, dest.y + dest.height - splitLine};
            const plat::VideoRect lowerSource{source.x, source.y + half, source.width, source.height - half};
            return mPrimary->Blt(&lowerDest, mDrawSurface.get(), &lowerSource, flags);
        }
        // A miss can cost 200 ms of polling. After three in a row the split is no longer tried and
        // each frame waits for the vertical blank instead, as this one does now.
        ++mVBlankMisses;
    }
    mDevice->WaitForVerticalBlank();
    return mPrimary->Blt(&dest, mDrawSurface.get(), &source, flags);
}

bool DDInterface::Redraw(const Rect* rect)
{
    const LockScope hold(mDisplayLock);
    if (!mReady)
        return false;
    // While this is set, SetCursorPos only stores its position. Each way out below has to clear
    // it, or the cursor would move only with presented frames.
    mRedrawing = true;
    if (mIs3D && mRenderer) {
        // A failed 3D call switches 3D off and drops this frame; the next Redraw presents without
        // the renderer. An error raised by EndFrame is therefore acted on one frame later.
        if (!mRenderer->GetLastError().empty()) {
            mRedrawing = false;
            mIs3D = false;
            return false;
        }
        mRenderer->EndFrame();
    }
    const DisplaySettings& settings = mHost->GetDisplaySettings();

    Rect sourceRect(0, 0, mDrawWidth, mDrawHeight);
    Rect destRect = mPictureRect;
    // A partial rectangle serves as source and destination alike, which holds only while the
    // picture is not scaled; a letterboxed picture is presented whole.
    if (rect && !mLetterbox)
        sourceRect = destRect = *rect;
    if (mWindow) {
        int originX = 0;
        int originY = 0;
        mWindow->GetClientOrigin(originX, originY);
        destRect.mX += originX;
        destRect.mY += originY;
    }
    const plat::VideoRect source = ToVideoRect(sourceRect);
    const plat::VideoRect dest = ToVideoRect(destRect);
    const uint32_t flags = plat::kBltWait | (mLetterbox ? plat::kBltArithStretchY : 0u);

    // Drawing still pending on the draw surface completes before it is copied.
    plat::SurfaceLock flush;
    if (!plat::VideoFailed(mDrawSurface->Lock(plat::kLockWait | plat::kLockReadOnly, flush)))
        mDrawSurface->Unlock();

    bool ok = false;
    if (mWindowed) {
        plat::VideoResult result;
        // Taken over right before drawing, so moves stored since the last frame count. The saved
        // area and the drawn position must belong together, so both change only around a cursor
        // draw.
        mDrawnCursorX = mRequestedCursorX;
        mDrawnCursorY = mRequestedCursorY;
        if (mVideoMemoryBuffer) {
            if (settings.waitForVSync && !settings.paceBySleeping)
                mDevice->WaitForVerticalBlank();
            DrawCursorTo(mBackBuffer.get(), true);
            result = mPrimary->Blt(&dest, mBackBuffer.get(), &source, flags);
        } else {
            DrawCursorTo(mDrawSurface.get(), false);
            result = PresentWindowed(source, dest);
            // The old area surface still holds the background after the restore, so SetCursorPos
            // can later move the cursor on the primary without a new frame.
            if (mCursorOnScreen) {
                // The draw surface is clean again, but the picture on the screen still shows it.
                RestoreCursorArea(mDrawSurface.get());
                mCursorOnScreen = true;
            }
        }
        ok = !CheckResult("Redraw Windowed", result);
    } else if (!settings.popupMode && settings.displayDrawsCursor && !mVideoMemoryBuffer) {
        // One copy per frame: the frame goes with its cursor straight from the draw surface into
        // the primary, which holds the last frame, so rows that did not change are neither
        // written nor shown again. The window sees the frame as one picture.
        mPrimary->HoldPresents();
        // This must come before the drawn position changes, because the old square is worked out
        // from it. A whole picture covers the old cursor anyway.
        if (rect)
            RestoreCursorArea(mPrimary.get());  // the old cursor may lie outside the rectangle
        mDrawnCursorX = mRequestedCursorX;
        mDrawnCursorY = mRequestedCursorY;
        DrawCursorTo(mDrawSurface.get(), false);
        const plat::VideoResult copied = mPrimary->Blt(&dest, mDrawSurface.get(), &source, flags);
        if (mCursorOnScreen) {
            // The draw surface is clean again, but the primary still shows the cursor.
            RestoreCursorArea(mDrawSurface.get());
            mCursorOnScreen = true;
        }
        // Released even after a failed copy, so that the hold does not outlast the frame. The
        // copy's error takes precedence over that of the release when one is recorded.
        const plat::VideoResult shown = mPrimary->ReleasePresents();
        ok = !CheckResult("Redraw FullScreen Flip", plat::VideoFailed(copied) ? copied : shown);
    } else if (!settings.popupMode && settings.displayDrawsCursor) {
        mDrawnCursorX = mRequestedCursorX;
        mDrawnCursorY = mRequestedCursorY;
        DrawCursorTo(mBackBuffer.get(), true);
        ok = !CheckResult("Redraw FullScreen Flip", mPrimary->Flip(plat::kBltWait));
    } else {
        // Without a cursor drawn by the display this is a plain copy, and the requested position
        // is not taken over.
        ok = !CheckResult("Redraw FullScreen Blt", mPrimary->Blt(&dest, mDrawSurface.get(), &source, flags));
    }
    mRedrawing = false;
    return ok;
}

}  // namespace Quor
