/*
 * Checks how an image moves its pixels between memory bits and a display surface, and which of the
 * two counts after each step. The tests start from MakeImage, whose image has bits and no surface;
 * CreateSurfaceFromBits builds the surface, and FreeMemoryCopies or DropBits removes the bits so
 * that a later GetBits must read the surface back. HasSurface and HasBits just report the state,
 * while GetSurface and GetBits make the missing side when they can. Video faults are injected
 * right before the call they should hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/DisplayFixture.h"

using namespace Quor;
namespace ve = plat::video_error;

namespace {

class SurfaceImageTest : public DisplayTest {
protected:
    // The bits stay in place and no surface is made, so each test decides when the surface
    // appears.
    std::unique_ptr<DDImage> MakeImage(const std::vector<uint32_t>& pixels, int width, int height)
    {
        auto image = std::make_unique<DDImage>(display.get());
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }
};

}  // namespace

TEST_F(SurfaceImageTest, ColourKeyAvoidsOpaqueColours)
{
    // The key has to be free in the surface's own format, as different colours can meet on 16
    // bits: 0xFF000008 has blue 8 >> 3 = 1 on 565. With 0 and 1 taken there, 2 is the next free
    // value; the similar 32-bit case has 0, 1 and 3 taken, which again leaves 2.
    const struct {
        plat::PixelLayout format;
        std::vector<uint32_t> pixels;
        uint32_t key;
    } cases[] = {
        // Transparent black, no opaque black: the first transparent pixel is the key.
        {plat::PixelLayout::Argb32(), {0x00000000, 0xFFFF0000, 0xFF00FF00, 0x00000000}, 0},
        {plat::PixelLayout::Rgb565(), {0xFFFF0000, 0x00000000, 0xFF00FF00, 0x00000000}, 0},
        // Opaque black and (0, 0, 8) use 0 and 1 on 565: the lowest free value is 2.
        {plat::PixelLayout::Rgb565(), {0x00000000, 0xFF000000, 0xFF000008, 0xFFFFFFFF}, 2},
        {plat::PixelLayout::Argb32(), {0x00000000, 0xFF000000, 0xFF000001, 0xFF000003}, 2},
        // A transparent pixel keeps its colour as the key when nothing opaque matches it.
        {plat::PixelLayout::Argb32(), {0xFF000000, 0x00123456, 0xFFFFFFFF, 0xFF00FF00}, 0x123456},
    };
    for (const auto& c : cases) {
        InitWith(c.format);
        auto image = MakeImage(c.pixels, 2, 2);
        ASSERT_TRUE(image->CreateSurfaceFromBits());
        // Starts at a value that none of the cases expects, so a key left unwritten fails the
        // comparison.
        uint32_t key = 0xDEAD;
        ASSERT_TRUE(image->GetSurface()->GetColorKey(key));
        EXPECT_EQ(key, c.key);
        for (int i = 0; i < 4; ++i) {
            const uint32_t written = image->GetSurface()->ReadPixel(i % 2, i / 2);
            // This holds both ways: a transparent pixel must be written as the key, and an opaque
            // one must not, or it would vanish in keyed blits.
            EXPECT_EQ(written == c.key, (c.pixels[size_t(i)] >> 24) == 0) << i;
        }
    }
}

TEST_F(SurfaceImageTest, TranslucentImagesStayInMemory)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF000000, 0x80FFFFFF}, 2, 1);
    // A colour key marks a pixel as clear or not, with nothing between, so alpha 0x80 has no
    // surface form. The refusal must leave the bits, which are the one copy.
    EXPECT_FALSE(image->CreateSurfaceFromBits());
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_TRUE(image->HasBits());
}

TEST_F(SurfaceImageTest, ReadBackRoundTrips)
{
    // Low bits lost on 16 bits come back as zeros: white returns as 0xF8, 0xFC, 0xF8 on 565, while
    // 0x80 survives because its low bits were zero already. Clear pixels share the key, so
    // 0x00ABCDEF returns as 0x00000000.
    const struct {
        plat::PixelLayout format;
        std::vector<uint32_t> pixels;
        std::vector<uint32_t> readBack;
    } cases[] = {
        // 32 bits: exact, transparent pixels come back transparent.
        {plat::PixelLayout::Argb32(),
         {0xFF123456, 0x00000000, 0xFFFFFFFF, 0x00ABCDEF},
         {0xFF123456, 0x00000000, 0xFFFFFFFF, 0x00000000}},
        {plat::PixelLayout::Argb32(), {0xFF123456, 0xFF000000}, {0xFF123456, 0xFF000000}},
        // 565: each channel keeps its top bits.
        {plat::PixelLayout::Rgb565(), {0xFFFFFFFF, 0xFF808080}, {0xFFF8FCF8, 0xFF808080}},
        {plat::PixelLayout::Rgb565(), {0xFFFFFFFF, 0x00000000}, {0xFFF8FCF8, 0x00000000}},
        {plat::PixelLayout::Rgb555(), {0xFFFFFFFF, 0x00000000}, {0xFFF8F8F8, 0x00000000}},
    };
    for (const auto& c : cases) {
        InitWith(c.format);
        auto image = MakeImage(c.pixels, int(c.pixels.size()), 1);
        ASSERT_TRUE(image->CreateSurfaceFromBits());
        if (c.format.depth == 16 && c.pixels[0] == 0xFFFFFFFF) {
            EXPECT_EQ(image->GetSurface()->ReadPixel(0, 0), c.format.green == 0x07E0 ? 0xFFFFu : 0x7FFFu);
        }
        // Without this, GetBits could hand back the original array and the read-back would go
        // untested.
        image->FreeMemoryCopies();
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(bits, bits + c.pixels.size()), c.readBack);
        // The buffer is one element longer than the pixels, and the extra element must hold this
        // value after a read-back too.
        EXPECT_EQ(bits[c.pixels.size()], 0x4BEEFADEu);
        EXPECT_TRUE(image->HasSurface());
    }
}

TEST_F(SurfaceImageTest, LocksNest)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF102030}, 1, 1);
    ASSERT_TRUE(image->LockSurface());
    // The second lock raises the image's count alone. The surface is locked once and released when
    // the image's count returns to 0; a further unlock returns false.
    ASSERT_TRUE(image->LockSurface());
    EXPECT_EQ(image->GetSurface()->GetLockCount(), 1);
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(image->GetLockCount(), 1);
    EXPECT_EQ(image->GetSurface()->GetLockCount(), 1);
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(image->GetSurface()->GetLockCount(), 0);
    EXPECT_FALSE(image->UnlockSurface());
}

TEST_F(SurfaceImageTest, FailedLockOfANewSurfaceReleasesIt)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF102030, 0xFF405060}, 2, 1);
    plat::InjectVideoFault(plat::VideoCall::Lock, ve::DDERR_SURFACEBUSY);
    // The fault hits the lock needed to write the pixels. The unfilled surface is released and the
    // bits stay, so the second attempt, with the fault used up, succeeds.
    EXPECT_FALSE(image->CreateSurfaceFromBits());
    EXPECT_FALSE(image->HasSurface());
    EXPECT_TRUE(image->CreateSurfaceFromBits());
    EXPECT_EQ(image->GetSurface()->ReadPixel(1, 0) & 0xFFFFFF, 0x405060u);
}

TEST_F(SurfaceImageTest, DrawingKeepsThePixelsWhenTheSurfaceCannotBeLocked)
{
    InitWith(plat::PixelLayout::Argb32());
    const struct {
        bool onSurface;  // the surface holds the pixels, or only the bits do (no surface yet)
    } cases[] = {{true}, {false}};
    // First the surface is the one holder of the pixels, then the bits are. Either way a failed
    // lock loses the fill, not the pixels.
    for (const auto& c : cases) {
        auto image = MakeImage({0xFF102030, 0xFF102030}, 2, 1);
        if (c.onSurface) {
            ASSERT_TRUE(image->CreateSurfaceFromBits());
            image->FreeMemoryCopies();
        }
        plat::InjectVideoFault(plat::VideoCall::Lock, ve::DDERR_SURFACELOST);
        image->FillRect(Rect(0, 0, 1, 1), Color(255, 0, 0), 0);
        // Cleared before GetBits, which may need a lock of its own to read the surface.
        plat::ClearVideoFaults();
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(bits, nullptr) << c.onSurface;
        EXPECT_EQ(bits[0], 0xFF102030u) << c.onSurface;
        EXPECT_EQ(bits[1], 0xFF102030u) << c.onSurface;
    }
}

TEST_F(SurfaceImageTest, DrawingGoesIntoTheSurface)
{
    InitWith(plat::PixelLayout::Rgb565());
    auto image = MakeImage(std::vector<uint32_t>(4, 0xFF000000), 2, 2);
    ASSERT_TRUE(image->CreateSurfaceFromBits());
    image->FreeMemoryCopies();
    image->FillRect(Rect(1, 1, 1, 1), Color(255, 255, 255), 0);
    EXPECT_EQ(image->GetSurface()->ReadPixel(1, 1), 0xFFFFu);
    EXPECT_EQ(image->GetSurface()->ReadPixel(0, 1), 0u);
    // The bits kept from the drawing go stale once something else writes the surface.
    ASSERT_EQ(image->GetSurface()->ColorFill(nullptr, 0x001F), plat::kVideoOk);
    // Index 3 is pixel (1, 1), white before the ColorFill. Blue 31 reads back as 31 << 3 = 0xF8,
    // so the bits were fetched again. The next fill must build on the surface too, leaving 0x001F
    // at (1, 1).
    EXPECT_EQ(image->GetBits()[3], 0xFF0000F8u);
    image->FillRect(Rect(0, 0, 1, 1), Color(255, 0, 0), 0);
    EXPECT_EQ(image->GetSurface()->ReadPixel(0, 0), 0xF800u);
    EXPECT_EQ(image->GetSurface()->ReadPixel(1, 1), 0x001Fu);
}

TEST_F(SurfaceImageTest, ChangedBitsReleaseTheSurface)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF102030}, 1, 1);
    ASSERT_TRUE(image->CreateSurfaceFromBits());
    const uint32_t changed = 0xFF445566;
    image->SetBits(&changed, 1, 1, true);
    EXPECT_FALSE(image->HasSurface());
    // GetSurface builds a new surface from the changed bits, so a surface pointer taken before
    // SetBits must not be kept.
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_EQ(image->GetSurface()->ReadPixel(0, 0) & 0xFFFFFF, 0x445566u);
}

TEST_F(SurfaceImageTest, VideoMemoryChoiceRemakesTheSurfaceOnlyWhenItChanges)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF102030}, 1, 1);
    ASSERT_TRUE(image->CreateSurfaceFromBits());
    // False is what a new image starts with, so this changes nothing and the surface stays.
    image->SetSurfaceInVideoMemory(false);
    EXPECT_TRUE(image->HasSurface());
    image->SetSurfaceInVideoMemory(true);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(image->GetBits()[0], 0xFF102030u);
}

TEST_F(SurfaceImageTest, ConvertToPaletteDropsTheSurface)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0xFF102030, 0xFF405060}, 2, 1);
    ASSERT_TRUE(image->CreateSurfaceFromBits());
    image->FreeMemoryCopies();
    // The bits are gone here, so the conversion has to take its colours from the surface before
    // dropping it.
    ASSERT_TRUE(image->ConvertToPalette());
    EXPECT_FALSE(image->HasSurface());
    EXPECT_TRUE(image->HasPalette());
    EXPECT_EQ(image->GetPalette()[1], 0xFF405060u);
}

TEST_F(SurfaceImageTest, SpritesSurviveADisplayChange)
{
    InitWith(plat::PixelLayout::Argb32());
    auto image = MakeImage({0x00000000, 0xFF00FF00}, 2, 1);
    ASSERT_TRUE(image->CreateSurfaceFromBits());
    // From here the surface alone holds the pixels, so FreeNativeCaches has to read them back
    // before releasing it. That must happen before Init sets the display up again.
    image->DropBits();
    EXPECT_FALSE(image->HasBits());
    // Around a screen-mode switch: back to memory, then a new surface on the new display.
    image->FreeNativeCaches();
    EXPECT_FALSE(image->HasSurface());
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    image->ReapplyLoadFlags();
    ASSERT_TRUE(image->HasSurface());
    EXPECT_TRUE(image->HasTransparency());
    image->FreeNativeCaches();
    const uint32_t* bits = image->GetBits();
    EXPECT_EQ(bits[0] >> 24, 0u);
    EXPECT_EQ(bits[1], 0xFF00FF00u);
}

TEST_F(SurfaceImageTest, BlitBetweenSurfaceImagesUsesTheSourcePixels)
{
    InitWith(plat::PixelLayout::Argb32());
    auto source = MakeImage({0x00000000, 0xFFFF0000}, 2, 1);
    ASSERT_TRUE(source->CreateSurfaceFromBits());
    source->FreeMemoryCopies();
    auto target = MakeImage({0xFF0000FF, 0xFF0000FF}, 2, 1);
    ASSERT_TRUE(target->CreateSurfaceFromBits());
    // Source pixel 0 is the key colour, so the target's blue must stay there. The source has no
    // bits left, so the red can come from its surface alone.
    target->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, 0);
    EXPECT_EQ(target->GetSurface()->ReadPixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target->GetSurface()->ReadPixel(1, 0) & 0xFFFFFF, 0xFF0000u);
}
