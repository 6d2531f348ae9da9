// The program's one display: the video device of the main window, windowed or full screen, the
// draw surface every frame is drawn into and the screen image over it, the presenting of each
// frame (Redraw), the software mouse cursor drawn over the presented picture, and the hooks of
// the 3D renderer and its start-up test. The display lock guards the surfaces, the cursor, the
// creation of surface images and the set of live surface images; the application takes it too
// for its own image sets.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/AspectRatio.h"
#include "framework/core/CriticalLock.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/Rect.h"
#include "platform/VideoDevice.h"
#include "platform/VideoWindow.h"

namespace Quor {

class DDImage;
class DDInterface;
class Image;
class Matrix3;
class MemoryImage;
struct Color;
struct TriVertex;

enum DisplayInitResult {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
};

// The application's settings that the display reads.
struct DisplaySettings {
    int width = 640;
    int height = 480;
    int depth = 16;
    bool waitForVSync = false;
    bool paceBySleeping = true;  // windowed frames are paced by sleeping: no waiting for the blank
    bool popupMode = false;
    bool displayDrawsCursor = true;
    bool chose3DExplicitly = false;
    bool test3DAutomatically = false;
    int minVideoMemoryMB = 6;
    int recommendedVideoMemoryMB = 14;
    bool stretch = false;
    bool widenWindow = false;
    AspectRatio widenAspect{4, 3};
};

// What the display needs of the application object.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual const DisplaySettings& GetDisplaySettings() const = 0;
    // Where the logical screen is shown inside the display or the window.
    virtual void SetPicturePlacement(const Rect& picture) = 0;
    virtual void SetVSyncBroken(bool broken) = 0;
    // The 3D test gave a fresh verdict.
    virtual void On3DTestDone() {}
};

// The 3D renderer as the display drives it and as the screen image draws through it.
class Renderer3D {
public:
    virtual ~Renderer3D() = default;
    virtual void Cleanup() = 0;
    virtual bool AttachToDisplay(DDInterface* display) = 0;
    virtual void EndFrame() = 0;
    // Empty while no 3D call has failed since the renderer was attached.
    virtual std::string GetLastError() const = 0;
    virtual void RemoveImageTexture(MemoryImage* image) = 0;
    // Reads an image's pixels back from its texture; false when there is none or it is stale.
    virtual bool RecoverBits(MemoryImage* image) = 0;

    // --- drawing onto the screen; each returns false, drawing nothing, without a scene or a
    // texture. A null clip means the whole screen.
    virtual bool Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                     bool linearFilter) = 0;
    virtual bool BltClipF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                          const Color& color, int drawMode) = 0;
    virtual bool BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                           int drawMode) = 0;
    virtual bool StretchBlt(const Rect& destRect, const Rect& srcRect, MemoryImage* image, const Rect* clip,
                            const Color& color, int drawMode, bool fastStretch, bool mirror) = 0;
    virtual bool BltRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                            const Color& color, int drawMode, float centerX, float centerY, double angle) = 0;
    // The matrix acts about the image's centre when aboutCenter is set, else about its corner.
    virtual bool BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                const Rect& srcRect, const Matrix3& matrix, bool linearFilter, float x, float y,
                                bool aboutCenter) = 0;
    virtual bool DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) = 0;
    virtual bool FillRect(const Rect& rect, const Color& color, int drawMode) = 0;
    virtual bool FillPoly(const int (*points)[2], int count, const Rect* clip, const Color& color, int drawMode,
                          int offsetX, int offsetY) = 0;
    virtual bool DrawTrianglesTex(MemoryImage* image, const TriVertex (*triangles)[3], int count, const Color& color,
                                  int drawMode, float offsetX, float offsetY, bool linearFilter) = 0;
};

// The 3D hardware test as the display runs it.
class Renderer3DTester {
public:
    virtual ~Renderer3DTester() = default;
    virtual void SetMemoryLimits(int minimumMB, int recommendedMB) = 0;
    virtual void TestD3D(plat::VideoDevice* device, plat::VideoWindow* window) = 0;
    virtual bool HasFreshVerdict() const = 0;
    virtual bool HasFailureReason() const = 0;
    virtual bool HasWarning() const = 0;
};

// Set by every surface creation from the primary's masks: blue < green < red.
extern std::atomic<bool> gRGBOrder;

// The name of a video, 3D or sound result code, or the code in hexadecimal.
std::string HResultToErrorName(plat::VideoResult result);
// Aspect ratio b is narrower than a.
bool IsAspectNarrower(const AspectRatio& a, const AspectRatio& b);

class DDInterface : public NativeDisplay {
public:
    using TesterFactory = std::function<std::unique_ptr<Renderer3DTester>()>;

