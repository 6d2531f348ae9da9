// A parsed font descriptor: the layers of an image font (glyph image, rectangles, offsets,
// widths, kerning, colours, order) selected by point size and tags, plus the character map.
// Parsed once and shared, counted, by every copy of the font. The legacy form builds one layer
// from a glyph strip image and a small metrics text file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/ImageRef.h"
#include "framework/graphics/Rect.h"

namespace Quor {

class FontData;
class Image;
class SharedImageCache;

// Descriptor numbers are outside input: a product far out of int range is clamped before it
// is truncated toward zero (NaN gives 0), never cast as it is.
int TruncToInt(double v);

// Where font descriptors get their layer images and show their errors.
struct FontSources {
    SharedImageCache* images = nullptr;                 // layer images load through it; null: none load
    std::function<void(const std::string&)> showError;  // the error popup; empty: errors stay silent
};

struct CharData {
    Rect mImageRect;                            // the glyph in the layer's image
    Point mOffset;                              // added to the pen position
    std::array<int8_t, 256> mKerningOffsets{};  // indexed by the next character
    int mWidth = 0;                             // pen advance
    int mOrder = 0;                             // draw order of this character's glyphs
};

struct FontLayer {
    explicit FontLayer(FontData* owner) : mFontData(owner) {}

    FontData* mFontData;
    std::vector<std::string> mRequiredTags;  // upper case; all must be among the font's
    std::vector<std::string> mExcludedTags;  // upper case; none may be among the font's
    std::array<CharData, 256> mCharData;
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    ImageRef mImage;
    int mDrawMode = -1;  // -1 keeps the context's mode
    Point mOffset;
    int mSpacing = 0;  // added to every kerning value
    int mMinPointSize = -1;
    int mMaxPointSize = -1;  // -1: no limit
    int mPointSize = 0;      // size the glyphs were made for; 0 = the font's size
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;         // 0: use the default height
    int mDefaultHeight = 0;  // computed by LayerSetImageMap
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;  // added to every character's order
};

class FontData : public DescParser {
public:
    // A descriptor holding more layers than this is refused: each layer is some 70 KB.
    static constexpr int kMaxLayers = 256;

    FontData() = default;
    ~FontData() override = default;

    // False only when already initialised; whether the parse worked is IsInitialized().
    bool Load(const FontSources* sources, const std::string& path);
    // The same over descriptor text in memory; path names it in messages and resolves images.
    bool LoadFromText(const FontSources* sources, const std::string& path, const std::string& text);
    bool LoadLegacy(Image* stripImage, const std::string& metricsPath);

    void AddRef() { ++mRefCount; }
    void Release()
    {
        if (--mRefCount <= 0)
            delete this;
    }

    bool Error(const std::string& message) override;
    bool HandleCommand(ListDataElement* command) override;

    bool GetLayer(const DataElement* element, FontLayer** layer);
    bool ElementToColor(const DataElement* element, Color* color);

    bool IsInitialized() const { return mInitialized; }
    int GetDefaultPointSize() const { return mDefaultPointSize; }
    uint8_t MapChar(uint8_t c) const { return mCharMap[c]; }
    const std::vector<std::unique_ptr<FontLayer>>& GetLayers() const { return mFontLayerList; }
    FontLayer* FindLayer(const std::string& name) const;

private:
    friend class FontCommandRun;

    bool PrepareLoad(const FontSources* sources, const std::string& path);
    FontLayer* AddLayer(const std::string& name, const FontLayer* copyFrom);

    bool mInitialized = false;
    int mRefCount = 0;
    FontSources mSources;  // empty for a legacy font (its errors show nothing)
    int mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap{};
    std::vector<std::unique_ptr<FontLayer>> mFontLayerList;  // creation order
    std::map<std::string, FontLayer*> mFontLayerMap;         // upper-case name
    std::string mSourceFile;
    std::string mFontErrorHeader;
};

}  // namespace Quor
