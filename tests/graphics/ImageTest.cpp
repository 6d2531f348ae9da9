/*
 * Checks the parts of images that need no real pixels: the base class's outline and span drawing,
 * the copying of cel data, animation timing, and the handles that share or own images. Drawing is
 * observed through FillRecorder, and lifetimes through CountedImage, which counts its deletions. A
 * handle either counts as a user of a shared entry, whose image belongs to the cache, or holds a
 * plain image that it deletes only if told that it owns it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/graphics/SharedImageCache.h"
#include "framework/graphics/CelAnimInfo.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageRef.h"
#include "tests/support/ImageFakes.h"

using namespace Quor;

namespace {

// Records the fills that the base's outline and span operations make.
class FillRecorder : public Image {
public:
    // The only operation overridden: the base's DrawRect and FillSpans end up here, and no pixels
    // are needed to see what they cover.
    void FillRect(const Rect& rect, const Color&, int) override { mFills.push_back(rect); }
    std::vector<Rect> mFills;
};

}  // namespace

TEST(Image, NewImageIsEmptyWithOneCel)
{
    const FillRecorder image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.mNumRows, 1);
    EXPECT_EQ(image.mNumCols, 1);
    EXPECT_EQ(image.mAnimInfo, nullptr);
}

TEST(Image, DrawRectIsFourFillsAroundTheOutline)
{
    // The outline spans width + 1 by height + 1 pixels, so a 5 x 3 rectangle at (10, 20) has its
    // right column at x 15 and its bottom row at y 23. The side strips start one row down and are
    // height - 1 tall, which keeps a translucent colour from painting the corners twice.
    struct Case {
        Rect rect;
        std::vector<Rect> fills;
    } cases[] = {
        {{10, 20, 5, 3}, {{10, 20, 6, 1}, {10, 23, 6, 1}, {10, 21, 1, 2}, {15, 21, 1, 2}}},
        // A flat outline: both strips, and side strips of height -1 that fill nothing.
        {{0, 0, 4, 0}, {{0, 0, 5, 1}, {0, 0, 5, 1}, {0, 1, 1, -1}, {4, 1, 1, -1}}},
    };
    for (const Case& c : cases) {
        FillRecorder image;
        image.DrawRect(c.rect, Color::White, DrawModeNormal);
        EXPECT_EQ(image.mFills, c.fills);
    }
}

TEST(Image, FillSpansFillsOneRowPerSpan)
{
    FillRecorder image;
    // A span is row, start column, width: {4, 1, 3} becomes the rectangle at x 1, y 4, 3 wide and
    // 1 high.
    const Span spans[] = {{4, 1, 3}, {5, 0, 7}};
    image.FillSpans(spans, 2, Color::White, DrawModeNormal);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{{1, 4, 3, 1}, {0, 5, 7, 1}}));
}

TEST(Image, CopyAndCopyCelInfoDeepCopyTheAnimation)
{
    FillRecorder source;
    source.mNumRows = 4;
    source.mNumCols = 2;
    source.mFilePath = "images/bird";
    source.mAnimInfo = std::make_unique<CelAnimInfo>();
    source.mAnimInfo->mFrameDelay = 7;

    const FillRecorder copy(source);
    EXPECT_EQ(copy.mNumRows, 4);
    EXPECT_EQ(copy.mNumCols, 2);
    // The path is deliberately outside the copy: only the cel layout and the animation are carried
    // over.
    EXPECT_TRUE(copy.mFilePath.empty());
    ASSERT_NE(copy.mAnimInfo, nullptr);
    EXPECT_NE(copy.mAnimInfo.get(), source.mAnimInfo.get());
    EXPECT_EQ(copy.mAnimInfo->mFrameDelay, 7);

    FillRecorder target;
    target.mAnimInfo = std::make_unique<CelAnimInfo>();
    // An image without animation clears the target's animation instead of leaving the old one
    // behind.
    FillRecorder plain;
    plain.CopyCelInfoTo(&target);
    EXPECT_EQ(target.mAnimInfo, nullptr);
    source.CopyCelInfoTo(&target);
    EXPECT_EQ(target.mNumRows, 4);
    ASSERT_NE(target.mAnimInfo, nullptr);
    EXPECT_EQ(target.mAnimInfo->mFrameDelay, 7);
}

TEST(CelAnimInfo, SetUpCompletesTheDescription)
{
    // Ping-pong over 4 frames plays 0 1 2 3 2 1: the end frames are not repeated, so there are 2 *
    // 4 - 2 = 6 steps, and 6 * 5 = 30 ticks. Begin and end delays replace those of the first and
    // last frame: 10 + 5 + 20 = 35. A frame count or default delay of zero is raised to 1, and a
    // short delay list is padded with the default: 9 + 4 + 4 = 17.
    struct Case {
        const char* name;
        int type, delay, frames, begin, end;
        std::vector<int> perFrame, map;
        int expectFrames;
        std::vector<int> expectPerFrame, expectMap;
        int expectTotal;
    } cases[] = {
        {"ping-pong", AnimType_PingPong, 5, 4, 0, 0, {}, {}, 6, {}, {0, 1, 2, 3, 2, 1}, 30},
        {"loop with begin and end", AnimType_Loop, 5, 3, 10, 20, {}, {}, 3, {10, 5, 20}, {}, 35},
        {"no frames", AnimType_Loop, 5, 0, 0, 0, {}, {}, 1, {}, {}, 5},
        {"bad default delay", AnimType_Once, 0, 2, 0, 0, {}, {}, 2, {}, {}, 2},
        {"short list padded", AnimType_Loop, 4, 3, 0, 0, {9}, {}, 3, {9, 4, 4}, {}, 17},
        {"map sets the count", AnimType_Loop, 2, 9, 0, 0, {}, {3, 1}, 2, {}, {3, 1}, 4},
        {"ping-pong replaces a map", AnimType_PingPong, 1, 3, 0, 0, {}, {7}, 4, {}, {0, 1, 2, 1}, 4},
    };
    for (const Case& c : cases) {
        CelAnimInfo info;
        info.mAnimType = c.type;
        info.mFrameDelay = c.delay;
        info.mPerFrameDelay = c.perFrame;
        info.mFrameMap = c.map;
        info.SetUp(c.frames, c.begin, c.end);
        EXPECT_EQ(info.mNumFrames, c.expectFrames) << c.name;
        EXPECT_EQ(info.mPerFrameDelay, c.expectPerFrame) << c.name;
        EXPECT_EQ(info.mFrameMap, c.expectMap) << c.name;
        EXPECT_EQ(info.mTotalAnimTime, c.expectTotal) << c.name;
    }
}

TEST(CelAnimInfo, SetFrameDelayGrowsTheList)
{
    CelAnimInfo info;
    // Writing index 2 of an empty list fills the gap with zeros, not with the default delay.
    info.SetFrameDelay(8, 2);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{0, 0, 8}));
    info.SetFrameDelay(3, 0);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{3, 0, 8}));
}

TEST(ImageRef, SharedUsesAreCountedAndTheLastReleaseAsksForPruning)
{
    // Declared before the cache because the loader and the images it makes refer to this counter,
    // so it must outlive them.
    std::atomic<int> deletions{0};
    SharedImageCache cache(
        [&](const std::string&, const std::string&, uint32_t) -> Image* { return new CountedImage(&deletions); });
    {
        ImageRef first = cache.Acquire("a");
        Image* const image = first.GetImage();
        ImageRef second(first);
        EXPECT_EQ(cache.UseCount("a"), 2);
        EXPECT_EQ(second.GetImage(), image);
        EXPECT_EQ(second.AcquireSharedImage(), image);
        ImageRef third;
        third = second;
        EXPECT_EQ(cache.UseCount("a"), 3);
        second.Release();
        third.Release();
        // Two of the three users are gone but the first still holds the image, so nothing has
        // asked for pruning yet.
        EXPECT_FALSE(cache.IsPruneRequested());
    }
    EXPECT_EQ(cache.UseCount("a"), 0);
    EXPECT_TRUE(cache.IsPruneRequested());
    EXPECT_EQ(deletions, 0);  // shared images belong to the cache
    // Pruning is a separate step: the last release only sets the request, and the image lives
    // until this call.
    EXPECT_EQ(cache.Prune(), 1);
    EXPECT_EQ(deletions, 1);
}

TEST(ImageRef, AnEntryOutsideACacheIsOnlyCounted)
{
    SharedImageEntry entry;
    std::atomic<int> deletions{0};
    entry.mImage = new CountedImage(&deletions);
    {
        ImageRef first;
        first.AssignShared(&entry);
        const ImageRef second(first);
        EXPECT_EQ(entry.mUseCount, 2);
    }
    EXPECT_EQ(entry.mUseCount, 0);
    EXPECT_EQ(deletions, 0);
    // Entry and image belong to the test here, since the handles only changed the count.
    delete entry.mImage;
}

TEST(ImageRef, OwnedImageIsDeletedOnceAndNeverByCopies)
{
    std::atomic<int> deletions{0};
    {
        ImageRef owner;
        owner.AssignImage(new CountedImage(&deletions));
        // Assigning a plain image does not by itself take ownership; it has to be claimed. The
        // copy below gets the pointer without the claim, so it must not outlive this handle.
        owner.SetOwnsImage(true);
        {
            const ImageRef copy(owner);
            EXPECT_EQ(copy.GetImage(), owner.GetImage());
            EXPECT_FALSE(copy.OwnsImage());
        }
        EXPECT_EQ(deletions, 0);

        // Assigning a handle to itself, or handing it its own image again, keeps the image.
        Image* const image = owner.GetImage();
        // Going through a reference makes this a true self-assignment without a compiler warning.
        // Releasing the old image before comparing would delete the one about to be kept.
        ImageRef& alias = owner;
        owner = alias;
        owner.AssignImage(image);
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(owner.GetImage(), image);

        // Assignment takes only a shared entry: a handle holding a plain image leaves the target empty.
        ImageRef target;
        target = owner;
        EXPECT_EQ(target.GetImage(), nullptr);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(ImageRef, UseCountSurvivesTwoThreads)
{
    // Declared before the handle, whose destructor still lowers this count.
    SharedImageEntry entry;
    ImageRef held;
    held.AssignShared(&entry);
    // Each pass raises and lowers the count once. Any update lost between the two threads would
    // leave the final count off from the 1 held outside.
    const auto churn = [&held] {
        for (int i = 0; i < 20000; ++i) {
            const ImageRef copy(held);
        }
    };
    std::thread loader(churn);
    churn();
    // The count is read only after the join, when no copy can be alive.
    loader.join();
    EXPECT_EQ(entry.mUseCount, 1);
}
