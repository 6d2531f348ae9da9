// Drawing onto surface images: the exact pixels of the software routines on 32-bit and 16-bit
// surfaces, and which way each operation draws (memory, locked surface, surface blit).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "tests/graphics/DisplayFixture.h"

using namespace Quor;
namespace ve = plat::video_error;

namespace {

// Fixture for the drawing tests. OnSurface makes targets whose pixels live on a surface with no
// memory copy, Sprite makes memory sources that need no display, and Raw reads results straight
// from the surface. Raw values matter because GetBits converts 16-bit pixels back to 32 bits,
// which would blur the exact rounding pinned here.
class SurfaceDrawTest : public DisplayTest {
protected:
    // An image of one colour that lives on its surface only.
    std::unique_ptr<DDImage> OnSurface(uint32_t argb, int width, int height)
    {
        return OnSurface(std::vector<uint32_t>(size_t(width) * size_t(height), argb), width, height);
    }
    std::unique_ptr<DDImage> OnSurface(const std::vector<uint32_t>& pixels, int width, int height)
    {
        // The order matters: the surface is built from the bits, so they can be freed once it
        // exists. Pixels with an alpha between 0 and 255 get no surface, which the EXPECT reports.
        auto image = std::make_unique<DDImage>(display.get());
        image->SetBits(pixels.data(), width, height, true);
        EXPECT_TRUE(image->CreateSurfaceFromBits());
        image->FreeMemoryCopies();
        return image;
    }
    static std::unique_ptr<MemoryImage> Sprite(const std::vector<uint32_t>& pixels, int width, int height)
    {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }
    // The raw surface value; 32-bit values without the alpha byte.
    static uint32_t Raw(DDImage& image, int x, int y)
    {
        // The top byte of a 32-bit value carries no colour, so it is cut off and expected values
        // are written as 0xRRGGBB. 16-bit values pass whole.
        const plat::VideoSurface* surface = image.GetSurface();
        const uint32_t p = surface->ReadPixel(x, y);
        return surface->GetFormat().depth == 32 ? p & 0xFFFFFF : p;
    }
};

const plat::PixelLayout k32 = plat::PixelLayout::Argb32();
const plat::PixelLayout k565 = plat::PixelLayout::Rgb565();
const plat::PixelLayout k555 = plat::PixelLayout::Rgb555();

}  // namespace

TEST_F(SurfaceDrawTest, FillsRoundAsEachDepthDoes)
{
    // The same fill rounds differently by depth: white at alpha 255 over black leaves 254 (0xFE)
    // per channel on 32 bits but the full 0xFFFF on 565. Black at alpha 128 halves white: 255
    // becomes 127 (0x7F), and on 565 the channels 31, 63, 31 become 15, 31, 15, which is 0x7BEF.
    // Mode 1 adds: green 0x40 + 0x80 = 0xC0.
    const struct {
        plat::PixelLayout format;
        uint32_t start;  // 0xAARRGGBB before the fill
        Color color;
        int mode;
        uint32_t expected;  // raw surface value
    } cases[] = {
        {k565, 0xFF000000, Color(255, 255, 255, 255), 0, 0xFFFF},
        {k32, 0xFF000000, Color(255, 255, 255, 255), 0, 0xFEFEFE},
        {k565, 0xFFFFFFFF, Color(0, 0, 0, 128), 0, 0x7BEF},
        {k32, 0xFFFFFFFF, Color(0, 0, 0, 128), 0, 0x7F7F7F},
        {k555, 0xFF000000, Color(255, 0, 0, 255), 0, 0x7C00},
        {k565, 0xFF000000, Color(255, 255, 255, 255), 1, 0xFFFF},
        {k565, 0xFF808080, Color(255, 255, 255, 0), 1, 0x8410},
        {k32, 0xFF404040, Color(0, 255, 0, 128), 1, 0x40C040},
        {k565, 0xFF808080, Color(255, 0, 0, 255), 2, 0x8410},  // no such mode: nothing drawn
    };
    for (const auto& c : cases) {
        InitWith(c.format);
        auto image = OnSurface(c.start, 3, 2);
        image->GetBits();  // a memory copy to be dropped
        // The rectangle covers columns 1 and 2, so column 0 must keep its start value. It is
        // compared with a fresh surface of the same colour, which saves spelling out the start
        // value in each format.
        image->FillRect(Rect(1, 0, 2, 2), c.color, c.mode);
        EXPECT_EQ(Raw(*image, 1, 1), c.expected) << c.format.depth << " mode " << c.mode << " start " << c.start;
        EXPECT_EQ(image->GetSurface()->ReadPixel(0, 0), OnSurface(c.start, 1, 1)->GetSurface()->ReadPixel(0, 0));
        EXPECT_FALSE(image->HasBits()) << "the surface is the only copy after drawing on it";
    }
}

