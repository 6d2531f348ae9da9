/*
 * Checks bitmap fonts from descriptor text to drawn pixels. Most tests build a Loaded, which
 * registers a sheet, parses the base commands plus the test's own and wraps the result in a font.
 * The test then reads the parsed data, measures strings, or draws onto a RecordingImage whose
 * logged calls show source rectangle, colour and order. Parse errors show up as popups collected
 * by the host. The last two tests read real files from the temporary folder instead: a descriptor,
 * and a legacy width list that goes with a glyph strip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FontTestHost.h"
#include "tests/support/ImageFakes.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"

using namespace Quor;

namespace {

// A 16 x 10 glyph sheet: "A" at (0,0,5,10), "B" at (5,0,6,10), "C" at (11,0,5,8).
const char* const kBase =
    "SetDefaultPointSize 12;\n"
    "Define Glyphs ('A' 'B' 'C');\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'sheet.png';\n"
    "LayerSetAscent Main 8;\n"
    "LayerSetImageMap Main Glyphs ((0 0 5 10) (5 0 6 10) (11 0 5 8));\n"
    "LayerSetCharWidths Main Glyphs (5 6 7);\n";

// Members are destroyed in reverse order, so the font goes before the host that supplied its
// sheet. The extra commands run after the base ones and can therefore use the layer Main and the
// list Glyphs.
struct Loaded {
    FontTestHost host;
    FontData* data = new FontData();
    std::unique_ptr<ImageFont> font;
    MemoryImage* sheet = nullptr;

    explicit Loaded(const std::string& extra)
    {
        // Registered before the parse, because the descriptor asks for its sheet while loading.
        // The name 'sheet.png' is resolved against the folder of "fonts/test.txt", hence the
        // "fonts/" here.
        sheet = host.AddImage("fonts/sheet.png", 16, 10, 0xFFFFFFFFu);
        data->LoadFromText(&host, "fonts/test.txt", std::string(kBase) + extra);
        font = std::make_unique<ImageFont>(data);
    }
};

// Keeps the glyph draws in the order they were made and drops other recorded calls. Both
// operations count, so a test need not know which one the font used.
std::vector<DrawCall> Blts(const RecordingImage& image)
{
    std::vector<DrawCall> out;
    for (const auto& c : image.mCalls)
        if (c.op == "Blt" || c.op == "StretchBlt")
            out.push_back(c);
    return out;
}

}  // namespace

TEST(ImageFont, MeasuresAndDrawsGlyphRectangles)
{
    Loaded f(
        "LayerSetCharOffsets Main ('B') ((1 2));\n"
        "LayerSetKerningPairs Main ('AB') (-2);\n"
        "LayerSetSpacing Main 1;\n"
        "SetCharMap ('b') ('B');\n");
    ASSERT_TRUE(f.data->IsInitialized()) << (f.host.mPopups.empty() ? "" : f.host.mPopups[0]);
    ImageFont& font = *f.font;
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetAscent(), 8);
    EXPECT_EQ(font.GetHeight(), 10);  // taken when the map was set, before the offsets
    EXPECT_EQ(font.CharWidth('A'), 5);
    // The second argument is the preceding character: B's width 6, the AB kerning of -2 and the
    // layer spacing of 1 give 5.
    EXPECT_EQ(font.CharWidthKern('B', 'A'), 6 - 2 + 1);
    EXPECT_EQ(font.CharWidthKern('b', 'A'), 5);  // through the character map
    EXPECT_EQ(font.StringWidth("AB"), 10);

    RecordingImage dest(100, 50);
    Graphics g(&dest);
    // Shifts what reaches the destination but not the reported rectangles, which stay in the
    // caller's coordinates: A is reported at x 10 and drawn at 13.
    g.Translate(3, 0);
    std::vector<Rect> rects;
    int width = -1;
    // The y given is the baseline, so glyph tops lie at 20 - 8 = 12.
    font.DrawStringEx(&g, 10, 20, "ABC", Color(50, 60, 70, 128), g.mClipRect, &rects, &width);
    // pen: A at 10, B at 10 + 5 + (-2 + 1) = 14, C at 14 + 6 + 1 = 21
    EXPECT_EQ(width, 28 - 10);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], Rect(10, 12, 5, 10));
    EXPECT_EQ(rects[1], Rect(15, 14, 6, 10));  // offset (1, 2): one right, two down
    EXPECT_EQ(rects[2], Rect(21, 12, 5, 8));
    const auto blts = Blts(dest);
    ASSERT_EQ(blts.size(), 3u);
    EXPECT_EQ(blts[0].rect, Rect(13, 12, 5, 10));  // the context's translation applies
    EXPECT_EQ(blts[1].src, Rect(5, 0, 6, 10));
    EXPECT_EQ(blts[2].color, Color(50, 60, 70, 128));  // tinted with the given colour
    EXPECT_EQ(blts[0].source, f.sheet);
    // Drawing turns tinting on and changes the colour for its own use; both must be back at the
    // context's defaults afterwards.
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
}

TEST(ImageFont, CommandsAndDefines)
{
    Loaded f(
        "CreateHorzSpanRectList Spans (0 10 99 20) (5 6);\n"
        "Define Copy Spans;\n"
        "Define Word hello;\n"
        "LayerSetKerningPairs Main ('AB') (200);\n"
        "LayerSetCharOrders Main ('A') (3);\n"
        "LayerSetBaseOrder Main 2;\n"
        "LayerSetDrawMode Main 1;\n"
        "LayerSetColorMult Main (1 0.5 0 1);\n"
        "LayerSetColorAdd Main 0x00FF0000;\n"
        "LayerSetOffset Main (4 -3);\n"
        "LayerPointRange Main 10 14;\n"
        "LayerSetPointSize Main 12;\n"
        "LayerSetHeight Main 11;\n"
        "LayerSetAscentPadding Main 1;\n"
        "LayerSetLineSpacingOffset Main 2;\n"
        "LayerRequireTags Main ('bold');\n"
        "LayerExcludeTags Main (Word);\n");
    ASSERT_TRUE(f.data->IsInitialized()) << (f.host.mPopups.empty() ? "" : f.host.mPopups[0]);
    // Each span starts where the previous one ended: widths 5 and 6 give x 0 and 5. The 99 in the
    // source rectangle does not appear in the result, while its x, y and height do. Names are
    // looked up without regard to case.
    EXPECT_EQ(f.font->LookupDefine("spans"), "((0, 10, 5, 20), (5, 10, 6, 20))");
    EXPECT_EQ(f.font->LookupDefine("Copy"), "((0, 10, 5, 20), (5, 10, 6, 20))");
    EXPECT_EQ(f.font->LookupDefine("Word"), "hello");
    EXPECT_EQ(f.font->LookupDefine("none"), "");
    const FontLayer& layer = *f.data->FindLayer("main");
    // Kerning is kept in a signed byte, so 200 wraps to 200 - 256 = -56.
    EXPECT_EQ(layer.mCharData['A'].mKerningOffsets['B'], -56);
    EXPECT_EQ(layer.mCharData['A'].mOrder, 3);
    EXPECT_EQ(layer.mBaseOrder, 2);
    EXPECT_EQ(layer.mDrawMode, 1);
    // Fractions are scaled by 255 and truncated: 0.5 gives 127.5, stored as 127.
    EXPECT_EQ(layer.mColorMult, Color(255, 127, 0, 255));
    // The descriptor gave an alpha of zero, yet the colour is stored opaque. That alpha also takes
    // part in the addition checked at the end of this test.
    EXPECT_EQ(layer.mColorAdd, Color(255, 0, 0, 255));
    EXPECT_EQ(layer.mOffset.mX, 4);
    EXPECT_EQ(layer.mOffset.mY, -3);
    EXPECT_EQ(layer.mMinPointSize, 10);
    EXPECT_EQ(layer.mMaxPointSize, 14);
    // Tags are stored in upper case, which is what makes the later tag calls case-insensitive. The
    // excluded tag was written as Word and is replaced by that define's value.
    EXPECT_EQ(layer.mRequiredTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(layer.mExcludedTags, std::vector<std::string>{"HELLO"});
    EXPECT_EQ(f.host.mRequests, std::vector<std::string>{"fonts/sheet.png"});
    EXPECT_TRUE(f.sheet->HasPalette());  // loaded by the descriptor: reduced to a palette

    // Without the tag the only layer is inactive: nothing measures or draws.
    ImageFont& font = *f.font;
    EXPECT_EQ(font.GetActiveLayerCount(), 0u);
    EXPECT_EQ(font.StringWidth("AB"), 0);
    EXPECT_TRUE(font.AddTag("Bold"));
    EXPECT_FALSE(font.AddTag("BOLD"));
    EXPECT_TRUE(font.HasTag("bold"));
    EXPECT_EQ(font.StringWidth("A"), 5);
    EXPECT_EQ(font.GetAscentPadding(), 1);
    // The layer height 11 plus the line spacing offset 2.
    EXPECT_EQ(font.GetLineSpacing(), 13);
    // The result only says that the tag was new; it is true even though this tag switches the
    // layer off.
    EXPECT_TRUE(font.AddTag("hello"));  // excluded
    EXPECT_EQ(font.StringWidth("A"), 0);
    EXPECT_TRUE(font.RemoveTag("HELLO"));
    EXPECT_FALSE(font.RemoveTag("HELLO"));
    // Layer choice depends on the point size as well as the tags: 15 lies outside 10 to 14, while
    // 12 brings the layer back.
    font.SetPointSize(15);  // out of the layer's range
    EXPECT_EQ(font.StringWidth("A"), 0);
    font.SetPointSize(12);
    EXPECT_TRUE(font.RemoveTag("bold"));
    EXPECT_EQ(font.CharWidth('A'), 0);

    // Glyph colour: multiply per channel then add, capped at 255; the layer's draw mode.
    font.AddTag("bold");
    RecordingImage dest(100, 50);
    Graphics g(&dest);
    font.DrawString(&g, 0, 20, "A", Color(200, 200, 200, 100), g.mClipRect);
    const auto blts = Blts(dest);
    ASSERT_EQ(blts.size(), 1u);
    // Red is 200 * 255 / 255 + 255, capped at 255. Green is 200 * 127 / 255 = 99.6, truncated to
    // 99, with nothing added. Blue is multiplied by zero, and alpha 100 + 255 is capped too.
    EXPECT_EQ(blts[0].color, Color(255, 99, 0, 255));
    EXPECT_EQ(blts[0].mode, 1);
    // The layer's mode applies to its glyphs only and does not stay on the context.
    EXPECT_EQ(g.GetDrawMode(), 0);
}

TEST(ImageFont, LayerOrderDecidesDrawOrder)
{
    // Shadow copies the image, map and widths of Main as they stand at that point, so the
    // character order given to Main's 'C' later does not reach it.
    Loaded f(
        "CreateLayerFrom Shadow Main;\n"
        "LayerSetBaseOrder Shadow -1;\n"
        "LayerSetColorMult Shadow 0xFF000000;\n"
        "LayerSetOffset Shadow (1 1);\n"
        "LayerSetCharOrders Main ('C') (-500);\n"
        "CreateLayer Main;\n");  // reported, yet still a layer
    ASSERT_EQ(f.host.mPopups.size(), 1u);
    EXPECT_NE(f.host.mPopups[0].find("Layer Already Exists"), std::string::npos);
    // A duplicate layer name is reported but does not stop the parse, unlike the rectangle error
    // tested further down.
    EXPECT_TRUE(f.data->IsInitialized());
    EXPECT_EQ(f.data->GetLayers().size(), 3u);
    EXPECT_EQ(f.font->GetActiveLayerCount(), 3u);

    RecordingImage dest(100, 50);
    Graphics g(&dest);
    f.font->DrawString(&g, 0, 20, "ABC", Color::White, g.mClipRect);
    // "C" of the face (order -500, bucket 0) first, then the shadow (-1), then the rest in
    // string order, layer order. The unnamed third layer has no image: it queues but draws nothing.
    const auto blts = Blts(dest);
    ASSERT_EQ(blts.size(), 6u);
    // The source x tells the glyph (0 is A, 5 is B, 11 is C) and the red channel tells the layer
    // (0 is the blackened shadow, 255 the face).
    std::vector<std::pair<int, int>> order;
    for (const auto& b : blts)
        order.push_back({b.src.mX, b.color.mRed});
    const std::vector<std::pair<int, int>> expected = {{11, 255}, {0, 0}, {5, 0}, {11, 0}, {0, 255}, {5, 255}};
    EXPECT_EQ(order, expected);
}

TEST(ImageFont, PoolLimitsOneDraw)
{
    Loaded f("");
    // Wide enough for all 5000 glyphs at 5 pixels each, so it is the pool and not the clip
    // rectangle that cuts the string short.
    RecordingImage dest(100000, 20);
    Graphics g(&dest);
    std::vector<Rect> rects;
    int width = 0;
    f.font->DrawStringEx(&g, 0, 10, std::string(5000, 'A'), Color::White, g.mClipRect, &rects, &width);
    EXPECT_EQ(rects.size(), size_t(ImageFont::kGlyphPoolSize));
    // Glyphs beyond the pool add nothing to the width either, so the width agrees with the
    // rectangles returned.
    EXPECT_EQ(width, ImageFont::kGlyphPoolSize * 5);
    EXPECT_EQ(Blts(dest).size(), size_t(ImageFont::kGlyphPoolSize));
}

TEST(ImageFont, ScaledLayersScaleMetricsAndGlyphs)
{
    // States the size the sheet was drawn for. The layer scale is the font's size over this one,
    // here 24 / 12 = 2.
    Loaded f("LayerSetPointSize Main 12;\n");
    ImageFont& font = *f.font;
    font.SetPointSize(24);
    EXPECT_EQ(font.CharWidth('A'), 10);  // measuring rebuilds the layers and the metrics
    EXPECT_EQ(font.GetAscent(), 16);
    RecordingImage dest(200, 50);
    Graphics g(&dest);
    std::vector<Rect> rects;
    font.DrawStringEx(&g, 0, 30, "AB", Color::White, g.mClipRect, &rects, nullptr);
    ASSERT_EQ(rects.size(), 2u);
    // Top is 30 - 16 = 14, and the 5 x 10 glyph doubles to 10 x 20.
    EXPECT_EQ(rects[0], Rect(0, 14, 10, 20));
    EXPECT_EQ(rects[1], Rect(10, 14, 12, 20));
    // Glyphs come from the font's own rebuilt sheet, not the descriptor's image.
    const auto blts = Blts(dest);
    ASSERT_EQ(blts.size(), 2u);
    EXPECT_NE(blts[0].source, f.sheet);
    EXPECT_EQ(blts[0].source->GetHeight(), 20);

    // A copy shares the font data and keeps its own rebuilt layers.
    std::unique_ptr<Font> copy(font.Duplicate());
    EXPECT_EQ(copy->CharWidth('B'), 12);
    // Combined with the doubling from the point size this gives a factor of 1, so B is back at 6.
    // The copy still measures 12, so it does not follow later changes to the original.
    font.SetScale(0.5);
    EXPECT_EQ(font.CharWidth('B'), 6);
    EXPECT_EQ(copy->CharWidth('B'), 12);
}

TEST(ImageFont, OutOfBoundsRectangleStopsTheParse)
{
    // The second rectangle ends at 10 + 7 = 17, one column past the 16-pixel sheet. The first one
    // is valid and stays assigned, because entries are applied one by one.
    Loaded f("LayerSetImageMap Main ('A' 'B') ((1 1 2 2) (10 0 7 10));\n");
    ASSERT_FALSE(f.host.mPopups.empty());
    EXPECT_NE(f.host.mPopups[0].find("Image rectangle out of bounds"), std::string::npos);
    EXPECT_FALSE(f.data->IsInitialized());
    EXPECT_EQ(f.data->FindLayer("Main")->mCharData['A'].mImageRect, Rect(1, 1, 2, 2));
    EXPECT_EQ(f.font->StringWidth("A"), 0);  // uninitialised: measures nothing
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    // Starts at a value no drawing could give, so the zero below proves that the call writes the
    // width even when it draws nothing.
    int width = -1;
    f.font->DrawStringEx(&g, 0, 0, "A", Color::White, g.mClipRect, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(ImageFont, LoadsADescriptorFileAndDrawsOntoAMemoryImage)
{
    const std::string folder = testing::TempDir();
    const std::string path = folder + "image_font_test.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs(kBase, file);
    std::fclose(file);
    FontTestHost host;
    // Registered under the same folder as the descriptor, since the sheet's name is resolved
    // against it.
    MemoryImage* sheet = host.AddImage(folder + "sheet.png", 16, 10, 0);
    // "A" is a solid block in the sheet's first five columns.
    std::vector<uint32_t> pixels(16 * 10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            pixels[size_t(y * 16 + x)] = 0xFFFFFFFFu;
    sheet->SetBits(pixels.data(), 16, 10, true);

    ImageFont font(&host, path);
    // The constructor has read the whole descriptor by now, so the file can go before any check
    // that might end the test early.
    std::remove(path.c_str());
    ASSERT_TRUE(font.GetFontData()->IsInitialized()) << (host.mPopups.empty() ? "" : host.mPopups[0]);
    MemoryImage dest(nullptr);
    const std::vector<uint32_t> black(40 * 30, 0xFF000000u);
    dest.SetBits(black.data(), 40, 30, true);
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(Color(255, 0, 0));
    g.DrawString("A", 2, 12);  // glyph top at 12 - 8 = 4
    const uint32_t* bits = dest.GetBits();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The glyph is 5 x 10 with its left edge at x 2 and its top at y 4, so it covers x 2
            // to 6 and y 4 to 13.
            const bool inGlyph = x >= 2 && x < 7 && y >= 4 && y < 14;
            // Inside the glyph the bound leaves room for rounding in the blend; outside it the
            // background must be untouched, bit for bit.
            const uint32_t red = (bits[y * 40 + x] >> 16) & 0xFF;
            if (inGlyph)
                EXPECT_GT(red, 200u) << x << "," << y;
            else
                EXPECT_EQ(bits[y * 40 + x], 0xFF000000u) << x << "," << y;
        }
}

TEST(ImageFont, LegacyStripAndMetrics)
{
    const std::string path = testing::TempDir() + "legacy_metrics.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(file);
    // First the width of a space and the ascent, then pairs of character and width. The blank
    // before B is skipped and not taken as a character.
    std::fputs("4 12\nA 5\n B 6\n", file);
    std::fclose(file);
    MemoryImage strip(nullptr);
    // Eleven columns are the 5 of A plus the 6 of B: glyphs lie side by side in file order, each
    // starting where the last one ended, and take the full height.
    const std::vector<uint32_t> pixels(11 * 9, 0xFFFFFFFFu);
    strip.SetBits(pixels.data(), 11, 9, true);

    ImageFont font(&strip, path);
    std::remove(path.c_str());
    FontData& data = *font.GetFontData();
    ASSERT_TRUE(data.IsInitialized());
    const FontLayer& layer = *data.FindLayer("");
    EXPECT_EQ(layer.mCharData['A'].mImageRect, Rect(0, 0, 5, 9));
    EXPECT_EQ(layer.mCharData['B'].mImageRect, Rect(5, 0, 6, 9));
    EXPECT_EQ(layer.mCharData[' '].mWidth, 4);
    EXPECT_EQ(font.GetAscent(), 12);
    EXPECT_EQ(font.GetHeight(), 9);
    EXPECT_EQ(font.StringWidth("ab A"), 5 + 6 + 4 + 5);  // lower case maps to upper case

    ImageFont missing(&strip, path + ".missing");
    EXPECT_FALSE(missing.GetFontData()->IsInitialized());
    EXPECT_EQ(missing.StringWidth("A"), 0);
}
