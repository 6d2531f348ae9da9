/*
 * Checks how MemoryImage keeps pixels in several forms, namely 32-bit bits, a palette and a native
 * copy, and how run tables and alpha flags follow from them. An image built without an argument
 * attaches itself to the display existing at that moment, so tests that need one construct the
 * FakeDisplay first, while others pass nullptr. Reading through GetBits or Pixels can bring
 * dropped bits back, so the tests look at HasBits and HasNativeCopy before they read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeDisplay.h"
#include "ImagePixels.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

void ExpectAlphaFlags(const MemoryImage& image, bool transparency, bool partialAlpha)
{
    EXPECT_EQ(image.HasTransparency(), transparency);
    EXPECT_EQ(image.HasPartialAlpha(), partialAlpha);
}

// The address passed is that of a parameter that ends with this call, so it relies on SetBits
// copying the pixel.
void SetPixel(MemoryImage& image, uint32_t pixel) { image.SetBits(&pixel, 1, 1, false); }

// Widens the bytes to int so that a table compares directly with a list of ints.
std::vector<int> Row(const uint8_t* table, int count) { return std::vector<int>(table, table + count); }

}  // namespace

TEST(MemoryImage, JoinsAndLeavesTheLiveSet)
{
    FakeDisplay display;
    {
        MemoryImage image;
        const MemoryImage copy(image);
        // The copy constructor has to register the new image too, hence two entries.
        EXPECT_EQ(display.GetMemoryImages().size(), 2u);
        EXPECT_EQ(display.GetMemoryImages().count(&image), 1u);
        EXPECT_EQ(image.GetNativeDisplay(), &display);
    }
    EXPECT_TRUE(display.GetMemoryImages().empty());
    // One notice per destroyed image, the copy included.
    EXPECT_EQ(display.mForgotten, 2);
}

TEST(MemoryImage, AlphaRunsCountToTheEndOfEachRunInItsRow)
{
    MemoryImage image(nullptr);
    // Alpha falls into three classes: 0, 255 and anything between. In the second row 0x80, 0x01
    // and 0xFE therefore form one run, counted 3, 2, 1. The 0x80 that ends the first row stays a
    // run of 1 although the next row starts with 0x80.
    const uint32_t row[] = {0x00000000, 0x00FFFFFF, 0xFF000000, 0xFF123456, 0xFFFFFFFF, 0x80000000,
                            0x80000000, 0x01000000, 0xFE000000, 0xFF000000, 0x00000000, 0x00000000};
    image.SetBits(row, 6, 2, false);  // two rows: runs never cross from one to the next
    EXPECT_EQ(Row(image.GetAlphaRuns(), 12), (std::vector<int>{2, 1, 3, 2, 1, 1, 3, 2, 1, 1, 2, 1}));

    std::vector<uint32_t> column(5, 0x80FFFFFF);
    image.SetBits(column.data(), 1, 5, false);
    EXPECT_EQ(Row(image.GetAlphaRuns(), 5), (std::vector<int>{1, 1, 1, 1, 1}));

    // Run lengths are bytes and stop at 255. At x = 45 exactly 255 pixels remain, so columns 0 to
    // 45 hold 255 and the count falls from 254 at x = 46.
    std::vector<uint32_t> wide(300, 0xFF000000);
    image.SetBits(wide.data(), 300, 1, false);
    const uint8_t* runs = image.GetAlphaRuns();
    for (int x = 0; x < 46; ++x)
        ASSERT_EQ(runs[x], 255) << x;
    for (int x = 46; x < 300; ++x)
        ASSERT_EQ(runs[x], 300 - x) << x;
}

TEST(MemoryImage, AdditiveRunsSplitOnBlackNativeColour)
{
    FakeDisplay display;
    MemoryImage image;
    // Colour 0 counts as black, and so does any colour under alpha 0 once premultiplied.
    const uint32_t row[] = {0xFF000000, 0x00FFFFFF, 0xFF010000, 0x80FFFFFF, 0xFF000000};
    // The classes are black, black, colour, colour, black, which gives 2, 1, 2, 1, 1. Red 1 in
    // 0xFF010000 is enough to count as colour.
    image.SetBits(row, 5, 1, false);
    EXPECT_EQ(Row(image.GetAdditiveRuns(display), 5), (std::vector<int>{2, 1, 2, 1, 1}));
}

TEST(MemoryImage, NativeCopyIsPremultipliedInTheDisplayFormat)
{
    FakeDisplay display;
    MemoryImage image;
    const uint32_t pixels[] = {0x80C80000, 0xFFFFFFFF, 0x00FFFFFF};
    image.SetBits(pixels, 3, 1, false);
    const uint32_t* native = image.GetPremultipliedNativeBits(display);
    // The factor is alpha + 1, here 0x80 + 1 = 129, so alpha 255 multiplies by 256 and leaves
    // opaque white unchanged.
    EXPECT_EQ(native[0], 0x80640000u);  // red (200 * 129) >> 8 = 100
    EXPECT_EQ(native[1], 0xFFFFFFFFu);
    EXPECT_EQ(native[2], 0x00000000u);

    NativeDisplay rgb565;
    rgb565.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(rgb565.mGreenShift, 5);
    EXPECT_EQ(rgb565.mGreenBits, 6);
    // The pixels are the same but the display is another one, so the native copy is marked out of
    // date before it is requested again.
    image.MarkBitsChanged();
    // White in 565 is 0xFFFF in the low 16 bits, and the alpha stays in the top byte.
    EXPECT_EQ(image.GetPremultipliedNativeBits(rgb565)[1], 0xFF00FFFFu);
}

TEST(MemoryImage, DroppedBitsComeBackFromTheNativeCopy)
{
    // Each case gives the colour masks, the pixel stored and the pixel expected after a round trip
    // through the native copy. The losses are part of the contract: red 200 at alpha 0x80 is
    // stored as 100 and returns as 198 (0xC6), and in 565 the bytes 1F, 3F, 5F keep their top 5, 6
    // and 5 bits, giving 18, 3C, 58.
    struct Case {
        const char* name;
        int depth;
        uint32_t r, g, b;
        uint32_t in, out;
    } cases[] = {
        {"32-bit opaque", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF123456, 0xFF123456},
        {"32-bit translucent", 32, 0xFF0000, 0xFF00, 0xFF, 0x80C80000, 0x80C60000},
        {"565", 16, 0xF800, 0x07E0, 0x001F, 0xFF1F3F5F, 0xFF183C58},
        {"555", 16, 0x7C00, 0x03E0, 0x001F, 0xFFFFFFFF, 0xFFF8F8F8},
    };
    for (const Case& c : cases) {
        FakeDisplay display;
        display.SetPixelFormat(c.depth, c.r, c.g, c.b);
        MemoryImage image;
        SetPixel(image, c.in);
        image.DropBits();
        EXPECT_TRUE(image.WantsDropBits()) << c.name;
        EXPECT_FALSE(image.HasBits()) << c.name;
        EXPECT_TRUE(image.HasNativeCopy()) << c.name;
        // GetBits rebuilds the bits from the native copy, so this read must follow the HasBits
        // check.
        EXPECT_EQ(image.GetBits()[0], c.out) << c.name;
    }
}

TEST(MemoryImage, DropBitsWaitsForTheTextureWith3D)
{
    FakeDisplay display;
    display.Set3D(true);
    MemoryImage image;
    SetPixel(image, 0xFF102030);
    image.DropBits();
    // With 3D on and no texture yet, the bits are the sole copy of the pixels, so the request must
    // not free them.
    EXPECT_TRUE(image.HasBits());

    // Any non-null address serves as the texture here, since DropBits just needs to see that one
    // exists.
    int fakeTexture = 0;
    image.mTextureData = reinterpret_cast<TextureData*>(&fakeTexture);
    image.DropBits();
    EXPECT_FALSE(image.HasBits());

    display.mRecover = [](MemoryImage* img) {
        img->GetBits()[0] = 0xFF010203;  // already allocated: the read-back writes into it
        return true;
    };
    EXPECT_EQ(image.GetBits()[0], 0xFF010203u);
    // Cleared before the image is destroyed, so that its destructor does not meet the address of a
    // local int as texture data.
    image.mTextureData = nullptr;
}

TEST(MemoryImage, PixelsSurviveDropBitsWithoutADisplay)
{
    FakeDisplay display;
    // The image still has a display, but without a pixel format no native copy can take over, so
    // DropBits has to keep the bits.
    display.ForgetPixelFormat();
    MemoryImage image;
    SetPixel(image, 0xFF102030);
    image.DropBits();
    ASSERT_TRUE(image.HasBits());
    EXPECT_EQ(image.GetBits()[0], 0xFF102030u);
}

TEST(MemoryImage, PaletteHoldsUpTo256ColoursInOrderOfAppearance)
{
    MemoryImage image(nullptr);
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(0xFF000000u | ((255 - i) * 0x010101u));  // descending, so sorting matters
    // Two repeats make 258 pixels but still 256 colours; they must reuse indices 3 and 0 rather
    // than need new entries.
    pixels.push_back(pixels[3]);
    pixels.push_back(pixels[0]);
    image.SetBits(pixels.data(), 258, 1, false);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_TRUE(image.WantsPalette());
    EXPECT_FALSE(image.HasBits());
    EXPECT_EQ(image.GetPalette()[0], pixels[0]);
    EXPECT_EQ(image.GetPalette()[255], pixels[255]);
    EXPECT_EQ(image.GetIndices()[256], 3);
    EXPECT_EQ(image.GetIndices()[257], 0);
    EXPECT_EQ(Pixels(image), pixels);  // back to bits, palette gone
    EXPECT_FALSE(image.HasPalette());

    pixels.push_back(0x12345678);  // a 257th colour
    image.SetBits(pixels.data(), 259, 1, false);
    // A byte index cannot address 257 colours. The failed conversion must leave the bits whole and
    // also clear the wish for a palette that the first conversion set.
    EXPECT_FALSE(image.ConvertToPalette());
    EXPECT_FALSE(image.HasPalette());
    EXPECT_FALSE(image.WantsPalette());
    EXPECT_EQ(Pixels(image), pixels);
}

TEST(MemoryImage, PaletteIndicesFollowRunsOfOneColourAndReturnsToEarlierOnes)
{
    MemoryImage image(nullptr);
    const std::vector<uint32_t> pixels = {0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF,
                                          0x80FF0000, 0x80FF0000, 0xFF0000FF, 0xFF0000FF};
    image.SetBits(pixels.data(), int(pixels.size()), 1, false);
    ASSERT_TRUE(image.ConvertToPalette());
    const std::vector<uint8_t> indices(image.GetIndices(), image.GetIndices() + pixels.size());
    // Blue gets 0, green 1 and half-transparent red 2, in order of first appearance. Blue returns
    // twice after other colours and must find index 0 again.
    EXPECT_EQ(indices, (std::vector<uint8_t>{0, 0, 1, 1, 0, 2, 2, 0, 0}));
    EXPECT_EQ(Pixels(image), pixels);
}

TEST(MemoryImage, PaletteSmallImageFillsUnusedEntriesWithZero)
{
    MemoryImage image(nullptr);
    const uint32_t pixels[] = {0x80FF0000, 0xFF00FF00};
    image.SetBits(pixels, 2, 1, true);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_EQ(image.GetPalette()[2], 0u);
    // Scanning a palette image looks at all 256 entries, the unused zeros included.
    image.MarkBitsChanged();
    image.ScanAlphaFlags();
    ExpectAlphaFlags(image, true, true);
}

TEST(MemoryImage, AlphaFlagsFollowScanningBlankingAndForcing)
{
    MemoryImage image(nullptr);
    // A blank image starts with both flags set. Scanning it while no bits exist narrows them to
    // transparency alone, which agrees with its pixels reading as 0.
    image.CreateBlank(10, 10);
    ExpectAlphaFlags(image, true, true);
    image.ScanAlphaFlags();  // no bits yet
    ExpectAlphaFlags(image, true, false);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(100, 0u));

    const uint32_t opaque[] = {0xFF000000, 0xFFFFFFFF};
    image.SetBits(opaque, 2, 1, true);
    ExpectAlphaFlags(image, false, false);

    // The opaque pixels would scan as false, false; the forced values have to survive the scan.
    image.ForceAlphaFlags(false, true);
    image.MarkBitsChanged();
    image.ScanAlphaFlags();
    ExpectAlphaFlags(image, false, true);
}

TEST(MemoryImage, SetBitsWithItsOwnBitsChangesNothing)
{
    MemoryImage image(nullptr);
    const uint32_t pixels[] = {1, 2, 3, 4};
    image.SetBits(pixels, 2, 2, false);
    const int count = image.GetChangeCount();
    // Passing the image its own pointer at the same size must not raise the change count, or
    // everything derived from the pixels would be rebuilt for nothing.
    image.SetBits(image.GetBits(), 2, 2, true);
    EXPECT_EQ(image.GetChangeCount(), count);

    image.ClearBits();
    EXPECT_EQ(image.GetChangeCount(), count + 1);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(4, 0u));
}

TEST(MemoryImage, CopyLeavesASourceWithoutBitsAsItWas)
{
    FakeDisplay display;
    MemoryImage source;
    const uint32_t pixels[] = {0xFF102030, 0x80FF0000};
    source.SetBits(pixels, 2, 1, true);
    // A non-default value shows that the copy takes over the row count along with the pixels.
    source.mNumRows = 2;
    source.DropBits();
    ASSERT_FALSE(source.HasBits());

    // Copying must not restore the bits of the source as a side effect; the copy gets a native
    // copy of its own and rebuilds its bits from that.
    MemoryImage copy(source);
    EXPECT_FALSE(source.HasBits());
    EXPECT_TRUE(source.HasNativeCopy());
    EXPECT_EQ(copy.mNumRows, 2);
    EXPECT_TRUE(copy.HasNativeCopy());
    EXPECT_EQ(copy.GetChangeCount(), source.GetChangeCount());
    EXPECT_EQ(copy.GetBits()[0], 0xFF102030u);
    EXPECT_TRUE(copy.HasPartialAlpha());
}

TEST(MemoryImage, FreeingCachesKeepsThePixels)
{
    FakeDisplay display;
    MemoryImage image;
    const uint32_t pixel = 0xFF405060;
    SetPixel(image, pixel);
    image.GetAlphaRuns();
    image.DropBits();
    image.FreeNativeCaches();  // brings the bits back first
    EXPECT_TRUE(image.HasBits());
    EXPECT_FALSE(image.HasNativeCopy());
    image.FreeDerivedData();
    EXPECT_EQ(display.mForgotten, 1);
    EXPECT_EQ(image.GetBits()[0], pixel);

    // Reapplying the load flags after a display change drops the bits again.
    image.ReapplyLoadFlags();
    EXPECT_FALSE(image.HasBits());
    EXPECT_TRUE(image.HasNativeCopy());
}

TEST(MemoryImage, TakesDecodedPixelsWithoutACopy)
{
    ImageLib::DecodedImage decoded;
    decoded.mWidth = 2;
    decoded.mHeight = 1;
    decoded.mBits = ImageLib::AllocatePixels(2, false);
    decoded.mBits[0] = 0xFF102030;
    decoded.mBits[1] = 0x00000000;
    // Taken before the hand-over, to prove that the image ends up with the very same buffer and
    // the decoded image gives it up.
    const uint32_t* const pixels = decoded.GetBits();
    MemoryImage image(nullptr);
    image.TakeBits(decoded, true);
    EXPECT_EQ(image.GetBits(), pixels);
    EXPECT_EQ(decoded.GetBits(), nullptr);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_FALSE(image.HasPartialAlpha());
}

TEST(MemoryImage, OutlivesItsDisplay)
{
    auto display = std::make_unique<FakeDisplay>();
    MemoryImage image;
    EXPECT_EQ(image.GetNativeDisplay(), display.get());
    // The display goes first, so the image must lose its pointer now; its own destructor runs
    // later with no display to notify.
    display.reset();
    EXPECT_EQ(image.GetNativeDisplay(), nullptr);
    EXPECT_EQ(Quor::GetNativeDisplay(), nullptr);
}
