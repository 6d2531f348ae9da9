// Fills and the alpha blit of memory images on an 800 x 600 frame, beside pixman doing the same
// operation and beside a plain memcpy / memset of the frame (the memory-bandwidth limit).
// Prints the ratios that matter at the end of the run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchPixels.h"
#include "RatioReporter.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The cast comes before the multiplication, so the product is computed in size_t: 480,000 pixels,
// or 1,920,000 bytes at four bytes each.
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// The generator behind this has a fixed seed, so every benchmark starts from identical pixels.
std::vector<uint32_t> OpaqueFrame() { return RandomOpaqueFrame(kWidth, kHeight); }

// Every pixel translucent: the worst case for the blit, one blended run per row.
std::vector<uint32_t> TranslucentSprite()
{
    std::vector<uint32_t> sprite(kPixels);
    // A fixed seed keeps the sprite the same for each blit benchmark; it differs from the frame's
    // seed so that the two don't share a random sequence.
    std::mt19937 random(2);
    // Alpha is 1 + (0..253), so it stays within 1..254: no pixel is fully transparent, which a
    // blit could skip, or fully opaque, which it could simply copy.
    for (uint32_t& p : sprite)
        p = ((1 + random() % 254) << 24) | (random() & 0xFFFFFF);
    return sprite;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<uint32_t> from = OpaqueFrame();
    // The vector zeroes its storage here, so the first write to that memory falls outside the
    // timed loop.
    std::vector<uint32_t> to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * 4);
        // Makes the compiler assume the written memory is read; otherwise it could drop copies
        // whose result is never used.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy);

void BM_Memset(benchmark::State& state)
{
    std::vector<uint32_t> to(kPixels);
    for (auto _ : state) {
        std::memset(to.data(), 0x40, kPixels * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset);

void BM_FillOpaque(benchmark::State& state)
{
    MemoryImage image(nullptr);
    const std::vector<uint32_t> frame = OpaqueFrame();
    image.SetBits(frame.data(), kWidth, kHeight, true);
    for (auto _ : state) {
        // The same colour as the pixman fill's 0xFF0A141E: 10, 20, 30 are 0x0A, 0x14, 0x1E.
        image.FillRect(Rect(0, 0, kWidth, kHeight), Color(10, 20, 30), DrawModeNormal);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillOpaque);

void BM_FillTranslucent(benchmark::State& state)
{
    MemoryImage image(nullptr);
    const std::vector<uint32_t> frame = OpaqueFrame();
    image.SetBits(frame.data(), kWidth, kHeight, true);
    for (auto _ : state) {
        // The frame isn't reloaded between passes, so each one blends over the previous result and
        // the pixels drift towards the fill colour. The pixman counterpart does the same.
        image.FillRect(Rect(0, 0, kWidth, kHeight), Color(10, 20, 30, 128), DrawModeNormal);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillTranslucent);

void BM_BltAlpha(benchmark::State& state)
{
    MemoryImage dst(nullptr), src(nullptr);
    const std::vector<uint32_t> frame = OpaqueFrame(), sprite = TranslucentSprite();
    dst.SetBits(frame.data(), kWidth, kHeight, true);  // opaque destination: the run path
    src.SetBits(sprite.data(), kWidth, kHeight, true);
    for (auto _ : state) {
        dst.Blt(&src, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawModeNormal);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BltAlpha);

// The untinted path taken when the destination is flagged as holding alpha (here its pixels
// are all opaque, which that path blends four at a time); for information.
void BM_BltAlphaWhitePath(benchmark::State& state)
{
    MemoryImage dst(nullptr), src(nullptr);
    const std::vector<uint32_t> frame = OpaqueFrame(), sprite = TranslucentSprite();
    dst.SetBits(frame.data(), kWidth, kHeight, true);
    // The only difference from BM_BltAlpha, so comparing the two times shows what the
    // destination's flags cost.
    dst.ForceAlphaFlags(true, true);
    src.SetBits(sprite.data(), kWidth, kHeight, true);
    for (auto _ : state) {
        dst.Blt(&src, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawModeNormal);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BltAlphaWhitePath);

#ifdef HAVE_PIXMAN
pixman_image_t* PixmanImage(std::vector<uint32_t>& pixels)
{
    // pixman works directly on the vector's storage and doesn't own it, so the vector must outlive
    // the image and must not be resized meanwhile. The stride is in bytes: 800 * 4 = 3200.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
}

void BM_PixmanFillOpaque(benchmark::State& state)
{
    std::vector<uint32_t> frame = OpaqueFrame();
    for (auto _ : state) {
        // Here the stride counts 32-bit words, so it is 800, unlike the byte stride in
        // PixmanImage.
        pixman_fill(frame.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF0A141E);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PixmanFillOpaque);

void BM_PixmanFillTranslucent(benchmark::State& state)
{
    std::vector<uint32_t> frame = OpaqueFrame();
    pixman_image_t* dst = PixmanImage(frame);
    // pixman colours have 16 bits per channel: 10 becomes 0x0A00, halved to 0x0500 to match the
    // alpha of about one half.
    const pixman_color_t color = {0x0A00 / 2, 0x1400 / 2, 0x1E00 / 2, 0x8000};  // premultiplied
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(solid);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanFillTranslucent);

void BM_PixmanOver(benchmark::State& state)
{
    std::vector<uint32_t> frame = OpaqueFrame(), sprite = TranslucentSprite();
    // Must run before the timed loop, so that the conversion isn't counted. With alpha 128, a
    // channel of 200 becomes 200 * 128 / 255 = 100.
    Premultiply(sprite);
    pixman_image_t* dst = PixmanImage(frame);
    pixman_image_t* src = PixmanImage(sprite);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOver);
#endif

}  // namespace

int main(int argc, char** argv)
{
    // The lambda runs once all benchmarks have finished. Its names must match the reported ones
    // exactly: a pair with either side absent, because it was filtered out, renamed or built
    // without pixman, prints no line and no error.
    return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& reporter) {
        // Divides the first time by the second: 0.15 ms against 0.10 ms prints 1.50x. The target
        // is only printed beside it; missing it doesn't change the exit code.
        reporter.PrintRatio("opaque fill / memset", "BM_FillOpaque", "BM_Memset", "target <= 1.5");
        reporter.PrintRatio("opaque fill / pixman fill", "BM_FillOpaque", "BM_PixmanFillOpaque", "");
        reporter.PrintRatio("alpha blit / pixman OVER", "BM_BltAlpha", "BM_PixmanOver", "target <= 2");
        reporter.PrintRatio("alpha blit / memcpy", "BM_BltAlpha", "BM_Memcpy", "");
        reporter.PrintRatio("alpha blit, untinted path / pixman OVER", "BM_BltAlphaWhitePath", "BM_PixmanOver", "");
        reporter.PrintRatio("translucent fill / pixman OVER solid", "BM_FillTranslucent", "BM_PixmanFillTranslucent",
                            "");
        reporter.PrintRatio("translucent fill / memset", "BM_FillTranslucent", "BM_Memset", "");
    });
}
