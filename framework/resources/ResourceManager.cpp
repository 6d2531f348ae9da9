/*
 * Turns an XML manifest into image, sound and font entries and records the first error on the way;
 * nothing is loaded here. ReadManifest opens the parser and finds the root element,
 * ParseManifestSections picks the group of each section, and ParseResourcesSection hands each
 * element to the parse method for its kind. Those methods get their entry from ParseEntry, which
 * files it in a map by id and in the current group's list, and then fill in their own attributes.
 * They share the open parser, the current group and the defaults, so element order matters: a
 * default applies only to what follows it. Errors travel as a false return, with the text kept by
 * Fail.
 */
#include "framework/resources/ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "framework/core/PathUtils.h"
#include "framework/core/XMLParser.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/audio/SoundManager.h"
#include "framework/graphics/NativeDisplay.h"

namespace Quor {

namespace {

// Null means the attribute is absent, which callers tell apart from one that is present but empty.
// The pointer leads into the element's own map, so it must not be kept once the item is reused for
// the next read.
const std::string* FindAttribute(const XMLItem& element, const char* name)
{
    const auto found = element.attributes.find(name);
    return found == element.attributes.end() ? nullptr : &found->second;
}

// Only presence counts, not the value: nopal="false" still sets the flag.
bool HasAttribute(const XMLItem& element, const char* name) { return FindAttribute(element, name) != nullptr; }

std::string AttributeOrEmpty(const XMLItem& element, const char* name)
{
    const std::string* value = FindAttribute(element, name);
    return value ? *value : std::string();
}

// Numbers at the start of the text and after every ',' (atoi: an empty piece gives 0).
std::vector<int> ParseIntList(const std::string& text)
{
    std::vector<int> values;
    size_t start = 0;
    for (;;) {
        // atoi stops at the comma by itself, so the piece need not be cut out. "5,,7" gives 5, 0,
        // 7, and an empty text gives a single 0, so the list is never empty.
        values.push_back(std::atoi(text.c_str() + start));
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            return values;
        // After a trailing comma this equals the text's length, where c_str() still has its
        // terminator; "5," therefore ends with a 0.
        start = comma + 1;
    }
}

// Rows and columns of cels; a bad manifest's 0, negative or absurd counts become the nearest
// sane one, so nothing divides by zero or builds giant animation tables.
int ParseCelCount(const XMLItem& element, const char* name)
{
    const std::string* value = FindAttribute(element, name);
    if (!value)
        return 1;
    // "0" and "-3" become 1, "20000" becomes 16384.
    return std::clamp(std::atoi(value->c_str()), 1, ResourceManager::kMaxCels);
}

}  // namespace

ResourceManager::ResourceManager(SoundManager* sounds, SharedImageCache* images,
                                 std::function<void(const std::string&)> showFontError)
    : mSounds(sounds), mImages(images), mFontSources{images, std::move(showFontError)}
{
}

ResourceManager::~ResourceManager()
{
    // SoundRes has no destructor that frees its slot, so the entries must be unloaded before the
    // maps drop them. A sound manager that was given must therefore still be alive at this point.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (auto& entry : *map)
            entry.second->DeleteResource();
}

void ResourceManager::SoundRes::DeleteResource()
{
    if (mSoundId >= 0 && mSounds)
        mSounds->ReleaseSound(unsigned(mSoundId));
    // With the id back at -1, a second call releases nothing, so a slot that has since gone to
    // another sound is left alone.
    mSoundId = -1;
}

// Runs on an explicit unload and again from the destructor; nulling both pointers makes the
// repeated call harmless.
void ResourceManager::FontRes::DeleteResource()
{
    delete mFont;
    mFont = nullptr;
    delete mImage;
    mImage = nullptr;
}

bool ResourceManager::Fail(const std::string& text)
{
    // The first error wins; later ones are usually just its consequences and would hide the cause.
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = text;
    if (mXMLParser) {
        if (mXMLParser->GetLineNumber() > 0)
            mError += " on Line " + std::to_string(mXMLParser->GetLineNumber());
        if (!mXMLParser->GetFilePath().empty())
            mError += " in File '" + mXMLParser->GetFilePath() + "'";
    }
    return false;
}

void ResourceManager::ClearError()
{
    mHasFailed = false;
    mError.clear();
}

bool ResourceManager::ReadManifest(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->Open(fileName)) {
        // An unopened parser has no line or path worth reporting.
        mXMLParser.reset();
        Fail("Resource file not found: " + fileName);
        return false;
    }

