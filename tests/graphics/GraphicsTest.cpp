/*
 * Checks how Graphics turns drawing calls into operations on its destination image, given its
 * translation, scale, clip, colour and tint. Tests set that state, draw, and look at the outcome
 * in one of two ways. A RecordingImage lists the operations it receives with their final
 * rectangles, which shows the clipping arithmetic and the operation chosen. A MemoryImage is
 * really painted, and the set of changed pixels is compared with the expected set.
 */
#include <gtest/gtest.h>

#include "ImagePixels.h"
#include "tests/support/ImageFakes.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

using namespace Quor;

TEST(Graphics, DefaultsAndNullDestination)
{
    // Without a destination, Graphics uses the shared null image and an empty clip rather than a
    // null pointer, so drawing code need not test for one.
    Graphics g;
    EXPECT_EQ(g.mDestImage, GetNullImage());
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_TRUE(g.mWriteColoredString);
    g.FillRect(0, 0, 10, 10);  // draws into nothing, harmlessly
    RecordingImage image(40, 30);
    Graphics h(&image);
    EXPECT_EQ(h.mClipRect, Rect(0, 0, 40, 30));
}

TEST(Graphics, SaveAndRestoreTranslationScaleAndClip)
{
    RecordingImage image(100, 100);
    Graphics g(&image);
    g.RestoreState();  // empty stack: nothing changes
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 100));

    g.Translate(10, 5);
    // Clip rectangles are given in translated coordinates but stored in the destination's, so (0,
    // 0) becomes (10, 5).
    g.ClipRect(0, 0, 50, 50);
    g.SaveState();
    g.TranslateF(0.5f, 0.25f);
    g.mScaleX = 2.0f;
    g.mScaleOrigX = 3.0f;
    // The translation is now (10.5, 5.25), so the corner lands at (15.5, 10.25) and is cut to (15,
    // 10). The rectangle is still 10 wide with mScaleX at 2: scaling does not affect clips.
    g.ClipRect(5, 5, 10, 10);
    g.SetColor(Color(1, 2, 3, 4));
    Graphics copy(g);  // the copy has the current state but no saved states
    // If the copy had taken over the saved states, this would bring back the wider clip and a
    // scale of 1.
    copy.RestoreState();
    EXPECT_EQ(copy.mClipRect, Rect(15, 10, 10, 10));
    EXPECT_FLOAT_EQ(copy.mScaleX, 2.0f);

    g.RestoreState();
    EXPECT_FLOAT_EQ(g.mTransX, 10.0f);
    EXPECT_FLOAT_EQ(g.mTransY, 5.0f);
    EXPECT_FLOAT_EQ(g.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(g.mScaleOrigX, 0.0f);
    EXPECT_EQ(g.mClipRect, Rect(10, 5, 50, 50));
    // The colour was changed after SaveState, so getting black back shows that it is saved along
    // with the geometry.
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));

    // Create returns a new object that the caller owns, here with the same clip as its source.
    std::unique_ptr<Graphics> heap(g.Create());
    EXPECT_EQ(heap->mClipRect, g.mClipRect);
}

TEST(Graphics, ClipRectNarrowsAndSetClipRectCanWiden)
{
    RecordingImage image(100, 80);
    Graphics g(&image);
    g.Translate(10, 10);
    g.ClipRect(0, 0, 20, 20);
    EXPECT_EQ(g.mClipRect, Rect(10, 10, 20, 20));
    // ClipRect intersects with the current clip, so a larger rectangle has no effect. SetClipRect
    // replaces the clip and is limited only by the destination: -50 + 10 = -40 is raised to 0.
    g.ClipRect(-50, -50, 500, 500);  // never widens
    EXPECT_EQ(g.mClipRect, Rect(10, 10, 20, 20));
    g.SetClipRect(-50, -50, 500, 500);  // widens, up to the destination
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 80));
    g.ClearClipRect();
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 80));
}

