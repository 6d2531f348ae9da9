// Group loading, the loaders of each kind, unloading and the lookups by id.
#include <cstring>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "framework/audio/SoundManager.h"
#include "framework/graphics/SharedImageCache.h"
#include "framework/resources/ResourceManager.h"

namespace Quor {

namespace {

// A resource counts as loaded by its own handle: an image in its ref, a sound id other than -1, or
// a font pointer. LoadNextInGroup skips by this test and FindForLookup accepts by it, so a loader
// must set the handle only after every step that can fail.
bool IsLoaded(const ResourceManager::BaseRes& res)
{
    switch (res.mType) {
    case ResourceManager::ResType_Image:
        return static_cast<const ResourceManager::ImageRes&>(res).mImage.GetImage() != nullptr;
    case ResourceManager::ResType_Sound:
        return static_cast<const ResourceManager::SoundRes&>(res).mSoundId != -1;
    case ResourceManager::ResType_Font:
        return static_cast<const ResourceManager::FontRes&>(res).mFont != nullptr;
    }
    return false;
}

// Splits at commas and whitespace, and a run of separators gives no empty piece. For "a, b" the
// first pass stores "a" and moves start to 2, the space there gives stop == start and is skipped,
// and the last pass stores "b".
std::vector<std::string> SplitTags(const std::string& tags)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < tags.size()) {
        const size_t end = tags.find_first_of(", \r\n\t", start);
        const size_t stop = end == std::string::npos ? tags.size() : end;
        if (stop > start)
            pieces.push_back(tags.substr(start, stop - start));
        start = stop + 1;
    }
    return pieces;
}

}  // namespace

// Must run before LoadNextInGroup, which walks the list chosen here. An unknown group gets an
// empty list from the map's operator[], so loading it finds nothing to do and succeeds.
void ResourceManager::BeginGroupLoad(const std::string& group)
{
    ClearError();
    mCurResGroup = group;
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = mCurResGroupList->begin();
}

// Loads at most one resource per call, so a caller can spread a group over several steps. False
// means either that the list is finished or that a load failed; mHasFailed tells the two apart.
bool ResourceManager::LoadNextInGroup()
{
    if (mHasFailed || !mCurResGroupList)
        return false;
    while (mCurResGroupListItr != mCurResGroupList->end()) {
        // The iterator advances before the load, so the position is already past this resource
        // whatever the outcome.
        BaseRes* const res = *mCurResGroupListItr++;
        // Resources supplied by the program are not read from a path here, and loaded ones are
        // passed over, so loading a group again fetches just what is absent.
        if (res->mFromProgram || IsLoaded(*res))
            continue;
        switch (res->mType) {
        case ResType_Image:
            return LoadImageResource(static_cast<ImageRes*>(res));
        case ResType_Sound:
            return LoadSoundResource(static_cast<SoundRes*>(res));
        case ResType_Font:
            return LoadFontResource(static_cast<FontRes*>(res));
        }
    }
    return false;
}

// The image, sound and font loaders call this as their last step, when the resource's handle is
// already set.
void ResourceManager::OnResourceLoaded(BaseRes*) {}

