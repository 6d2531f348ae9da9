/*
 * Exercises a pool that serves small requests from an arena and larger ones from the heap, keeping
 * some freed heap blocks in a small and a medium cache. The single-threaded tests own a pool each
 * and recognise reuse by getting the same address back. The last two go through bscAlignedAlloc
 * and bscAlignedFree instead, which take no pool and have to work from several threads at once.
 */
#include "xBlockPool.h"
#include "xArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace BriscaPHX2D;

namespace {

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

// The second request is larger than the first, 64 bytes against 40, and still gets the same block,
// so a block has room beyond what was asked for.
TEST(xBlockPool, ArenaBlockComesBackAtOnce)
{
    const auto pool = std::make_unique<xBlockPool>();
    void* const first = pool->allocate(40);
    ASSERT_TRUE(pool->isInArena(first));
    EXPECT_TRUE(aligned16(first));
    pool->release(first);
    EXPECT_EQ(pool->allocate(64), first);
}

TEST(xBlockPool, FreedHeapBlockIsReusedFromItsCache)
{
    const auto pool = std::make_unique<xBlockPool>();
    void* const small = pool->allocate(800);
    EXPECT_FALSE(pool->isInArena(small));
    EXPECT_TRUE(aligned16(small));
    pool->release(small);
    EXPECT_EQ(pool->smallCached(), 1);
    // A cached block serves any request it is large enough for, and it leaves the cache when
    // handed out, so that it cannot be given away twice.
    EXPECT_EQ(pool->allocate(700), small);
    EXPECT_EQ(pool->smallCached(), 0);
    pool->release(small);

    void* const medium = pool->allocate(4000);
    pool->release(medium);
    EXPECT_EQ(pool->mediumCached(), 1);
    // Too big for the cached block: a fresh one.
    void* const other = pool->allocate(4500);
    EXPECT_NE(other, medium);
    // The cached block was made for 4000 bytes, so it was passed over for 4500 but fits 3000.
    EXPECT_EQ(pool->allocate(3000), medium);
    pool->release(other);
    pool->release(medium);
}

TEST(xBlockPool, CachesAreBounded)
{
    const auto pool = std::make_unique<xBlockPool>();
    std::vector<void*> blocks;
    // All blocks are held before the first release; otherwise the cache would hand the same one
    // out again and never fill up.
    for (int i = 0; i < xBlockPool::kSmallEntries + 5; ++i)
        blocks.push_back(pool->allocate(500));
    for (void* b : blocks)
        pool->release(b);
    EXPECT_EQ(pool->smallCached(), xBlockPool::kSmallEntries);
    // Blocks above the medium range are never cached.
    pool->release(pool->allocate(6000));
    EXPECT_EQ(pool->mediumCached(), 0);
}

TEST(xBlockPool, LargeSizesKeepTheirFullSize)
{
    // A size near the top of size_t is refused instead of wrapping round to a tiny block.
    EXPECT_EQ(bscAlignedAlloc(SIZE_MAX - 4), nullptr);
    void* const p = bscAlignedAlloc(100000);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(aligned16(p));
    // Writes the whole size, so a block shorter than asked for would be overrun here.
    std::memset(p, 0xAB, 100000);
    bscAlignedFree(p);
    bscAlignedFree(nullptr);
}

TEST(xBlockPool, AlignedStorageAcrossThreads)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed; the counts are read after the
    // threads have been joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([t, &failures] {
            for (int r = 0; r < kRounds; ++r) {
                // Spreads the sizes over 1 to 3000 bytes, different for each thread: round 100 of
                // thread 3 asks for 1 + 3733 % 3000 = 734.
                const std::size_t size = static_cast<std::size_t>(1 + (r * 37 + t * 11) % 3000);
                auto* const p = static_cast<unsigned char*>(bscAlignedAlloc(size));
                if (p == nullptr || !aligned16(p)) {
                    ++failures[t];
                    continue;
                }
                std::memset(p, t, size);
                // Gives the other threads a chance to allocate while this block is still in use.
                std::this_thread::yield();
                // Another thread handed the same block would have overwritten the pattern.
                for (std::size_t i = 0; i < size; i += 61) {
                    if (p[i] != t)
                        ++failures[t];
                }
                bscAlignedFree(p);
            }
        });
    }
    // A std::thread destroyed while still joinable ends the program, so every thread is joined
    // before the checks.
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
