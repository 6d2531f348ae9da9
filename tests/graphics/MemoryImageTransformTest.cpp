/*
 * Draws small sprites into MemoryImage destinations and compares the pixels, covering rotated
 * blits, matrix blits, raw triangles and stretches. A destination is filled with one background
 * colour first, so that Changed can give the coordinates that no longer hold it; coverage and
 * colour are thus checked apart. The drawing paths round differently: the rotated one leaves out
 * edge pixels and loses a few colour steps, a stretch of opaque pixels onto black loses at least
 * one, and the matrix path equals the plain blit exactly. Expected values are therefore tied to
 * the path under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ImagePixels.h"
#include "framework/graphics/BltGeometry.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

constexpr double kPi = 3.14159265358979323846;

// An n x n image of random opaque colours, some pixels fully transparent.
void RandomSprite(MemoryImage& image, int n, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so a failing sprite can be
    // reproduced.
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t(n) * size_t(n));
    // About one pixel in five becomes transparent, which lets the background show through and
    // tests that such pixels are skipped.
    for (uint32_t& p : pixels)
        p = random() % 5 == 0 ? 0u : (0xFF000000u | (random() & 0xFFFFFF));
    image.SetBits(pixels.data(), n, n, true);
}

// The same image turned by quarter turns (counter-clockwise on screen).
void QuarterTurns(MemoryImage& from, int turns, MemoryImage& to)
{
    // The width serves for both directions, so the source must be square.
    const int n = from.GetWidth();
    std::vector<uint32_t> pixels(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int x = i, y = j;
            // Walks back from the destination pixel to its source, one quarter turn per step. With
            // n = 8 and one turn, destination (0, 0) takes source (7, 0): the top right corner
            // moves to the top left.
            for (int t = 0; t < turns; ++t) {
                // Both new coordinates come from the old pair, so neither x nor y may be
                // overwritten before both are computed.
                const int nx = n - 1 - y, ny = x;  // dest (i, j) takes source (n-1-j, i)
                x = nx;
                y = ny;
            }
            pixels[size_t(j) * size_t(n) + size_t(i)] = At(from, x, y);
        }
    to.SetBits(pixels.data(), n, n, true);
}

// The clip for the 32 x 32 destinations, large enough that no sprite drawn with it is cut.
const Rect kWhole(0, 0, 32, 32);

// An opaque pixel composited over opaque black: one step darker (c * 255 >> 8), since
// blending weighs out of 256.
uint32_t Darker(uint32_t p)
{
    // For a channel of 255 this gives 65025 >> 8 = 254, and 0x44 (68) becomes 67. A channel of 0
    // stays 0, so any other value drops by exactly one.
    return 0xFF000000u | ((((p >> 16) & 0xFF) * 255 >> 8) << 16) | ((((p >> 8) & 0xFF) * 255 >> 8) << 8) |
           ((p & 0xFF) * 255 >> 8);
}

}  // namespace

TEST(MemoryImageRotated, OpaqueWhiteAtAWholePositionDropsItsEdgesAndComesOut253)
{
    MemoryImage dest(nullptr), sprite(nullptr);
    Fill(dest, 20, 20, 0xFF000000u);
    Fill(sprite, 10, 10, 0xFFFFFFFFu);
    dest.BltF(&sprite, 4.0f, 6.0f, Rect(0, 0, 10, 10), Rect(0, 0, 20, 20), Color::White, DrawModeNormal);
    std::set<std::pair<int, int>> expected;
    // At (4, 6) a 10 x 10 sprite would cover x 4 to 13 and y 6 to 15. The rotated path leaves out
    // the first and last columns and the last row, so 8 x 9 pixels remain.
    for (int y = 6; y <= 14; ++y)
        for (int x = 5; x <= 12; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Changed(dest, 0xFF000000u), expected);
    EXPECT_EQ(At(dest, 5, 6), 0xFFFDFDFDu);
    EXPECT_EQ(sprite.mDrawn, 1);
}

TEST(MemoryImageRotated, ExactValuesOfTheFilteredComposite)
{
    // In normal mode the result is not premultiplied: half red over nothing keeps red at 0xFD and
    // puts the coverage, 0x7E, in the alpha. Additive mode adds the tinted source and keeps the
    // destination's alpha. In the last case red is 0x10 + 0x7E = 0x8E, green stays 0x20 because
    // its tint is 0, and blue is 0x30 + 0x3F = 0x6F.
    struct Case {
        const char* name;
        uint32_t source, dest;
        Color color;
        int mode;
        uint32_t expected;
    } const cases[] = {
        {"half red over opaque blue", 0x80FF0000u, 0xFF0000FFu, Color::White, DrawModeNormal, 0xFF7E007Fu},
        {"half red over nothing", 0x80FF0000u, 0x00000000u, Color::White, DrawModeNormal, 0x7EFD0000u},
        {"tinted white", 0xFFFFFFFFu, 0xFF000000u, Color(128, 64, 255, 255), DrawModeNormal, 0xFF7E3FFCu},
        {"additive half red", 0x80FF0000u, 0x400000FFu, Color::White, DrawModeAdditive, 0x407E00FFu},
        {"additive tinted", 0xFFFFFFFFu, 0xFF102030u, Color(255, 0, 128, 128), DrawModeAdditive, 0xFF8E206Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage dest(nullptr), sprite(nullptr);
        Fill(dest, 8, 8, c.dest);
        Fill(sprite, 4, 4, c.source);
        dest.BltF(&sprite, 2.0f, 2.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), c.color, c.mode);
        // The sprite sits at (2, 2) and loses its first column, so (3, 2) is the first pixel
        // drawn.
        EXPECT_EQ(At(dest, 3, 2), c.expected) << std::hex << At(dest, 3, 2);
    }
}

TEST(MemoryImageRotated, BoxOutsideTheClipChangesNothing)
{
    MemoryImage dest(nullptr), sprite(nullptr);
    Fill(dest, 16, 16, 0xFF000000u);
    Fill(sprite, 4, 4, 0xFFFFFFFFu);
    const int count = dest.GetChangeCount();
    // The sprite turns about (22, 5) and its corners lie less than 3 pixels away, so even when
    // turned it stays right of the clip, which ends at x = 16.
    dest.BltRotated(&sprite, 20.0f, 3.0f, Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color::White, DrawModeNormal, 0.7, 2.0f,
                    2.0f);
    EXPECT_EQ(dest.GetChangeCount(), count);
    // The draw is counted on the source even though no pixel lands.
    EXPECT_EQ(sprite.mDrawn, 1);
}

TEST(MemoryImageRotated, QuarterTurnsMatchTheTurnedImage)
{
    // Turned about the centre of the middle pixels, each destination pixel samples one source
    // pixel exactly; the spans kept differ, so the turned draws are compared where both drew.
    constexpr int n = 8;
    MemoryImage sprite(nullptr);
    RandomSprite(sprite, n, 7);
    for (int turns = 1; turns <= 3; ++turns) {
        SCOPED_TRACE(turns);
        MemoryImage turned(nullptr), viaRotation(nullptr), viaImage(nullptr);
        QuarterTurns(sprite, turns, turned);
        Fill(viaRotation, 32, 32, 0xFF404040u);
        Fill(viaImage, 32, 32, 0xFF404040u);
        // For n = 8 this is 3.5, midway between the centres of pixels 3 and 4, so a quarter turn
        // maps pixel centres onto pixel centres.
        const float centre = (n - 1) / 2.0f;
        viaRotation.BltRotated(&sprite, 10.0f, 11.0f, Rect(0, 0, n, n), kWhole, Color::White, DrawModeNormal,
                               turns * kPi / 2, centre, centre);
        viaImage.BltRotated(&turned, 10.0f, 11.0f, Rect(0, 0, n, n), kWhole, Color::White, DrawModeNormal, 0.0, centre,
                            centre);
        int compared = 0;
        // A pixel that still shows the background in either image was transparent or fell outside
        // that draw's spans, so it says nothing about the sampling.
        for (const auto& p : Changed(viaRotation, 0xFF404040u))
            if (At(viaImage, p.first, p.second) != 0xFF404040u) {
                EXPECT_EQ(At(viaRotation, p.first, p.second), At(viaImage, p.first, p.second))
                    << p.first << "," << p.second;
                ++compared;
            }
        // Guards against a loop that passes because it compared nothing. For n = 8 the minimum is
        // 5 * 5 / 2 = 12 pixels.
        EXPECT_GE(compared, (n - 3) * (n - 3) / 2);
    }
}

TEST(MemoryImageTransformed, QuarterTurnsMatchThePlainBlit)
{
    // Through the triangle fillers a turned or unturned sprite lands texel for texel, so it
    // matches the plain blit of the turned image exactly, nearest and filtered alike.
    constexpr int n = 9;
    MemoryImage sprite(nullptr);
    RandomSprite(sprite, n, 11);
    struct Case {
        int turns;
        bool filtered;
    } const cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns << (c.filtered ? " filtered" : ""));
        MemoryImage turned(nullptr), viaMatrix(nullptr), viaBlt(nullptr);
        QuarterTurns(sprite, c.turns, turned);
        Fill(viaMatrix, 32, 32, 0xFF404040u);
        Fill(viaBlt, 32, 32, 0xFF404040u);
        Matrix3 matrix;
        matrix.Rotate(float(c.turns * kPi / 2));
        // Centred on (x, y): the sprite's top-left pixel lands on (x - n/2, y - n/2) + 0.5.
        viaMatrix.BltTransformed(&sprite, 12.0f + n / 2.0f, 7.0f + n / 2.0f, matrix, kWhole, Color::White,
                                 DrawModeNormal, Rect(0, 0, n, n), c.filtered);
        // The matrix draw is centred on (16.5, 11.5), so its top-left corner is at (12, 7), where
        // the plain blit starts. Whole images are compared, so an edge row lost or added by the
        // triangles would show up too.
        viaBlt.Blt(&turned, 12, 7, Rect(0, 0, n, n), Color::White, DrawModeNormal);
        EXPECT_EQ(Pixels(viaMatrix), Pixels(viaBlt));
    }
}

TEST(MemoryImageTransformed, PartOfTheSourceScaledAndClipped)
{
    // The right half of a two-colour image, doubled, drawn through a clip.
    MemoryImage sprite(nullptr), dest(nullptr);
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FF00u};
    sprite.SetBits(pixels, 2, 2, true);
    Fill(dest, 8, 8, 0xFF000000u);
    Matrix3 matrix;
    matrix.Scale(2.0f, 2.0f);
    // The source part is 1 x 2 pixels, doubled to 2 x 4 and centred on (4, 4), so it covers x 3 to
    // 4 and y 2 to 5. The clip ends at y = 4 and leaves two rows. Red in the result would mean
    // that the wrong source column was read.
    dest.BltTransformed(&sprite, 4.0f, 4.0f, matrix, Rect(0, 0, 8, 4), Color::White, DrawModeNormal, Rect(1, 0, 1, 2),
                        false);
    std::set<std::pair<int, int>> expected;
    for (int y = 2; y < 4; ++y)
        for (int x = 3; x < 5; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Changed(dest, 0xFF000000u), expected);
    EXPECT_EQ(At(dest, 3, 2), 0xFF00FF00u);
}

TEST(MemoryImageTriangles, VertexColoursTintAndOffset)
{
    MemoryImage dest(nullptr);
    Fill(dest, 8, 8, 0xFF000000u);
    // A vertex holds x, y, two texture coordinates and a colour. The negative positions become
    // valid through the offset of (2, 2) given to the draw.
    const TriVertex grey[1][3] = {
        {{-2, -2, 0, 0, 0xFF808080u}, {6, -2, 0, 0, 0xFF808080u}, {-2, 6, 0, 0, 0xFF808080u}}};
    dest.DrawTexturedTriangles(nullptr, grey, 1, Rect(0, 0, 8, 8), Color::White, DrawModeNormal, 2.0f, 2.0f, false);
    // Moved to (0, 0), (8, 0), (0, 8): pixels with x + y < 8, the long edge left out.
    EXPECT_EQ(At(dest, 0, 0), 0xFF808080u);
    EXPECT_EQ(At(dest, 4, 3), 0xFF808080u);
    // Here x + y is 8, so the pixel lies on the long edge; leaving it out lets a neighbouring
    // triangle that shares the edge draw it without overlap.
    EXPECT_EQ(At(dest, 4, 4), 0xFF000000u);
    EXPECT_EQ(At(dest, 7, 7), 0xFF000000u);

    // Without vertex colours the colour alone tints.
    const TriVertex plain[1][3] = {{{0, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {0, 8, 0, 0, 0}}};
    dest.DrawTexturedTriangles(nullptr, plain, 1, Rect(0, 0, 8, 8), Color(0, 0, 255, 255), DrawModeNormal, 0, 0, false);
    EXPECT_EQ(At(dest, 1, 1), 0xFF0000FFu);
}

TEST(MemoryImageTriangles, AnImageThatIsNotInMemoryDrawsNothing)
{
    // An Image of another class has no pixels that these software paths can read, so both calls
    // must return without touching the destination or its change count.
    struct Other : Image {};
    Other other;
    MemoryImage dest(nullptr);
    Fill(dest, 4, 4, 0xFF000000u);
    const TriVertex t[1][3] = {{{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0}}};
    const int count = dest.GetChangeCount();
    dest.DrawTexturedTriangles(&other, t, 1, Rect(0, 0, 4, 4), Color::White, DrawModeNormal, 0, 0, false);
    dest.BltTransformed(&other, 2, 2, Matrix3(), Rect(0, 0, 4, 4), Color::White, DrawModeNormal, Rect(0, 0, 4, 4),
                        false);
    EXPECT_EQ(dest.GetChangeCount(), count);
}

TEST(MemoryImageStretch, SetupsCutTheSourceInProportion)
{
    Rect dest;
    DoubleRect part;
    // Eight destination columns show four source columns, two to one. The clip cuts two columns on
    // the left, which is one source column, and keeps four, which is two: the part starts at 1 and
    // is 2 wide.
    ASSERT_TRUE(StretchBltSetup(Rect(-2, 0, 8, 4), Rect(0, 0, 4, 4), Rect(0, 0, 4, 2), dest, part));
    EXPECT_EQ(dest, Rect(0, 0, 4, 4));
    EXPECT_EQ(part, DoubleRect(1, 0, 2, 2));
    // The clip cuts two columns from either side, so mirroring changes nothing here. The next call
    // cuts one side alone and shows the difference.
    ASSERT_TRUE(StretchBltMirrorSetup(Rect(-2, 0, 8, 4), Rect(0, 0, 4, 4), Rect(0, 0, 4, 2), dest, part));
    EXPECT_EQ(part, DoubleRect(1, 0, 2, 2));
    ASSERT_TRUE(StretchBltMirrorSetup(Rect(0, 0, 8, 4), Rect(0, 0, 4, 4), Rect(0, 0, 4, 2), dest, part));
    EXPECT_EQ(part, DoubleRect(2, 0, 2, 2));  // the left of the destination shows the source's right
    EXPECT_FALSE(StretchBltSetup(Rect(10, 0, 8, 4), Rect(0, 0, 4, 4), Rect(0, 0, 4, 2), dest, part));
    // An empty destination has no ratio to its source, so the setup refuses it just as it refuses
    // one outside the clip.
    EXPECT_FALSE(StretchBltSetup(Rect(0, 0, 0, 4), Rect(0, 0, 4, 4), Rect(0, 0, 4, 2), dest, part));
}

TEST(MemoryImageStretch, FastStretchPicksNearestPixelsAndOnlyUntinted)
{
    MemoryImage sprite(nullptr), dest(nullptr);
    const uint32_t two[2] = {0xFF112233u, 0xFF445566u};
    sprite.SetBits(two, 2, 1, true);
    Fill(dest, 4, 1, 0xFF000000u);
    const int count = dest.GetChangeCount();
    // The last argument selects the fast stretch, which cannot tint. With a colour other than
    // white it draws nothing, rather than drawing the pixels untinted.
    dest.StretchBlt(&sprite, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color(255, 0, 0), 0, true);
    EXPECT_EQ(dest.GetChangeCount(), count);
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(4, 0xFF000000u));
    dest.StretchBlt(&sprite, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 0, true);
    EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{Darker(two[0]), Darker(two[0]), Darker(two[1]), Darker(two[1])}));
}

TEST(MemoryImageStretch, FilteredStretchToAndFromOnePixel)
{
    {
        MemoryImage one(nullptr), dest(nullptr);
        Fill(one, 1, 1, 0xFFC86432u);
        Fill(dest, 6, 5, 0xFF000000u);
        // With one source pixel there is no neighbour to blend with, so the filter has to use that
        // pixel everywhere and the twelve destination pixels come out equal.
        dest.StretchBlt(&one, Rect(1, 1, 4, 3), Rect(0, 0, 1, 1), Rect(0, 0, 6, 5), Color::White, 0, false);
        std::set<std::pair<int, int>> expected;
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 5; ++x) {
                expected.insert({x, y});
                EXPECT_EQ(At(dest, x, y), Darker(0xFFC86432u)) << x << "," << y;
            }
        EXPECT_EQ(Changed(dest, 0xFF000000u), expected);
    }
    {
        MemoryImage many(nullptr), dest(nullptr);
        Fill(many, 6, 4, 0xFF808080u);
        Fill(dest, 3, 3, 0xFF000000u);
        dest.StretchBlt(&many, Rect(1, 1, 1, 1), Rect(0, 0, 6, 4), Rect(0, 0, 3, 3), Color::White, 0, false);
        // Box weights are floored: six columns of 257 / 6 give 252 of 257, and the colour
        // and the alpha both come out short.
        EXPECT_EQ(At(dest, 1, 1), 0xFF7B7B7Bu);
        EXPECT_EQ(Changed(dest, 0xFF000000u).size(), 1u);
    }
}

TEST(MemoryImageStretch, FilteredStretchStaysInsideItsBuffersAtTheEdges)
{
    // Enlarging samples the last column with its right neighbour, and a clipped shrink starts
    // half a pixel before its first destination column: both are kept inside the image.
    MemoryImage sprite(nullptr);
    const uint32_t corners[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    sprite.SetBits(corners, 2, 2, true);
    {
        MemoryImage dest(nullptr);
        Fill(dest, 5, 5, 0xFF000000u);
        dest.StretchBlt(&sprite, Rect(0, 0, 5, 5), Rect(0, 0, 2, 2), Rect(0, 0, 5, 5), Color::White, 0, false);
        // Each corner shows its own source pixel, one step darker. A sample taken beyond the image
        // would mix another colour into it.
        EXPECT_EQ(At(dest, 0, 0), 0xFFFE0000u);
        EXPECT_EQ(At(dest, 4, 0), 0xFF00FE00u);
        EXPECT_EQ(At(dest, 0, 4), 0xFF0000FEu);
        EXPECT_EQ(At(dest, 4, 4), 0xFFFEFEFEu);
    }
    {
        MemoryImage wide(nullptr), dest(nullptr);
        Fill(wide, 4, 1, 0xFFFFFFFFu);
        Fill(dest, 2, 1, 0xFF000000u);
        // The destination starts one column left of the clip, so the first visible column begins
        // inside the source, at 4 / 3 of a pixel.
        dest.StretchBlt(&wide, Rect(-1, 0, 3, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White, 0, false);
        // The bound leaves room for the floored box weights but would catch a column that lost a
        // real share of its white.
        for (int x = 0; x < 2; ++x)
            EXPECT_GE(At(dest, x, 0) & 0xFF, 0xF0u) << x;
    }
}
