// A widget whose overlay draws an opaque picture over the whole screen at whole pixels may
// spare the widgets under it on either drawing path: the 3D renderer and the software blit both
// paint every pixel of it. Read from the window's own surface on both paths.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/VideoSurface.h"
#include "platform/VideoWindow.h"

namespace {

using namespace Quor;

constexpr int kCoverWidth = 80;
constexpr int kCoverHeight = 60;

// Fills the screen; remembers whether its drawing was clipped away.
class Underneath : public Widget {
public:
    void Draw(Graphics* g) override
    {
        painted = g->mClipRect.mWidth > 0;
        g->SetColor(color);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    Color color;
    bool painted = false;
};

// Draws an opaque picture over the whole screen from its overlay, at (0, 0).
class PictureOverlay : public Widget {
public:
    explicit PictureOverlay(Image* picture) : mPicture(picture) {}
    void Draw(Graphics*) override { QueueOverlay(55); }
    void DrawOverlay(Graphics* g, int) override
    {
        g->SetColor(Color::White);
        g->DrawImage(mPicture, 0, 0);
    }
    Image* mPicture;
};

std::vector<uint32_t> ShownPixels(QuorAppBase& app)
{
    app.GetDisplay()->Redraw();
    const plat::VideoSurface* const surface = app.GetDisplay()->GetDrawSurface();
    std::vector<uint32_t> pixels(size_t(kCoverWidth) * kCoverHeight);
    for (int y = 0; y < kCoverHeight; y++)
        std::memcpy(&pixels[size_t(y) * kCoverWidth], surface->GetPixels() + size_t(y) * surface->GetPitch(),
                    size_t(kCoverWidth) * 4);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

TEST(OpaqueCoverFrame, APictureAtWholePixelsHidesTheFrameBeforeOnEitherPath)
{
    ASSERT_TRUE(plat::StartVideo());
    QuorAppBase app;
    app.mWidth = kCoverWidth;
    app.mHeight = kCoverHeight;
    app.mColorDepth = 32;
    app.CreateMainWindow();
    ASSERT_TRUE(app.GetDisplay()->IsReady());
    DDImage picture(app.GetDisplay());
    std::vector<uint32_t> bits(size_t(kCoverWidth) * kCoverHeight);
    for (size_t i = 0; i < bits.size(); i++)
        bits[i] = 0xFF000000u | uint32_t((i * 37) & 0xFF) << 16 | uint32_t((i * 11) & 0xFF) << 8 | 0x40;
    picture.SetBits(bits.data(), kCoverWidth, kCoverHeight, true);
    Underneath under;
    under.Resize(0, 0, kCoverWidth, kCoverHeight);
    PictureOverlay overlay(&picture);
    overlay.Resize(0, 0, kCoverWidth, kCoverHeight);
    WidgetManager& widgets = *app.GetWidgetManager();
    widgets.AddWidget(&under);
    widgets.AddWidget(&overlay);

    for (const bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "3D" : "software");
        app.SwitchHardware3D(hardware, true);
        ASSERT_EQ(app.IsHardware3DOn(), hardware);
        std::vector<uint32_t> frames[2];
        for (const bool declared : {false, true}) {
            // The frame before: the overlay not yet shown, something else on the screen.
            overlay.mVisible = false;
            overlay.mOpaqueOverlayPriority = -1;
            under.color = Color(255, 0, 255);
            widgets.MarkAllDirty();
            widgets.DrawDirtyWidgets();
            // The frame looked at.
            overlay.mVisible = true;
            overlay.mOpaqueOverlayPriority = declared ? 55 : -1;
            under.color = Color(20, 90, 160);
            widgets.MarkAllDirty();
            widgets.DrawDirtyWidgets();
            frames[declared] = ShownPixels(app);
            EXPECT_EQ(under.painted, !declared);
        }
        // Whether the widget beneath was painted or spared, the same frame, and nothing of the
        // frame before shows through. In software that frame is the picture itself (the 3D
        // renderer keeps its textures at fewer bits per colour).
        int differ = 0;
        int stale = 0;
        int notPicture = 0;
        for (size_t i = 0; i < bits.size(); i++) {
            differ += frames[0][i] != frames[1][i] ? 1 : 0;
            stale += frames[1][i] == 0xFF00FFu ? 1 : 0;
            notPicture += frames[1][i] != (bits[i] & 0xFFFFFF) ? 1 : 0;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(stale, 0);
        if (!hardware) {
            EXPECT_EQ(notPicture, 0);
        }
    }
    app.SwitchHardware3D(false, true);
    widgets.RemoveAllWidgets();
}

}  // namespace
