// A display on a real (dummy-driver) window with a scripted application: settings a test can
// change, the picture placement and vertical-sync flag it records, and a 3D renderer and tester
// whose answers the test chooses. Screen overrides and injected faults are cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Matrix3.h"
#include "platform/VideoDevice.h"
#include "platform/VideoFaults.h"
#include "platform/VideoWindow.h"

// Stands in for the application. The settings are returned by reference to a public member, so a
// change made by a test is seen the next time the display asks for them.
class FakeDisplayHost : public Quor::DisplayHost {
public:
    const Quor::DisplaySettings& GetDisplaySettings() const override { return settings; }
    void SetPicturePlacement(const Quor::Rect& picture) override { placement = picture; }
    void SetVSyncBroken(bool broken) override { vsyncBroken = broken; }
    void On3DTestDone() override { ++testDoneCalls; }

    Quor::DisplaySettings settings;
    Quor::Rect placement;
    // Stays as last set, so a test that calls Init several times must reset it itself.
    bool vsyncBroken = false;
    int testDoneCalls = 0;
};

// Attaching succeeds or fails by attachOk, and lastError is reported as it stands until a test
// changes it. Nothing is rendered: frames counts the finished frames and draws counts the drawing
// calls.
class FakeRenderer : public Quor::Renderer3D {
public:
    void Cleanup() override {}
    bool AttachToDisplay(Quor::DDInterface*) override { return attachOk; }
    void EndFrame() override { ++frames; }
    std::string GetLastError() const override { return lastError; }
    void RemoveImageTexture(Quor::MemoryImage*) override {}
    // There are no texture contents to read back, so recovery is refused.
    bool RecoverBits(Quor::MemoryImage*) override { return false; }
    // The screen's drawing is only counted here; the real renderer's tests check what it draws.
    bool Blt(Quor::MemoryImage*, float, float, const Quor::Rect&, const Quor::Color&, int, bool) override
    {
        return Drew();
    }
    bool BltClipF(Quor::MemoryImage*, float, float, const Quor::Rect&, const Quor::Rect*, const Quor::Color&,
                  int) override
    {
        return Drew();
    }
    bool BltMirror(Quor::MemoryImage*, float, float, const Quor::Rect&, const Quor::Color&, int) override
    {
        return Drew();
    }
    bool StretchBlt(const Quor::Rect&, const Quor::Rect&, Quor::MemoryImage*, const Quor::Rect*, const Quor::Color&,
                    int, bool, bool) override
    {
        return Drew();
    }
    bool BltRotated(Quor::MemoryImage*, float, float, const Quor::Rect&, const Quor::Rect*, const Quor::Color&, int,
                    float, float, double) override
    {
        return Drew();
    }
    bool BltTransformed(Quor::MemoryImage*, const Quor::Rect*, const Quor::Color&, int, const Quor::Rect&,
                        const Quor::Matrix3&, bool, float, float, bool) override
    {
        return Drew();
    }
    bool DrawLine(double, double, double, double, const Quor::Color&, int) override { return Drew(); }
    bool FillRect(const Quor::Rect&, const Quor::Color&, int) override { return Drew(); }
    bool FillPoly(const int (*)[2], int, const Quor::Rect*, const Quor::Color&, int, int, int) override
    {
        return Drew();
    }
    bool DrawTrianglesTex(Quor::MemoryImage*, const Quor::TriVertex (*)[3], int, const Quor::Color&, int, float, float,
                          bool) override
    {
        return Drew();
    }
    // Shared end of the drawing calls. It reports success, so the caller takes the drawing as
    // done.
    bool Drew()
    {
        ++draws;
        return true;
    }

    bool attachOk = true;
    std::string lastError;
    int frames = 0;
    int draws = 0;
};

// Init is left to the tests, because overrides, settings and faults have to be in place before it
// runs.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Faults and overrides are global to the process, so they are cleared before a test as
        // well as after it.
        plat::ClearVideoFaults();
        plat::ResetScreenOverrides();
        host.settings.width = 80;
        host.settings.height = 60;
        host.settings.depth = 32;
        window = plat::VideoWindow::Create("display test", 80, 60);
        ASSERT_NE(window, nullptr);
        auto ownedRenderer = std::make_unique<FakeRenderer>();
        // The plain pointer is taken before ownership moves into the display. It is valid only
        // while the display lives.
        renderer = ownedRenderer.get();
        display = std::make_unique<Quor::DDInterface>(&host, std::move(ownedRenderer));
    }
    void TearDown() override
    {
        // The display goes before the window it was initialised with, and the renderer is
        // destroyed along with it.
        display.reset();
        window.reset();
        plat::ClearVideoFaults();
        plat::ResetScreenOverrides();
    }
    // A windowed display on a screen of the given format.
    void InitWith(const plat::PixelLayout& format)
    {
        UseScreenFormat(format);
        ASSERT_EQ(display->Init(window.get(), true), Quor::RESULT_OK) << display->GetLastError();
    }
    void UseScreenFormat(const plat::PixelLayout& format)
    {
        // Starts from the current overrides, so a desktop size or refresh rate set earlier by the
        // test is kept. A display that is already running needs another Init to take up the new
        // format.
        plat::ScreenOverrides overrides = plat::GetScreenOverrides();
        overrides.screenFormat = format;
        plat::SetScreenOverrides(overrides);
    }
    // The pixel at (x, y) of a surface, as 0xRRGGBB through the display's format.
    uint32_t SurfaceRGB(const plat::VideoSurface& surface, int x, int y) const
    {
        const uint32_t p = surface.ReadPixel(x, y);
        // Moves the channel down to bit 0, widens it to 8 bits with zeros below, and masks off the
        // channels above it. A full 5-bit red gives 31 << 3 = 0xF8, not 0xFF, so white on Rgb565
        // reads as 0xF8FCF8. The width must not exceed 8.
        const auto channel = [p](int width, int shift) { return ((p >> shift) << (8 - width)) & 0xFFu; };
        return channel(display->mRedBits, display->mRedShift) << 16 |
               channel(display->mGreenBits, display->mGreenShift) << 8 |
               channel(display->mBlueBits, display->mBlueShift);
    }

    // What the window shows, read back through the renderer.
    struct Shown {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        // Pixels are stored row by row from the top, and the coordinates are not checked.
        uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    };
    Shown ReadShown() const
    {
        Shown shown;
        // An ASSERT macro cannot be used in a function that returns a value, so a failure is
        // recorded and the code goes on.
        EXPECT_TRUE(window->GetPresenter()->ReadPresented(shown.pixels, shown.width, shown.height));
        if (shown.pixels.empty()) {  // a failed read still gives something to index
            shown.pixels.assign(1, 0);
            shown.width = shown.height = 1;
        }
        return shown;
    }

    // Declared before the display, which keeps a pointer to it, so it is also destroyed later.
    FakeDisplayHost host;
    std::unique_ptr<plat::VideoWindow> window;
    FakeRenderer* renderer = nullptr;
    std::unique_ptr<Quor::DDInterface> display;
};
