/*
 * Moves an image's pixels between plain 32-bit words, a palette with indices, a premultiplied
 * native copy and a texture, and rebuilds whichever form a caller asks for. GetBits is the way
 * back from every other form, so code about to discard a form first makes sure that another one
 * still holds the pixels. New pixels enter through SetBits or TakeBits, and the caches are rebuilt
 * on the next request. The alpha flags are scanned lazily, before a conversion gives up the exact
 * values. The native copy is lossy, so pixels recovered from it may differ slightly from those
 * that went in.
 */
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/graphics/NativeDisplay.h"

namespace Quor {

namespace {

// A null source gives a null copy, so "not built yet" carries over to the new image.
template <typename T>
std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& from, size_t count)
{
    if (!from)
        return nullptr;
    std::unique_ptr<T[]> to(new T[count]);
    std::copy(from.get(), from.get() + count, to.get());
    return to;
}

// One display channel: keep the top `width` bits of an 8-bit value, at `shift`, inside `mask`.
uint32_t ToNativeChannel(uint32_t value8, int width, int shift, uint32_t mask)
{
    // The clamp keeps 8 - w from going negative for channels wider than 8 bits. With 5 bits at
    // shift 11, 200 becomes 200 >> 3 = 25, placed at 25 << 11.
    const int w = std::clamp(width, 0, 8);
    return ((value8 >> (8 - w)) << shift) & mask;
}

// Back from a premultiplied display channel to 8 bits: undo the alpha weight inside the mask
// (64-bit, since a 32-bit red times 256 leaves 32 bits), then drop position and width.
uint32_t FromNativeChannel(uint32_t native, uint32_t alpha, int width, int shift, uint32_t mask)
{
    const int w = std::clamp(width, 0, 8);
    // Multiplying by 256 / (alpha + 1) reverses the weighting in ToNative, apart from lost low
    // bits. For a 5-bit channel at alpha 127, 200 was stored as 100 >> 3 = 12; here 12 doubles to
    // 24, and 24 << 3 returns 192.
    const uint64_t unweighted = (uint64_t(native & mask) * 256u / (alpha + 1u)) & mask;
    return uint32_t(unweighted >> shift) << (8 - w);
}

uint32_t ToNative(uint32_t argb, const NativeDisplay& d)
{
    // Weighting by a + 1 and shifting by 8 leaves opaque colours exact, since 255 + 1 is 256. At
    // alpha 0 even 255 becomes 255 >> 8 = 0, so the colour of a fully transparent pixel cannot be
    // recovered from the native copy.
    const uint32_t a = argb >> 24;
    const uint32_t r = (((argb >> 16) & 0xFF) * (a + 1)) >> 8;
    const uint32_t g = (((argb >> 8) & 0xFF) * (a + 1)) >> 8;
    const uint32_t b = ((argb & 0xFF) * (a + 1)) >> 8;
    return (argb & 0xFF000000u) | ToNativeChannel(r, d.mRedBits, d.mRedShift, d.mRedMask) |
           ToNativeChannel(g, d.mGreenBits, d.mGreenShift, d.mGreenMask) |
           ToNativeChannel(b, d.mBlueBits, d.mBlueShift, d.mBlueMask);
}

uint32_t FromNative(uint32_t native, const NativeDisplay& d)
{
    const uint32_t a = native >> 24;
    return (native & 0xFF000000u) | (FromNativeChannel(native, a, d.mRedBits, d.mRedShift, d.mRedMask) << 16) |
           (FromNativeChannel(native, a, d.mGreenBits, d.mGreenShift, d.mGreenMask) << 8) |
           FromNativeChannel(native, a, d.mBlueBits, d.mBlueShift, d.mBlueMask);
}

// Fills one row of a run table from the per-pixel classes, right to left.
void BuildRunRow(const uint8_t* classes, uint8_t* runs, int width)
{
    int length = 0;
    for (int x = width - 1; x >= 0; --x) {
        // The length goes on counting past 255 and only the stored byte is capped. In a uniform
        // row of 300 pixels, entry 0 holds 255 and entry 255 holds 45, so a reader that jumps by
        // the stored value still lands on a correct entry.
        length = (x + 1 < width && classes[x] == classes[x + 1]) ? length + 1 : 1;
        runs[x] = uint8_t(std::min(length, 255));
    }
}

uint8_t AlphaClass(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// Distinct colours in order of first appearance; a sorted side table finds them quickly.
// False on the 257th distinct colour.
bool BuildColorTable(const uint32_t* bits, size_t count, uint8_t* indices, uint32_t* palette)
{
    uint32_t sortedValues[256];
    uint8_t sortedIndex[256];
    int used = 0;
    // Unused entries stay 0, which reads as alpha 0 when the palette is scanned.
    std::fill(palette, palette + 256, 0u);
    // Pictures come in runs of one colour: the last pixel's entry answers most look-ups.
    uint32_t lastValue = 0;
    uint8_t lastIndex = 0;
    // Needed because 0 is a valid colour: without it a first pixel of 0 would match the initial
    // lastValue and never be entered in the palette.
    bool haveLast = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t value = bits[i];
        if (haveLast && value == lastValue) {
            indices[i] = lastIndex;
            continue;
        }
        // The values stay sorted for the binary search, while sortedIndex remembers each one's
        // palette slot. Pixels 9, 4, 9 give the palette 9, 4 and the indices 0, 1, 0, with sorted
        // values 4, 9 and slots 1, 0.
        const int pos = int(std::lower_bound(sortedValues, sortedValues + used, value) - sortedValues);
        haveLast = true;
        lastValue = value;
        if (pos < used && sortedValues[pos] == value) {
            lastIndex = indices[i] = sortedIndex[pos];
            continue;
        }
        // Checked before the insertion, so the shifts below never write past entry 255. On failure
        // the indices and palette are only partly filled and the caller must discard them.
        if (used == 256)
            return false;
        std::copy_backward(sortedValues + pos, sortedValues + used, sortedValues + used + 1);
        std::copy_backward(sortedIndex + pos, sortedIndex + used, sortedIndex + used + 1);
        sortedValues[pos] = value;
        sortedIndex[pos] = uint8_t(used);
        palette[used] = value;
        lastIndex = indices[i] = uint8_t(used);
        ++used;
    }
    return true;
}

}  // namespace

