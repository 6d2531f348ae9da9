// How game code, fonts and resources hold an image: either a use of an entry of a
// SharedImageCache, or a plain image that the handle may own.
#pragma once

#include <atomic>

namespace Quor {

class Image;
class SharedImageCache;

// One cache entry. The use count is changed by the main thread and the loading thread (while
// it loads and binds a group) without the cache's lock, hence atomic.
struct SharedImageEntry {
    Image* mImage = nullptr;             // owned by the cache, deleted when it prunes the entry
    std::atomic<int> mUseCount{0};       // handles sharing the entry
    SharedImageCache* mCache = nullptr;  // told of the last release; null for a lone entry
    bool mLoading = false;               // under the cache's lock: a load is under way
};

class ImageRef {
public:
    ImageRef() = default;
    // Shares the other's entry (one more use) and points to its plain image without owning it.
    ImageRef(const ImageRef& other);
    // Takes only the other's shared entry; its plain image is not taken.
    ImageRef& operator=(const ImageRef& other);
    ~ImageRef();

    // Deletes the plain image when owned, drops the use of the entry (the last use asks the
    // cache for a prune). The owns flag keeps its value.
    void Release();
    void AssignShared(SharedImageEntry* entry);  // the entry must not be null
    void AssignImage(Image* image);              // the owns flag is left as it is

    Image* GetImage() const;
    operator Image*() const { return GetImage(); }
    Image* AcquireSharedImage() const { return mSharedEntry ? mSharedEntry->mImage : nullptr; }

    // Whoever hands the handle an image for it to delete sets this.
    void SetOwnsImage(bool owns) { mOwnsPlain = owns; }
    bool OwnsImage() const { return mOwnsPlain; }

private:
    SharedImageEntry* mSharedEntry = nullptr;  // not owned
    Image* mPlainImage = nullptr;
    bool mOwnsPlain = false;
};

}  // namespace Quor
