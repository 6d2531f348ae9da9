// An image that may also live on a video surface, in the display's pixel format: every loaded
// picture that is shown and the screen itself. While the 3D renderer is off the surface is the
// copy drawn from and onto; the memory forms (bits, palette, native copy) are brought back from
// it when needed (GetBits) and dropped when it is the only current copy. Transparent pixels
// become the surface's source colour key. Images with translucent pixels never get a surface.
//
// The drawing operations here draw through the memory routines on the image's bits and write
// the changed part back into the surface; the bits are kept as long as nothing else writes the
// surface (its write count tells), so a run of drawing reads the surface back only once. Blits
// between surfaces and software drawing straight into the locked surface replace them where
// they exist.
#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/MemoryImage.h"
#include "platform/VideoSurface.h"

namespace Quor {

class DDInterface;

class DDImage : public MemoryImage {
public:
    explicit DDImage(DDInterface* display);
    ~DDImage() override;
    DDImage(const DDImage&) = delete;

    // --- drawing ---
    bool FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                     int offsetX, int offsetY) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(Span* spans, int count, const Color& color, int drawMode, const uint8_t* coverage,
                               int coverageX, int coverageY, int coverageStride) override;
    void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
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
    void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                          const Color& color, int drawMode, bool fastStretch) override;

    // --- memory forms ---
    void DropBits() override;
    void FreeDerivedData() override;
    void ReapplyLoadFlags() override;
    void MarkBitsChanged() override;
    void ScanAlphaFlags() override;
    void FreeNativeCaches() override;
    void CreateBlank(int width, int height) override;
    // With a surface: its pixels read back (null for the video back buffer or a failed lock).
    uint32_t* GetBits() override;
    bool ConvertToPalette() override;

    // --- surface ---
    virtual void SetSurfaceInVideoMemory(bool inVideoMemory);
    virtual bool GenerateSurface();
    // Drawing by draw mode (normal blends by alpha, additive adds with clamping).
    virtual void FillRectNormal(const Rect& rect, const Color& color);
    virtual void FillRectAdditive(const Rect& rect, const Color& color);
    virtual void BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual void BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual void DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual void DrawLineAAAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual void BltNormalMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual void BltAdditiveMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    // Counted: only the first lock locks the surface (making it when missing), only the last
    // unlock unlocks it. Both refuse while the 3D renderer draws this image.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // Adopts a surface made elsewhere (the display's draw surface, a cursor area); the image
    // takes its size. Such a surface is never dropped by the memory-management operations.
    virtual plat::VideoResult SetSurface(const std::shared_ptr<plat::VideoSurface>& surface);

    // The screen image while the 3D renderer draws it.
    bool UsesD3D() const;
    static bool Check3D(Image* image);
    // Makes the surface when missing; null when none can be made.
    plat::VideoSurface* GetSurface();
    bool HasSurface() const { return mSurface != nullptr; }
    bool CreateSurfaceFromBits();
    void DeleteSurface();
    // Drops every memory form: the surface is then the only copy of the pixels.
    void FreeMemoryCopies();
    int GetLockCount() const { return mLockCount; }
    const plat::SurfaceLock& GetLockInfo() const { return mLockInfo; }
    DDInterface* GetDisplay() const { return mDisplay; }
    bool IsAdoptedSurface() const { return mAdoptedSurface; }
    bool WantsSurface() const { return mSurfaceWanted; }
    void SetSurfaceWanted(bool wanted) { mSurfaceWanted = wanted; }
    void SetVideoBackBuffer(bool isBackBuffer) { mVideoBackBuffer = isBackBuffer; }
    void SetVideoMemoryWanted(bool wanted) { mVideoMemoryWanted = wanted; }

private:
    // Runs a memory drawing routine on the bits and writes what it changed (the area, or the
    // whole image when null) back into the surface.
    void DrawThroughMemory(Image* source, const Rect* area, const std::function<void()>& draw);
    // Writes the bits (all of them, or an area of an image without transparency) into the
    // locked surface in its format, choosing a colour key for the transparent pixels; false
    // when the surface cannot be locked.
    bool WriteBitsToSurface(const Rect* area = nullptr);
    // The bits hold what the surface holds: nothing has written the surface since.
    void MarkBitsInSync() { mSyncedWriteCount = mSurface ? mSurface->GetWriteCount() : 0; }

    DDInterface* mDisplay;
    std::shared_ptr<plat::VideoSurface> mSurface;
    bool mAdoptedSurface = false;
    bool mVideoBackBuffer = false;
    bool mVideoMemoryWanted = false;
    bool mSurfaceWanted = false;
    int mLockCount = 0;
    plat::SurfaceLock mLockInfo;
    bool mKeepSurfaceOnChange = false;  // drawing through memory: the surface gets the result
    uint64_t mSyncedWriteCount = 0;     // the surface's write count when the bits matched it
};

}  // namespace Quor
