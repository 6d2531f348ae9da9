// Shows a frame drawn through surface images in a real window, windowed and then full screen,
// and checks it in a screenshot taken from the X server (not through SDL), so that the whole
// way from the screen image to the glass is covered. Run under Xvfb by run-under-xvfb.sh.
// Exit codes: 0 the picture was right, 1 it was not, 77 no X display to test on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "platform/VideoWindow.h"

using namespace Quor;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class Host : public DisplayHost {
public:
    Host()
    {
        settings.width = kWidth;
        settings.height = kHeight;
        settings.depth = 32;
    }
    const DisplaySettings& GetDisplaySettings() const override { return settings; }
    void SetPicturePlacement(const Rect&) override {}
    void SetVSyncBroken(bool) override {}
    DisplaySettings settings;
};

// The expected picture, in logical coordinates: four coloured quarters and a sprite with a
// transparent hole in the middle of the upper-left quarter.
uint32_t Expected(int x, int y)
{
    if (x >= 40 && x < 104 && y >= 40 && y < 104) {
        const bool hole = x >= 56 && x < 88 && y >= 56 && y < 88;
        if (!hole)
            return 0xFFFF00;
    }
    // A 32-bit surface fill scales each channel by c / 256: 0x20 comes out as 0x1F.
    if (y < kHeight / 2)
        return x < kWidth / 2 ? 0x1F3FBF : 0xBF1F3F;
    return x < kWidth / 2 ? 0x1FBF3F : 0xEFEFEF;
}

void DrawFrame(DDInterface& display, DDImage& sprite)
{
    DDImage* const screen = display.GetScreenImage();
    screen->FillRect(Rect(0, 0, kWidth / 2, kHeight / 2), Color(0x20, 0x40, 0xC0), 0);
    screen->FillRect(Rect(kWidth / 2, 0, kWidth / 2, kHeight / 2), Color(0xC0, 0x20, 0x40), 0);
    screen->FillRect(Rect(0, kHeight / 2, kWidth / 2, kHeight / 2), Color(0x20, 0xC0, 0x40), 0);
    screen->FillRect(Rect(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2), Color(0xF0, 0xF0, 0xF0), 0);
    screen->Blt(&sprite, 40, 40, Rect(0, 0, 64, 64), Color::White, 0);
}

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

bool TakeScreenshot(Display* x, Shot& shot)
{
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, root, &attributes))
        return false;
    XImage* const image =
        XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(size_t(shot.width) * size_t(shot.height));
    for (int py = 0; py < shot.height; ++py)
        for (int px = 0; px < shot.width; ++px)
            shot.rgb[size_t(py) * size_t(shot.width) + size_t(px)] = uint32_t(XGetPixel(image, px, py)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

// With SHOT_DUMP set, a failed search leaves the screen in that file (PPM) to look at.
void DumpShot(const Shot& shot)
{
    const char* const path = std::getenv("SHOT_DUMP");
    FILE* const file = path ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "P6 %d %d 255\n", shot.width, shot.height);
    for (const uint32_t pixel : shot.rgb) {
        std::fputc(int(pixel >> 16), file);
        std::fputc(int((pixel >> 8) & 0xFF), file);
        std::fputc(int(pixel & 0xFF), file);
    }
    std::fclose(file);
}

// Finds the picture in the shot (its top-left pixel is the only one of its colour with nothing of
// that colour above or to the left) and compares sample points at the given scale.
bool PictureMatches(const Shot& shot, double scale, const char* what)
{
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != Expected(0, 0))
                continue;
            int wrong = 0;
            int checked = 0;
            for (int ly = 2; ly < kHeight; ly += 7) {
                for (int lx = 2; lx < kWidth; lx += 7) {
                    const int sx = x + int(lx * scale);
                    const int sy = y + int(ly * scale);
                    if (sx >= shot.width || sy >= shot.height) {
                        ++wrong;
                        continue;
                    }
                    // Skip samples on the edges of shapes, where scaling may pick either side.
                    if (Expected(lx, ly) != Expected(lx - 2, ly - 2) || Expected(lx, ly) != Expected(lx + 2, ly + 2))
                        continue;
                    ++checked;
                    wrong += shot.At(sx, sy) != Expected(lx, ly);
                }
            }
            std::printf("%s: picture at (%d, %d), %d of %d samples wrong\n", what, x, y, wrong, checked);
            return wrong == 0 && checked > 100;
        }
    }
    DumpShot(shot);
    std::printf("%s: picture not found on the screen (%06x %06x %06x)\n", what, shot.At(0, 0),
                shot.At(shot.width / 2, shot.height / 2), shot.At(500, 400));
    return false;
}

bool ShowAndCheck(Display* x, DDInterface& display, plat::VideoWindow& window, DDImage& sprite, double scale,
                  const char* what)
{
    // The server maps and resizes windows asynchronously: present until the picture is there.
    const auto start = std::chrono::steady_clock::now();
    Shot shot;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        window.PumpEvents();
        DrawFrame(display, sprite);
        if (!display.Redraw()) {
            std::printf("%s: redraw failed: %s\n", what, display.GetLastError().c_str());
            return false;
        }
        XSync(x, False);
        if (TakeScreenshot(x, shot) && PictureMatches(shot, scale, what))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

int main()
{
    Display* const x = XOpenDisplay(nullptr);
    if (!x) {
        std::printf("no X display\n");
        return 77;
    }
    std::unique_ptr<plat::VideoWindow> window = plat::VideoWindow::Create("Brambleway display", kWidth, kHeight);
    if (!window) {
        std::printf("no window\n");
        XCloseDisplay(x);
        return 77;
    }
    Host host;
    int result = 0;
    {
        DDInterface display(&host);
        if (display.Init(window.get(), true) != RESULT_OK) {
            std::printf("windowed init failed: %s\n", display.GetLastError().c_str());
            return 1;
        }
        // The sprite: yellow with a transparent square hole, drawn from its own surface.
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFF00u);
        for (int y = 16; y < 48; ++y)
            for (int px = 16; px < 48; ++px)
                pixels[size_t(y) * 64 + size_t(px)] = 0;
        auto sprite = std::make_unique<DDImage>(&display);
        sprite->SetBits(pixels.data(), 64, 64, true);
        if (!sprite->CreateSurfaceFromBits()) {
            std::printf("sprite surface failed\n");
            return 1;
        }
        sprite->DropBits();
        if (!ShowAndCheck(x, display, *window, *sprite, 1.0, "windowed"))
            result = 1;

        // Full screen: the picture is scaled to the whole screen, keeping its shape.
        sprite->FreeNativeCaches();
        if (display.Init(window.get(), false) != RESULT_OK) {
            std::printf("full-screen init failed: %s\n", display.GetLastError().c_str());
            return 1;
        }
        sprite->ReapplyLoadFlags();
        int screenWidth = 0;
        int screenHeight = 0;
        plat::GetDesktopSize(screenWidth, screenHeight);
        const double scale = std::min(double(screenWidth) / kWidth, double(screenHeight) / kHeight);
        if (!ShowAndCheck(x, display, *window, *sprite, scale, "full screen"))
            result = 1;
        sprite.reset();
    }
    window.reset();
    XCloseDisplay(x);
    return result;
}