MemoryImage::MemoryImage() : MemoryImage(Quor::GetNativeDisplay()) {}

MemoryImage::MemoryImage(NativeDisplay* display) : mNativeDisplay(display)
{
    if (mNativeDisplay)
        mNativeDisplay->AddMemoryImage(this);
}

// The texture pointer keeps its null default, so the copy does not share the source's texture.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mTextureFlags(other.mTextureFlags),
      mBitsChangedCount(other.mBitsChangedCount),
      mForcedMode(other.mForcedMode),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile),
      mWantDropBits(other.mWantDropBits),
      mWantPal(other.mWantPal),
      mBitsChanged(other.mBitsChanged),
      mNativeDisplay(other.mNativeDisplay)
{
    // A source held only by its native copy or texture is brought back to bits for the copy
    // and returned to that form afterwards.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    const bool madeBits = !source.mBits && !source.mPalette;
    if (madeBits)
        source.GetBits();

    const size_t count = PixelCount();
    if (source.mBits) {
        mBits = NewPixels(count);
        std::copy(source.mBits.get(), source.mBits.get() + count, mBits.get());
    }
    mPalette = CopyArray(source.mPalette, 256);
    mIndices = CopyArray(source.mIndices, count);
    // A palette image's native copy has one entry per palette colour, not per pixel, so its length
    // depends on the source's form.
    mNativeBits = CopyArray(source.mNativeBits, source.mPalette ? 256 : count);
    mAlphaRuns = CopyArray(source.mAlphaRuns, count);
    mAdditiveRuns = CopyArray(source.mAdditiveRuns, count);

    if (madeBits)
        source.FreeBits();
    // Registering comes last: if an allocation above throws, the destructor does not run, and the
    // display would be left with a pointer to a dead image.
    if (mNativeDisplay)
        mNativeDisplay->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    if (mNativeDisplay)
        mNativeDisplay->RemoveMemoryImage(this);
}