bool ResourceManager::LoadGroup(const std::string& group)
{
    ClearError();
    BeginGroupLoad(group);
    while (LoadNextInGroup()) {
    }
    // The loop ends the same way on success and on failure, so the error flag decides. After a
    // failure the resources loaded so far stay loaded, but the group is not recorded as loaded.
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

// An empty group name counts the whole map, program resources included, while a named group leaves
// those out. With five entries, two of them in "A" and one of these from the program, "" gives 5
// and "A" gives 1.
int ResourceManager::CountGroupInMap(const std::string& group, const ResMap& map)
{
    if (group.empty())
        return int(map.size());
    int count = 0;
    for (const auto& entry : map)
        if (entry.second->mGroup == group && !entry.second->mFromProgram)
            ++count;
    return count;
}

int ResourceManager::GetGroupResourceCount(const std::string& group) const
{
    return CountGroupInMap(group, mImageMap) + CountGroupInMap(group, mSoundMap) + CountGroupInMap(group, mFontMap);
}

// An empty group name matches every entry. The entries stay in the map after DeleteResource, so
// their ids remain known and can be loaded again.
void ResourceManager::DeleteGroupFromMap(ResMap& map, const std::string& group)
{
    for (auto& entry : map)
        if (group.empty() || entry.second->mGroup == group)
            entry.second->DeleteResource();
}

void ResourceManager::DeleteGroup(const std::string& group)
{
    DeleteGroupFromMap(mImageMap, group);
    DeleteGroupFromMap(mSoundMap, group);
    DeleteGroupFromMap(mFontMap, group);
    mLoadedGroups.erase(group);
}

// Merges a separate alpha picture into the image's pixels. Both must have exactly the same size,
// because the merge starts at 0, 0 and does no scaling.
bool ResourceManager::LoadAlphaImage(ImageRes* res, MemoryImage* image)
{
    const std::unique_ptr<ImageLib::DecodedImage> alpha(ImageLib::LoadImageFile(res->mAlphaImage, true));
    if (!alpha || !alpha->GetBits())
        return Fail(Format("Failed to load image: %s", res->mAlphaImage.c_str()));
    if (alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
        return Fail(Format("AlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaImage.c_str()));

    ImageLib::MergeAlpha(image->GetBits(), image->GetWidth(), *alpha, 0, 0);
    image->MarkBitsChanged();
    return true;
}

// The alpha picture covers one cell and is merged into each cell in turn. A 100x60 image with 5
// columns and 3 rows needs a 20x20 picture, and the cell at row 1, column 2 is merged at 40, 20.
// mCols and mRows must not be zero, since they divide the size.
bool ResourceManager::LoadAlphaGridImage(ImageRes* res, MemoryImage* image)
{
    const std::unique_ptr<ImageLib::DecodedImage> grid(ImageLib::LoadImageFile(res->mAlphaGridImage, true));
    if (!grid || !grid->GetBits())
        return Fail(Format("Failed to load image: %s", res->mAlphaGridImage.c_str()));

    const int width = image->GetWidth();
    const int celWidth = width / res->mCols;
    const int celHeight = image->GetHeight() / res->mRows;
    if (grid->GetWidth() != celWidth || grid->GetHeight() != celHeight)
        return Fail(
            Format("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaGridImage.c_str()));

    uint32_t* const bits = image->GetBits();
    for (int row = 0; row < res->mRows; ++row)
        for (int col = 0; col < res->mCols; ++col)
            ImageLib::MergeAlpha(bits, width, *grid, col * celWidth, row * celHeight);
    image->MarkBitsChanged();
    return true;
}

// Takes the image from the shared cache, merges its alpha, then applies the resource's options. A
// return before mImage is assigned leaves the resource unloaded.
bool ResourceManager::LoadImageResource(ImageRes* res)
{
    bool isNew = false;
    ImageRef ref;
    if (mImages)
        ref = mImages->Acquire(res->mPath, res->mVariant, &isNew, res->mAlphaColor);
    Image* const image = ref.GetImage();
    if (!image)
        return Fail(Format("Failed to load image: %s", res->mPath.c_str()));

    auto* const memoryImage = dynamic_cast<MemoryImage*>(image);
    if (memoryImage) {
        // Alpha is merged only when the cache reports a new image, so an image shared by several
        // resources is not merged again for each of them.
        if (isNew) {
            if (!res->mAlphaImage.empty() && !LoadAlphaImage(res, memoryImage))
                return false;
            if (!res->mAlphaGridImage.empty() && !LoadAlphaGridImage(res, memoryImage))
                return false;
        }
        memoryImage->ScanAlphaFlags();
    }
    res->mImage = ref;

    if (memoryImage) {
        auto* const ddImage = dynamic_cast<DDImage*>(memoryImage);
        memoryImage->SetWantDropBits(res->mDropBits);
        // A surface is requested only for an image without partial alpha. In that case the bits
        // are also marked for dropping, even if mDropBits is false.
        if (res->mDDSurface) {
            memoryImage->ScanAlphaFlags();
            if (!memoryImage->HasPartialAlpha()) {
                if (ddImage)
                    ddImage->SetSurfaceWanted(true);
                memoryImage->SetWantDropBits(true);
            }
        }
        // Without a surface the pixels are converted to a palette at once; with one, only the wish
        // for a palette is recorded.
        if (res->mPalletize) {
            if (!ddImage || !ddImage->HasSurface())
                memoryImage->ConvertToPalette();
            else
                memoryImage->SetWantPalette(true);
        }
        if (res->mA4R4G4B4)
            memoryImage->mTextureFlags |= TextureFlagA4R4G4B4;
        if (res->mA8R8G8B8)
            memoryImage->mTextureFlags |= TextureFlagA8R8G8B8;
        if (res->mMinimizeSubdivisions)
            memoryImage->mTextureFlags |= TextureFlagMinSubdivide;
    }
    if (res->mAnimInfo.mAnimType != AnimType_None)
        image->mAnimInfo = std::make_unique<CelAnimInfo>(res->mAnimInfo);
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    // Dropping the bits comes last because the alpha merge, the alpha scan and the palette
    // conversion work on them.
    if (memoryImage && memoryImage->WantsDropBits())
        memoryImage->DropBits();

    OnResourceLoaded(res);
    return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* res)
{
    // A null mSounds also gives -1, so it ends in the same failure as having no free slot.
    const int id = mSounds ? mSounds->FindFreeSoundSlot() : -1;
    if (id < 0)
        return Fail("Out of free sound ids");
    if (!mSounds->LoadSound(unsigned(id), res->mPath))
        return Fail(Format("Failed to load sound: %s", res->mPath.c_str()));
    // A negative volume means that none was given, whereas 0 is a real value and is applied.
    if (res->mVolume >= 0)
        mSounds->SetSoundVolumeFactor(unsigned(id), res->mVolume);
    if (res->mPan != 0)
        mSounds->SetSoundPanOffset(unsigned(id), res->mPan);
    res->mSoundId = id;
    OnResourceLoaded(res);
    return true;
}

// The source is chosen in this order: a system font, a glyph image, a copy of another font, and
// last a font read from mPath.
bool ResourceManager::LoadFontResource(FontRes* res)
{
    Font* font = nullptr;
    if (res->mSysFont) {
        auto* const sysFont = new SysFont(res->mPath, res->mSize, res->mBold, res->mItalic, res->mUnderline);
        sysFont->mDrawShadow = res->mShadow;
        font = sysFont;
    } else if (!res->mImagePath.empty()) {
        Image* const glyphs = mImages ? mImages->LoadUnshared(res->mImagePath) : nullptr;
        if (!glyphs)
            return Fail(Format("Failed to load image: %s", res->mImagePath.c_str()));
        delete res->mImage;  // a reload after a failed one
        res->mImage = glyphs;
        font = new ImageFont(glyphs, res->mPath);
    } else if (res->mPath.compare(0, 5, "!ref:") == 0) {
        // "!ref:Title" looks up "Title". That font must already be loaded, so it has to come
        // earlier than the font that refers to it.
        const std::string refId = res->mPath.substr(5);
        const Font* const source = GetFont(refId);
        if (!source)
            return Fail("Ref font not found: " + refId);
        font = source->Duplicate();
    } else {
        font = new ImageFont(&mFontSources, res->mPath);
    }

    // Only image fonts have font data to check and tags to add; a system font goes straight
    // through.
    if (auto* const imageFont = dynamic_cast<ImageFont*>(font)) {
        if (!imageFont->GetFontData() || !imageFont->GetFontData()->IsInitialized()) {
            delete font;
            return Fail(Format("Failed to load font: %s", res->mPath.c_str()));
        }
        if (!res->mTags.empty()) {
            for (const std::string& tag : SplitTags(res->mTags))
                imageFont->AddTag(tag);
            // Prepare runs once, after the whole tag list has been added.
            imageFont->Prepare();
        }
    }
    res->mFont = font;
    OnResourceLoaded(res);
    return true;
}

// Gives null both for an unknown id and for a font not yet loaded, and records no error, unlike
// GetFontOrThrow.
Font* ResourceManager::GetFont(const std::string& id) const
{
    const auto found = mFontMap.find(id);
    return found == mFontMap.end() ? nullptr : static_cast<const FontRes&>(*found->second).mFont;
}

// Null is returned only for an unloaded program resource while these may be absent. In the other
// failing cases the error is recorded and thrown, so the callers turn null into an empty value: an
// empty ImageRef, -1 or a null font.
ResourceManager::BaseRes* ResourceManager::FindForLookup(const ResMap& map, const std::string& id, const char* kind)
{
    const auto found = map.find(id);
    if (found != map.end()) {
        BaseRes* const res = found->second.get();
        if (IsLoaded(*res))
            return res;
        if (res->mFromProgram && mAllowMissingProgramResources)
            return nullptr;
    }
    Fail(std::string(kind) + " resource not found: " + id);
    throw ResourceManagerException(mError);
}

ImageRef ResourceManager::GetImageOrThrow(const std::string& id)
{
    const BaseRes* const res = FindForLookup(mImageMap, id, "Image");
    return res ? static_cast<const ImageRes*>(res)->mImage : ImageRef();
}

int ResourceManager::GetSoundOrThrow(const std::string& id)
{
    const BaseRes* const res = FindForLookup(mSoundMap, id, "Sound");
    return res ? static_cast<const SoundRes*>(res)->mSoundId : -1;
}

Font* ResourceManager::GetFontOrThrow(const std::string& id)
{
    const BaseRes* const res = FindForLookup(mFontMap, id, "Font");
    return res ? static_cast<const FontRes*>(res)->mFont : nullptr;
}

}  // namespace Quor
