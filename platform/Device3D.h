// The 3D device of the stand-in: a software rasteriser of pre-transformed, coloured, textured
// triangles (lists, strips, fans) and line strips onto a video surface, with the render and
// texture-stage states the renderer sets, textures in A8R8G8B8, A4R4G4B4, R5G6B5 and 8-bit
// indices through a palette of 256 colours with alpha, and the
// adapter queries of the 3D test. Every call can be made to fail (VideoFaults.h); a profile lets
// tests describe a weaker device (limits, formats, identity, video memory).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/VideoSurface.h"

namespace plat {

// The pixel format of a texture: flags, bits and masks.
struct TextureLayout {
    bool rgb = true;
    bool hasAlpha = false;
    bool palette8 = false;
    int depth = 32;
    uint32_t alpha = 0;
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;

    static TextureLayout Argb8888() { return {true, true, false, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}; }
    static TextureLayout Argb4444() { return {true, true, false, 16, 0xF000, 0x0F00, 0x00F0, 0x000F}; }
    static TextureLayout Rgb565() { return {true, false, false, 16, 0, 0xF800, 0x07E0, 0x001F}; }
    static TextureLayout Palette8() { return {true, false, true, 8, 0, 0, 0, 0}; }
    bool operator==(const TextureLayout& o) const
    {
        return rgb == o.rgb && hasAlpha == o.hasAlpha && palette8 == o.palette8 && depth == o.depth &&
               alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
    }
};

struct Device3DCaps {
    int minTextureWidth = 1;
    int minTextureHeight = 1;
    int maxTextureWidth = 2048;
    int maxTextureHeight = 2048;
    int maxTextureAspect = 0;  // 0: no limit
    bool alphaPalette = true;  // palette entries carry alpha
};

struct AdapterIdentity {
    uint8_t guid[16] = {};
    std::string driver;
    std::string description;
};

// What the stand-in reports; tests replace it to reach the renderer's and the test's branches.
struct Device3DProfile {
    Device3DCaps caps;
    std::vector<TextureLayout> formats{TextureLayout::Argb8888(), TextureLayout::Argb4444(), TextureLayout::Rgb565(),
                                       TextureLayout::Palette8()};
    AdapterIdentity identity{
        {0x42, 0x72, 0x61, 0x6D, 0x62, 0x6C, 0x65, 0x77, 0x61, 0x79, 0x33, 0x44, 0x00, 0x00, 0x00, 0x01},
        // The software device's driver is the program itself.
        "/proc/self/exe",
        "Brambleway software 3D device"};
    uint32_t videoMemoryBytes = 64u << 20;
};
Device3DProfile GetDevice3DProfile();
void SetDevice3DProfile(const Device3DProfile& profile);
void ResetDevice3DProfile();

VideoResult GetAdapterIdentity(AdapterIdentity& identity);
VideoResult GetAvailableVideoMemory(uint32_t& bytes);

enum class PrimitiveType { LineStrip, TriangleList, TriangleStrip, TriangleFan };

enum class RenderState {
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    Lighting,
    DitherEnable,
    SpecularEnable,
    ZWriteEnable,
    ZEnable,
    CullMode,
    Count
};
enum BlendFactor : uint32_t { kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6 };
enum CullMode : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };

enum class TextureStageState { MinFilter, MagFilter, MipFilter, AlphaOp, AddressU, AddressV, Count };
enum TextureFilter : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };
enum TextureOp : uint32_t { kTopSelectArg1 = 2, kTopModulate = 4 };
enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressClamp = 3 };

// The pre-transformed, lit vertex: position with reciprocal w, diffuse, specular, one
// texture coordinate pair (32 bytes).
struct Vertex3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float tu = 0.0f;
    float tv = 0.0f;
};

// The 256 colours of 8-bit textures, each 0xAARRGGBB.
class Palette3D {
public:
    static constexpr int kEntries = 256;
    explicit Palette3D(const uint32_t* entries) { std::copy(entries, entries + kEntries, entries_); }
    const uint32_t* Entries() const { return entries_; }

private:
    uint32_t entries_[kEntries];
};

// Marks, for each row of a texture, the groups of kClearGroupTexels texels (counted from the
// row's start, the last group possibly shorter) whose alpha is all 0: one byte per group, 1 when
// clear. The fillers pass over such groups without reading them.
constexpr int kClearGroupTexels = 8;
void BuildClearGroups(const uint32_t* texels, int width, int height, std::vector<uint8_t>& groups);

