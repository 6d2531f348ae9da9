// Facilities for developers and testers (the debug keys, screenshots, video statistics, image
// copies) and the hardware-acceleration questions asked when the program ends.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/audio/SoundManager.h"
#include "framework/core/PathUtils.h"
#include "framework/core/PerfProfiler.h"
#include "framework/core/TextUtils.h"
#include "framework/core/QuorAppBase.h"
#include "framework/core/TweakableValues.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PngWriter.h"
#include "framework/graphics/TextureData.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ClickSound.h"
#include "platform/Clock.h"
#include "platform/Device3D.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/VideoSurface.h"

namespace Quor {

// ---- Debug keys

bool QuorAppBase::HandleDebugKey(const int keyCode, const bool repeat)
{
    // A held key sends repeats. F8, F10 and F11 are still reported as handled then but do nothing
    // more, so holding F11 takes one screenshot, not a row of them. Repeats of other keys return
    // false, as unhandled.
    if (repeat)
        return keyCode == KEYCODE_F8 || keyCode == KEYCODE_F10 || keyCode == KEYCODE_F11;
    const bool shift = mWidgetManager->IsKeyDown(KEYCODE_SHIFT);
    const bool ctrl = mWidgetManager->IsKeyDown(KEYCODE_CONTROL);
    const bool alt = mWidgetManager->IsKeyDown(KEYCODE_MENU);
    switch (keyCode) {
    case 'R':
        if (!alt)
            return false;
        // Both outcomes return false, so even a press that did something here is reported to the
        // caller as not handled.
        if (TweakableValues())
            PlayClick();
        else
            std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown), false);
        return false;
    case KEYCODE_F2: {
        PerfProfiler& profiler = GetPerfProfiler();
        // The same key starts and stops the profiler: the first press begins a recording, the next
        // one ends it and shows the report. End comes before GetReport, so the report covers a
        // finished recording.
        if (profiler.IsRecording()) {
            profiler.End();
            ShowMessageBox(profiler.GetReport(), std::string("Perf Results"), plat::MB_OK);
        } else {
            profiler.Begin();
        }
        RestartFrameTiming();
        return false;
    }
    case KEYCODE_F3: {
        // Taken before the switch below changes it, so that the frame rate is measured afresh only
        // when the overlays go from off to on. Shift+F3 with them already showing changes the kind
        // and leaves the measurement running.
        const bool wasOn = mOverlaysOn;
        if (shift) {
            mOverlaysOn = true;
            // Shift+F3 flips the kind even when it is also what turns the overlays on: from off
            // with kind 0 it shows kind 1. Plain F3 leaves the kind alone, so it brings back the
            // last one chosen.
            mOverlayKind = mOverlayKind == 0 ? 1 : 0;
        } else {
            mOverlaysOn = !mOverlaysOn;
        }
        if (mOverlaysOn && !wasOn)
            RestartFpsMeasurement();
        mWidgetManager->MarkAllDirty();
        return false;
    }
    case KEYCODE_F8:
        if (shift) {
            SwitchHardware3D(!IsHardware3DOn(), true);
            // The state is asked for again after the switch, so the box tells what the display
            // really ended up with, even if 3D could not be turned on.
            ShowMessageBox(std::string("3D-Mode: ") + (IsHardware3DOn() ? "ON" : "OFF"), std::string("Mode Switch"),
                           plat::MB_OK);
            mTimingDisturbance = plat::TickCount();
        } else {
            ShowVideoStats();
        }
        return true;
    case KEYCODE_F10:
        if (ctrl) {
            // 0.25 has an exact binary form, so comparing with == is reliable. Any other speed,
            // such as 1.5 set by a playback key, goes to 0.25 first and then to 1.0; the earlier
            // speed is not remembered.
            mUpdateMultiplier = mUpdateMultiplier == 0.25 ? 1.0 : 0.25;
        } else if (shift) {
            mDebugPause = 0;
            RestartFrameTiming();
        } else {
            // Plain F10 sets the pause and does not toggle it; Shift+F10 is the way out, and it
            // restarts the frame timing as the pause ends.
            mDebugPause = 1;
        }
        return true;
    case KEYCODE_F11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    default:
        return false;
    }
}

void QuorAppBase::PlayClick()
{
    // The sound object is made at the first click and kept in the member for later ones.
    if (!mClickSound)
        mClickSound = std::make_unique<plat::ClickSound>();
    mClickSound->Play();
}

