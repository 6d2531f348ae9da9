// Named images, sounds and fonts from an XML resource manifest, loaded and unloaded in groups.
// Reading the manifest only records entries; a group's entries are loaded either in one call
// or one at a time (the loading thread counts progress between them). Lookups by id throw
// ResourceManagerException. The manager has no lock: one thread uses it at a time.
//
// Entries live in three maps by exact id (the lookups) and, per group, in manifest order in
// lists that point into those maps (loading walks a list, never searches the maps).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "framework/core/TextUtils.h"
#include "framework/graphics/CelAnimInfo.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageRef.h"

namespace Quor {

class Font;
class Image;
class MemoryImage;
class SharedImageCache;
class SoundManager;
class XMLParser;
struct XMLItem;

class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}
    const char* what() const noexcept override { return mText.c_str(); }
    const std::string& GetText() const { return mText; }

private:
    std::string mText;
};

class ResourceManager {
public:
    enum ResType : int { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

    // The common part of every entry.
    class BaseRes {
    public:
        explicit BaseRes(ResType type) : mType(type) {}
        virtual ~BaseRes() = default;
        BaseRes(const BaseRes&) = delete;
        BaseRes& operator=(const BaseRes&) = delete;
        // Unloads what the entry holds; the entry stays defined.
        virtual void DeleteResource() {}

        const ResType mType;
        std::string mId;     // with the id prefix
        std::string mGroup;  // the section's id as written
        std::string mPath;   // with the path prefix unless it starts with '!'
        std::map<std::string, std::string> mAttributes;
        bool mFromProgram = false;  // the path is "!program": the program provides it
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes() : BaseRes(ResType_Image) {}
        void DeleteResource() override { mImage.Release(); }

        ImageRef mImage;
        std::string mAlphaImage;  // with the path prefix
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mAutoAlpha = true;  // recorded; loading does not read it
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mDropBits = false;
        bool mMinimizeSubdivisions = false;
        int mRows = 1;  // 1..kMaxCels
        int mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        CelAnimInfo mAnimInfo;
    };

    class SoundRes : public BaseRes {
    public:
        explicit SoundRes(SoundManager* sounds) : BaseRes(ResType_Sound), mSounds(sounds) {}
        void DeleteResource() override;

        int mSoundId = -1;    // -1: not loaded
        double mVolume = -1;  // below 0: not given
        int mPan = 0;

    private:
        SoundManager* mSounds;  // not owned
    };

    class FontRes : public BaseRes {
    public:
        FontRes() : BaseRes(ResType_Font) {}
        ~FontRes() override { DeleteResource(); }
        void DeleteResource() override;

        Font* mFont = nullptr;    // owned; null: not loaded
        Image* mImage = nullptr;  // owned; the glyph strip of a legacy image font
        std::string mImagePath;   // as written
        std::string mTags;        // as written
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    // Entries by exact id, owned.
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    // A group's entries in manifest order, not owned.
    using ResList = std::list<BaseRes*>;

    // A bad manifest may name any number of cels; an image cannot have more cels along a side
    // than pixels, and this bound keeps the animation tables small.
    static constexpr int kMaxCels = 16384;

    // Sounds load into the sound manager's slots, images and the layer images of image fonts
    // through the cache; font descriptor errors go to showFontError. Any of them may be null
    // (a manifest can then be read, but nothing of that kind loads).
    ResourceManager(SoundManager* sounds, SharedImageCache* images,
                    std::function<void(const std::string&)> showFontError = nullptr);
    virtual ~ResourceManager();
    // The sound manager comes after the manager itself at start-up; sounds of manifests read
    // from then on load into it.
    void SetSoundManager(SoundManager* sounds) { mSounds = sounds; }
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- the manifest ---
    bool ReadManifest(const std::string& fileName);
    bool HasFailed() const { return mHasFailed; }
    std::string GetFailureText() const { return mError; }

    // Off by default; nothing in the game turns them on.
    void SetAllowMissingProgramImages(bool allow) { mAllowMissingProgramResources = allow; }
    void SetAllowAlreadyDefinedResources(bool allow) { mAllowAlreadyDefinedResources = allow; }

    // --- loading ---
    virtual bool LoadNextInGroup();
    virtual void OnResourceLoaded(BaseRes* res);
    virtual void BeginGroupLoad(const std::string& group);
    virtual bool LoadGroup(const std::string& group);
    virtual void DeleteGroup(const std::string& group);
    bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }
    int GetGroupResourceCount(const std::string& group) const;

    // --- lookups ---
    virtual ImageRef GetImageOrThrow(const std::string& id);
    virtual int GetSoundOrThrow(const std::string& id);
    virtual Font* GetFontOrThrow(const std::string& id);
    // Null when the id is unknown or its font is not loaded.
    Font* GetFont(const std::string& id) const;

    // Read access for tools and tests.
    const ResMap& GetImages() const { return mImageMap; }
    const ResMap& GetSounds() const { return mSoundMap; }
    const ResMap& GetFonts() const { return mFontMap; }

protected:
    bool Fail(const std::string& text);
    void ClearError();

    bool ParseManifestSections();
    // The entry an element's own attributes go into, or null when it failed.
    BaseRes* ParseEntry(const XMLItem& element, std::unique_ptr<BaseRes> fresh, ResMap& map);
    virtual bool ParseCommonAttributes(const XMLItem& element, std::unique_ptr<BaseRes>& res, ResMap& map);
    virtual bool ParseSoundElement(const XMLItem& element);
    virtual bool ParseImageElement(const XMLItem& element);
    virtual bool ParseFontElement(const XMLItem& element);
    virtual bool ParseSetDefaultsElement(const XMLItem& element);
    virtual bool ParseResourcesSection();
    virtual void DeleteGroupFromMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* res);
    virtual bool LoadFontResource(FontRes* res);
    virtual bool LoadSoundResource(SoundRes* res);
    bool LoadAlphaImage(ImageRes* res, MemoryImage* image);
    bool LoadAlphaGridImage(ImageRes* res, MemoryImage* image);
    // The loaded entry of the id, or null for a program-made entry that may be seen unloaded;
    // anything else records the error and throws.
    BaseRes* FindForLookup(const ResMap& map, const std::string& id, const char* kind);
    static int CountGroupInMap(const std::string& group, const ResMap& map);

    std::set<std::string, NoCaseLess> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser;  // only while ReadManifest runs
    std::string mError;                     // the first error since the last clear
    bool mHasFailed = false;
    SoundManager* mSounds;      // not owned
    SharedImageCache* mImages;  // not owned
    FontSources mFontSources;   // the cache and the font error popup
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    bool mAllowMissingProgramResources = false;
    bool mAllowAlreadyDefinedResources = false;
    bool mHadAlreadyDefinedError = false;
    std::map<std::string, ResList, NoCaseLess> mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    ResList::iterator mCurResGroupListItr;
};

}  // namespace Quor