TEST_F(SurfaceDrawTest, StraightLinesAreFills)
{
    InitWith(k32);
    auto line = OnSurface(0xFF000000, 12, 8);
    // Both ends are cut to whole pixels and included: 3.7 becomes 3 and 8.2 becomes 8, so six
    // pixels are lit. Blue 255 lands as 0xFE, as in a 32-bit fill.
    line->DrawLine(3.7, 5.0, 8.2, 5.0, Color(0, 0, 255), 0);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(Raw(*line, x, 5), x >= 3 && x <= 8 ? 0xFEu : 0u) << x;

    // An anti-aliased vertical line is the same fill as the plain one.
    auto plain = OnSurface(0xFF000000, 12, 8);
    auto smooth = OnSurface(0xFF000000, 12, 8);
    // At x = 4.5 real smoothing would split the colour between two columns, so equal images show
    // that a vertical line is drawn without any blending of neighbours.
    plain->DrawLine(4.5, 1.2, 4.5, 6.9, Color(200, 100, 50), 0);
    smooth->DrawLineAA(4.5, 1.2, 4.5, 6.9, Color(200, 100, 50), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(Raw(*smooth, x, y), Raw(*plain, x, y)) << x << "," << y;
}

TEST_F(SurfaceDrawTest, SlopedLinesDrawOnePixelPerMajorStep)
{
    for (const plat::PixelLayout& format : {k32, k565}) {
        InitWith(format);
        auto image = OnSurface(0xFF000000, 12, 5);
        // The line is 10 wide and 3 high, so x is the major axis. Both ends count, which gives 11
        // pixels in columns 0 to 10; column 11 lies past the end and must stay black.
        image->DrawLine(0, 0, 10, 3, Color(255, 255, 255), 0);
        // For 32 bits this is (255 * 255 + 127) >> 8 = 254 = 0xFE. On 565 a white line has
        // channels 30, 62, 30, one step below the 0xFFFF that a fill reaches, so expectations for
        // lines and fills are not interchangeable there.
        const uint32_t white = format.depth == 32 ? 0xFEFEFE : 0xF7DE;  // (c * m + m / 2) >> 8, masked
        int drawn = 0;
        for (int x = 0; x < 12; ++x) {
            int inColumn = 0;
            for (int y = 0; y < 5; ++y) {
                const uint32_t p = Raw(*image, x, y);
                EXPECT_TRUE(p == 0 || p == white) << x << "," << y;
                inColumn += p != 0;
            }
            EXPECT_EQ(inColumn, x <= 10 ? 1 : 0) << x;
            drawn += inColumn;
        }
        EXPECT_EQ(drawn, 11);
        EXPECT_EQ(Raw(*image, 0, 0), white);
        EXPECT_EQ(Raw(*image, 10, 3), white);
    }
}

TEST_F(SurfaceDrawTest, AntiAliasedLinesBlendNeighboursAndAdditiveOnesDrawNothing)
{
    InitWith(k32);
    auto image = OnSurface(0xFF000000, 12, 6);
    image->DrawLineAA(1.0, 1.0, 9.0, 3.0, Color(255, 255, 255), 0);
    // Two roundings follow each other: 255 first becomes 254 as for a plain line, then (254 * 255)
    // >> 8 = 253 = 0xFD.
    EXPECT_EQ(Raw(*image, 1, 1), 0xFDFDFDu);  // the start pixel at weight 255 of 256, colour 0xFE
    // The line spans columns 1 to 9, which makes nine pixels at one per column, hence the bound of
    // 9 below.
    int lit = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            lit += Raw(*image, x, y) != 0;
    EXPECT_GT(lit, 9);  // more than one pixel per column somewhere: neighbours were blended

    auto untouched = OnSurface(0xFF000000, 12, 6);
    // The same line in mode 1. Row 2 is the one checked because the line runs from row 1 to row 3
    // and crosses it around x = 5, so drawing would show there.
    untouched->DrawLineAA(1.0, 1.0, 9.0, 3.0, Color(255, 255, 255), 1);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(Raw(*untouched, x, 2), 0u);
}

TEST_F(SurfaceDrawTest, CoverageFillWeighsByCoverage)
{
    InitWith(k565);
    auto image = OnSurface(0xFF000000, 4, 1);
    // A Span lists its row, first column and width: here row 0, columns 0 to 2. The last argument
    // of the call is the byte width of a coverage row. Full coverage gives channels 29, 61, 29
    // (0xEFBD), a little short of 0xFFFF, and column 3 lies outside the span.
    Span span{0, 0, 3};
    const uint8_t coverage[3] = {255, 0, 128};
    image->FillSpansWithCoverage(&span, 1, Color::White, 0, coverage, 0, 0, 3);
    EXPECT_EQ(Raw(*image, 0, 0), 0xEFBDu);
    EXPECT_EQ(Raw(*image, 1, 0), 0u);
    EXPECT_NE(Raw(*image, 2, 0), 0u);
    EXPECT_EQ(Raw(*image, 3, 0), 0u);
}

TEST_F(SurfaceDrawTest, BlitsFromTheNativeCopy)
{
    // The half-transparent red gives 0x80 normally and 0x7F when volatile, so these two cases tell
    // the routines apart. The grey tint on 565 scales by 16 of 32: 31 * 16 >> 5 = 15 and 63 * 16
    // >> 5 = 31, hence 0x7BEF. The coloured tint scales each channel, for example 255 * 64 >> 8 =
    // 63 = 0x3F. Additive at alpha 128 adds half of 0x80 to 0x10, giving 0x50.
    const struct {
        plat::PixelLayout format;
        uint32_t sprite;  // one pixel
        bool isVolatile;
        Color color;
        int mode;
        uint32_t start;
        uint32_t expected;
    } cases[] = {
        {k32, 0xFF112233, false, Color::White, 0, 0xFF000000, 0x112233},         // opaque copy
        {k32, 0x80FF0000, false, Color::White, 0, 0xFF000000, 0x800000},         // partial run
        {k565, 0x80FF0000, false, Color::White, 0, 0xFF000000, 0x8000},          // spread blend
        {k565, 0xFFFFFFFF, false, Color(128, 128, 128), 0, 0xFF000000, 0x7BEF},  // grey tint, f = 16
        {k32, 0xFFFFFFFF, false, Color(128, 64, 32), 0, 0xFF000000, 0x7F3F1F},   // coloured tint
        {k32, 0x80FF0000, true, Color::White, 0, 0xFF000000, 0x7F0000},          // volatile, raw bits
        {k565, 0xFF0000FF, false, Color::White, 1, 0xFF0000FF, 0x001F},          // additive saturates
        {k32, 0xFF808080, false, Color(255, 255, 255, 128), 1, 0xFF101010, 0x505050},
        {k32, 0x00FFFFFF, false, Color::White, 0, 0xFF102030, 0x102030},  // transparent: skipped
    };
    for (const auto& c : cases) {
        InitWith(c.format);
        auto sprite = Sprite({c.sprite}, 1, 1);
        // The flag has to be in place before Blt, which picks the source form by it: the native
        // copy, or the raw bits for a volatile sprite.
        sprite->SetVolatile(c.isVolatile);
        auto target = OnSurface(c.start, 2, 1);
        target->Blt(sprite.get(), 1, 0, Rect(0, 0, 1, 1), c.color, c.mode);
        EXPECT_EQ(Raw(*target, 1, 0), c.expected) << std::hex << c.sprite << " mode " << c.mode;
        // Blt counts the draw on the source once per call, even in the case whose single pixel is
        // transparent and skipped.
        EXPECT_EQ(sprite->mDrawn, 1);
    }
}

TEST_F(SurfaceDrawTest, LongRowsAreDrawnRunByRun)
{
    InitWith(k32);
    // One clear pixel, then 300 opaque ones. The opaque run starts at column 1 and reaches 255
    // pixels at column 255, so checking columns 255 and 256 looks at both sides of the longest run
    // that one byte could count.
    std::vector<uint32_t> row(301, 0xFF00FF00);
    row[0] = 0;
    auto sprite = Sprite(row, 301, 1);
    auto target = OnSurface(0xFF000000, 301, 1);
    target->Blt(sprite.get(), 0, 0, Rect(0, 0, 301, 1), Color(255, 255, 255, 255), 0);
    EXPECT_EQ(Raw(*target, 0, 0), 0u);
    EXPECT_EQ(Raw(*target, 255, 0), 0x00FF00u);
    EXPECT_EQ(Raw(*target, 256, 0), 0x00FF00u);
    EXPECT_EQ(Raw(*target, 300, 0), 0x00FF00u);
}

TEST_F(SurfaceDrawTest, MirroredBlitsWriteRightToLeft)
{
    InitWith(k32);
    auto sprite = Sprite({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 4, 1);
    // The source rectangle takes columns 1 to 3, values 2, 3, 4, which land reversed at x = 1 to 3
    // as 4, 3, 2. Over black, adding gives the same result as copying, so both modes share the
    // expectations. Columns 0 and 4 guard the edges.
    for (const int mode : {0, 1}) {
        auto target = OnSurface(0xFF000000, 5, 1);
        target->BltMirror(sprite.get(), 1, 0, Rect(1, 0, 3, 1), Color::White, mode);
        EXPECT_EQ(Raw(*target, 0, 0), 0u) << mode;
        EXPECT_EQ(Raw(*target, 1, 0), 4u) << mode;
        EXPECT_EQ(Raw(*target, 2, 0), 3u) << mode;
        EXPECT_EQ(Raw(*target, 3, 0), 2u) << mode;
        EXPECT_EQ(Raw(*target, 4, 0), 0u) << mode;
    }
}

TEST_F(SurfaceDrawTest, UntintedCopiesBetweenSurfacesUseTheSurfaceBlit)
{
    InitWith(k32);
    // A successful copy looks the same on either path, so the surface blit is made to fail: a
    // target still black means the surface blit was chosen, a red one means software drew. Alpha
    // 254 is already enough to count as tinted.
    const struct {
        Color color;
        bool sourceInVideo;
        bool surfaceBlit;  // a failing surface blit then leaves the target untouched
    } cases[] = {
        {Color::White, false, true},
        {Color(255, 255, 255, 254), false, false},
        {Color::White, true, false},  // video memory onto system memory: copied in software
    };
    for (const auto& c : cases) {
        auto source = std::make_unique<DDImage>(display.get());
        const uint32_t red = 0xFFFF0000;
        source->SetBits(&red, 1, 1, true);
        // Set before the surface is created, because changing the choice later drops the surface.
        // OnSurface has no place for this step, so the source is built by hand.
        source->SetSurfaceInVideoMemory(c.sourceInVideo);
        ASSERT_TRUE(source->CreateSurfaceFromBits());
        auto target = OnSurface(0xFF000000, 1, 1);
        plat::InjectVideoFault(plat::VideoCall::Blt, ve::DDERR_SURFACELOST);
        target->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), c.color, 0);
        // When software does the copy, the injected fault has not been used up; clearing it keeps
        // it from hitting the next case.
        plat::ClearVideoFaults();
        EXPECT_EQ(Raw(*target, 0, 0) == 0, c.surfaceBlit) << c.color.mAlpha << " " << c.sourceInVideo;
    }
}