// ---- Screenshots and statistics

int QuorAppBase::HighestScreenshotNumber(const std::string& folder)
{
    // Every entry counts, a link or a FIFO too: a new screenshot never takes a name in use.
    std::vector<std::string> names;
    // Stays 0 when the folder cannot be listed or holds no match, which makes the first screenshot
    // image1.png.
    int highest = 0;
    if (!plat::ListFolder(folder, names))
        return 0;
    for (const std::string& name : names) {
        int number = 0;
        char tail[8] = {};
        // "image12.png" gives 12 and ".png". The tail stops after four characters, so
        // "image7.png.bak" counts as 7 too, which can only push the next number higher. Gaps are
        // not filled: with 1 and 5 present the next is 6.
        if (std::sscanf(name.c_str(), "image%d%4s", &number, tail) == 2 && std::strcmp(tail, ".png") == 0)
            highest = std::max(highest, number);
    }
    return highest;
}

void QuorAppBase::TakeScreenshot()
{
    const plat::VideoSurface* const surface = mDisplay ? mDisplay->GetDrawSurface() : nullptr;
    if (!surface || !surface->GetPixels() || !mDisplay->GetScreenImage())
        return;
    const std::string folder = GetAppDataPath() + "_screenshots/";
    plat::MakeDirectories(folder);
    ImageLib::DecodedImage picture;
    picture.mWidth = surface->GetWidth();
    picture.mHeight = surface->GetHeight();
    // The sizes are widened to size_t before multiplying, so the product is not computed in int.
    // If the memory is refused the picture is skipped, but the frame timing is still restarted
    // below.
    picture.mBits.reset(static_cast<uint32_t*>(std::calloc(size_t(picture.mWidth) * size_t(picture.mHeight), 4)));
    if (picture.mBits) {
        // Copied row by row because the surface's pitch can be larger than its width, while the
        // picture is packed. With a width of 800 and a pitch of 832, row 1 is read from offset 832
        // and written at pixel 800.
        for (int y = 0; y < picture.mHeight; y++)
            std::memcpy(picture.mBits.get() + size_t(y) * size_t(picture.mWidth),
                        surface->GetPixels() + size_t(y) * size_t(surface->GetPitch()), size_t(picture.mWidth) * 4);
        // The screen has no alpha: shown opaque.
        for (size_t i = 0; i < size_t(picture.mWidth) * size_t(picture.mHeight); i++)
            picture.mBits[i] |= 0xFF000000u;
        ImageLib::SavePNG(folder + "image" + std::to_string(HighestScreenshotNumber(folder) + 1) + ".png", picture);
    }
    RestartFrameTiming();
}

void QuorAppBase::ShowVideoStats()
{
    ShowMessageBox(VideoStatsText(), std::string("Video Stats"), plat::MB_OK);
    // Stamped after the box call returns, so the mark lies at the end of the interruption and not
    // at its start.
    mTimingDisturbance = plat::TickCount();
}

