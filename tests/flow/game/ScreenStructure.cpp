/*
 * Captures the game's window from an X display and judges whether named parts of a screen are on
 * it, comparing average colours of small blocks instead of single pixels. GrabWindow fills the
 * picture under test, while LoadSprite and Paint supply the means to compose pictures to compare
 * it with. CheckParts takes the shot and the parts, each with its own expected picture and area,
 * prints a line per part and returns one verdict. All pictures are addressed in the same window
 * coordinates, so an expected picture must cover the blocks visited in the shot.
 */
#include "tests/flow/game/ScreenStructure.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/graphics/ImageLib.h"

namespace shots {

namespace {

constexpr int kBlock = 8;

// The game's window: without a window manager it is a direct child of the root.
Window FindWindowOfSize(Display* display, int width, int height)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // XQueryTree lists children from bottom to top, so walking backwards finds the topmost match
    // first. The test runs before the decrement, which keeps the unsigned index from wrapping
    // inside the body.
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes attributes;
        // XGetImage raises an X error on a window that is not viewable, so unmapped ones are
        // passed over here.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == width && attributes.height == height)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

struct Mean {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Does no bounds check: the caller must pass a corner whose whole block lies inside the picture.
Mean BlockMean(const Picture& picture, int x0, int y0)
{
    long r = 0;
    long g = 0;
    long b = 0;
    for (int y = y0; y < y0 + kBlock; ++y) {
        for (int x = x0; x < x0 + kBlock; ++x) {
            const uint32_t pixel = picture.At(x, y);
            // Red is not masked, so the top byte of a pixel has to be zero; GrabWindow and Paint
            // both leave it so.
            r += long(pixel >> 16);
            g += long((pixel >> 8) & 0xFF);
            b += long(pixel & 0xFF);
        }
    }
    constexpr long n = kBlock * kBlock;
    return {int(r / n), int(g / n), int(b / n)};
}

// The limit is inclusive and holds for each channel separately: at tolerance 24, 100 against 124
// is close, 125 is not.
bool Close(const Mean& a, const Mean& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Calls fn(x, y) for the top-left corner of every whole block inside the area and the picture.
template <typename Fn>
void ForEachBlock(const Picture& picture, const Quor::Rect& area, Fn fn)
{
    // The block grid starts at the clipped corner. An area at x = -3, 20 wide, is cut to 0..17 and
    // gives blocks at 0 and 8; the last column is left out.
    const int left = std::max(0, area.mX);
    const int top = std::max(0, area.mY);
    const int right = std::min(picture.width, area.mX + area.mWidth);
    const int bottom = std::min(picture.height, area.mY + area.mHeight);
    for (int y = top; y + kBlock <= bottom; y += kBlock)
        for (int x = left; x + kBlock <= right; x += kBlock)
            fn(x, y);
}

}  // namespace

bool GrabWindow(Display* display, int width, int height, Picture& shot)
{
    // Waits until the server has handled the requests sent so far on this connection.
    XSync(display, False);
    const Window window = FindWindowOfSize(display, width, height);
    if (!window)
        return false;
    XImage* const image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    shot = Picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shot.At(x, y) = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

Sprite LoadSprite(const std::string& path)
{
    // A failed load returns this empty sprite, for which Paint draws nothing.
    Sprite sprite;
    const std::unique_ptr<ImageLib::DecodedImage> image(ImageLib::LoadImageFile(path, true));
    if (!image || !image->GetBits())
        return sprite;
    sprite.width = image->mWidth;
    sprite.height = image->mHeight;
    sprite.argb.assign(image->GetBits(), image->GetBits() + size_t(sprite.width) * size_t(sprite.height));
    return sprite;
}

void Paint(Picture& picture, const Sprite& sprite, int x, int y, bool mirrored)
{
    for (int sy = 0; sy < sprite.height; ++sy) {
        const int py = y + sy;
        if (py < 0 || py >= picture.height)
            continue;
        for (int sx = 0; sx < sprite.width; ++sx) {
            const int px = x + sx;
            if (px < 0 || px >= picture.width)
                continue;
            const uint32_t source =
                sprite.argb[size_t(sy) * size_t(sprite.width) + size_t(mirrored ? sprite.width - 1 - sx : sx)];
            const uint32_t alpha = source >> 24;
            uint32_t& dest = picture.At(px, py);
            uint32_t blended = 0;
            // Blends each channel with straight alpha: source 200 over 100 at alpha 128 gives
            // 38300 / 255 = 150. Alpha 255 copies the source and 0 keeps the destination.
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t s = (source >> shift) & 0xFF;
                const uint32_t d = (dest >> shift) & 0xFF;
                blended |= ((s * alpha + d * (255 - alpha)) / 255) << shift;
            }
            dest = blended;
        }
    }
}

double MatchingBlocks(const Picture& shot, const Picture& expected, const Quor::Rect& area, int tolerance)
{
    int blocks = 0;
    int matching = 0;
    ForEachBlock(shot, area, [&](int x, int y) {
        ++blocks;
        matching += Close(BlockMean(shot, x, y), BlockMean(expected, x, y), tolerance);
    });
    // An area without a whole block counts as no match, not as a full one.
    return blocks ? double(matching) / blocks : 0.0;
}

bool CheckParts(const std::string& screen, const Picture& shot, const std::vector<Part>& parts)
{
    constexpr int kTolerance = 24;
    bool all = true;
    for (const Part& part : parts) {
        const double match = MatchingBlocks(shot, part.expected, part.area, kTolerance);
        bool ok = match >= 0.8;  // a background or panel: text and small animations aside
        if (part.without.Empty()) {
            std::printf("%s: %-24s %3.0f%% of blocks as expected%s\n", screen.c_str(), part.name.c_str(), match * 100,
                        ok ? "" : "  <- FAILED");
            all = all && ok;
            continue;
        }
        // Only the blocks where the part makes a difference tell whether it is there.
        int telling = 0;
        int shown = 0;
        int blocks = 0;
        ForEachBlock(shot, part.area, [&](int x, int y) {
            ++blocks;
            const Mean with = BlockMean(part.expected, x, y);
            // Blocks that look alike with and without the part prove nothing and are not counted.
            if (Close(with, BlockMean(part.without, x, y), kTolerance))
                return;
            ++telling;
            shown += Close(BlockMean(shot, x, y), with, kTolerance);
        });
        const double tellingShare = blocks ? double(telling) / blocks : 0.0;
        const double shownShare = telling ? double(shown) / telling : 0.0;
        // A label drawn over a button changes up to a third of its blocks; a missing or moved
        // button leaves few of them showing it.
        const bool telltale = tellingShare >= 0.2 && telling >= 4;
        // The overall match is only printed for such a part. With 50 blocks, 12 telling and 8
        // shown, the shares are 0.24 and 0.67 and it passes; 3 telling of 10 fails, being fewer
        // than four.
        ok = telltale && shownShare >= 0.6;
        std::printf("%s: %-24s %3.0f%% of blocks as expected, shown in %3.0f%% of the %d blocks it changes%s%s\n",
                    screen.c_str(), part.name.c_str(), match * 100, shownShare * 100, telling,
                    telltale ? "" : " (too few to tell)", ok ? "" : "  <- FAILED");
        all = all && ok;
    }
    return all;
}

void WritePpm(const std::string& path, const Picture& picture)
{
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6 %d %d 255\n", picture.width, picture.height);
    for (const uint32_t pixel : picture.rgb) {
        std::fputc(int(pixel >> 16), file);
        std::fputc(int((pixel >> 8) & 0xFF), file);
        std::fputc(int(pixel & 0xFF), file);
    }
    std::fclose(file);
}

}  // namespace shots