TEST_F(SurfaceDrawTest, KeyedAndTranslucentTargetsDrawInMemory)
{
    InitWith(k32);
    // A keyed target: fills go through memory, which gives up the surface.
    auto keyed = OnSurface({0x00000000, 0xFF000000}, 2, 1);
    keyed->FillRect(Rect(1, 0, 1, 1), Color(255, 0, 0), 0);
    EXPECT_FALSE(keyed->HasSurface());
    // Memory drawing writes the exact 0xFF0000 where the surface routine leaves 0xFE0000, so the
    // value also shows which path ran. The clear neighbour has to keep alpha 0.
    EXPECT_EQ(keyed->GetBits()[1] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(keyed->GetBits()[0] >> 24, 0u);

    // The mirrored blit has no memory path: it draws on the keyed surface.
    auto mirrored = OnSurface({0x00000000, 0xFF000000}, 2, 1);
    auto sprite = Sprite({0xFF00FF00}, 1, 1);
    mirrored->BltMirror(sprite.get(), 1, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_TRUE(mirrored->HasSurface());
    EXPECT_EQ(Raw(*mirrored, 1, 0), 0x00FF00u);

    // A translucent image has no surface to draw on; its pixels stay as they are.
    auto translucent = std::make_unique<DDImage>(display.get());
    const uint32_t half[2] = {0x80102030, 0x80102030};
    translucent->SetBits(half, 2, 1, true);
    // The sprite is opaque green, so any drawing at all would change pixel 0.
    translucent->BltMirror(sprite.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    ASSERT_TRUE(translucent->HasBits());
    EXPECT_EQ(translucent->GetBits()[0], 0x80102030u);
}

TEST_F(SurfaceDrawTest, ThreeDScreenDrawsNothingInSoftwareAndMovesCoverageSpans)
{
    InitWith(k32);
    DDImage* const screen = display->GetScreenImage();
    // Blue is laid down while 3D is off, and the red fill after the switch must leave it alone.
    // The later read of 0xFE is this first fill.
    screen->FillRect(Rect(0, 0, 4, 4), Color(0, 0, 255), 0);
    display->Set3D(true);
    ASSERT_TRUE(screen->UsesD3D());
    screen->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0);
    // The spans' common box has its corner at column 7, row 5. The call moves the spans in the
    // caller's own array so that this corner becomes (0, 0): {6, 8, 2} ends at x 1, y 1. A caller
    // cannot count on the old positions afterwards.
    Span spans[2] = {{5, 7, 3}, {6, 8, 2}};
    const uint8_t coverage[7 * 16] = {};  // rows 0..6 of 16 bytes: the spans lie in rows 5 and 6
    screen->FillSpansWithCoverage(spans, 2, Color::White, 0, coverage, 0, 0, 16);
    // The same empty polygon returns true with 3D on and false with it off, so the result follows
    // the 3D state and not the points.
    EXPECT_TRUE(screen->FillPolygon(nullptr, 0, Rect(), Color::White, 0, 0, 0));
    display->Set3D(false);
    EXPECT_EQ(Raw(*screen, 1, 1), 0xFEu);
    EXPECT_EQ(spans[0].x, 0);
    EXPECT_EQ(spans[0].y, 0);
    EXPECT_EQ(spans[1].x, 1);
    EXPECT_EQ(spans[1].y, 1);
    EXPECT_FALSE(screen->FillPolygon(nullptr, 0, Rect(), Color::White, 0, 0, 0));

    // With 3D on, other surface images keep their pixels in memory.
    auto image = OnSurface(0xFF000000, 2, 1);
    display->Set3D(true);
    // The surface was made while 3D was off, so the fill has to bring the pixels back to memory
    // and give the surface up.
    image->FillRect(Rect(0, 0, 1, 1), Color(0, 255, 0), 0);
    display->Set3D(false);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(image->GetBits()[0] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(SurfaceDrawTest, RotatedBlitSamplesInsideTheSource)
{
    InitWith(k32);
    auto sprite = Sprite(std::vector<uint32_t>(16, 0xFFFFFFFF), 4, 4);
    auto target = OnSurface(0xFF000000, 6, 6);
    // White over black gives 255 * 254 >> 8 = 253 = 0xFD. The 4 by 4 source lights a block of two
    // columns and three rows, so a change in the edge stepping shows up in the loop below.
    target->BltRotated(sprite.get(), 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0, 0.0, 0, 0);
    // Angle 0: each row starts at its second box pixel and ends at source column 2; the last
    // source row is never sampled. Weight 254 of 256 on white gives 0xFD.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool drawn = x >= 1 && x <= 2 && y <= 2;
            EXPECT_EQ(Raw(*target, x, y), drawn ? 0xFDFDFDu : 0u) << x << "," << y;
        }

    // BltF while 3D is off is the rotated blit at angle 0.
    auto viaF = OnSurface(0xFF000000, 6, 6);
    viaF->BltF(sprite.get(), 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Raw(*viaF, x, y), Raw(*target, x, y)) << x << "," << y;

    // Transparent neighbours weigh nothing: a clear source leaves the target as it was.
    auto clear = Sprite(std::vector<uint32_t>(16, 0x00FFFFFF), 4, 4);
    auto untouched = OnSurface(0xFF102030, 6, 6);
    untouched->BltRotated(clear.get(), 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0, 0.0, 0, 0);
    EXPECT_EQ(Raw(*untouched, 1, 1), 0x102030u);

    // A quarter turn about the source's centre keeps the drawing inside the box.
    auto turned = OnSurface(0xFF000000, 6, 6);
    // The angle is in radians and the last two arguments are the turning centre, the middle of the
    // 4 by 4 source. cos(M_PI / 2) is not exactly zero in floating point, so the test asks for
    // some pure red drawing and not for an exact shape.
    turned->BltRotated(sprite.get(), 1, 1, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color(255, 0, 0), 0, M_PI / 2, 2, 2);
    int lit = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t p = Raw(*turned, x, y);
            lit += p != 0;
            EXPECT_EQ(p & 0x00FFFF, 0u) << "a red tint adds no green or blue";
        }
    EXPECT_GT(lit, 0);
}

TEST_F(SurfaceDrawTest, NearestStretchRepeatsSourceColumns)
{
    InitWith(k32);
    // Ten different blues, 0x10 to 0x19, make each source column recognisable. Stretched to twice
    // the width, column x shows source column x / 2: column 7 reads column 3, which is 0x13.
    // Blending between neighbours would break this pattern.
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 10; ++i)
        row.push_back(0xFF000010 + i);
    auto sprite = Sprite(row, 10, 1);
    auto target = OnSurface(0xFF000000, 20, 1);
    target->StretchBlt(sprite.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1), Rect(0, 0, 20, 1), Color::White, 0, true);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(Raw(*target, x, 0), 0x10u + uint32_t(x / 2)) << x;

    auto mirrored = OnSurface(0xFF000000, 4, 1);
    // One pixel is mirrored onto one pixel, so the box must stay at x = 2. A right-to-left writer
    // that starts one off would light column 1 or 3.
    mirrored->StretchBltMirror(sprite.get(), Rect(2, 0, 1, 1), Rect(0, 0, 1, 1), Rect(0, 0, 4, 1), Color::White, 0,
                               false);
    EXPECT_EQ(Raw(*mirrored, 2, 0), 0x10u);
    EXPECT_EQ(Raw(*mirrored, 1, 0), 0u);
    EXPECT_EQ(Raw(*mirrored, 3, 0), 0u);
}

