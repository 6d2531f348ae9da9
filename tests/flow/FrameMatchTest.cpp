// One frame of a widget tree drawn through the 3D renderer matches the same frame drawn in
// software, within the renderer's rounding.
#include <gtest/gtest.h>

#include <cstdlib>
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

// Paints three layers that don't hide one another: a solid backdrop over the whole widget, a
// half-transparent rectangle, and an image to the right of that rectangle.
class Scene : public Widget {
public:
    explicit Scene(Image* image) : mImage(image) {}
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(20, 90, 160));
        g->FillRect(0, 0, mWidth, mHeight);
        // With alpha 128 over the backdrop, the blend comes to roughly (135, 145, 100), so a path
        // that ignored alpha would miss the tolerance by far.
        g->SetColor(Color(250, 200, 40, 128));
        g->FillRect(40, 30, 120, 80);
        g->DrawImage(mImage, 180, 60);
    }
    Image* mImage;
};

// Repaints the whole scene on whichever path is active and returns a tightly packed copy of the
// surface, so the result outlives the next frame. It assumes 4 bytes per pixel and at least 240
// rows.
std::vector<uint32_t> DrawFrame(QuorAppBase& app)
{
    app.GetWidgetManager()->MarkAllDirty();
    app.GetWidgetManager()->DrawDirtyWidgets();
    app.GetDisplay()->Redraw();
    const plat::VideoSurface* const surface = app.GetDisplay()->GetDrawSurface();
    std::vector<uint32_t> pixels(size_t(surface->GetWidth()) * 240);
    // Copied row by row because the pitch counts bytes and may exceed width * 4.
    for (int y = 0; y < 240; y++)
        std::memcpy(&pixels[size_t(y) * surface->GetWidth()], surface->GetPixels() + size_t(y) * surface->GetPitch(),
                    size_t(surface->GetWidth()) * 4);
    return pixels;
}

TEST(FrameMatch, A3DFrameMatchesTheSoftwareFrame)
{
    ASSERT_TRUE(plat::StartVideo());
    QuorAppBase app;
    app.mWidth = 320;
    app.mHeight = 240;
    app.mColorDepth = 32;
    app.CreateMainWindow();
    ASSERT_TRUE(app.GetDisplay()->IsReady());
    DDImage image(app.GetDisplay());
    std::vector<uint32_t> bits(64 * 48);
    // Alpha stays 0xFF while red and green wrap at 256: i = 1 gives 0xFF250B40, and at i = 7 red
    // is 259 & 0xFF = 3.
    for (size_t i = 0; i < bits.size(); i++)
        bits[i] = 0xFF000000u | uint32_t((i * 37) & 0xFF) << 16 | uint32_t((i * 11) & 0xFF) << 8 | 0x40;
    image.SetBits(bits.data(), 64, 48, true);
    Scene scene(&image);
    scene.Resize(0, 0, 320, 240);
    app.GetWidgetManager()->AddWidget(&scene);

    const std::vector<uint32_t> software = DrawFrame(app);
    app.SwitchHardware3D(true, true);
    // Without this, two software frames could be compared and match trivially.
    ASSERT_TRUE(app.IsHardware3DOn());
    const std::vector<uint32_t> hardware = DrawFrame(app);
    // The scene is destroyed before the app, so the manager must drop its pointer first.
    app.GetWidgetManager()->RemoveAllWidgets();

    ASSERT_EQ(software.size(), hardware.size());
    int worst = 0;
    for (size_t i = 0; i < software.size(); i++) {
        // Shifts 0, 8 and 16 compare blue, green and red; the top byte is left out.
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = int((software[i] >> shift) & 0xFF);
            const int b = int((hardware[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
    }
    // Fills blend within 2 steps; the opaque picture travels as a 16-bit (5-6-5) texture, whose
    // 5-bit channels round away up to 7 steps.
    EXPECT_LE(worst, 7);
    // Both frames show the scene, not an empty surface.
    for (const uint32_t pixel : {software[10 * 320 + 10], hardware[10 * 320 + 10]}) {
        // Pixel (10, 10) lies outside both the rectangle and the image, so it shows the plain
        // backdrop colour.
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), 20, 2);
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 90, 2);
        EXPECT_NEAR(int(pixel & 0xFF), 160, 2);
    }
}

}  // namespace
