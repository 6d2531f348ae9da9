/*
 * Checks text drawn with a system font against the font's own measurements. The drawing tests fill
 * an image with one known colour, draw a string through Graphics and take the bounding box of the
 * changed pixels; ascent and string width then say where that box may lie. The last test draws one
 * string into a surface image and into a memory image, and uses the coverage of a bare renderer to
 * learn which row the first ink belongs in. The remaining checks need no pixels and compare face
 * names, widths and heights alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/ImageFakes.h"
#include "tests/graphics/DisplayFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "platform/SystemFontRenderer.h"

using namespace Quor;

namespace {

// Starts as opaque black, so a drawn pixel shows up as a word other than 0xFF000000. The alpha
// byte takes part in that comparison.
struct TextCanvas {
    MemoryImage image{nullptr};
    TextCanvas(int width, int height)
    {
        const std::vector<uint32_t> black(size_t(width) * size_t(height), 0xFF000000u);
        image.SetBits(black.data(), width, height, true);
    }
    // Bounding box of the pixels that are no longer black; empty when none.
    Rect Touched()
    {
        // The start values lie outside the image: the first hit sets all four sides, and right
        // stays -1 when there is no hit.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        const uint32_t* bits = image.GetBits();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (bits[y * image.GetWidth() + x] != 0xFF000000u) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        // right and bottom are the last touched column and row, hence the + 1: a single pixel at
        // (3, 4) gives Rect(3, 4, 1, 1).
        return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
    }
};

}  // namespace

TEST(SysFont, FaceNamesMapToInstalledFaces)
{
    EXPECT_EQ(plat::SystemFontRenderer::MapFaceName("Arial"), "DejaVu Sans");
    EXPECT_EQ(plat::SystemFontRenderer::MapFaceName("Arial Unicode MS"), "DejaVu Sans");
    EXPECT_EQ(plat::SystemFontRenderer::MapFaceName("tahoma"), "DejaVu Sans");
    EXPECT_EQ(plat::SystemFontRenderer::MapFaceName("Courier New"), "DejaVu Sans Mono");
    // A point is 1/72 inch: 12 * 96 / 72 = 16 pixels, and 12 * 120 / 72 = 20.
    EXPECT_EQ(SysFont::PointsToPixels(12, 96), 16);
    EXPECT_EQ(SysFont::PointsToPixels(12, 120), 20);
}

TEST(SysFont, MetricsAndWidths)
{
    SysFont font("Arial", 12);
    ASSERT_TRUE(font.IsValid());
    EXPECT_GT(font.GetAscent(), 10);
    EXPECT_GT(font.GetHeight(), font.GetAscent());
    EXPECT_LT(font.GetHeight(), 24);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());
    // Widths add up: no kerning, and the previous character is ignored.
    EXPECT_EQ(font.StringWidth("AV&"), font.CharWidth('A') + font.CharWidth('V') + font.CharWidth('&'));
    EXPECT_GT(font.CharWidth('&'), 0);
    EXPECT_EQ(font.CharWidthKern('V', 'A'), font.CharWidth('V'));
    // Each byte stands for one character. Read as UTF-8 the pair would be malformed, since 0xE9
    // opens a three-byte sequence.
    EXPECT_GT(font.StringWidth("\xE9\xE9"), 0);  // Windows-1252 e acute

    SysFont mono("Courier New", 12);
    // A fixed-pitch face advances equally for narrow and wide letters, so this fails if the name
    // is mapped to a proportional face.
    EXPECT_EQ(mono.StringWidth("iiii"), mono.StringWidth("WWWW"));
    SysFont bold("Arial", 12, true);
    EXPECT_GT(bold.StringWidth("Hello"), font.StringWidth("Hello"));
}

TEST(SysFont, DrawsReadableTextInItsCell)
{
    SysFont font("Arial", 12);
    ASSERT_TRUE(font.IsValid());
    TextCanvas canvas(200, 60);
    Graphics g(&canvas.image);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 0));
    // The translation is added to the drawing position, so the text starts at x = 10 + 5 = 15.
    g.Translate(5, 5);
    g.DrawString("Hello", 10, 30);  // baseline at 35
    const Rect box = canvas.Touched();
    // An empty box would pass several of the upper bounds below, so the test stops here if nothing
    // was drawn.
    ASSERT_GT(box.mWidth, 0);
    const int cellTop = 35 - font.GetAscent();
    EXPECT_GE(box.mX, 15);
    EXPECT_LE(box.mX + box.mWidth, 15 + font.StringWidth("Hello") + 1);
    EXPECT_GE(box.mY, cellTop);
    // mY + mHeight is the row after the last inked one, so 36 still allows ink in row 35.
    EXPECT_LE(box.mY + box.mHeight, 36);  // no descenders in "Hello"
    EXPECT_GT(box.mWidth, 20);
    EXPECT_GT(box.mHeight, 8);
    // Some pixel is fully covered in the text's colour.
    bool solid = false;
    // Yellow at full coverage over black is 0xFFFF00, while half coverage gives about 0x808000 and
    // stays under the limit. The mask drops alpha, which would otherwise dominate the comparison.
    const uint32_t* bits = canvas.image.GetBits();
    for (int i = 0; i < 200 * 60; ++i)
        solid = solid || (bits[i] & 0xFFFFFFu) >= 0xF0F000u;
    EXPECT_TRUE(solid);

    TextCanvas clipped(200, 60);
    Graphics h(&clipped.image);
    h.SetFont(&font);
    h.SetColor(Color::White);
    // "Hello" alone was found to be wider than 20 pixels, so text starting at x = 10 must run into
    // the clip edge at x = 20.
    h.ClipRect(0, 0, 20, 60);
    h.DrawString("Hello world", 10, 30);
    const Rect cut = clipped.Touched();
    EXPECT_GT(cut.mWidth, 0);
    EXPECT_LE(cut.mX + cut.mWidth, 20);
}

TEST(SysFont, ShadowUnderlineDuplicateAndNullImage)
{
    SysFont font("Arial", 12, false, false, true);
    font.mDrawShadow = true;
    // The caller owns the duplicate. It keeps the metrics but not the shadow flag, which has to be
    // set again on the copy.
    std::unique_ptr<Font> copy(font.Duplicate());
    EXPECT_FALSE(static_cast<SysFont*>(copy.get())->mDrawShadow);
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());

    TextCanvas canvas(100, 40);
    Graphics g(&canvas.image);
    g.SetFont(&font);
    g.SetColor(Color::White);
    g.DrawString("___", 0, 20);
    EXPECT_GT(canvas.Touched().mHeight, 0);

    Graphics none;  // draws into the null image: nothing happens, nothing is made
    none.SetFont(&font);
    none.DrawString("abc", 0, 10);
    // The returned width comes from measuring, so it is the same with no image to draw into.
    EXPECT_EQ(none.DrawTaggedString("abc", 0, 10, 0), font.StringWidth("abc"));
}

TEST(SysFont, WrappedTextMeasuresWithTheFont)
{
    SysFont font("Arial", 12);
    Graphics g;
    g.SetFont(&font);
    // 500 is far wider than the word, so this is the height of a single line. That height is
    // ascent plus descent; line spacing counts only from the second line on.
    const int one = g.MeasureWrappedHeight("word", 500);
    EXPECT_EQ(one, font.GetAscent() + font.GetDescent());
    // The width holds one word and its blank but not a second word, so the text takes three lines:
    // the first line's height and two line spacings.
    EXPECT_EQ(g.MeasureWrappedHeight("word word word", font.StringWidth("word ")), one + 2 * font.GetLineSpacing());
}

namespace {

// InkBox sees only what differs from this colour, so the white text and its shadow both have to
// contrast with it.
constexpr uint32_t kGray = 0xFF808080u;

// Bounding box of the pixels that differ from the gray background.
template <typename PixelAt>
Rect InkBox(int width, int height, PixelAt at)
{
    // The pixel source is passed in as a callable, so one scan serves surface and memory images
    // alike. Alpha is masked off, so only a change of colour counts as ink.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((at(x, y) & 0xFFFFFFu) != (kGray & 0xFFFFFFu)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

class SysFontOnSurface : public DisplayTest {};

}  // namespace

// On a surface image the text cell's top is one row below y - ascent, and the shadow and bold
// copies are drawn whole; in any other image they are cut at the measured cell.
TEST_F(SysFontOnSurface, PlacesTheCellOneRowLowerAndDrawsShadowAndBoldWhole)
{
    InitWith(plat::PixelLayout::Argb32());
    SysFont font("Arial", 12, false, false, true);  // the underline runs the whole measured width
    ASSERT_TRUE(font.IsValid());
    const std::string text = "Hi";
    const int width = font.StringWidth(text);
    constexpr int kW = 80, kH = 50, kX = 10, kY = 30;

    // The first row the glyphs ink, from the cell's top.
    auto renderer = plat::SystemFontRenderer::Create({"Arial", SysFont::PointsToPixels(12, 96), false, false, true});
    ASSERT_NE(renderer, nullptr);
    // One coverage byte per pixel of the measured cell. With the baseline at the renderer's
    // ascent, the cell's top falls in row 0 of this buffer.
    std::vector<uint8_t> coverage(size_t(width) * size_t(font.GetHeight()), 0);
    renderer->Render(text, 0, renderer->GetAscent(), coverage.data(), width, font.GetHeight(), width);
    // Counts the blank rows above the ink. If rows 0 to 2 are empty it ends at 3, and the memory
    // image's ink must then start at kY - ascent + 3. The height check ends the loop when there is
    // no ink at all.
    int firstInkRow = 0;
    while (firstInkRow < font.GetHeight() &&
           std::all_of(coverage.begin() + firstInkRow * width, coverage.begin() + (firstInkRow + 1) * width,
                       [](uint8_t c) { return c == 0; }))
        ++firstInkRow;

    // The plain case has to stay first: it sets plainBottom, which the later cases are measured
    // against.
    const struct {
        bool shadow, bold;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int plainBottom = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shadow " << c.shadow << " bold " << c.bold);
        font.mDrawShadow = c.shadow;
        font.mSimulateBold = c.bold;
        const std::vector<uint32_t> gray(size_t(kW) * kH, kGray);

        DDImage surfaceImage(display.get());
        surfaceImage.SetBits(gray.data(), kW, kH, true);
        // The surface is made from the bits, so they can be freed only after this call has
        // succeeded.
        ASSERT_TRUE(surfaceImage.CreateSurfaceFromBits());
        surfaceImage.FreeMemoryCopies();
        Graphics onSurface(&surfaceImage);
        onSurface.SetFont(&font);
        onSurface.SetColor(Color::White);
        onSurface.DrawString(text, kX, kY);
        const plat::VideoSurface* const surface = surfaceImage.GetSurface();
        ASSERT_NE(surface, nullptr);
        const Rect s = InkBox(kW, kH, [&](int x, int y) { return surface->ReadPixel(x, y); });

        MemoryImage memoryImage(nullptr);
        memoryImage.SetBits(gray.data(), kW, kH, true);
        Graphics inMemory(&memoryImage);
        inMemory.SetFont(&font);
        inMemory.SetColor(Color::White);
        inMemory.DrawString(text, kX, kY);
        const uint32_t* const bits = memoryImage.GetBits();
        const Rect m = InkBox(kW, kH, [&](int x, int y) { return bits[y * kW + x]; });

        // The + 1 is the surface's lower cell; the memory image below has the same sum without it.
        EXPECT_EQ(s.mY, kY - font.GetAscent() + 1 + firstInkRow);
        EXPECT_EQ(m.mY, kY - font.GetAscent() + firstInkRow);
        EXPECT_EQ(s.mX, kX);
        EXPECT_EQ(m.mX, kX);
        // Shadow and bold each add one column on the right, so both together give width + 2. The
        // underline fills the measured width, which makes these sums exact.
        EXPECT_EQ(s.mWidth, width + int(c.shadow) + int(c.bold));
        EXPECT_EQ(m.mWidth, width);
        if (!c.shadow && !c.bold)
            plainBottom = s.mY + s.mHeight;
        // The shadow also reaches one row further down, whereas bold spreads sideways only.
        EXPECT_EQ(s.mY + s.mHeight, plainBottom + int(c.shadow));
    }
}
