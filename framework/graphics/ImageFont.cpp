/*
 * Picks the font layers that suit the current point size, scale and tags, measures text with them
 * and draws it. A change of size, scale or tag only marks the active list stale; measuring and
 * drawing go through Prepare, which rebuilds it once. Drawing has two passes: the first walks the
 * string and files one command per character and layer into buckets by draw order, the second
 * plays the buckets from lowest to highest. The commands live in one pool shared by every font, so
 * its lock is held from the first pass to the end of the second.
 */
#include "framework/graphics/ImageFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/TextUtils.h"
#include "framework/core/CriticalLock.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace Quor {

namespace {

// Sums of descriptor numbers are taken in 64 bits and clamped back into int range.
int Clamp64(const int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One queued glyph image. A mDrawMode of -1 keeps the mode the context already has, and mNext
// links the commands of one bucket.
struct GlyphDrawCommand {
    Image* mImage = nullptr;
    int mX = 0;
    int mY = 0;
    Rect mSrcRect;
    int mDrawMode = -1;
    Color mColor;
    GlyphDrawCommand* mNext = nullptr;
};

// Shared by every image font: drawing allocates nothing, and the glyph lock makes concurrent
// draws run one after another.
struct GlyphPool {
    CriticalLock mLock;
    GlyphDrawCommand mCommands[ImageFont::kGlyphPoolSize];
    // One linked list per draw order, pointing into mCommands. The tail lets a command be appended
    // at once, so glyphs of equal order keep the order in which they were queued.
    GlyphDrawCommand* mHeads[256];
    GlyphDrawCommand* mTails[256];
};

GlyphPool& Pool()
{
    static GlyphPool pool;
    return pool;
}

}  // namespace

// The initialisers copy the image pointer as it is, which is right for a borrowed image. An owned
// one must then be replaced by a copy, or both layers would delete the same image. The cast holds
// because BuildActiveLayers sets mOwnsImage only for a MemoryImage.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer),
      mScaledImage(other.mScaledImage),
      mOwnsImage(other.mOwnsImage),
      mScaledCharImageRects(other.mScaledCharImageRects)
{
    if (mOwnsImage && mScaledImage)
        mScaledImage = new MemoryImage(*static_cast<MemoryImage*>(other.mScaledImage));
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

// The reference taken here is the one the destructor releases; the other constructors pair up in
// the same way.
ImageFont::ImageFont(const FontSources* sources, const std::string& descriptorPath) : mFontData(new FontData())
{
    mFontData->AddRef();
    mFontData->Load(sources, descriptorPath);
    InitFromData();
}

ImageFont::ImageFont(Image* stripImage, const std::string& metricsPath) : mFontData(new FontData())
{
    mFontData->AddRef();
    mFontData->LoadLegacy(stripImage, metricsPath);
    InitFromData();
}

ImageFont::ImageFont(FontData* fontData) : mFontData(fontData)
{
    mFontData->AddRef();
    InitFromData();
}

void ImageFont::InitFromData()
{
    mPointSize = mFontData->GetDefaultPointSize();
    BuildActiveLayers();
    mActiveListValid = true;
}

// Shares the font data and takes its own reference. A valid layer list is copied layer by layer; a
// stale one is left empty, and the copy builds its own at the next Prepare.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid),
      mScale(other.mScale)
{
    mFontData->AddRef();
    if (mActiveListValid)
        for (const auto& layer : other.mActiveLayerList)
            mActiveLayerList.push_back(std::make_unique<ActiveFontLayer>(*layer));
}

ImageFont::~ImageFont()
{
    // The active layers point into the layers of the font data, so they go before the reference
    // that keeps that data alive.
    mActiveLayerList.clear();
    mFontData->Release();
}

// The rebuild waits for Prepare, so several changes in a row cost one rebuild. Until then mAscent,
// mHeight and the other metrics keep the values of the old size.
void ImageFont::SetPointSize(const int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
}

void ImageFont::SetScale(const double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

// Tags are stored in upper case and the argument is raised before the search, so case does not
// matter to the caller.
bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(mTagVector.begin(), mTagVector.end(), ToUpper(tag)) != mTagVector.end();
}

bool ImageFont::AddTag(const std::string& tag)
{
    // A tag already present changes nothing, so the active list stays valid and no rebuild
    // follows.
    if (HasTag(tag))
        return false;
    mTagVector.push_back(ToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto it = std::find(mTagVector.begin(), mTagVector.end(), ToUpper(tag));
    if (it == mTagVector.end())
        return false;
    mTagVector.erase(it);
    mActiveListValid = false;
    return true;
}

// An unknown name gives an empty string, the same as a define whose text is empty.
std::string ImageFont::LookupDefine(const std::string& name)
{
    const DataElement* const define = mFontData->LookupDefine(name);
    return define ? DescParser::ElementToText(define) : std::string();
}

void ImageFont::Prepare()
{
    if (!mActiveListValid) {
        BuildActiveLayers();
        mActiveListValid = true;
    }
}

// Rebuilds the active list and the font's metrics from the layers that pass the size and tag
// tests. Data that is not initialised leaves both as they were.
void ImageFont::BuildActiveLayers()
{
    if (!mFontData->IsInitialized())
        return;
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    const auto hasTag = [this](const std::string& tag) {
        return std::find(mTagVector.begin(), mTagVector.end(), tag) != mTagVector.end();
    };
    for (const auto& layerPtr : mFontData->GetLayers()) {
        FontLayer& layer = *layerPtr;
        // Both size limits are inclusive, and a maximum of -1 means no upper limit.
        if (mPointSize < layer.mMinPointSize || (mPointSize > layer.mMaxPointSize && layer.mMaxPointSize != -1))
            continue;
        // A layer without required tags passes, as all_of is true for an empty list. The
        // comparison is exact, against tags held in upper case.
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), hasTag))
            continue;
        if (std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), hasTag))
            continue;

        auto active = std::make_unique<ActiveFontLayer>();
        active->mBaseFontLayer = &layer;
        // num / den is the layer's scale. A layer of point size 0 has no native size and follows
        // mScale alone; for another, size 18 at scale 1 over a layer of size 12 gives 18 / 12, so
        // a glyph 10 wide becomes 15.
        double num = mScale, den = 1.0;
        Image* const layerImage = layer.mImage.GetImage();
        if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize)) {
            if (layer.mPointSize != 0) {
                num = double(mPointSize) * mScale;
                den = layer.mPointSize;
            }
            int64_t totalWidth = 0;
            int maxHeight = 0;
            // Lays the scaled glyphs side by side in one row: widths 5, 7 and 6 start at x 0, 5
            // and 12. Negative sizes count as 0, so the running x cannot go back.
            for (int c = 0; c < 256; ++c) {
                const Rect& src = layer.mCharData[size_t(c)].mImageRect;
                const int w = std::max(0, TruncToInt(num * src.mWidth / den));
                const int h = std::max(0, TruncToInt(num * src.mHeight / den));
                active->mScaledCharImageRects[size_t(c)] = Rect(Clamp64(totalWidth), 0, w, h);
                totalWidth += w;
                maxHeight = std::max(maxHeight, h);
            }
            // Divided, not multiplied: at a huge point size the product leaves 64 bits.
            if (layerImage && totalWidth > 0 && maxHeight > 0 && totalWidth <= kMaxScaledPixels / maxHeight) {
                auto* const scaled = new MemoryImage();
                scaled->CreateBlank(int(totalWidth), maxHeight);
                Graphics g(scaled);
                for (int c = 0; c < 256; ++c)
                    g.DrawImage(layerImage, active->mScaledCharImageRects[size_t(c)],
                                layer.mCharData[size_t(c)].mImageRect);
                scaled->ConvertToPalette();
                active->mScaledImage = scaled;
                active->mOwnsImage = true;
            }
        } else {
            // At native size the layer's own image and rectangles serve directly; mOwnsImage stays
            // false, so the destructor leaves the image alone.
            active->mScaledImage = layerImage;
            for (int c = 0; c < 256; ++c)
                active->mScaledCharImageRects[size_t(c)] = layer.mCharData[size_t(c)].mImageRect;
        }
        const double r = num / den;
        // A layer height of 0 means none was given, and the default height stands in.
        const int height = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        mAscent = std::max(mAscent, TruncToInt(r * layer.mAscent));
        mHeight = std::max(mHeight, TruncToInt(r * height));
        const int padding = TruncToInt(r * layer.mAscentPadding);
        const int spacing = TruncToInt(r * layer.mLineSpacingOffset);
        // The font takes the smallest padding and the largest line spacing of its layers. The
        // first layer must set both outright, or the starting 0 would beat a positive padding or a
        // negative spacing.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? spacing : std::max(mLineSpacingOffset, spacing);
        first = false;
        mActiveLayerList.push_back(std::move(active));
    }
}

