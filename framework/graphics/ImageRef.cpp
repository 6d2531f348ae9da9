/*
 * Keeps a handle pointing to at most one of two things: a counted cache entry or a plain image.
 * Assigning of any kind goes through Release first, and the destructor ends there too. Copying a
 * handle adds a use to a shared entry, which the copy's own Release later gives back.
 */
#include "framework/graphics/ImageRef.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/SharedImageCache.h"

namespace Quor {

ImageRef::ImageRef(const ImageRef& other) : mSharedEntry(other.mSharedEntry), mPlainImage(other.mPlainImage)
{
    if (mSharedEntry)
        mSharedEntry->mUseCount.fetch_add(1);
}

ImageRef& ImageRef::operator=(const ImageRef& other)
{
    // Releasing first would delete an owned image that we then keep pointing to.
    if (&other == this)
        return *this;
    Release();
    mSharedEntry = other.mSharedEntry;
    if (mSharedEntry)
        mSharedEntry->mUseCount.fetch_add(1);
    return *this;
}

ImageRef::~ImageRef() { Release(); }

void ImageRef::Release()
{
    // Copies start with the owns flag clear, so only the handle marked as owner deletes.
    if (mOwnsPlain && mPlainImage)
        delete mPlainImage;
    mPlainImage = nullptr;
    if (mSharedEntry) {
        // With a cache, the count is left to its Release; only a lone entry is decremented here.
        if (mSharedEntry->mCache)
            mSharedEntry->mCache->Release(mSharedEntry);
        else
            mSharedEntry->mUseCount.fetch_sub(1);
        mSharedEntry = nullptr;
    }
}

void ImageRef::AssignShared(SharedImageEntry* entry)
{
    Release();
    mSharedEntry = entry;
    mSharedEntry->mUseCount.fetch_add(1);
}

void ImageRef::AssignImage(Image* image)
{
    // Handing an owning handle its own image again must not delete it.
    if (image != nullptr && image == mPlainImage)
        return;
    Release();
    mPlainImage = image;
}

Image* ImageRef::GetImage() const
{
    if (mPlainImage)
        return mPlainImage;
    return mSharedEntry ? mSharedEntry->mImage : nullptr;
}

}  // namespace Quor