    XMLItem item;
    while (!mXMLParser->Failed()) {
        if (!mXMLParser->ReadNext(item)) {
            if (mXMLParser->Failed())
                Fail(mXMLParser->GetErrorMessage());
            break;
        }
        if (item.kind == XMLItemKind::Start) {
            // The first start element decides: any other root leaves the loop and is reported
            // below.
            if (item.value == "ResourceManifest")
                return ParseManifestSections();
            break;
        }
    }
    Fail("Expecting ResourceManifest tag");
    // The failure is already recorded, so this returns false; the call is still needed because it
    // releases the parser.
    return ParseManifestSections();
}

bool ResourceManager::ParseManifestSections()
{
    XMLItem item;
    if (!mXMLParser->Failed()) {
        while (mXMLParser->ReadNext(item)) {
            if (item.kind == XMLItemKind::Start) {
                if (item.value != "Resources") {
                    Fail("Invalid Section '" + item.value + "'");
                    break;
                }
                mCurResGroup = AttributeOrEmpty(item, "id");
                // References into a std::map stay valid as it grows, so the pointer can be kept
                // while the section is read. The map ignores case, so sections "Init" and "INIT"
                // fill one list.
                mCurResGroupList = &mResGroupMap[mCurResGroup];
                if (mCurResGroup.empty()) {
                    Fail("No id specified.");
                    break;
                }
                if (!ParseResourcesSection())
                    break;
            } else if (item.kind == XMLItemKind::Text) {
                Fail("Element Not Expected '" + item.value + "'");
                break;
            }
        }
    }
    // A read error inside a section comes back only as false, so its message is picked up here.
    // This must precede the reset, since Fail takes the line and path from the parser.
    if (mXMLParser->Failed())
        Fail(mXMLParser->GetErrorMessage());
    mXMLParser.reset();
    return !mHasFailed;
}

bool ResourceManager::ParseResourcesSection()
{
    XMLItem item;
    for (;;) {
        if (!mXMLParser->ReadNext(item))
            return false;
        if (item.kind == XMLItemKind::Start) {
            bool parsed;
            if (item.value == "Image")
                parsed = ParseImageElement(item);
            else if (item.value == "Sound")
                parsed = ParseSoundElement(item);
            else if (item.value == "Font")
                parsed = ParseFontElement(item);
            else if (item.value == "SetDefaults")
                parsed = ParseSetDefaultsElement(item);
            else
                return Fail("Invalid Section '" + item.value + "'");
            if (!parsed)
                return false;
            // Each element must be closed straight away; text or a child element inside it is an
            // error.
            if (!mXMLParser->ReadNext(item))
                return false;
            if (item.kind != XMLItemKind::End)
                return Fail("Unexpected element found.");
        } else if (item.kind == XMLItemKind::Text) {
            return Fail("Element Not Expected '" + item.value + "'");
        } else if (item.kind == XMLItemKind::End) {
            return true;
        }
    }
}