size_t MemoryImage::PixelCount() const
{
    if (mWidth <= 0 || mHeight <= 0)
        return 0;
    // Widened before multiplying, since 50000 x 50000 already overflows an int.
    return size_t(mWidth) * size_t(mHeight);
}

void MemoryImage::FreeBits() { mBits.reset(); }

void MemoryImage::FreePalette()
{
    mPalette.reset();
    mIndices.reset();
}

void MemoryImage::FreeRunTables()
{
    mAlphaRuns.reset();
    mAdditiveRuns.reset();
}

uint32_t* MemoryImage::GetPremultipliedNativeBits(const NativeDisplay& display)
{
    if (mNativeBits)
        return mNativeBits.get();
    // Must run while the exact pixels are still here, because DropBits frees them right after this
    // call.
    ScanAlphaFlags();
    if (mPalette) {
        mNativeBits.reset(new uint32_t[256]);
        for (int i = 0; i < 256; ++i)
            mNativeBits[i] = ToNative(mPalette[i], display);
    } else {
        const uint32_t* bits = GetBits();
        const size_t count = PixelCount();
        mNativeBits.reset(new uint32_t[count]);
        for (size_t i = 0; i < count; ++i)
            mNativeBits[i] = ToNative(bits[i], display);
    }
    return mNativeBits.get();
}

uint8_t* MemoryImage::GetAlphaRuns()
{
    ScanAlphaFlags();
    if (mAlphaRuns)
        return mAlphaRuns.get();

    // Alpha from the palette, else from the native copy (same alpha byte), else the bits.
    const uint32_t* source = nullptr;
    // GetBits is avoided for a palette image, since it would expand the palette and free it.
    if (!mPalette)
        source = mNativeBits ? mNativeBits.get() : GetBits();
    const size_t count = PixelCount();
    mAlphaRuns.reset(new uint8_t[count]);
    std::unique_ptr<uint8_t[]> classes(new uint8_t[size_t(std::max(mWidth, 0))]);
    for (int y = 0; y < mHeight; ++y) {
        const size_t row = size_t(y) * size_t(mWidth);
        for (int x = 0; x < mWidth; ++x)
            classes[x] = AlphaClass(mPalette ? mPalette[mIndices[row + x]] : source[row + x]);
        BuildRunRow(classes.get(), mAlphaRuns.get() + row, mWidth);
    }
    return mAlphaRuns.get();
}

uint8_t* MemoryImage::GetAdditiveRuns(const NativeDisplay& display)
{
    if (mAdditiveRuns)
        return mAdditiveRuns.get();
    const uint32_t* native = GetPremultipliedNativeBits(display);
    const size_t count = PixelCount();
    mAdditiveRuns.reset(new uint8_t[count]);
    std::unique_ptr<uint8_t[]> classes(new uint8_t[size_t(std::max(mWidth, 0))]);
    for (int y = 0; y < mHeight; ++y) {
        const size_t row = size_t(y) * size_t(mWidth);
        for (int x = 0; x < mWidth; ++x) {
            const uint32_t pixel = mPalette ? native[mIndices[row + x]] : native[row + x];
            // Tested on the premultiplied colour, so faint pixels count as empty too: red 100 at
            // alpha 1 becomes 100 * 2 >> 8 = 0. The mask leaves out the alpha byte.
            classes[x] = (pixel & 0xFFFFFF) != 0;
        }
        BuildRunRow(classes.get(), mAdditiveRuns.get() + row, mWidth);
    }
    return mAdditiveRuns.get();
}

