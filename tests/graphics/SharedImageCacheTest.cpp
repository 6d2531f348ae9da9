// The shared-image cache on one and two threads: one load per entry, waiting for a load under
// way, prunes that spare what is used or loading, and failed loads that are tried again.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "framework/graphics/Image.h"
#include "framework/graphics/SharedImageCache.h"
#include "tests/support/ImageFakes.h"

using Quor::Image;
using Quor::ImageRef;
using Quor::SharedImageCache;

namespace {

// The image of the first acquire is held in the loader until the test opens the gate.
struct GatedLoader {
    std::atomic<int> loads{0};
    std::atomic<int> deletions{0};
    std::promise<void> entered;
    std::shared_future<void> gate;
    uint32_t maskColor = 0;

    Image* operator()(const std::string&, const std::string&, uint32_t mask)
    {
        maskColor = mask;
        if (loads.fetch_add(1) == 0) {
            entered.set_value();
            gate.wait();
        }
        return new CountedImage(&deletions);
    }
};

void WaitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        std::this_thread::yield();
}

}  // namespace

TEST(SharedImageCache, OneLoadPerEntryAndTheLastReleaseLetsPruneFreeIt)
{
    std::atomic<int> deletions{0};
    int loads = 0;
    SharedImageCache cache([&](const std::string& path, const std::string& variant, uint32_t) -> Image* {
        ++loads;
        return path == "missing" ? nullptr : new CountedImage(&deletions);
    });
    bool loadedNow = false;
    ImageRef first = cache.Acquire("a", "", &loadedNow);
    EXPECT_TRUE(loadedNow);
    ImageRef again = cache.Acquire("a", "", &loadedNow);
    EXPECT_FALSE(loadedNow);
    EXPECT_EQ(again.GetImage(), first.GetImage());
    const ImageRef dark = cache.Acquire("a", "Dark");
    EXPECT_NE(dark.GetImage(), first.GetImage());  // a variant is an entry of its own
    // Names and variants in another case are the same entries.
    ImageRef upper = cache.Acquire("A", "", &loadedNow);
    EXPECT_FALSE(loadedNow);
    EXPECT_EQ(upper.GetImage(), first.GetImage());
    EXPECT_EQ(cache.Acquire("a", "DARK").GetImage(), dark.GetImage());
    upper.Release();
    EXPECT_EQ(loads, 2);

    first.Release();
    EXPECT_EQ(cache.Prune(), 0);  // one use is left
    EXPECT_FALSE(cache.IsPruneRequested());
    again.Release();
    EXPECT_TRUE(cache.IsPruneRequested());
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(cache.Prune(), 1);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(cache.IsPruneRequested());
    EXPECT_EQ(cache.EntryCount(), 1u);

    // A failed load gives an empty handle and is tried again by the next acquire.
    EXPECT_EQ(cache.Acquire("missing", "", &loadedNow).GetImage(), nullptr);
    EXPECT_FALSE(loadedNow);
    EXPECT_EQ(cache.Acquire("missing").GetImage(), nullptr);
    EXPECT_EQ(loads, 4);
}

TEST(SharedImageCache, AnAcquireDuringALoadWaitsAndPruneSkipsTheLoadingEntry)
{
    std::promise<void> open;
    GatedLoader loader;
    loader.gate = open.get_future().share();
    std::future<void> entered = loader.entered.get_future();
    SharedImageCache cache(std::ref(loader));

    ImageRef firstRef, secondRef;
    std::thread first([&] { firstRef = cache.Acquire("a", "", nullptr, 0x123456); });
    entered.wait();
    EXPECT_EQ(cache.Prune(), 0);  // the entry is loading: it stays
    EXPECT_EQ(cache.EntryCount(), 1u);

    std::atomic<bool> secondDone{false};
    bool secondLoaded = true;
    std::thread second([&] {
        secondRef = cache.Acquire("a", "", &secondLoaded);
        secondDone = true;
    });
    // The second acquire has joined the entry and waits for the load to end.
    WaitUntil([&] { return cache.UseCount("a") == 2; });
    EXPECT_FALSE(secondDone);

    open.set_value();
    first.join();
    second.join();
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(loader.maskColor, 0x123456u);
    ASSERT_NE(firstRef.GetImage(), nullptr);
    EXPECT_EQ(secondRef.GetImage(), firstRef.GetImage());
    EXPECT_FALSE(secondLoaded);
    EXPECT_EQ(cache.UseCount("a"), 2);

    firstRef.Release();
    secondRef.Release();
    EXPECT_EQ(cache.Prune(), 1);
    EXPECT_EQ(loader.deletions, 1);
}