// The translation is added before the conversion to int, so the sum is what gets truncated: 0.7 -
// 2 = -1.3 gives -1, where rounding down would give -2. Likewise -0.5 + 1 = 0.5 gives 0.
TEST(Graphics, IntCoordinatesTruncateTowardZero)
{
    const struct {
        float translation;
        int x;
        int expected;
    } cases[] = {{0.7f, 2, 2}, {0.7f, -2, -1}, {-0.5f, 1, 0}, {3.0f, -4, -1}};
    for (const auto& c : cases) {
        RecordingImage image(10, 10);
        Graphics g(&image);
        g.mClipRect = Rect(-100, -100, 1000, 1000);  // wider than the image, to see negative x
        g.TranslateF(c.translation, 0);
        g.FillRect(c.x, 0, 5, 5);
        ASSERT_EQ(image.mCalls.size(), 1u);
        EXPECT_EQ(image.mCalls[0].rect.mX, c.expected) << c.translation << " " << c.x;
    }
}

TEST(Graphics, FillRectSkipsTransparentButLinesDoNot)
{
    RecordingImage image(50, 50);
    Graphics g(&image);
    // The fourth value is alpha. At 0, FillRect and DrawRect return without calling the image,
    // while DrawLine still passes its line on.
    g.SetColor(Color(255, 0, 0, 0));
    g.FillRect(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 10);
    EXPECT_TRUE(image.mCalls.empty());
    g.DrawLine(0, 0, 10, 10);
    ASSERT_EQ(image.mCalls.size(), 1u);
    EXPECT_EQ(image.mCalls[0].op, "DrawLine");

    g.SetColor(Color::Black);
    g.FillRect(40, 40, 20, 20);  // cut to the clip; even an empty cut is passed on
    // This rectangle lies wholly outside the 50 x 50 clip, yet a call still arrives, with an area
    // of 0. An image's FillRect must therefore accept empty rectangles.
    g.FillRect(60, 60, 5, 5);
    ASSERT_EQ(image.mCalls.size(), 3u);
    EXPECT_EQ(image.mCalls[1].rect, Rect(40, 40, 10, 10));
    EXPECT_EQ(image.mCalls[2].rect.mWidth * image.mCalls[2].rect.mHeight, 0);
}

TEST(Graphics, DrawRectOutlineWholeOrClipped)
{
    MemoryImage whole;
    Fill(whole, 20, 20, 0xFF000000u);
    Graphics g(&whole);
    g.SetColor(Color::White);
    g.DrawRect(0, 0, 10, 10);
    // The outline includes its far edges: a 10 x 10 DrawRect touches pixels 0 to 10, eleven along
    // each side. The set removes the corners that are inserted twice.
    std::set<std::pair<int, int>> outline;
    for (int i = 0; i <= 10; ++i)
        outline.insert({{i, 0}, {i, 10}, {0, i}, {10, i}});
    EXPECT_EQ(Changed(whole, 0xFF000000u), outline);

    MemoryImage cut;
    Fill(cut, 20, 20, 0xFF000000u);
    Graphics h(&cut);
    h.SetColor(Color::White);
    h.ClipRect(0, 0, 6, 20);
    h.DrawRect(0, 0, 10, 10);
    std::set<std::pair<int, int>> expected;
    // The clip keeps columns 0 to 5. The right side at x = 10 must vanish, and no new edge may be
    // drawn where the clip cuts the outline.
    for (const auto& p : outline)
        if (p.first < 6)
            expected.insert(p);
    EXPECT_EQ(Changed(cut, 0xFF000000u), expected);

    RecordingImage rec(20, 20);
    Graphics r(&rec);
    r.DrawRect(2, 3, 4, 5);
    // An outline that fits inside the clip is handed over as a single DrawRect.
    ASSERT_EQ(rec.mCalls.size(), 1u);
    EXPECT_EQ(rec.mCalls[0].op, "DrawRect");
    EXPECT_EQ(rec.mCalls[0].rect, Rect(2, 3, 4, 5));
}