void MemoryImage::DropBits()
{
    mWantDropBits = true;
    if (mNativeDisplay && mNativeDisplay->Is3D()) {
        // The texture holds the pixels once it exists; until then keep them.
        if (!mTextureData)
            return;
        FreeBits();
        FreePalette();
        return;
    }
    if (!mBits && !mIndices)
        return;
    // Without a display there is no native form to keep the pixels in: keep the bits.
    const NativeDisplay* display = mNativeDisplay;
    if (!display || !display->HasPixelFormat())
        return;
    // For a palette image this makes 256 entries, and the palette and indices stay, since the
    // native entries are still looked up through the indices.
    GetPremultipliedNativeBits(*display);
    FreeBits();
}

void MemoryImage::FreeSoftwareCaches()
{
    // The native copy or the texture may be the only holder of the pixels, so they are brought
    // back before the caches go.
    if (!mBits && !mIndices)
        GetBits();
    mNativeBits.reset();
    FreeRunTables();
}

void MemoryImage::FreeTexture()
{
    if (mNativeDisplay)
        mNativeDisplay->RemoveImageTexture(this);
}

void MemoryImage::FreeDerivedData()
{
    // The software step comes first because it may have to read the pixels back from the texture
    // that the next step removes.
    FreeSoftwareCaches();
    FreeTexture();
}

void MemoryImage::ReapplyLoadFlags()
{
    // The palette comes first, while exact pixels are at hand. After DropBits the conversion might
    // have to start from rounded native values.
    if (mWantPal)
        ConvertToPalette();
    if (mWantDropBits)
        DropBits();
}

void MemoryImage::MarkBitsChanged()
{
    // Callers must hold the pixels as bits or palette at this point, since a native copy that was
    // their only form would be lost below.
    ++mBitsChangedCount;
    mBitsChanged = true;
    mNativeBits.reset();
    FreeRunTables();
}

void MemoryImage::ScanAlphaFlags()
{
    // Forced flags return without clearing mBitsChanged, so the image simply stays marked as
    // unscanned.
    if (!mBitsChanged || mForcedMode)
        return;
    mHasAlpha = false;
    const auto scan = [this](const uint32_t* pixels, size_t count) {
        mHasTrans = false;
        for (size_t i = 0; i < count && !(mHasTrans && mHasAlpha); ++i) {
            const uint32_t a = pixels[i] >> 24;
            if (a == 0)
                mHasTrans = true;
            else if (a != 255)
                mHasAlpha = true;
        }
    };
    if (mBits)
        scan(mBits.get(), PixelCount());
    else if (mPalette)
        scan(mPalette.get(), 256);  // every entry, used or not
    else
        mHasTrans = true;
    mBitsChanged = false;
}

void MemoryImage::FreeNativeCaches()
{
    // Call this while the display still has the format the copy was made in, because GetBits
    // decodes the copy with the display's current format.
    if (!mBits && !mIndices)
        GetBits();
    mNativeBits.reset();
    mAdditiveRuns.reset();  // the alpha runs do not depend on the display
}

void MemoryImage::ClearBits()
{
    // GetBits turns a palette image into plain bits first, so no palette is left to override the
    // cleared pixels.
    if (uint32_t* bits = GetBits())
        std::fill(bits, bits + PixelCount(), 0u);
    MarkBitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool scanNow)
{
    if (bits == mBits.get())
        return;
    // The palette must go, because GetPremultipliedNativeBits and GetAlphaRuns prefer it to the
    // bits and would go on using the old picture.
    FreePalette();
    if (width != mWidth || height != mHeight || !mBits) {
        mWidth = width;
        mHeight = height;
        mBits = NewPixels(PixelCount());
    }
    if (bits)
        std::copy(bits, bits + PixelCount(), mBits.get());
    else
        std::fill(mBits.get(), mBits.get() + PixelCount(), 0u);
    MarkBitsChanged();
    if (scanNow)
        ScanAlphaFlags();
}

