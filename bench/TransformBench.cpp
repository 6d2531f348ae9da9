// A rotated, scaled, alpha-blended 86 x 86 sprite drawn 200 times into an 800 x 600 frame
// through the memory images' matrix drawing (the software triangle fillers), beside pixman's
// transformed OVER composite of the same sprite with the same filter. Prints the ratios at the
// end of the run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchPixels.h"
#include "RatioReporter.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprite = 86;
constexpr int kDraws = 200;
constexpr float kScale = 1.25f;

std::vector<uint32_t> OpaqueFrame() { return RandomOpaqueFrame(kWidth, kHeight); }

// A round, colourful sprite: opaque inside, a soft translucent rim, transparent corners.
std::vector<uint32_t> Sprite()
{
    std::vector<uint32_t> sprite(size_t(kSprite) * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const double r = std::hypot(x + 0.5 - kSprite / 2.0, y + 0.5 - kSprite / 2.0);
            const double a = std::fmin(1.0, std::fmax(0.0, (43.0 - r) / 6.0));
            sprite[size_t(y) * kSprite + x] =
                (uint32_t(a * 255) << 24) | (uint32_t(x * 3) << 16) | (uint32_t(y * 3) << 8) | uint32_t(128 + x - y);
        }
    return sprite;
}

// Where draw i goes and how it is turned: spread over the frame, a little more turned each time.
struct Placement {
    float x, y, angle;
};
Placement Place(int i)
{
    return {60.0f + float((i * 97) % 680), 60.0f + float((i * 53) % 480), 0.35f + 0.01f * float(i)};
}

void DrawMemory(benchmark::State& state, bool filtered)
{
    MemoryImage frame(nullptr), sprite(nullptr);
    const std::vector<uint32_t> background = OpaqueFrame(), pixels = Sprite();
    frame.SetBits(background.data(), kWidth, kHeight, true);
    sprite.SetBits(pixels.data(), kSprite, kSprite, true);
    const Rect clip(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            const Placement p = Place(i);
            Matrix3 matrix;
            matrix.Scale(kScale, kScale);
            matrix.Rotate(p.angle);
            frame.BltTransformed(&sprite, p.x, p.y, matrix, clip, Color::White, DrawModeNormal,
                                 Rect(0, 0, kSprite, kSprite), filtered);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_MatrixBilinear(benchmark::State& state) { DrawMemory(state, true); }
BENCHMARK(BM_MatrixBilinear)->Unit(benchmark::kMillisecond);

void BM_MatrixNearest(benchmark::State& state) { DrawMemory(state, false); }
BENCHMARK(BM_MatrixNearest)->Unit(benchmark::kMillisecond);

#ifdef HAVE_PIXMAN
// The same placement as a pixman transform: it maps destination pixels back into the sprite,
// so it is the inverse of scale-then-rotate about the sprite's centre.
void DrawPixman(benchmark::State& state, pixman_filter_t filter)
{
    std::vector<uint32_t> frame = OpaqueFrame(), sprite = Sprite();
    Premultiply(sprite);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, sprite.data(), kSprite * 4);
    pixman_image_set_filter(src, filter, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    const double half = kSprite / 2.0;
    const double reach = half * kScale * std::sqrt(2.0);  // half the side of the bounding box
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            const Placement p = Place(i);
            const double c = std::cos(p.angle), s = std::sin(p.angle);
            // Destination box and the inverse map from box coordinates into the sprite.
            const int left = int(std::floor(p.x - reach)), top = int(std::floor(p.y - reach));
            const int size = int(std::ceil(2 * reach)) + 1;
            const double ox = left - p.x, oy = top - p.y;
            // forward: d = R * S * (s - half); R = [c s; -s c]. inverse: s = S^-1 R^T d + half.
            const double m00 = c / kScale, m01 = -s / kScale, m10 = s / kScale, m11 = c / kScale;
            pixman_transform_t t = {{{pixman_double_to_fixed(m00), pixman_double_to_fixed(m01),
                                      pixman_double_to_fixed(m00 * ox + m01 * oy + half)},
                                     {pixman_double_to_fixed(m10), pixman_double_to_fixed(m11),
                                      pixman_double_to_fixed(m10 * ox + m11 * oy + half)},
                                     {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(src, &t);
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, left, top, size, size);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_PixmanBilinear(benchmark::State& state) { DrawPixman(state, PIXMAN_FILTER_BILINEAR); }
BENCHMARK(BM_PixmanBilinear)->Unit(benchmark::kMillisecond);

void BM_PixmanNearest(benchmark::State& state) { DrawPixman(state, PIXMAN_FILTER_NEAREST); }
BENCHMARK(BM_PixmanNearest)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& reporter) {
        reporter.PrintRatio("matrix draw, bilinear / pixman bilinear", "BM_MatrixBilinear", "BM_PixmanBilinear",
                            "target <= 2");
        reporter.PrintRatio("matrix draw, nearest / pixman nearest", "BM_MatrixNearest", "BM_PixmanNearest", "");
    });
}