// The clip is 10 x 10, so kept points have coordinates from 0 to 9. A line starting at x = 10 and
// going right is dropped, while one running exactly along x = 0 stays and is shortened to y 0 to
// 9.
TEST(Graphics, ClipLineTable)
{
    const struct {
        double x1, y1, x2, y2;
        bool kept;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {2, 2, 8, 8, true, 2, 2, 8, 8},       {-10, 5, 20, 5, true, 0, 5, 9, 5},  // right limit inclusive at 9
        {20, 5, -10, 5, true, 0, 5, 9, 5},                                        // end points come back ordered
        {-5, -5, -1, -1, false, 0, 0, 0, 0},  {0, -10, 0, 30, true, 0, 0, 0, 9},  // along the left edge: kept
        {-10, -10, 20, 20, true, 0, 0, 9, 9}, {10, 0, 15, 5, false, 0, 0, 0, 0},
    };
    RecordingImage image(10, 10);
    Graphics g(&image);
    for (const auto& c : cases) {
        // ClipLine writes the clipped end points back through its arguments, so it works on copies
        // and leaves the table intact.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(g.ClipLine(x1, y1, x2, y2), c.kept) << c.x1 << "," << c.y1;
        if (!c.kept)
            continue;
        EXPECT_DOUBLE_EQ(x1, c.ex1);
        EXPECT_DOUBLE_EQ(y1, c.ey1);
        EXPECT_DOUBLE_EQ(x2, c.ex2);
        EXPECT_DOUBLE_EQ(y2, c.ey2);
    }
}

TEST(Graphics, DrawImageClipsAndChecksTheSource)
{
    RecordingImage dest(100, 100);
    RecordingImage src(20, 10);
    Graphics g(&dest);
    g.Translate(5, 0);
    g.ClipRect(10, 0, 50, 50);  // destination x 15..64

    g.DrawImage(&src, 0, 0);  // destination 5..24: the left 10 columns are cut
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].op, "Blt");
    EXPECT_EQ(dest.mCalls[0].rect, Rect(15, 0, 10, 10));
    EXPECT_EQ(dest.mCalls[0].src, Rect(10, 0, 10, 10));
    EXPECT_EQ(dest.mCalls[0].color, Color::White);  // tint off

    dest.mCalls.clear();
    // The source rectangle must lie wholly inside the image. 11 + 10 = 21 exceeds the width of 20,
    // and the whole draw is skipped rather than trimmed.
    g.DrawImage(&src, 10, 0, Rect(11, 0, 10, 10));  // one past the right edge
    g.DrawImage(&src, 10, 0, Rect(-1, 0, 5, 5));    // before the left edge
    g.DrawImage(&src, 80, 0);                       // wholly outside the clip
    EXPECT_TRUE(dest.mCalls.empty());

    g.SetTintImages(true);
    g.SetColor(Color(1, 2, 3, 4));
    // With the translation, x = 10 lands on 15, exactly the clip's left edge, so nothing is cut
    // and the source rectangle arrives unchanged.
    g.DrawImage(&src, 10, 2, Rect(2, 1, 5, 5));
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].rect, Rect(15, 2, 5, 5));
    EXPECT_EQ(dest.mCalls[0].src, Rect(2, 1, 5, 5));
    EXPECT_EQ(dest.mCalls[0].color, Color(1, 2, 3, 4));
}

TEST(Graphics, MirrorTakesTheCutFromTheSourceLeft)
{
    RecordingImage dest(30, 30);
    RecordingImage src(20, 10);
    Graphics g(&dest);
    g.DrawImageMirror(&src, 20, 0);  // destination 20..39, cut at 30
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].op, "BltMirror");
    // The right half of the destination is cut off. In a mirrored image that half comes from the
    // source's left columns, so columns 10 to 19 remain; a plain draw would have kept 0 to 9.
    EXPECT_EQ(dest.mCalls[0].src, Rect(10, 0, 10, 10));
}

TEST(Graphics, ScaledDrawImageStretchesAboutTheOrigin)
{
    RecordingImage dest(200, 200);
    RecordingImage src(10, 7);
    Graphics g(&dest);
    g.mScaleX = 2.0f;
    g.mScaleY = 1.5f;
    g.mScaleOrigX = 10.0f;
    g.mScaleOrigY = 0.0f;
    g.DrawImage(&src, 15, 4);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].op, "StretchBlt");
    // width ceil(10*2)=20, height ceil(7*1.5)=11; x = floor((15-10)*2)+10 = 20, y = 6
    EXPECT_EQ(dest.mCalls[0].rect, Rect(20, 6, 20, 11));
    EXPECT_EQ(dest.mCalls[0].src, Rect(0, 0, 10, 7));
    // A stretched draw passes the clip along as its own rectangle, separate from the full
    // destination and source.
    EXPECT_EQ(dest.mCalls[0].clip, Rect(0, 0, 200, 200));
}