// Fills the shared fields and files the entry. On success the map owns it and res is empty; on
// failure res keeps it, which ParseEntry relies on when it handles a redefinition.
bool ResourceManager::ParseCommonAttributes(const XMLItem& element, std::unique_ptr<BaseRes>& res, ResMap& map)
{
    // Lets ParseEntry tell a duplicate id from a missing path, as both return false.
    mHadAlreadyDefinedError = false;
    const std::string path = AttributeOrEmpty(element, "path");
    if (path.empty())
        return Fail("No path specified.");

    res->mAttributes = element.attributes;
    res->mFromProgram = false;
    if (path[0] == '!') {
        res->mPath = path;
        res->mFromProgram = path == "!program";
    } else {
        res->mPath = mDefaultPath + path;
    }

    const std::string* id = FindAttribute(element, "id");
    // The prefix goes in front of a derived id as well as a written one.
    res->mId = mDefaultIdPrefix + (id ? *id : GetFileBaseName(res->mPath));
    res->mGroup = mCurResGroup;

    BaseRes* const entry = res.get();
    // The id is claimed with a null pointer first, so a duplicate neither replaces the existing
    // entry nor consumes the new one.
    const auto inserted = map.emplace(entry->mId, nullptr);
    if (inserted.second) {
        inserted.first->second = std::move(res);
        if (mCurResGroupList)
            mCurResGroupList->push_back(entry);
        return true;
    }
    mHadAlreadyDefinedError = true;
    return Fail("Resource already defined.");
}

ResourceManager::BaseRes* ResourceManager::ParseEntry(const XMLItem& element, std::unique_ptr<BaseRes> fresh,
                                                      ResMap& map)
{
    // Taken before the move into the map; the object itself stays where it is, so the pointer
    // remains good.
    BaseRes* const created = fresh.get();
    if (ParseCommonAttributes(element, fresh, map))
        return created;
    if (!mHadAlreadyDefinedError || !mAllowAlreadyDefinedResources)
        return nullptr;
    // Redefinition: the existing entry takes the new path and attributes and then the
    // element's own attributes; the new one is dropped.
    ClearError();
    BaseRes* const existing = map.at(created->mId).get();
    existing->mPath = created->mPath;
    existing->mAttributes = created->mAttributes;
    return existing;
}

bool ResourceManager::ParseSoundElement(const XMLItem& element)
{
    // Each map is filled with one entry type only, which makes the cast valid. A redefined entry
    // keeps the sound manager it was first created with.
    auto* const res = static_cast<SoundRes*>(ParseEntry(element, std::make_unique<SoundRes>(mSounds), mSoundMap));
    if (!res)
        return false;
    // Defaults are set again because a redefined entry still holds its earlier values; sscanf
    // leaves them alone when the text is not a number.
    res->mVolume = -1;
    if (const std::string* volume = FindAttribute(element, "volume"))
        std::sscanf(volume->c_str(), "%lf", &res->mVolume);
    res->mPan = 0;
    if (const std::string* pan = FindAttribute(element, "pan"))
        std::sscanf(pan->c_str(), "%d", &res->mPan);
    return true;
}