// Width of c plus its kerning against the character before it, taken from the widest active layer.
// A previous of 0 means none and adds neither kerning nor layer spacing. For a layer of size 12
// drawn at 24, width 10, kerning -2 and spacing 1 give 20 - 2 = 18.
int ImageFont::CharWidthKern(const char c, const char previous)
{
    Prepare();
    const uint8_t ch = mFontData->MapChar(uint8_t(c));
    const uint8_t prev = previous == 0 ? 0 : mFontData->MapChar(uint8_t(previous));
    int64_t best = 0;
    bool any = false;
    for (const auto& active : mActiveLayerList) {
        const FontLayer& layer = *active->mBaseFontLayer;
        const int64_t kern = prev != 0 ? int64_t(layer.mCharData[prev].mKerningOffsets[ch]) + layer.mSpacing : 0;
        int64_t w, k;
        if (layer.mPointSize != 0) {
            const double h = mPointSize * mScale;
            w = TruncToInt(layer.mCharData[ch].mWidth * h / layer.mPointSize);
            k = prev != 0 ? TruncToInt(h * double(kern) / layer.mPointSize) : 0;
        } else {
            w = TruncToInt(layer.mCharData[ch].mWidth * mScale);
            k = prev != 0 ? TruncToInt(double(kern) * mScale) : 0;
        }
        // The first layer's sum is taken even when negative, so strong kerning can shorten the
        // string; starting the maximum from 0 would hide that.
        best = any ? std::max(best, w + k) : w + k;
        any = true;
    }
    return Clamp64(best);
}