TEST_F(SurfaceDrawTest, FastStretchOfAnUntintedSurfaceUsesTheSurfaceBlit)
{
    InitWith(k32);
    // White takes the surface blit, which is made to fail and leaves black; alpha 200 goes to
    // software, which draws red despite the fault. Corner (3, 3) is the last pixel of the
    // stretched box.
    for (const Color& color : {Color::White, Color(255, 255, 255, 200)}) {
        auto source = OnSurface(0xFFFF0000, 2, 2);
        auto target = OnSurface(0xFF000000, 4, 4);
        plat::InjectVideoFault(plat::VideoCall::Blt, ve::DDERR_SURFACELOST);
        target->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), color, 0, true);
        plat::ClearVideoFaults();
        EXPECT_EQ(Raw(*target, 3, 3) == 0, color.IsWhite()) << color.mAlpha;
    }
}

TEST_F(SurfaceDrawTest, SmoothStretchOfAnOpaqueColourKeepsIt)
{
    InitWith(k565);
    auto sprite = Sprite(std::vector<uint32_t>(4, 0xFF0000FF), 2, 2);
    auto target = OnSurface(0xFF000000, 6, 6);
    // The box covers columns and rows 1 to 4. Blending equal opaque neighbours must give the
    // colour back without losing a step, so blue stays 31 (0x1F) even at (4, 4), the last pixel of
    // the box. (0, 0) and (5, 5) lie just outside.
    target->StretchBlt(sprite.get(), Rect(1, 1, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 6, 6), Color::White, 0, false);
    EXPECT_EQ(Raw(*target, 2, 2), 0x001Fu);
    EXPECT_EQ(Raw(*target, 4, 4), 0x001Fu);
    EXPECT_EQ(Raw(*target, 0, 0), 0u);
    EXPECT_EQ(Raw(*target, 5, 5), 0u);
}