    // The renderer and the tester factory may be null: 3D then never comes on.
    explicit DDInterface(DisplayHost* host, std::unique_ptr<Renderer3D> renderer = nullptr,
                         TesterFactory testerFactory = nullptr);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    DisplayInitResult Init(plat::VideoWindow* window, bool windowed);
    static std::string ResultToString(int code);
    // For a failed result: records "label: error name" as the last error and returns true.
    bool CheckResult(const char* label, plat::VideoResult result);
    DDImage* GetScreenImage() const { return mScreenImage.get(); }
    plat::VideoResult CreateSurface(const plat::SurfaceDesc& desc, std::shared_ptr<plat::VideoSurface>& surface);
    void ClearSurface(plat::VideoSurface* surface);
    bool RunD3DTest(plat::VideoWindow* window);
    void CreateScreenImage(bool useVideoMemoryBuffer);
    void RegisterSurfaceImage(DDImage* image);
    void UnregisterSurfaceImage(DDImage* image);
    void RemoveImageTexture(MemoryImage* image) override;
    bool RecoverBits(MemoryImage* image) override;
    void Cleanup();
    // Presents the draw surface; rect null means the whole picture.
    bool Redraw(const Rect* rect = nullptr);
    bool SetCursorImage(Image* image);
    Image* GetCursorImage() const { return mCursorImage; }
    // Safe from the cursor thread.
    void SetCursorPos(int x, int y);
    // Where the next present draws the cursor, without drawing it now (safe from any thread).
    void StoreCursorPos(int x, int y)
    {
        mRequestedCursorX = x;
        mRequestedCursorY = y;
    }
    // Where the cursor was last drawn (safe from the cursor thread).
    void GetDrawnCursorPos(int& x, int& y);
    // Shows what the cursor thread drew onto the primary since the last present (main thread).
    void PresentPendingCursor();
    // The window lost what it showed (exposed): the next present draws the whole picture.
    void MarkWindowStale();

    bool IsReady() const { return mReady; }
    // Null when this display was made without one.
    Renderer3D* GetRenderer() const { return mRenderer.get(); }
    // The 3D hardware test of the last initialisation, or null when none ran.
    const Renderer3DTester* GetTester() const { return mTester.get(); }
    bool IsWindowed() const { return mWindowed; }
    bool IsLetterboxed() const { return mLetterbox; }
    const std::string& GetLastError() const { return mLastError; }
    int GetDrawWidth() const { return mDrawWidth; }
    int GetDrawHeight() const { return mDrawHeight; }
    int GetDisplayWidth() const { return mDisplayWidth; }
    int GetDisplayHeight() const { return mDisplayHeight; }
    const Rect& GetPictureRect() const { return mPictureRect; }
    unsigned GetRefreshRate() const { return mRefreshRate; }
    int GetRefreshPeriod() const { return mRefreshPeriod; }
    const std::vector<int>& GetSaturationTable(int channel) const { return mSaturation[channel]; }
    plat::VideoSurface* GetPrimarySurface() const { return mPrimary.get(); }
    plat::VideoSurface* GetDrawSurface() const { return mDrawSurface.get(); }
    plat::VideoSurface* GetBackBuffer() const { return mBackBuffer.get(); }
    plat::VideoDevice* GetDevice() const { return mDevice.get(); }
    bool IsCursorOnScreen() const { return mCursorOnScreen; }
    // One of the two images over the saved areas under the software cursor.
    bool IsCursorAreaImage(const Image* image) const;
    // A copy of the set of live surface images (entering it needs no display lock).
    std::set<DDImage*> GetSurfaceImages();

private:
    void BuildSaturationTables();
    DisplayInitResult CreateDrawSurfaceAndClipper(plat::VideoWindow* window, const char* surfaceLabel,
                                                  const char* clipperLabel);
    void DrawCursorTo(plat::VideoSurface* surface, bool toScreen);
    void MoveCursorTo(plat::VideoSurface* surface, int x, int y);
    void RestoreCursorArea(plat::VideoSurface* surface);
    // The cursor square around (x, y) clipped to the picture: the part in area coordinates and
    // where it lies on the target.
    bool CursorRects(int x, int y, bool toScreen, Rect& area, Rect& target) const;
    // Blits the surface's target rectangle into an area surface, retrying once clipped to the
    // primary's bounds.
    bool SaveArea(plat::VideoSurface* surface, plat::VideoSurface* areaSurface, Rect area, Rect target);
    void DrawCursorImage(DDImage* target, int x, int y);
    plat::VideoResult PresentWindowed(const plat::VideoRect& source, const plat::VideoRect& dest);

    DisplayHost* mHost;
    std::unique_ptr<Renderer3D> mRenderer;
    TesterFactory mTesterFactory;
    std::unique_ptr<Renderer3DTester> mTester;
    std::atomic<bool> mRedrawing{false};
    std::unique_ptr<plat::VideoDevice> mDevice;
    std::shared_ptr<plat::VideoSurface> mPrimary;
    std::shared_ptr<plat::VideoSurface> mBackBuffer;
    std::shared_ptr<plat::VideoSurface> mDrawSurface;
    int mDrawWidth = 0;
    int mDrawHeight = 0;
    AspectRatio mAppAspect;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    AspectRatio mDesktopAspect;
    bool mLetterbox = false;
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    AspectRatio mDisplayAspect;
    Rect mPictureRect;
    int mRequestedDepth = 0;
    unsigned mRefreshRate = 60;
    int mRefreshPeriod = 16;
    int mVBlankMisses = 0;
    std::vector<int> mSaturation[3];
    bool mReady = false;
    plat::VideoWindow* mWindow = nullptr;
    bool mWindowed = false;
    std::unique_ptr<DDImage> mScreenImage;
    std::set<DDImage*> mSurfaceImages;
    bool mVideoMemoryBuffer = false;
    int mCursorAreaWidth = 64;
    int mCursorAreaHeight = 64;
    // Written by the cursor thread without the lock (a redraw picks them up).
    std::atomic<int> mRequestedCursorX{0};
    std::atomic<int> mRequestedCursorY{0};
    int mDrawnCursorX = 0;
    int mDrawnCursorY = 0;
    Image* mCursorImage = nullptr;
    bool mCursorOnScreen = false;
    std::shared_ptr<plat::VideoSurface> mOldAreaSurface;
    std::shared_ptr<plat::VideoSurface> mNewAreaSurface;
    std::unique_ptr<DDImage> mOldAreaImage;
    std::unique_ptr<DDImage> mNewAreaImage;
    std::string mLastError;
};

}  // namespace Quor
