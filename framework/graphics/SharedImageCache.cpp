/*
 * Keeps one image per key and counts its uses, so that several threads can ask for the same
 * picture while only one of them loads it. Acquire finds or makes the entry under mMutex, runs the
 * loader with the lock released and hands back a handle. Release only lowers the count and raises
 * a flag. Images are deleted by Prune or the destructor, so one dropped and asked for again before
 * then is not reloaded.
 */
#include "framework/graphics/SharedImageCache.h"

#include <vector>

#include "framework/core/TextUtils.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

namespace Quor {

SharedImageCache::SharedImageCache(Loader loader) : mLoader(std::move(loader)) {}

// Names come from data written for a file system that ignores case: the same file asked for in
// another case is the same entry.
SharedImageCache::Key SharedImageCache::MakeKey(const std::string& path, const std::string& variant)
{
    return Key(ToUpper(path), ToUpper(variant));
}

SharedImageCache::~SharedImageCache()
{
    for (auto& entry : mEntries)
        delete entry.second->mImage;
}

ImageRef SharedImageCache::Acquire(const std::string& path, const std::string& variant, bool* loadedNow,
                                   const uint32_t maskColor)
{
    if (loadedNow)
        *loadedNow = false;
    std::unique_lock<std::mutex> lock(mMutex);
    std::unique_ptr<SharedImageEntry>& slot = mEntries[MakeKey(path, variant)];
    if (!slot) {
        slot = std::make_unique<SharedImageEntry>();
        slot->mCache = this;
    }
    SharedImageEntry* const entry = slot.get();
    // Held while waiting or loading, so the entry outlives both; handed to the result below.
    entry->mUseCount.fetch_add(1);
    // A waiter wakes holding the lock and looks at mImage afresh: if the other thread's load
    // failed, it becomes the loader itself, and the remaining waiters see mLoading set again and
    // go on waiting.
    mLoadEnded.wait(lock, [entry] { return !entry->mLoading; });

    ImageRef ref;
    if (!entry->mImage) {
        entry->mLoading = true;
        lock.unlock();
        Image* const image = mLoader ? mLoader(path, variant, maskColor) : nullptr;
        lock.lock();
        entry->mImage = image;
        entry->mLoading = false;
        mLoadEnded.notify_all();
        if (loadedNow)
            *loadedNow = image != nullptr;
    }
    if (entry->mImage)
        ref.AssignShared(entry);
    lock.unlock();
    // After a failed load this may be the last use, which asks for the prune that removes the
    // empty entry.
    Release(entry);
    return ref;
}

void SharedImageCache::Release(SharedImageEntry* const entry)
{
    if (entry->mUseCount.fetch_sub(1) == 1)
        mPruneRequested.store(true);
}

int SharedImageCache::Prune()
{
    std::vector<Image*> unused;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Cleared before the walk: Release takes no lock, so a last use dropped meanwhile sets it
        // again and gets a later prune.
        mPruneRequested.store(false);
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            SharedImageEntry& entry = *it->second;
            if (entry.mLoading || entry.mUseCount.load() > 0) {
                ++it;
                continue;
            }
            // An entry left empty by a failed load is erased too, but not counted in the result.
            if (entry.mImage)
                unused.push_back(entry.mImage);
            it = mEntries.erase(it);
        }
    }
    // Outside the lock: an image's destructor takes the display's lock.
    for (Image* image : unused)
        delete image;
    return int(unused.size());
}

Image* SharedImageCache::LoadUnshared(const std::string& path, const uint32_t maskColor) const
{
    return mLoader ? mLoader(path, "", maskColor) : nullptr;
}

size_t SharedImageCache::EntryCount() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mEntries.size();
}

int SharedImageCache::UseCount(const std::string& path, const std::string& variant) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Unlike the [] in Acquire, find adds no entry for an unknown key.
    const auto found = mEntries.find(MakeKey(path, variant));
    return found == mEntries.end() ? 0 : found->second->mUseCount.load();
}

Image* LoadMemoryImage(const std::string& path, const std::string&, const uint32_t maskColor)
{
    const std::unique_ptr<ImageLib::DecodedImage> file(ImageLib::LoadImageFile(path, true, maskColor));
    if (!file || !file->GetBits())
        return nullptr;
    auto* const image = new MemoryImage();
    image->TakeBits(*file, true);
    return image;
}

}  // namespace Quor