TEST_F(SurfaceDrawTest, MatrixDrawingGoesIntoTheSurface)
{
    for (const plat::PixelLayout& format : {k32, k565}) {
        InitWith(format);
        auto sprite = Sprite(std::vector<uint32_t>(16, 0xFFFF0000), 4, 4);
        auto target = OnSurface(0xFF000000, 8, 8);
        // With the identity matrix, (4, 4) lies inside the drawn sprite and (0, 0) outside. Full
        // red arrives exactly on both depths, without the drop to 0xFE seen in fills, and no
        // memory copy may be left behind.
        target->BltTransformed(sprite.get(), 4, 4, Matrix3(), Rect(0, 0, 8, 8), Color::White, 0, Rect(0, 0, 4, 4),
                               false);
        EXPECT_EQ(Raw(*target, 4, 4), format.depth == 32 ? 0xFF0000u : 0xF800u) << format.depth;
        EXPECT_EQ(Raw(*target, 0, 0), 0u) << format.depth;
        EXPECT_FALSE(target->HasBits());
    }
}

TEST_F(SurfaceDrawTest, OutOfRangeInputStaysInsideTheImages)
{
    InitWith(k565);
    // Colour channels beyond 0..255 count as their nearest end (they index the saturation tables).
    auto image = OnSurface(0xFF000000, 4, 4);
    // Clamped to (255, 0, 255) at alpha 255, the fill adds 31, 0, 31 to black, which is 0xF81F.
    image->FillRect(Rect(0, 0, 1, 1), Color(400, -20, 255, 300), 1);
    EXPECT_EQ(Raw(*image, 0, 0), 0xF81Fu);

    // Blits and lines reaching past either image draw only the part inside.
    auto sprite = Sprite(std::vector<uint32_t>(9, 0xFFFFFFFF), 3, 3);
    // The source rectangle starts one pixel before the sprite, so clipping it must shift the
    // target by the same amount: sprite pixel (0, 0) lands at (3, 3), the one target pixel left in
    // range.
    image->Blt(sprite.get(), 2, 2, Rect(-1, -1, 5, 5), Color::White, 0);
    // This covers columns -2 to 0 of row 3, of which column 0 is inside. Red becomes 31 * 255 >> 8
    // = 30, which is 0xF000.
    image->BltMirror(sprite.get(), -2, 3, Rect(0, 0, 3, 3), Color(255, 0, 0), 0);
    // The line passes through (3, 3), as -1 + 6 * 8 / 12 = 3. Adding green to the white there has
    // to saturate; a wrapped channel would change the 0xFFFF expected below.
    image->DrawLine(-3.0, -1.0, 9.0, 7.0, Color(0, 255, 0), 1);
    EXPECT_EQ(Raw(*image, 3, 3), 0xFFFFu);
    EXPECT_EQ(Raw(*image, 0, 3), 0xF000u);  // tinted by 255 / 256
}

TEST_F(SurfaceDrawTest, MemoryDrawingOnTheScreenKeepsItsSurface)
{
    InitWith(k32);
    DDImage* const screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 4, 4), Color(0, 0, 255), 0);
    // Clearing goes through the bits; the screen's surface must stay and take the result.
    screen->ClearRect(Rect(0, 0, 2, 2));
    // This compares pointers: a replacement surface with the right pixels would still fail,
    // because it would not be the one the display draws on.
    EXPECT_EQ(screen->GetSurface(), display->GetDrawSurface());
    EXPECT_EQ(Raw(*screen, 1, 1), 0u);
    // Blue outside the cleared corner passes through the bits and back without loss on 32 bits.
    EXPECT_EQ(Raw(*screen, 3, 3), 0xFEu);
}