TEST(Graphics, DrawImageCelRange)
{
    RecordingImage dest(100, 100);
    RecordingImage sheet(40, 30);
    sheet.mNumRows = 3;
    sheet.mNumCols = 2;
    Graphics g(&dest);
    // The sheet has three rows of two cels, each 20 x 10, and the number picks a row in the first
    // column: 2 gives y = 20. So 3 is refused although there are six cels.
    g.DrawImageCel(&sheet, 0, 0, 3);
    g.DrawImageCel(&sheet, 0, 0, -1);
    EXPECT_TRUE(dest.mCalls.empty());
    g.DrawImageCel(&sheet, 0, 0, 2);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].src, Rect(0, 20, 20, 10));
}

// The operation follows from the matrix: a pure move becomes a plain Blt, a negative x scale a
// mirrored one, a rotation BltRotated and an enlargement StretchBlt. The position given is the
// image's centre, so half its size is subtracted. The rotated draw keeps the fraction, 50 - 10 +
// 0.5 = 40.5, while the plain ones truncate it.
TEST(Graphics, TransformDrawPicksThePlainOperations)
{
    RecordingImage dest(200, 200);
    RecordingImage src(20, 10);
    Graphics g(&dest);

    Transform2D move;
    move.Translate(3, 4);
    g.DrawImageTransform(&src, move, 50, 50);  // centred: 50 + 3 - 10 + 0.5 -> 43
    Transform2D mirror;
    mirror.Scale(-1, 1);
    g.DrawImageTransform(&src, mirror, 50, 50);
    Transform2D rotate;
    rotate.RotateRad(1.0f);
    g.DrawImageTransformF(&src, rotate, 50, 50);
    Transform2D scale;
    scale.Scale(2, 2);
    g.DrawImageTransform(&src, scale, 50, 50);

    ASSERT_EQ(dest.mCalls.size(), 4u);
    EXPECT_EQ(dest.mCalls[0].op, "Blt");
    EXPECT_EQ(dest.mCalls[0].rect, Rect(43, 49, 20, 10));
    EXPECT_EQ(dest.mCalls[1].op, "BltMirror");
    EXPECT_EQ(dest.mCalls[1].rect, Rect(40, 45, 20, 10));
    EXPECT_EQ(dest.mCalls[2].op, "BltRotated");
    EXPECT_FLOAT_EQ(float(dest.mCalls[2].x1), 40.5f);
    EXPECT_FLOAT_EQ(float(dest.mCalls[2].x2), 10.0f);  // centre relative to the image
    EXPECT_EQ(dest.mCalls[3].op, "StretchBlt");
    // Doubling makes the image 40 x 20, and centring that on (50, 50) puts its corner at (30, 40).
    EXPECT_EQ(dest.mCalls[3].rect, Rect(30, 40, 40, 20));
}

TEST(Graphics, NineSliceBoxTilesEdgesAndCentre)
{
    MemoryImage dest;
    Fill(dest, 40, 40, 0xFF000000u);
    MemoryImage box;
    Fill(box, 9, 9, 0xFFFFFFFFu);
    Graphics g(&dest);
    // Neither 20 nor 17 is a multiple of 3, so whole tiles from a 9 x 9 image split in thirds
    // cannot fill the box exactly. The last tiles must be cut at the far edges, or they would
    // spill past x = 21 or y = 19.
    g.DrawBoxFromImage(Rect(2, 3, 20, 17), &box);
    // Opaque pieces cover exactly the destination rectangle, nothing outside it.
    std::set<std::pair<int, int>> expected;
    for (int y = 3; y < 20; ++y)
        for (int x = 2; x < 22; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Changed(dest, 0xFF000000u), expected);
}