std::string QuorAppBase::VideoStatsText()
{
    const bool on = IsHardware3DOn();
    const char* const verdict = Is3DRecommended() ? "Recommended" : Is3DSupported() ? "Supported" : "Unsupported";
    // Texture use by format, in the order the box lists them.
    static const std::pair<int, const char*> kFormats[] = {{TextureFormatA8R8G8B8, "A8R8G8B8"},
                                                           {TextureFormatA4R4G4B4, "A4R4G4B4"},
                                                           {TextureFormatR5G6B5, "R5G6B5"},
                                                           {TextureFormatPalette8, "Palette8"}};
    int formatImages[4] = {};
    uint64_t formatBytes[4] = {};
    uint64_t textureBytes = 0;
    size_t images = 0;
    if (mDisplay) {
        // The set is a copy, but its pointers lead to the live images, so the lock is held through
        // the whole loop and not just while copying. It is released before the text is built.
        LockScope lock(mDisplay->GetDisplayLock());
        const std::set<MemoryImage*> live = mDisplay->GetMemoryImages();
        images = live.size();
        for (const MemoryImage* image : live) {
            if (!image->mTextureData)
                continue;
            // Counts textures of every format, so the total can exceed the sum of the four listed
            // formats. Images without texture data appear only in the number of images.
            textureBytes += image->mTextureData->memorySize;
            for (int i = 0; i < 4; i++) {
                if (image->mTextureData->format == kFormats[i].first) {
                    formatImages[i]++;
                    formatBytes[i] += image->mTextureData->memorySize;
                }
            }
        }
    }
    const auto kilobytes = [](uint64_t bytes) {
        // Rounds down to whole kilobytes, so 1535 bytes show as 1, and caps the result at INT_MAX
        // before it is narrowed to int.
        return FormatWithCommas(int(std::min<uint64_t>(bytes / 1024, uint64_t(INT_MAX))));
    };
    uint32_t total = plat::GetDevice3DProfile().videoMemoryBytes;
    uint32_t free = total;
    // A failed query may have changed the variable, so it is set back to the total, and the box
    // then shows 0 KB in use.
    if (plat::GetAvailableVideoMemory(free) != plat::kVideoOk)
        free = total;
    // Keeps the unsigned subtraction below from wrapping: with a profile of 64 MB and 100 MB
    // reported free, the total becomes 100 MB and the use 0.
    total = std::max(total, free);

    char line[160];
    std::string text;
    std::snprintf(line, sizeof line, "3D-Mode is %s (3D is %s on this system)\r\n\r\n", on ? "On" : "Off", verdict);
    text += line;
    std::snprintf(line, sizeof line, "Num Images: %d\r\n", int(images));
    text += line;
    std::snprintf(line, sizeof line, "Num Sounds: %d\r\n", mSoundManager ? mSoundManager->CountLoadedSounds() : 0);
    text += line;
    text += "Video Memory: " + kilobytes(total - free) + "/" + kilobytes(total) + " KB\r\n";
    text += "Texture Memory: " + kilobytes(textureBytes) + " KB\r\n";
    for (int i = 0; i < 4; i++) {
        std::snprintf(line, sizeof line, "%s: %d - ", kFormats[i].second, formatImages[i]);
        text += line + kilobytes(formatBytes[i]) + " KB\r\n";
    }
    return text;
}

// ---- Image copies

Image* QuorAppBase::CopyImage(Image* image)
{
    return image ? CopyImage(image, Rect(0, 0, image->GetWidth(), image->GetHeight())) : nullptr;
}

Image* QuorAppBase::CopyImage(Image* image, const Rect& rect)
{
    if (!image)
        return nullptr;
    // The caller owns the returned image and has to delete it.
    DDImage* const copy = new DDImage(mDisplay.get());
    copy->CreateBlank(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    // The negative offset brings the rectangle's corner to the copy's origin: for a rectangle at
    // (30, 10) the source pixel (30, 10) lands on (0, 0). What falls outside the copy is cut off
    // by its size.
    g.DrawImage(image, -rect.mX, -rect.mY);
    image->CopyCelInfoTo(copy);
    return copy;
}

// ---- The questions at the end

void QuorAppBase::AskAboutHardwareAcceleration()
{
    if (!m3DSwitchedWhileRunning || !mDisplay)
        return;
    // A system box without owner: the window may already be gone.
    const std::string caption = mFullCompanyName + " " + LookupString("HARDWARE_ACCEL_CONFIRMATION");
    const unsigned flags = plat::MB_YESNO | plat::MB_ICONQUESTION;
    bool stored = false;
    bool askSecond = true;
    // Only whether a setting exists matters here; the value read into stored is not used. With a
    // setting, or with 3D recommended, the current mode is written without asking. With neither,
    // the player is asked if 3D is on, and nothing is written if it is off.
    if (!ReadRegBool("Is3D", stored) && !Is3DRecommended()) {
        if (IsHardware3DOn()) {
            if (plat::ShowMessageBox(LookupString("HARDWARE_ACCEL_SWITCHED_ON"), caption, flags) == plat::IDYES)
                WriteRegBool("Is3D", true);
            else
                mDisplay->Set3D(false);
            // At most one box appears: whoever has just answered about 3D is not asked the second
            // question.
            askSecond = false;
        }
    } else {
        WriteRegBool("Is3D", IsHardware3DOn());
    }
    if (askSecond && D3DInterface::gRenderTargetFailed && !mScreenSaverMode) {
        // Only No writes anything. It then overrides the mode that the branch above may have just
        // stored.
        if (plat::ShowMessageBox(LookupString("HARDWARE_ACCEL_NOT_WORKING"), caption, flags) == plat::IDNO)
            WriteRegBool("Is3D", false);
    }
}

}  // namespace Quor
