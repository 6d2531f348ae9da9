#include "xBlockPool.h"

#include "xArray.h"

#include <cstdint>
#include <cstdlib>

namespace BriscaPHX2D {

namespace {
constexpr std::size_t kArenaBytes = xBlockPool::kBlockSize * xBlockPool::kArenaBlocks;
constexpr std::size_t kAlign = 16;
// Room for the pointer stash in front of the aligned address and for aligning it.
constexpr std::size_t kAlignedPad = sizeof(void*) + kAlign - 1;
}  // namespace

xBlockPool* xBlockPool::Instance()
{
    // A function-local static: creation is guarded, and the pool is never destroyed because arrays
    // in other static objects may give their storage back during process exit.
    static xBlockPool* const pool = new (std::nothrow) xBlockPool();
    return pool;
}

xBlockPool::xBlockPool()
{
    m_arena = static_cast<char*>(std::aligned_alloc(kBlockSize, kArenaBytes));
    if (m_arena == nullptr)
        return;  // everything then comes from the caches and the heap
    // Entry i holds block i, so the first allocations get the highest blocks and freed blocks
    // are reused last in, first out.
    for (int i = 0; i < kArenaBlocks; ++i)
        m_freeList[i] = m_arena + kBlockSize * i;
    m_freeCount = kArenaBlocks;
}

xBlockPool::~xBlockPool()
{
    emptyCaches();
    std::free(m_arena);
}

void* xBlockPool::heapAllocate(std::size_t n)
{
    if (n > SIZE_MAX - kHeaderSize)
        return nullptr;
    // malloc's alignment (16 on the supported targets) is kept by the 16-byte header.
    char* const raw = static_cast<char*>(std::malloc(n + kHeaderSize));
    if (raw == nullptr)
        return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = n;
    return raw + kHeaderSize;
}

void xBlockPool::heapFree(char* block) { std::free(block - kHeaderSize); }

void* xBlockPool::takeFromCache(CacheEntry* cache, int& entries, std::size_t n)
{
    for (int i = entries - 1; i >= 0; --i) {
        if (cache[i].size >= n) {
            char* const block = cache[i].block;
            cache[i] = cache[--entries];
            return block;
        }
    }
    return nullptr;
}

void* xBlockPool::allocate(std::size_t n)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (n <= kBlockSize && m_freeCount > 0)
            return m_freeList[--m_freeCount];
        void* cached = nullptr;
        if (n <= kSmallMax) {
            cached = takeFromCache(m_small, m_smallCount, n);
        } else if (n <= kMediumMax) {
            cached = takeFromCache(m_medium, m_mediumCount, n);
        }
        if (cached != nullptr)
            return cached;
    }
    void* block = heapAllocate(n);
    if (block == nullptr) {
        // Cached blocks may be what the heap is missing: give them back once and try again.
        emptyCaches();
        block = heapAllocate(n);
    }
    return block;
}

void xBlockPool::emptyCaches()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < m_smallCount; ++i)
        heapFree(m_small[i].block);
    for (int i = 0; i < m_mediumCount; ++i)
        heapFree(m_medium[i].block);
    m_smallCount = 0;
    m_mediumCount = 0;
}

bool xBlockPool::isInArena(const void* p) const
{
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    const auto base = reinterpret_cast<std::uintptr_t>(m_arena);
    return m_arena != nullptr && addr >= base && addr < base + kArenaBytes;
}

void xBlockPool::release(void* p)
{
    if (p == nullptr)
        return;
    char* const block = static_cast<char*>(p);
    if (isInArena(block)) {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_freeList[m_freeCount++] = block;
        return;
    }
    const std::size_t n = *reinterpret_cast<const std::size_t*>(block - kHeaderSize);
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (n <= kSmallMax && m_smallCount < kSmallEntries) {
            m_small[m_smallCount++] = CacheEntry{block, n};
            return;
        }
        if (n > kSmallMax && n <= kMediumMax && m_mediumCount < kMediumEntries) {
            m_medium[m_mediumCount++] = CacheEntry{block, n};
            return;
        }
    }
    heapFree(block);
}

int xBlockPool::freeBlocks() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_freeCount;
}
int xBlockPool::smallCached() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_smallCount;
}
int xBlockPool::mediumCached() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_mediumCount;
}

void* bscAlignedAlloc(std::size_t size)
{
    xBlockPool* const pool = xBlockPool::Instance();
    if (pool == nullptr || size > SIZE_MAX - kAlignedPad)
        return nullptr;
    char* const raw = static_cast<char*>(pool->allocate(size + kAlignedPad));
    if (raw == nullptr)
        return nullptr;
    // The first 16-byte boundary that leaves room for a full pointer in front of it.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    char* const aligned =
        raw + ((start + kAlign - 1) & ~std::uintptr_t(kAlign - 1)) - reinterpret_cast<std::uintptr_t>(raw);
    std::memcpy(aligned - sizeof(void*), &raw, sizeof(void*));
    return aligned;
}

void bscAlignedFree(void* p)
{
    if (p == nullptr)
        return;
    char* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(p) - sizeof(void*), sizeof(void*));
    xBlockPool::Instance()->release(raw);
}

}  // namespace BriscaPHX2D
