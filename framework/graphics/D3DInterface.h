// The 3D renderer: a device on the display's draw surface that turns every image drawn onto the
// screen into textures and draws images, lines, rectangles, polygons and textured triangles as
// pre-transformed vertices with alpha blending. Every device call that can fail is checked;
// the last failure's text is kept for the display, which turns 3D off at its next present.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TextureData.h"
#include "platform/Device3D.h"

namespace plat {
class SettingsStore;
}

namespace Quor {

class MemoryImage;

class D3DInterface : public Renderer3D {
public:
    // Failures are also written to "Test3D\RuntimeError" of the settings, when given.
    explicit D3DInterface(plat::SettingsStore* settings = nullptr);
    // Where a failed call's text goes ("Test3D\\RuntimeError"); without one it is written to
    // the settings store directly.
    void SetRuntimeErrorWriter(std::function<void(const std::string&)> writer) { mErrorWriter = std::move(writer); }
    ~D3DInterface() override;
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    // --- what the display drives ---
    bool AttachToDisplay(DDInterface* display) override;
    void Cleanup() override;
    void EndFrame() override;
    std::string GetLastError() const override { return gLastError; }
    void RemoveImageTexture(MemoryImage* image) override;

    // The window whose minimising stops drawing, and whose client area is the viewport.
    void SetWindow(plat::VideoWindow* window) { mWindow = window; }
    bool BeginFrame();
    bool CheckResult(const char* label, plat::VideoResult result);

    // --- drawing; each returns false, drawing nothing, without a scene or a texture ---
    bool Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
             bool linearFilter) override;
    bool BltClipF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color,
                  int drawMode) override;
    bool BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                   int drawMode) override;
    bool StretchBlt(const Rect& destRect, const Rect& srcRect, MemoryImage* image, const Rect* clip, const Color& color,
                    int drawMode, bool fastStretch, bool mirror) override;
    bool BltRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color,
                    int drawMode, float centerX, float centerY, double angle) override;
    bool BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode, const Rect& srcRect,
                        const Matrix3& matrix, bool linearFilter, float x, float y, bool aboutCenter) override;
    bool DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    bool FillRect(const Rect& rect, const Color& color, int drawMode) override;
    bool FillPoly(const int (*points)[2], int count, const Rect* clip, const Color& color, int drawMode, int offsetX,
                  int offsetY) override;
    bool DrawTrianglesTex(MemoryImage* image, const TriVertex (*triangles)[3], int count, const Color& color,
                          int drawMode, float offsetX, float offsetY, bool linearFilter) override;

    bool CreateImageTexture(MemoryImage* image);
    bool RecoverBits(MemoryImage* image) override;

    // --- state, for the display's statistics and for tests ---
    plat::Device3D* GetDevice() const { return mDevice.get(); }
    bool IsSceneOpen() const { return mSceneOpen; }
    size_t TexturedImageCount() const { return mImages.size(); }

    static std::string gLastError;
    static bool gRenderTargetFailed;
    static int gTextureFormats;
    static bool gLinearFilter;
    static TextureLimits gLimits;

private:
    bool CreateDevice();
    void SetViewportToWindow();
    void SetDrawMode(int drawMode);
    void SetLinearFilter(bool on);
    bool CreateTextures(MemoryImage* image, TextureData& data);
    plat::VideoResult CreateTextureSurface(int width, int height, int format,
                                           std::shared_ptr<plat::Texture3D>& texture);
    void UploadTexturePiece(MemoryImage* image, plat::Texture3D& texture, int x, int y, int format);
    // Prepares a textured draw: scene, texture, draw mode, filter.
    bool PrepareTextured(MemoryImage* image, int drawMode, bool linearFilter);
    // A strip, or a clipped fan when a corner lies outside the clip.
    void DrawQuad(const TLVertex (&corners)[4], const Rect* clip, const char* label);
    void DrawPolyClipped(const Rect& clip, std::vector<TLVertex> polygon);

    plat::SettingsStore* mSettings;
    std::function<void(const std::string&)> mErrorWriter;
    DDInterface* mDisplay = nullptr;
    plat::VideoWindow* mWindow = nullptr;
    plat::VideoSurface* mDrawSurface = nullptr;  // the display's
    std::unique_ptr<plat::Device3D> mDevice;
    int mViewport[4] = {0, 0, 0, 0};
    bool mSceneOpen = false;
    std::set<MemoryImage*> mImages;
};

// Sutherland-Hodgman passes on a vertex list in place, exposed for tests.
void ClipPolyLow(std::vector<TLVertex>& polygon, float TLVertex::*coordinate, float limit);
void ClipPolyHigh(std::vector<TLVertex>& polygon, float TLVertex::*coordinate, float limit);
TLVertex InterpolateVertex(const TLVertex& p, const TLVertex& c, float t);
void ClipToUnitSquare(std::vector<TLVertex>& polygon);

}  // namespace Quor