bool ResourceManager::ParseImageElement(const XMLItem& element)
{
    auto* const res = static_cast<ImageRes*>(ParseEntry(element, std::make_unique<ImageRes>(), mImageMap));
    if (!res)
        return false;

    res->mPalletize = !HasAttribute(element, "nopal");
    res->mA4R4G4B4 = HasAttribute(element, "a4r4g4b4");
    res->mDDSurface = HasAttribute(element, "ddsurface");
    const NativeDisplay* const display = GetNativeDisplay();
    // Without a display this counts as 2D, so "nobits2d" applies and "nobits3d" does not.
    const bool hardware3D = display && display->Is3D();
    res->mDropBits = HasAttribute(element, "nobits") || (HasAttribute(element, "nobits3d") && hardware3D) ||
                     (HasAttribute(element, "nobits2d") && !hardware3D);
    res->mA8R8G8B8 = HasAttribute(element, "a8r8g8b8");
    res->mMinimizeSubdivisions = HasAttribute(element, "minsubdivide");
    res->mAutoAlpha = !HasAttribute(element, "noalpha");

    const std::string* alphaImage = FindAttribute(element, "alphaimage");
    res->mAlphaImage = alphaImage ? mDefaultPath + *alphaImage : std::string();
    res->mAlphaColor = 0xFFFFFF;
    if (const std::string* alphaColor = FindAttribute(element, "alphacolor")) {
        // Read as hex without '#': "FF0000" gives 0xFF0000. Unreadable text keeps white.
        unsigned color = 0xFFFFFF;
        if (std::sscanf(alphaColor->c_str(), "%x", &color) == 1)
            res->mAlphaColor = color;
    }
    res->mVariant = AttributeOrEmpty(element, "variant");
    const std::string* alphaGrid = FindAttribute(element, "alphagrid");
    res->mAlphaGridImage = alphaGrid ? mDefaultPath + *alphaGrid : std::string();
    res->mRows = ParseCelCount(element, "rows");
    res->mCols = ParseCelCount(element, "cols");

    int animType = AnimType_None;
    if (const std::string* anim = FindAttribute(element, "anim")) {
        static const struct {
            const char* name;
            int type;
        } kAnimTypes[] = {
            {"none", AnimType_None}, {"once", AnimType_Once}, {"loop", AnimType_Loop}, {"pingpong", AnimType_PingPong}};
        const auto found = std::find_if(std::begin(kAnimTypes), std::end(kAnimTypes),
                                        [&](const auto& known) { return strcasecmp(anim->c_str(), known.name) == 0; });
        if (found == std::end(kAnimTypes))
            return Fail("Invalid animation type.");
        animType = found->type;
    }
    res->mAnimInfo.mAnimType = animType;
    // Without an animation the delay and frame map attributes are not read at all.
    if (animType == AnimType_None)
        return true;

    // Frames are counted along the longer side: 1 row by 8 columns gives 8, and so does 4 by 8.
    const int frameCount = std::max(res->mRows, res->mCols);
    if (const std::string* delay = FindAttribute(element, "framedelay"))
        res->mAnimInfo.mFrameDelay = std::atoi(delay->c_str());
    const int beginDelay = std::atoi(AttributeOrEmpty(element, "begindelay").c_str());
    const int endDelay = std::atoi(AttributeOrEmpty(element, "enddelay").c_str());
    if (const std::string* delays = FindAttribute(element, "perframedelay"))
        res->mAnimInfo.mPerFrameDelay = ParseIntList(*delays);
    if (const std::string* frameMap = FindAttribute(element, "framemap"))
        res->mAnimInfo.mFrameMap = ParseIntList(*frameMap);
    res->mAnimInfo.SetUp(frameCount, beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseFontElement(const XMLItem& element)
{
    auto* const res = static_cast<FontRes*>(ParseEntry(element, std::make_unique<FontRes>(), mFontMap));
    if (!res)
        return false;

    // Kept as written: unlike an image's "alphaimage", it gets no default path.
    res->mImagePath = AttributeOrEmpty(element, "image");
    res->mTags = AttributeOrEmpty(element, "tags");
    static const std::string kSysPrefix = "!sys:";
    // The prefix is still at the front because paths starting with '!' get no default path.
    // "!sys:Title" becomes a system font with the path "Title".
    if (res->mPath.compare(0, kSysPrefix.size(), kSysPrefix) != 0) {
        res->mSysFont = false;
        return true;
    }
    res->mSysFont = true;
    res->mPath.erase(0, kSysPrefix.size());
    const std::string* size = FindAttribute(element, "size");
    // A missing, non-numeric or zero size fails here, although the entry is already in the map by
    // then.
    if (!size || std::atoi(size->c_str()) < 1)
        return Fail("SysFont needs point size");
    res->mSize = std::atoi(size->c_str());
    res->mBold = HasAttribute(element, "bold");
    res->mItalic = HasAttribute(element, "italic");
    res->mShadow = HasAttribute(element, "shadow");
    res->mUnderline = HasAttribute(element, "underline");
    return true;
}

// Changes only the defaults that are given, for the elements that follow, later sections included.
// With path "images", an entry's "a.png" becomes "images/a.png".
bool ResourceManager::ParseSetDefaultsElement(const XMLItem& element)
{
    if (const std::string* path = FindAttribute(element, "path"))
        mDefaultPath = StripTrailingSlash(*path) + "/";
    if (const std::string* prefix = FindAttribute(element, "idprefix"))
        mDefaultIdPrefix = StripTrailingSlash(*prefix);
    return true;
}

}  // namespace Quor
