/*
 * Draws onto small in-memory images and compares the resulting pixels with exact expected values,
 * worked out by hand or by a plain per-pixel formula inside the test. Fills come first, then plain
 * lines, antialiased lines and image-to-image copies. The drawing paths truncate at different
 * points, so the same colour can end up a unit or two apart depending on the path, and the
 * expected values pin down those differences. Most tests start from a uniform image, so that a
 * pixel touched by mistake shows up as a change. The random images use fixed seeds, which makes a
 * failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ImagePixels.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

// The multiplication copies v into red, green and blue. v must stay within 0 to 255, since a
// larger value would carry into the next channel.
uint32_t Grey(uint32_t v) { return 0xFF000000u | v * 0x010101u; }

// One pixel drawn onto `dst` with a colour and mode.
struct PixelCase {
    const char* name;
    uint32_t dst;
    Color color;
    int mode;
    uint32_t expected;
};

}  // namespace

// The blend computes outA = dA + (255 - dA) * a / 255 and a weight w = 255 * a / outA, then
// (colour * w + old * (256 - w)) >> 8 for each channel. For the translucent case, outA = 128 + 127
// * 64 / 255 = 159, w = 16320 / 159 = 102, and red = (100 * 102 + 64 * 154) >> 8 = 78, which is
// 0x4E.
TEST(MemoryImageFill, FillRectBlendsWithTheExactRounding)
{
    // The opaque case must store the colour whole: the blend would give w = 255 and turn a red of
    // 10 into 2550 >> 8 = 9. With alpha -258 over 0x80, outA is 128 + 127 * -258 / 255 = 128 - 128
    // = 0, the divisor that has to be avoided.
    const PixelCase cases[] = {
        {"opaque", 0xFF000000, Color(10, 20, 30), DrawModeNormal, 0xFF0A141E},
        {"half white on black", 0xFF000000, Color(255, 255, 255, 128), DrawModeNormal, 0xFF7F7F7F},
        {"half white on transparent", 0x00000000, Color(255, 255, 255, 128), DrawModeNormal, 0x80FEFEFE},
        {"over a translucent pixel", 0x80402010, Color(100, 200, 50, 64), DrawModeNormal, 0x9F4E621D},
        {"additive blends as normal", 0xFF000000, Color(255, 255, 255, 128), DrawModeAdditive, 0xFF7F7F7F},
        {"alpha 0", 0x80402010, Color(255, 255, 255, 0), DrawModeNormal, 0x80402010},
        // An out-of-range alpha must not divide by a zero result alpha.
        {"negative alpha", 0x80000000, Color(255, 255, 255, -258), DrawModeNormal, 0x80000000},
    };
    for (const PixelCase& c : cases) {
        MemoryImage image(nullptr);
        Fill(image, 3, 3, c.dst);
        const int changes = image.GetChangeCount();
        image.FillRect(Rect(1, 1, 1, 1), c.color, c.mode);
        EXPECT_EQ(At(image, 1, 1), c.expected) << c.name;
        // The filled rectangle is the single centre pixel of a 3 by 3 image, so a fill that spills
        // over in any direction raises this count.
        EXPECT_EQ(Changed(image, c.dst).size(), c.expected == c.dst ? 0u : 1u) << c.name;
        // The change count goes up by one per call, even in the cases where alpha leaves the pixel
        // as it was.
        EXPECT_EQ(image.GetChangeCount(), changes + 1) << c.name;
    }
}

TEST(MemoryImageFill, TranslucentFillMatchesTheCompositeOnLongMixedRows)
{
    std::mt19937 random(3);
    const int width = 37, height = 4;
    // Opaque stretches of nine pixels alternate with stretches of random alpha, and the 37-pixel
    // rows do not divide evenly by nine. A fill that treats several pixels at once therefore meets
    // opaque and translucent ones at shifting positions.
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = ((i / 9) % 2 == 0 ? 0xFF000000u : (random() % 256) << 24) | (random() & 0xFFFFFF);
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), width, height, true);
    const Color color(90, 180, 250, 77);
    // Starting at (1, 1) leaves the top row and the left column outside the rectangle, and the
    // loop below expects those pixels to be unchanged.
    image.FillRect(Rect(1, 1, width - 1, height - 1), color, DrawModeNormal);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t d = pixels[size_t(y) * width + x];
            uint32_t expected = d;
            if (x >= 1 && y >= 1) {
                const int dA = int(d >> 24);
                const int outA = dA + (255 - dA) * color.mAlpha / 255;
                // The divisor cannot be zero here: with the fixed alpha of 77, outA is at least 77
                // even over a fully transparent pixel.
                const int w = 255 * color.mAlpha / outA;
                expected = uint32_t(outA) << 24;
                const int channels[3] = {color.mRed, color.mGreen, color.mBlue};
                for (int c = 0; c < 3; ++c) {
                    const int shift = 16 - 8 * c;
                    const int dc = int((d >> shift) & 0xFF);
                    // Both products are added before the single shift. Shifting each one
                    // separately, as the opaque-destination copy does, can give a result one
                    // lower.
                    expected |= uint32_t((channels[c] * w + dc * (256 - w)) >> 8) << shift;
                }
            }
            ASSERT_EQ(At(image, x, y), expected) << x << "," << y;
        }
    }
}

// Clearing overwrites alpha as well as colour, so the result is 0 and not opaque black. The
// rectangle touches the right and bottom edges of the 4 by 3 image, which checks that its last
// column and row are included.
TEST(MemoryImageFill, ClearRectMakesTransparentBlack)
{
    MemoryImage image(nullptr);
    Fill(image, 4, 3, 0xFF123456);
    image.ClearRect(Rect(1, 1, 3, 2));
    EXPECT_EQ(Changed(image, 0xFF123456),
              (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(At(image, 3, 2), 0u);
}

TEST(MemoryImageFill, CoverageSpansWeighTheColourAlpha)
{
    MemoryImage image(nullptr);
    Fill(image, 4, 2, 0xFF000000);
    // Each span is row, first column, width: columns 1 to 2 of row 0, and columns 1 to 3 of row 1.
    Span spans[] = {{0, 1, 2}, {1, 1, 3}};
    // A pixel's coverage is found at (y - 0) * 3 + (x - 1). The 9 belongs to column 3 of row 0,
    // which lies outside the two-pixel span, so it must have no effect.
    const uint8_t coverage[] = {255, 0, 9, 255, 64, 0};  // origin (1, 0), stride 3
    image.FillSpansWithCoverage(spans, 2, Color::White, DrawModeNormal, coverage, 1, 0, 3);
    // Even full coverage goes through the blend and not the opaque store: (255 * 255) >> 8 = 254.
    EXPECT_EQ(At(image, 1, 0), Grey(254));  // coverage 255: a = 255
    EXPECT_EQ(At(image, 2, 0), Grey(0));    // coverage 0: a = 0, left alone
    EXPECT_EQ(At(image, 1, 1), Grey(254));
    // The blend then gives (255 * 64) >> 8 = 63.
    EXPECT_EQ(At(image, 2, 1), Grey(63));  // a = (255 * 65) >> 8 = 64
    // Three of the five pixels in the spans change; the other two, (2, 0) and (3, 1), have
    // coverage 0.
    EXPECT_EQ(Changed(image, Grey(0)).size(), 3u);
}

TEST(MemoryImageLine, StraightLinesAreFills)
{
    MemoryImage image(nullptr);
    Fill(image, 12, 12, 0xFF000000);
    // The end points are given right to left with fractions. Both are truncated to whole pixels
    // and both ends are included, which gives columns 3 to 8.
    image.DrawLine(8.2, 5.0, 3.7, 5.0, Color(255, 0, 0), DrawModeNormal);
    image.DrawLineAA(1.5, 9.9, 1.2, 7.0, Color(0, 255, 0), DrawModeNormal);
    std::set<std::pair<int, int>> expected;
    for (int x = 3; x <= 8; ++x)
        expected.insert({x, 5});
    for (int y = 7; y <= 9; ++y)
        expected.insert({1, y});
    // (1.5 .. 1.2 is not vertical: only equal coordinates make a fill)
    MemoryImage vertical(nullptr);
    Fill(vertical, 12, 12, 0xFF000000);
    vertical.DrawLineAA(2.5, 9.9, 2.5, 7.0, Color(0, 255, 0), DrawModeNormal);
    EXPECT_EQ(Changed(vertical, 0xFF000000), (std::set<std::pair<int, int>>{{2, 7}, {2, 8}, {2, 9}}));
    // The full 255 shows that the line was drawn as an opaque fill, because a pixel blended by the
    // line code would stop at 254.
    EXPECT_EQ(At(vertical, 2, 8), 0xFF00FF00u);
    const auto changed = Changed(image, 0xFF000000);
    for (int x = 3; x <= 8; ++x)
        EXPECT_EQ(At(image, x, 5), 0xFFFF0000u);
    EXPECT_EQ(changed.count({2, 5}) + changed.count({9, 5}), 0u);
}

// Line pixels have no shortcut for opaque colours, so white on black gives (255 * 255) >> 8 = 254
// where FillRect stores 255. In the additive case half alpha adds 50, 25 and 100 to 200, giving
// 250, 225 and 300 clamped to 255. The destination alpha of 0x80 becomes 0xFF, whereas an additive
// Blt keeps it.
TEST(MemoryImageLine, LinePixelsUseTheirOwnRounding)
{
    const PixelCase cases[] = {
        {"opaque white is 254", 0xFF000000, Color::White, DrawModeNormal, Grey(254)},
        {"translucent", Grey(100), Color(255, 255, 255, 128), DrawModeNormal, Grey(177)},
        {"additive clamps", 0x80C8C8C8, Color(100, 50, 200, 128), DrawModeAdditive, 0xFFFAE1FF},
    };
    for (const PixelCase& c : cases) {
        MemoryImage image(nullptr);
        Fill(image, 6, 6, c.dst);
        image.DrawLine(0, 0, 5, 5, c.color, c.mode);
        std::set<std::pair<int, int>> diagonal;
        for (int i = 0; i <= 5; ++i) {
            diagonal.insert({i, i});
            EXPECT_EQ(At(image, i, i), c.expected) << c.name;
        }
        EXPECT_EQ(Changed(image, c.dst), diagonal) << c.name;
    }
    MemoryImage image(nullptr);
    Fill(image, 6, 6, 0xFF000000);
    const int changes = image.GetChangeCount();
    image.DrawLine(0, 0, 5, 3, Color::White, 2);  // unknown mode: nothing drawn, still marked
    EXPECT_TRUE(Changed(image, 0xFF000000).empty());
    EXPECT_EQ(image.GetChangeCount(), changes + 1);
}

TEST(MemoryImageLine, EveryOctantRunsEndToEndWithoutGaps)
{
    // The end points surround the centre (10, 10): eight directions with steps of 7 and 3, one for
    // each octant, and the four exact diagonals, where neither axis is longer.
    const std::pair<int, int> ends[] = {{17, 13}, {13, 17}, {7, 17},  {3, 13}, {3, 7}, {7, 3},
                                        {13, 3},  {17, 7},  {16, 16}, {4, 16}, {4, 4}, {16, 4}};
    for (const int mode : {DrawModeNormal, DrawModeAdditive}) {
        for (const auto& [ex, ey] : ends) {
            for (const bool reversed : {false, true}) {
                MemoryImage image(nullptr);
                Fill(image, 21, 21, 0xFF000000);
                if (reversed)
                    image.DrawLine(ex, ey, 10, 10, Color::White, mode);
                else
                    image.DrawLine(10, 10, ex, ey, Color::White, mode);
                const auto changed = Changed(image, 0xFF000000);
                const int dx = std::abs(ex - 10), dy = std::abs(ey - 10);
                const std::string label = std::to_string(ex) + "," + std::to_string(ey) +
                                          (reversed ? " reversed" : "") + " mode " + std::to_string(mode);
                // Both ends are drawn, hence the extra one: from (10, 10) to (17, 13) the steps
                // are 7 and 3, so 8 pixels change.
                EXPECT_EQ(int(changed.size()), std::max(dx, dy) + 1) << label;
                EXPECT_EQ(changed.count({10, 10}), 1u) << label;
                EXPECT_EQ(changed.count({ex, ey}), 1u) << label;
                // One pixel per step of the major axis, each next to the one before.
                std::set<int> majors;
                for (const auto& [x, y] : changed)
                    majors.insert(dx > dy ? x : y);
                // If two pixels shared a coordinate on the longer axis, the set would be smaller
                // than the pixel count. On the diagonals y is used, though x would serve equally
                // well.
                EXPECT_EQ(majors.size(), changed.size()) << label;
            }
        }
    }
}

// The line falls half a pixel per column, so in columns 1 and 3 it lies midway between two rows
// and shares its coverage as 126 and 127. The two ends are not treated alike: the start pixel gets
// the full 254, the last one only 126.
TEST(MemoryImageLineAA, CoverageOfAShallowLine)
{
    MemoryImage image(nullptr);
    Fill(image, 5, 3, Grey(0));
    image.DrawLineAA(0, 0, 4, 2, Color::White, DrawModeNormal);
    const uint32_t expected[3][5] = {
        {254, 126, 0, 0, 0},
        {0, 127, 254, 126, 0},
        {0, 0, 0, 127, 126},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(image, x, y), Grey(expected[y][x])) << x << "," << y;

    // A translucent colour weighs the coverage by (alpha + 1) / 256.
    MemoryImage faint(nullptr);
    Fill(faint, 5, 3, Grey(0));
    faint.DrawLineAA(0, 0, 4, 2, Color(255, 255, 255, 127), DrawModeNormal);
    // The coverage of 255 becomes (255 * 128) >> 8 = 127, and blending white with that over black
    // gives (255 * 127) >> 8 = 126.
    EXPECT_EQ(At(faint, 0, 0), Grey(126));

    // Other modes draw nothing but still count as a change.
    MemoryImage additive(nullptr);
    Fill(additive, 5, 3, Grey(0));
    const int changes = additive.GetChangeCount();
    additive.DrawLineAA(0, 0, 4, 2, Color::White, DrawModeAdditive);
    EXPECT_TRUE(Changed(additive, Grey(0)).empty());
    EXPECT_EQ(additive.GetChangeCount(), changes + 1);
}

TEST(MemoryImageLineAA, StaysInsideTheImageAndItsChannels)
{
    struct Case {
        const char* name;
        int width, height;
        double x1, y1, x2, y2;
        // Pixels the line must leave alone. Several of them catch wrapping: rows follow each other
        // in memory, so a step right from the last column lands in column 0 of the next row, and a
        // step left from column 0 lands in the last column of the row before.
        std::vector<std::pair<int, int>> untouched;
    } cases[] = {
        // End points in one pixel row: the neighbours lie toward the other end's y, never away.
        {"one row, rising", 16, 10, 1.0, 5.8, 11.0, 5.2, {{2, 6}, {5, 6}, {9, 6}}},
        {"one row, falling", 16, 10, 11.0, 5.2, 1.0, 5.8, {{2, 4}, {5, 4}, {9, 4}}},
        // End points in one pixel column, the line leaning left: it must not step right.
        {"one column, leaning left", 10, 10, 5.9, 0.5, 5.1, 8.5, {{6, 3}, {6, 6}, {6, 7}, {7, 7}}},
        // The start's accumulated fraction carries the line a column past its end pixel.
        {"past the last column", 10, 3, 9.8, 0.98, 9.99, 2.0, {{0, 2}}},
        {"left of column 0", 10, 10, 3.5, 0.5, 0.2, 9.5, {{9, 3}, {9, 6}, {9, 8}}},
        {"along the top", 10, 10, 1.0, 0.8, 8.0, 0.2, {{1, 2}, {5, 2}}},
        {"along the bottom", 10, 10, 1.0, 9.2, 8.0, 9.8, {{1, 0}, {5, 0}}},
        {"along the right", 10, 10, 9.8, 1.0, 9.2, 8.0, {{0, 2}, {0, 5}}},
        {"along the left", 10, 10, 0.2, 1.0, 0.8, 8.0, {{9, 1}, {9, 5}}},
    };
    for (const Case& c : cases) {
        // The same segment drawn from its other end starts from a different pixel, and so may
        // put its neighbours on the other side; only the one-row cases depend on that.
        const bool oneRow = int(c.y1) == int(c.y2);
        for (const bool reversed : {false, true}) {
            if (reversed && oneRow)
                continue;
            MemoryImage image(nullptr);
            Fill(image, c.width, c.height, 0xFF000000);
            if (reversed)
                image.DrawLineAA(c.x2, c.y2, c.x1, c.y1, Color(255, 0, 0), DrawModeNormal);
            else
                image.DrawLineAA(c.x1, c.y1, c.x2, c.y2, Color(255, 0, 0), DrawModeNormal);
            const std::string label = std::string(c.name) + (reversed ? " reversed" : "");
            // Without this check, a line that drew nothing would pass all the others.
            EXPECT_FALSE(Changed(image, 0xFF000000).empty()) << label;
            for (const auto& [x, y] : c.untouched)
                EXPECT_EQ(At(image, x, y), 0xFF000000u) << label << " at " << x << "," << y;
            // Coverage never spills out of the red channel.
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(At(image, x, y) & 0xFF00FFFFu, 0xFF000000u) << label << " at " << x << "," << y;
        }
    }
}

namespace {

// Selects the copy path. For WithAlpha the test forces the destination's alpha flags on, so that
// even a pixel of 0xFF000000 takes the path for destinations with alpha.
enum class Dest { Opaque, WithAlpha };

struct BltCase {
    const char* name;
    Dest dest;
    uint32_t dst, src;
    Color color;
    // A plain int, so that the last case can pass 2, which is neither of the two modes.
    int mode;
    uint32_t expected;
};

// The word before each colon names the path. In "runs: partial", red is (32 * 128 >> 8) + (255 *
// 128 >> 8) = 16 + 127 = 0x8F. Opaque white gives 255 when copied by runs, 254 on the white path
// and 253 when tinted, so moving a case to another path changes its result. Additive cases keep
// the destination's alpha: 200 + 100 clamps to 255 while alpha stays 0x80.
const BltCase kBltCases[] = {
    {"runs: opaque copied whole", Dest::Opaque, 0xFF000000, 0xFFFFFFFF, Color::White, DrawModeNormal, 0xFFFFFFFF},
    {"runs: transparent skipped", Dest::Opaque, 0xFF204060, 0x00FFFFFF, Color::White, DrawModeNormal, 0xFF204060},
    {"runs: partial", Dest::Opaque, 0xFF204060, 0x80FF8000, Color::White, DrawModeNormal, 0xFF8F6030},
    {"white: opaque is 254", Dest::WithAlpha, 0xFF000000, 0xFFFFFFFF, Color::White, DrawModeNormal, 0xFFFEFEFE},
    {"white: onto transparent", Dest::WithAlpha, 0x00000000, 0x80FFFFFF, Color::White, DrawModeNormal, 0x80FEFEFE},
    {"white: transparent skipped", Dest::WithAlpha, 0x00000000, 0x00FFFFFF, Color::White, DrawModeNormal, 0x00000000},
    {"tinted: near white is 253", Dest::Opaque, 0xFF000000, 0xFFFFFFFF, Color(255, 255, 254), DrawModeNormal,
     0xFFFDFDFC},
    {"tinted: half red", Dest::Opaque, 0xFF000000, 0xFFFFFFFF, Color(255, 0, 0, 128), DrawModeNormal, 0xFF7F0000},
    {"tinted: alpha rounds to 0", Dest::Opaque, 0xFF000000, 0x80FFFFFF, Color(255, 255, 255, 1), DrawModeNormal,
     0xFF000000},
    {"additive: white, opaque source", Dest::WithAlpha, 0x80C8C8C8, 0xFF646464, Color::White, DrawModeAdditive,
     0x80FFFFFF},
    {"additive: white, partial source", Dest::WithAlpha, 0x80C8C8C8, 0x80646464, Color::White, DrawModeAdditive,
     0x80FAFAFA},
    {"additive: tinted, partial source", Dest::WithAlpha, 0x80C8C8C8, 0x80646464, Color(255, 128, 0, 128),
     DrawModeAdditive, 0x80E1D4C8},
    {"additive: tinted, opaque source", Dest::WithAlpha, 0x80C8C8C8, 0xFF646464, Color(255, 128, 0, 128),
     DrawModeAdditive, 0x80FAE1C8},
    // Without partial alpha in the source its alpha is not looked at, even where it is 0.
    {"additive: alpha ignored", Dest::Opaque, 0xFF101010, 0x00646464, Color::White, DrawModeAdditive, 0xFF747474},
    {"unknown mode", Dest::Opaque, 0xFF101010, 0xFFFFFFFF, Color::White, 2, 0xFF101010},
};

}  // namespace

TEST(MemoryImageBlt, ExactPixelsForEveryPathAndSourceKind)
{
    // Each case runs with a 32-bit source and again with a palette source, and must give identical
    // pixels.
    for (const bool palette : {false, true}) {
        for (const BltCase& c : kBltCases) {
            const std::string label = std::string(c.name) + (palette ? " (palette)" : "");
            MemoryImage dst(nullptr);
            Fill(dst, 3, 1, c.dst);
            if (c.dest == Dest::WithAlpha)
                dst.ForceAlphaFlags(true, true);
            MemoryImage src(nullptr);
            Fill(src, 1, 1, c.src);
            if (palette) {
                ASSERT_TRUE(src.ConvertToPalette()) << label;
            }
            // The copy goes to the middle of three pixels, so that writing too far on either side
            // is noticed.
            dst.Blt(&src, 1, 0, Rect(0, 0, 1, 1), c.color, c.mode);
            EXPECT_EQ(At(dst, 1, 0), c.expected) << label;
            EXPECT_EQ(At(dst, 0, 0), c.dst) << label;
            EXPECT_EQ(At(dst, 2, 0), c.dst) << label;
            EXPECT_EQ(src.HasPalette(), palette) << label << ": the source was read in its own form";
            // The source counts as drawn even when no pixel changed, as with a transparent source
            // or an unknown mode.
            EXPECT_EQ(src.mDrawn, 1) << label;
        }
    }
}

// Here the two products are shifted separately before they are added. White at alpha 128 over
// white gives 127 + 127 = 254, where the composite used for destinations with alpha would give
// 255.
TEST(MemoryImageBlt, RunPathMatchesThePerPixelFormulaOnLongMixedRows)
{
    std::mt19937 random(7);
    const int width = 600, height = 3;  // runs longer than 255 are split
    std::vector<uint32_t> source(size_t(width) * height), dest(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const uint32_t pick = random() % 8;
        // Blocks of 40 opaque pixels alternate with 80 mixed ones. In the mixed part about one
        // pixel in eight is transparent, one in eight opaque, and the rest have an alpha from 1 to
        // 254, so long runs and very short ones both occur.
        const uint32_t alpha = (i / 40) % 3 == 0 ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : 1 + random() % 254;
        source[i] = (alpha << 24) | (random() & 0xFFFFFF);
        dest[i] = 0xFF000000u | (random() & 0xFFFFFF);
    }
    MemoryImage src(nullptr), dst(nullptr);
    src.SetBits(source.data(), width, height, false);
    dst.SetBits(dest.data(), width, height, true);
    dst.Blt(&src, 0, 0, Rect(0, 0, width, height), Color::White, DrawModeNormal);
    for (size_t i = 0; i < source.size(); ++i) {
        const uint32_t s = source[i], d = dest[i], a = s >> 24;
        uint32_t expected = d;
        if (a == 255) {
            // Opaque pixels are copied and not blended, which would lower a channel of 255 to 254.
            expected = s;
        } else if (a != 0) {
            expected = 0xFF000000u;
            for (const int shift : {16, 8, 0}) {
                const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                expected |= (((dc * (256 - a)) >> 8) + ((sc * a) >> 8)) << shift;
            }
        }
        ASSERT_EQ(dst.GetBits()[i], expected) << i;
    }
}

// Opaque source pixels get no special treatment on this path: they go through the same weights
// with w = 255 and so may lose one unit per channel.
TEST(MemoryImageBlt, WhitePathMatchesTheCompositeOnLongMixedRows)
{
    std::mt19937 random(11);
    const int width = 41, height = 3;
    std::vector<uint32_t> source(size_t(width) * height), dest(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const uint32_t pick = random() % 4;
        source[i] = ((pick == 0 ? 0 : pick == 1 ? 255 : random() % 256) << 24) | (random() & 0xFFFFFF);
        dest[i] = ((i / 8) % 2 == 0 ? 0xFF000000u : (random() % 256) << 24) | (random() & 0xFFFFFF);
    }
    MemoryImage src(nullptr), dst(nullptr);
    src.SetBits(source.data(), width, height, true);
    dst.SetBits(dest.data(), width, height, true);
    // The flags come from the random pixels this time and are not forced. If they were both off,
    // the copy would use the other path and the formula below would not apply.
    ASSERT_TRUE(dst.HasTransparency() || dst.HasPartialAlpha());  // the white path, not the runs
    dst.Blt(&src, 0, 0, Rect(0, 0, width, height), Color::White, DrawModeNormal);
    for (size_t i = 0; i < source.size(); ++i) {
        const uint32_t s = source[i], d = dest[i];
        const int a = int(s >> 24), dA = int(d >> 24);
        uint32_t expected = d;
        // Skipping alpha 0 also protects the division: over a transparent pixel outA would be 0.
        // With any larger source alpha, outA is at least 1.
        if (a != 0) {
            const int outA = dA + (255 - dA) * a / 255;
            const int w = 255 * a / outA;
            expected = uint32_t(outA) << 24;
            for (const int shift : {16, 8, 0}) {
                const int sc = int((s >> shift) & 0xFF), dc = int((d >> shift) & 0xFF);
                expected |= uint32_t((sc * w + dc * (256 - w)) >> 8) << shift;
            }
        }
        ASSERT_EQ(dst.GetBits()[i], expected) << i;
    }
}

TEST(MemoryImageBlt, SourceRectangleLandsExactlyAtEveryEdge)
{
    MemoryImage src(nullptr);
    std::vector<uint32_t> pixels(9);
    // Each pixel carries its own index in the blue channel, so a copy from the wrong place in the
    // source can be recognised.
    for (uint32_t i = 0; i < 9; ++i)
        pixels[i] = 0xFF800000u + i;
    src.SetBits(pixels.data(), 3, 3, true);
    // A 2 by 2 copy at each of these positions exactly touches a corner of the 6 by 5 image: 4 + 2
    // = 6 and 3 + 2 = 5.
    const std::pair<int, int> corners[] = {{0, 0}, {4, 0}, {0, 3}, {4, 3}};
    for (const bool runPath : {true, false}) {
        for (const auto& [x, y] : corners) {
            MemoryImage dst(nullptr);
            Fill(dst, 6, 5, 0xFF000000);
            if (!runPath) {
                dst.ForceAlphaFlags(true, false);
            }
            dst.Blt(&src, x, y, Rect(1, 1, 2, 2), Color::White, DrawModeNormal);
            EXPECT_EQ(Changed(dst, 0xFF000000),
                      (std::set<std::pair<int, int>>{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}))
                << x << "," << y;
            // The value can be compared only on the run path, which copies opaque pixels whole.
            // The other path rounds, turning the blue value 8 into (8 * 255) >> 8 = 7. The source
            // rectangle starts at (1, 1), so its last pixel is index 8.
            if (runPath) {
                EXPECT_EQ(At(dst, x + 1, y + 1), pixels[8]);
            }
        }
    }
}

// A source of another image class is turned away before any bookkeeping: the destination's change
// count and the source's drawn mark both stay as they were, unlike a copy in an unknown mode,
// which still marks its source as drawn.
TEST(MemoryImageBlt, OnlyMemoryImagesAreSources)
{
    class Plain : public Image {};
    Plain plain;
    MemoryImage dst(nullptr);
    Fill(dst, 2, 2, 0xFF000000);
    const int changes = dst.GetChangeCount();
    dst.Blt(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, DrawModeNormal);
    EXPECT_EQ(dst.GetChangeCount(), changes);
    EXPECT_EQ(plain.mDrawn, 0);
}
