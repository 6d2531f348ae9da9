// The images that several holders share, one per (path, variant) in any letter case: fonts,
// resources and game code hold a use of an entry through ImageRef. Loading, binding and drawing
// threads all acquire, so the cache is thread-safe: a load runs outside the lock and is
// published under it, whoever asks for an entry that is still loading waits for it, and a prune
// never touches such an entry. Entries nobody uses stay until the owner prunes (after the next
// update, when asked to).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageRef.h"

namespace Quor {

class Image;

class SharedImageCache {
public:
    // Makes a new image for the path, or null when it cannot be read. maskColor colours an image
    // made of an alpha mask alone. Runs on the acquiring thread, outside the cache's lock.
    using Loader = std::function<Image*(const std::string& path, const std::string& variant, uint32_t maskColor)>;

    explicit SharedImageCache(Loader loader);
    // Deletes every image; no handle may outlive the cache.
    ~SharedImageCache();
    SharedImageCache(const SharedImageCache&) = delete;
    SharedImageCache& operator=(const SharedImageCache&) = delete;

    // A use of the entry for (path, variant), loading its image when the entry has none; the
    // handle holds no image when loading failed (a later acquire tries again). loadedNow tells
    // whether this call made the image.
    ImageRef Acquire(const std::string& path, const std::string& variant = "", bool* loadedNow = nullptr,
                     uint32_t maskColor = ImageLib::kDefaultMaskColor);
    // Drops one use (ImageRef calls it); the last use asks for a prune. Safe from any thread.
    void Release(SharedImageEntry* entry);
    // Deletes the images of entries nobody uses, skipping those being loaded; returns how many.
    int Prune();
    bool IsPruneRequested() const { return mPruneRequested.load(); }

    // A new image from the loader, owned by the caller and not shared.
    Image* LoadUnshared(const std::string& path, uint32_t maskColor = ImageLib::kDefaultMaskColor) const;
    size_t EntryCount() const;
    // Uses of the entry for (path, variant) at this moment, including any acquire waiting on it;
    // 0 when there is no such entry.
    int UseCount(const std::string& path, const std::string& variant = "") const;

private:
    using Key = std::pair<std::string, std::string>;
    // Both parts upper-cased; the loader still gets the path as asked.
    static Key MakeKey(const std::string& path, const std::string& variant);

    Loader mLoader;
    mutable std::mutex mMutex;           // guards mEntries and every entry's mLoading and mImage
    std::condition_variable mLoadEnded;  // a load published its result
    std::map<Key, std::unique_ptr<SharedImageEntry>> mEntries;
    std::atomic<bool> mPruneRequested{false};
};

// Loads an image file into a new memory image: the loader most caches use.
Image* LoadMemoryImage(const std::string& path, const std::string& variant, uint32_t maskColor);

}  // namespace Quor
