// An image that may also live on a video surface, in the display's pixel format: every loaded
// picture that is shown and the screen itself. While the 3D renderer is off the surface is the
// copy drawn from and onto; the memory forms (bits, palette, native copy) are brought back from
// it when needed (GetBits) and dropped when it is the only current copy. Transparent pixels
// become the surface's source colour key. Images with translucent pixels never get a surface.
//
// Drawing picks one of three ways (DDImage.cpp): the 3D renderer for the 3D screen, the memory
// routines on the bits for an image that keeps its pixels in memory (translucent or keyed
// pixels, or a 3D display), or software drawing straight into the locked surface
// (DDImageSoftware.cpp, DDImageBlt.cpp, DDImageTransform.cpp), after which the surface is the
// only copy and the memory forms are dropped.
#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/LockedSurface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/VideoSurface.h"

namespace Quor {

class DDInterface;
class Renderer3D;

class DDImage : public MemoryImage {
public:
    explicit DDImage(DDInterface* display);
    ~DDImage() override;
    DDImage(const DDImage&) = delete;

    // --- drawing ---
    bool FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode, int offsetX,
                     int offsetY) override;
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
    bool UsesD3D() const override;
    // The display's 3D renderer, or null.
    Renderer3D* Renderer() const;
    static bool Check3D(Image* image);
    // The source as a memory image, or null when it is none or is a surface image whose
    // surface cannot be read back.
    static MemoryImage* ReadableSource(Image* source);
    // Makes the surface when missing; null when none can be made.
    plat::VideoSurface* GetSurface();
    bool HasSurface() const { return mSurface != nullptr; }
    bool CreateSurfaceFromBits();
    void DeleteSurface();
    // Drops every memory form: the surface is then the only copy of the pixels. Without a
    // surface the memory forms are the only copy and stay.
    void FreeMemoryCopies();
    // DirectDraw's blit of a source rectangle (x, y, width, height) of the source's surface
    // onto this surface, stretched to the destination rectangle; a held software lock is
    // released around it. False when a held lock could not be taken again.
    bool DirectDrawBlt(DDImage* source, const Rect& destRect, const Rect& srcRect);
    int GetLockCount() const { return mLockCount; }
    const plat::SurfaceLock& GetLockInfo() const { return mLockInfo; }
    DDInterface* GetDisplay() const { return mDisplay; }
    bool IsAdoptedSurface() const { return mAdoptedSurface; }
    bool WantsSurface() const { return mSurfaceWanted; }
    void SetSurfaceWanted(bool wanted) { mSurfaceWanted = wanted; }
    void SetVideoBackBuffer(bool isBackBuffer) { mVideoBackBuffer = isBackBuffer; }
    void SetVideoMemoryWanted(bool wanted) { mVideoMemoryWanted = wanted; }

private:
    // The pixels stay in memory (translucent or keyed pixels, or a 3D display): drawn there.
    bool KeptInMemory() const;
    // Locks the surface (making it when missing) and describes it; false draws nothing. With
    // `backBufferDraws` false the video back buffer is refused too.
    bool BeginSurfaceDraw(LockedSurface& target, bool backBufferDraws = false);
    // Cuts a blit to both images and locks; false (unlocked) when nothing is left to draw.
    bool BeginBlt(LockedSurface& target, const MemoryImage& source, int& x, int& y, Rect& src, bool mirror);
    // The run, opaque-copy and volatile blits, left to right or mirrored.
    void SoftwareBlt(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
    void AdditiveBlt(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
    void DispatchLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode, bool antiAliased);
    void PlainLine(double x1, double y1, double x2, double y2, const Color& color, bool additive);
    void CoverageFill(const Span* spans, int count, const Color& color, const uint8_t* coverage, int coverageX,
                      int coverageY, int coverageStride);
    void RotatedBltSoftware(MemoryImage* source, float x, float y, const Rect& srcRect, const Rect& clip,
                            const Color& color, bool additive, double angle, float centerX, float centerY);
    void NearestStretch(MemoryImage* source, const Rect& dest, const DoubleRect& srcPart, const Color& color,
                        bool additive, bool mirror);
    // Triangles on the locked surface; `draw` gets the first pixel, pitch and format code.
    void TrianglesOnSurface(const std::function<void(uint8_t*, int, int)>& draw);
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
    uint64_t mSyncedWriteCount = 0;  // the surface's write count when the bits matched it
};

}  // namespace Quor
