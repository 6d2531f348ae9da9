// The block allocator behind bscAlignedAlloc.
//
// Small requests are served from a fixed arena of 64-byte blocks, freed heap blocks wait in two
// small caches for reuse, and only the rest goes to the heap, so that the lists the world step
// builds and drops every frame cost no heap calls in the steady state. Every block it hands out
// is 16-byte aligned: arena blocks sit at 64-byte steps of an aligned arena, and heap blocks carry
// a 16-byte header that holds their full size_t size.
#pragma once

#include <cstddef>
#include <mutex>

namespace BriscaPHX2D {

class xBlockPool {
public:
    static constexpr std::size_t kBlockSize = 64;
    static constexpr int kArenaBlocks = 5000;
    static constexpr std::size_t kSmallMax = 1000;
    static constexpr std::size_t kMediumMax = 5000;
    static constexpr int kSmallEntries = 100;
    static constexpr int kMediumEntries = 30;
    static constexpr std::size_t kHeaderSize = 16;

    // The process-wide pool: made on first use, thread-safely, and never destroyed.
    static xBlockPool* Instance();

    // Separate pools exist only in tests; the library uses Instance().
    xBlockPool();
    ~xBlockPool();
    xBlockPool(const xBlockPool&) = delete;
    xBlockPool& operator=(const xBlockPool&) = delete;

    // A 16-byte aligned block of at least n bytes, or null when the heap is exhausted.
    void* allocate(std::size_t n);
    // Takes back a block from allocate; null does nothing.
    void release(void* p);

    bool isInArena(const void* p) const;
    int freeBlocks() const;
    int smallCached() const;
    int mediumCached() const;

private:
    struct CacheEntry {
        char* block;  // address handed out, just behind the header
        std::size_t size;
    };

    void* takeFromCache(CacheEntry* cache, int& entries, std::size_t n);
    void emptyCaches();
    static void* heapAllocate(std::size_t n);
    static void heapFree(char* block);

    mutable std::mutex m_lock;
    CacheEntry m_small[kSmallEntries];
    int m_smallCount = 0;
    CacheEntry m_medium[kMediumEntries];
    int m_mediumCount = 0;
    char* m_freeList[kArenaBlocks];
    int m_freeCount = 0;
    char* m_arena = nullptr;
};

}  // namespace BriscaPHX2D