void MemoryImage::TakeBits(ImageLib::Pixels bits, int width, int height, bool scanNow)
{
    FreePalette();
    mWidth = width;
    mHeight = height;
    mBits = std::move(bits);
    if (!mBits) {
        // As SetBits without pixels: transparent black.
        mBits = NewPixels(PixelCount());
        std::fill(mBits.get(), mBits.get() + PixelCount(), 0u);
    }
    MarkBitsChanged();
    if (scanNow)
        ScanAlphaFlags();
}

void MemoryImage::TakeBits(ImageLib::DecodedImage& decoded, bool scanNow)
{
    TakeBits(std::move(decoded.mBits), decoded.mWidth, decoded.mHeight, scanNow);
    decoded.mWidth = decoded.mHeight = 0;
}

ImageLib::Pixels MemoryImage::NewPixels(size_t count)
{
    // An empty image still gets one pixel of room, so a null mBits means that the bits are not
    // held, not that the size is zero.
    ImageLib::Pixels pixels = ImageLib::AllocatePixels(std::max<size_t>(count, 1), false);
    if (!pixels)
        throw std::bad_alloc();
    return pixels;
}

void MemoryImage::CreateBlank(int width, int height)
{
    FreeBits();
    // These values last only until the next scan, which MarkBitsChanged makes due unless the flags
    // are forced.
    mHasTrans = true;
    mHasAlpha = true;
    mWidth = width;
    mHeight = height;
    MarkBitsChanged();
}

uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();

    const size_t count = PixelCount();
    mBits = NewPixels(count);
    if (mPalette) {
        for (size_t i = 0; i < count; ++i)
            mBits[i] = mPalette[mIndices[i]];
        FreePalette();
        // This copy holds 256 palette entries; with the palette gone it would be read as one entry
        // per pixel.
        mNativeBits.reset();
    } else if (mNativeBits) {
        // The format of the display at this moment; a 32-bit layout when there is none.
        NativeDisplay fallback;
        const NativeDisplay* display = mNativeDisplay;
        if (!display || !display->HasPixelFormat()) {
            fallback.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
            display = &fallback;
        }
        for (size_t i = 0; i < count; ++i)
            mBits[i] = FromNative(mNativeBits[i], *display);
    } else if (!(mTextureData && mNativeDisplay && mNativeDisplay->RecoverBits(this))) {
        // Reached when no form holds the pixels or the read-back from the texture fails; the image
        // then becomes transparent black.
        std::fill(mBits.get(), mBits.get() + count, 0u);
    }
    return mBits.get();
}

void MemoryImage::ForceAlphaFlags(bool hasTransparency, bool hasPartialAlpha)
{
    // From here on ScanAlphaFlags leaves both flags alone, even when the pixels change.
    mForcedMode = true;
    mHasTrans = hasTransparency;
    mHasAlpha = hasPartialAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile) { mIsVolatile = isVolatile; }

bool MemoryImage::ConvertToPalette()
{
    // Scanned before converting, since the zero padding of a palette with fewer than 256 colours
    // would make an opaque picture count as having transparency.
    ScanAlphaFlags();
    if (mPalette)
        return true;
    const uint32_t* bits = GetBits();
    if (!bits)
        return false;
    const size_t count = PixelCount();
    mIndices.reset(new uint8_t[count]);
    mPalette.reset(new uint32_t[256]);
    if (!BuildColorTable(bits, count, mIndices.get(), mPalette.get())) {
        FreePalette();
        // Clearing the wish stops ReapplyLoadFlags from repeating a conversion that failed for too
        // many colours. The bits are untouched and remain the image's form.
        mWantPal = false;
        return false;
    }
    FreeBits();
    // A per-pixel copy does not fit an image now read through its indices. The run tables may
    // stay, since they are per pixel in both forms.
    mNativeBits.reset();
    mWantPal = true;
    return true;
}

}  // namespace Quor