class Texture3D {
public:
    Texture3D(int width, int height, const TextureLayout& layout);
    // The colours of an 8-bit texture; its texels read as 0 until it has one. Fails with
    // invalid parameters on a texture of another format.
    VideoResult SetPalette(const std::shared_ptr<Palette3D>& palette);
    const Palette3D* GetPalette() const { return palette_.get(); }
    VideoResult Lock(uint32_t flags, SurfaceLock& lock);
    VideoResult Unlock();
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const TextureLayout& GetLayout() const { return layout_; }
    // The texels as 0xAARRGGBB, rebuilt after a lock that may have written.
    const uint32_t* Texels();
    // The clear groups of the texels (BuildClearGroups), as current as the last Texels().
    const uint8_t* ClearGroups() const { return clearGroups_.data(); }

private:
    int width_;
    int height_;
    TextureLayout layout_;
    int bytesPerPixel_;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<Palette3D> palette_;
    std::vector<uint32_t> texels_;
    std::vector<uint8_t> clearGroups_;
    bool texelsStale_ = true;
    int lockCount_ = 0;
};

// What one draw call asks of the scan-line fillers.
struct RasterJob {
    uint8_t* bits = nullptr;  // the locked target
    int pitch = 0;
    PixelLayout format;
    int width = 0;
    int height = 0;
    const uint32_t* texels = nullptr;      // 0xAARRGGBB, or null for untextured drawing
    const uint8_t* clearGroups = nullptr;  // the texels' clear groups (BuildClearGroups), or null
    int textureWidth = 0;
    int textureHeight = 0;
    bool blend = false;     // by source alpha
    bool additive = false;  // destination factor one instead of inverse source alpha
    bool filtered = false;  // bilinear sampling
};

// The fillers live above this layer (they are shared with the software 2D drawing), so the
// device is handed them when it is made.
class Rasterizer3D {
public:
    virtual ~Rasterizer3D() = default;
    // Draws `count` vertices as a list of triangles.
    virtual void DrawTriangles(const RasterJob& job, const Vertex3D* vertices, int count) const = 0;
};

class Device3D {
public:
    // A device drawing onto the target, which must be a 16- or 32-bit surface, through the
    // rasteriser (which must outlive the device).
    static VideoResult Create(VideoSurface* target, const Rasterizer3D& rasterizer, std::unique_ptr<Device3D>& device);

    VideoResult GetCaps(Device3DCaps& caps) const;
    VideoResult EnumTextureFormats(std::vector<TextureLayout>& formats) const;
    VideoResult CreateTexture(int width, int height, const TextureLayout& layout, std::shared_ptr<Texture3D>& texture);
    // A palette of Palette3D::kEntries colours for 8-bit textures.
    VideoResult CreatePalette(const uint32_t* entries, std::shared_ptr<Palette3D>& palette);
    VideoResult SetRenderTarget(VideoSurface* target);
    VideoResult BeginScene();
    VideoResult EndScene();
    // Fills the whole target with a 0xAARRGGBB colour.
    VideoResult Clear(uint32_t color);
    VideoResult SetRenderState(RenderState state, uint32_t value);
    uint32_t GetRenderState(RenderState state) const { return renderStates_[int(state)]; }
    VideoResult SetTextureStageState(int stage, TextureStageState state, uint32_t value);
    uint32_t GetTextureStageState(TextureStageState state) const { return stageStates_[int(state)]; }
    VideoResult SetTexture(int stage, const std::shared_ptr<Texture3D>& texture);
    const Texture3D* GetTexture() const { return texture_.get(); }
    VideoResult DrawPrimitive(PrimitiveType type, const Vertex3D* vertices, int count);
    bool InScene() const { return inScene_; }

private:
    explicit Device3D(const Rasterizer3D& rasterizer) : rasterizer_(rasterizer) {}
    // A one-pixel line as pixel-sized quads.
    static void LineToTriangles(const Vertex3D& a, const Vertex3D& b, std::vector<Vertex3D>& out);

    const Rasterizer3D& rasterizer_;
    VideoSurface* target_ = nullptr;  // not owned: the surface outlives the device
    std::shared_ptr<Texture3D> texture_;
    bool inScene_ = false;
    uint32_t renderStates_[int(RenderState::Count)] = {0, kBlendOne, kBlendZero, 1, 0, 0, 1, 1, kCullCounterClockwise};
    uint32_t stageStates_[int(TextureStageState::Count)] = {kFilterPoint,   kFilterPoint, kFilterNone,
                                                            kTopSelectArg1, kAddressWrap, kAddressWrap};
};

}  // namespace plat