int ImageFont::CharWidth(const char c) { return CharWidthKern(c, 0); }

int ImageFont::StringWidth(const std::string& text)
{
    int64_t width = 0;
    char previous = 0;
    for (const char c : text) {
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return Clamp64(width);
}

void ImageFont::DrawString(Graphics* g, const int x, const int y, const std::string& text, const Color& color,
                           const Rect& clip)
{
    DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, const int x, const int y, const std::string& text, const Color& color,
                             const Rect& /*clip: the context's own clip applies*/, std::vector<Rect>* rects, int* width)
{
    GlyphPool& pool = Pool();
    const LockScope lock(pool.mLock);
    // Old commands are overwritten as the pool is refilled, so clearing the list ends is enough to
    // forget the previous string.
    std::fill(std::begin(pool.mHeads), std::end(pool.mHeads), nullptr);
    std::fill(std::begin(pool.mTails), std::end(pool.mTails), nullptr);
    if (rects)
        rects->clear();
    if (!mFontData->IsInitialized()) {
        if (width)
            *width = 0;
        return;
    }
    Prepare();
    // Tint, colour and draw mode are all put back before returning, so the caller's context is
    // unchanged.
    const bool savedTint = g->GetTintImages();
    g->SetTintImages(true);

    int used = 0;
    int64_t pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = mFontData->MapChar(uint8_t(text[i]));
        const bool hasNext = i + 1 < text.size();
        const uint8_t next = hasNext ? mFontData->MapChar(uint8_t(text[i + 1])) : 0;
        // Starting from pen means no layer can move the pen left, however negative its kerning.
        // The widest layer decides where the next character starts for all of them.
        int64_t advance = pen;
        for (const auto& active : mActiveLayerList) {
            const FontLayer& layer = *active->mBaseFontLayer;
            const CharData& data = layer.mCharData[c];
            const double r = layer.mPointSize != 0 ? mPointSize * mScale / layer.mPointSize : mScale;
            // Kerning belongs to the pair of this character and the next, so the last character
            // gets neither kerning nor spacing.
            const int64_t kernBase = hasNext ? int64_t(data.mKerningOffsets[next]) + layer.mSpacing : 0;
            const int64_t offX = int64_t(data.mOffset.mX) + layer.mOffset.mX;
            // y is the baseline and rise is how far above it the glyph's top lies: ascent 20 and a
            // glyph offset of 3 give 17, so y 100 puts the top at 83.
            const int64_t rise = int64_t(layer.mAscent) - data.mOffset.mY - layer.mOffset.mY;
            int64_t glyphX, glyphY, adv, kern;
            if (r == 1.0) {
                glyphX = pen + offX;
                glyphY = y - rise;
                adv = data.mWidth;
                kern = kernBase;
            } else {
                glyphX = pen + TruncToInt(r * double(offX));
                glyphY = y - int64_t(TruncToInt(r * double(rise)));
                adv = TruncToInt(r * data.mWidth);
                kern = hasNext ? TruncToInt(r * double(kernBase)) : 0;
            }
            const auto channel = [](const int mult, const int given, const int add) {
                // The layer's multiplier scales the given colour, then its addition shifts it: 128
                // * 200 / 255 is 100, plus 20 gives 120. A multiplier of 0 makes the channel
                // independent of the caller's colour.
                return int(std::clamp<int64_t>(int64_t(mult) * given / 255 + add, 0, 255));
            };
            const Color glyphColor(channel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                                   channel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                                   channel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                                   channel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
            // Order 0 falls in bucket 128, leaving room for negative orders below it; sums outside
            // -128 to 127 share the end buckets.
            const int bucket = int(std::clamp<int64_t>(int64_t(data.mOrder) + layer.mBaseOrder + 128, 0, 255));
            if (used >= kGlyphPoolSize)
                continue;  // the pool is spent: nothing more is queued and the pen stops
            GlyphDrawCommand& command = pool.mCommands[used++];
            command.mImage = active->mScaledImage;
            command.mX = Clamp64(glyphX);
            command.mY = Clamp64(glyphY);
            command.mSrcRect = active->mScaledCharImageRects[c];
            command.mDrawMode = layer.mDrawMode;
            command.mColor = glyphColor;
            command.mNext = nullptr;
            if (pool.mTails[bucket])
                pool.mTails[bucket]->mNext = &command;
            else
                pool.mHeads[bucket] = &command;
            pool.mTails[bucket] = &command;
            if (rects)
                rects->push_back(Rect(command.mX, command.mY, command.mSrcRect.mWidth, command.mSrcRect.mHeight));
            advance = std::max(advance, pen + adv + kern);
        }
        pen = advance;
    }
    if (width)
        *width = Clamp64(pen - x);

    const Color savedColor = g->GetColor();
    for (int bucket = 0; bucket < 256; ++bucket)
        for (const GlyphDrawCommand* command = pool.mHeads[bucket]; command; command = command->mNext) {
            // The mode is saved and restored per command, so a command with -1 gets the caller's
            // mode and not that of the glyph before it.
            const int savedMode = g->GetDrawMode();
            if (command->mDrawMode != -1)
                g->SetDrawMode(command->mDrawMode);
            g->SetColor(command->mColor);
            // A layer whose scaled sheet was not built has no image; its command is skipped here
            // though it took part in the layout.
            if (command->mImage)
                g->DrawImage(command->mImage, command->mX, command->mY, command->mSrcRect);
            g->SetDrawMode(savedMode);
        }
    g->SetColor(savedColor);
    g->SetTintImages(savedTint);
}

}  // namespace Quor
