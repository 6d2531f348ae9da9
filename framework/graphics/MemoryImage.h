// An image whose pixels live in main memory, as 32-bit 0xAARRGGBB words or as 8-bit indices
// into a palette of 256 such words. Beside the pixels it builds, lazily, what the drawing code
// needs: a premultiplied copy in the display's format, two run-length tables and the alpha
// flags. Every change of the pixels ends in MarkBitsChanged, which drops all of them, so nothing
// stale is ever drawn. The software drawing operations live in MemoryImageDraw.cpp,
// MemoryImageBlt.cpp and MemoryImageTransform.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"

namespace Quor {

class NativeDisplay;
struct TextureData;

enum ImageTextureFlags : int {
    TextureFlagMinSubdivide = 1,
    TextureFlagForce64 = 2,
    TextureFlagA4R4G4B4 = 4,
    TextureFlagA8R8G8B8 = 8,
};

class MemoryImage : public Image {
public:
    // Joins the live-image set of the installed display, or of the given one; either may be
    // null, and then the image lives outside any display.
    MemoryImage();
    explicit MemoryImage(NativeDisplay* display);
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    // --- software drawing onto the bits ---
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(Span* spans, int count, const Color& color, int drawMode, const uint8_t* coverage,
                               int coverageX, int coverageY, int coverageStride) override;
    void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;

    // --- drawing at float positions, rotated, stretched and through a matrix ---
    void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
              int drawMode) override;
    void BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltTransformed(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                        int drawMode, const Rect& srcRect, bool linearBlend) override;
    void DrawTexturedTriangles(Image* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                               const Color& color, int drawMode, float offsetX, float offsetY,
                               bool linearBlend) override;
    // The format code under which the triangle fillers draw into the bits.
    int TriangleFormatCode() const;

    // --- pixel forms and derived data ---
    // Premultiplied pixels (or 256 palette entries) in the display's format, alpha in bits 24-31.
    // Returns the copy already made, whatever display it was made for.
    virtual uint32_t* GetPremultipliedNativeBits(const NativeDisplay& display);
    // One byte per pixel: pixels from it to the end of its run of equal alpha class
    // (0: alpha 0, 1: alpha 255, 2: other) in its row, capped at 255.
    virtual uint8_t* GetAlphaRuns();
    // The same with the classes "native colour is zero" and "is not".
    virtual uint8_t* GetAdditiveRuns(const NativeDisplay& display);
    virtual void DropBits();
    virtual void FreeSoftwareCaches();
    virtual void FreeTexture();
    virtual void FreeDerivedData();
    virtual void ReapplyLoadFlags();
    virtual void MarkBitsChanged();
    virtual void ScanAlphaFlags();
    virtual void FreeNativeCaches();
    virtual void ClearBits();
    virtual void SetBits(const uint32_t* bits, int width, int height, bool scanNow);
    // Takes decoded pixels (width x height) as they are, without a copy.
    void TakeBits(ImageLib::Pixels bits, int width, int height, bool scanNow);
    // Takes a decoded image's pixels and size; the image is left without pixels.
    void TakeBits(ImageLib::DecodedImage& decoded, bool scanNow);
    virtual void CreateBlank(int width, int height);
    // The 32-bit pixels, brought back from whatever form holds them (zeros when none does).
    virtual uint32_t* GetBits();
    virtual void ForceAlphaFlags(bool hasTransparency, bool hasPartialAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool ConvertToPalette();

    // --- state as it stands (nothing rebuilt or rescanned) ---
    bool HasBits() const { return mBits != nullptr; }
    bool HasPalette() const { return mPalette != nullptr; }
    bool HasNativeCopy() const { return mNativeBits != nullptr; }
    bool HasAlphaRuns() const { return mAlphaRuns != nullptr; }
    bool HasAdditiveRuns() const { return mAdditiveRuns != nullptr; }
    bool AreAlphaFlagsForced() const { return mForcedMode; }
    const uint32_t* GetPalette() const { return mPalette.get(); }
    const uint8_t* GetIndices() const { return mIndices.get(); }
    bool HasTransparency() const { return mHasTrans; }
    bool HasPartialAlpha() const { return mHasAlpha; }
    bool IsVolatile() const { return mIsVolatile; }
    bool WantsDropBits() const { return mWantDropBits; }
    bool WantsPalette() const { return mWantPal; }
    // Load flags, set by the resource manager; applied by ReapplyLoadFlags and DropBits.
    void SetWantDropBits(bool want) { mWantDropBits = want; }
    void SetWantPalette(bool want) { mWantPal = want; }
    int GetChangeCount() const { return mBitsChangedCount; }
    NativeDisplay* GetNativeDisplay() const { return mNativeDisplay; }

    TextureData* mTextureData = nullptr;  // made and freed by the 3D side
    int mTextureFlags = 0;                // ImageTextureFlags, set by the resource manager

protected:
    // The renderer reads pixels back from textures into the bits while GetBits is rebuilding them.
    friend class D3DInterface;
    // A display that goes first cuts its images loose.
    friend class NativeDisplay;

    size_t PixelCount() const;
    void FreeBits();
    void FreePalette();
    void FreeRunTables();

    // Room for count pixels, never null (count 0 gives room for one); throws when memory runs out.
    static ImageLib::Pixels NewPixels(size_t count);

    ImageLib::Pixels mBits;                   // width x height, row-major; may be null
    int mBitsChangedCount = 0;                // textures record the count they were made from
    std::unique_ptr<uint32_t[]> mPalette;     // 256 entries, only together with the indices
    std::unique_ptr<uint8_t[]> mIndices;      // width x height
    bool mForcedMode = false;                 // the alpha flags were forced: scanning leaves them
    bool mHasTrans = false;                   // some pixel has alpha 0
    bool mHasAlpha = false;                   // some pixel has alpha 1..254
    bool mIsVolatile = false;                 // the pixels change often (surface blitters)
    bool mWantDropBits = false;               // load flag: give up the bits once a copy exists
    bool mWantPal = false;                    // load flag: keep as a palette
    std::unique_ptr<uint32_t[]> mNativeBits;  // width x height, or 256 for a palette image
    std::unique_ptr<uint8_t[]> mAlphaRuns;
    std::unique_ptr<uint8_t[]> mAdditiveRuns;
    bool mBitsChanged = false;                // the alpha flags are stale
    NativeDisplay* mNativeDisplay = nullptr;  // whose live-image set holds this; may be null
};

}  // namespace Quor
