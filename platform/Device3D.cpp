/*
 * Drives a software 3D device: callers make textures and palettes, set states, and submit vertices
 * that are expanded into a flat triangle list and handed to a rasteriser writing into the locked
 * target surface. A process-wide profile under a mutex supplies the limits, formats and identity
 * that are reported, and texture creation is checked against it. States are only stored when set;
 * drawing reads them, so the values in force at the draw call count. Drawing must happen between
 * BeginScene and EndScene. Textures keep their raw pixels and convert them to 32-bit texels when a
 * draw first needs them.
 */
#include "platform/Device3D.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/VideoFaults.h"

namespace plat {

namespace {

// Guards gProfile, which the functions below copy in and out whole.
std::mutex gProfileMutex;
Device3DProfile gProfile;

constexpr VideoResult kUnsupported = video_error::D3DERR_CONFLICTINGRENDERSTATE;
constexpr VideoResult kInvalidParams = video_error::DDERR_INVALIDPARAMS;
constexpr VideoResult kNotLocked = video_error::DDERR_NOTLOCKED;
constexpr VideoResult kLocked = video_error::DDERR_LOCKEDSURFACES;
constexpr VideoResult kNotInScene = video_error::D3DERR_SCENE_NOT_IN_SCENE;
constexpr VideoResult kInScene = video_error::D3DERR_SCENE_IN_SCENE;

// A channel of `bits` bits (value already shifted down) widened to eight by repeating its top bits.
uint32_t Widen(uint32_t value, int bits)
{
    // The value moves to the top of the byte and its own bits fill the gap below, so full
    // intensity stays full: 0x1F of 5 bits gives 0xF8 | 0x07 = 0xFF, and 0xA of 4 bits gives 0xAA.
    uint32_t out = value << (8 - bits);
    for (int have = bits; have < 8; have += bits)
        out |= out >> have;
    return out & 0xFF;
}

}  // namespace

// Returns a copy, so a caller can go on using it after the lock is released, even if another
// thread replaces the profile.
Device3DProfile GetDevice3DProfile()
{
    const std::lock_guard<std::mutex> hold(gProfileMutex);
    return gProfile;
}

void SetDevice3DProfile(const Device3DProfile& profile)
{
    const std::lock_guard<std::mutex> hold(gProfileMutex);
    gProfile = profile;
}

void ResetDevice3DProfile() { SetDevice3DProfile(Device3DProfile{}); }

// The fault is taken first, so on failure the caller's identity is left as it was.
VideoResult GetAdapterIdentity(AdapterIdentity& identity)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::GetAdapterIdentity))
        return fault;
    identity = GetDevice3DProfile().identity;
    return kVideoOk;
}

VideoResult GetAvailableVideoMemory(uint32_t& bytes)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::GetAvailableVideoMemory))
        return fault;
    bytes = GetDevice3DProfile().videoMemoryBytes;
    return kVideoOk;
}

// Sizes must be positive, which CreateTexture checks. The pixels start as zeros and the texels
// start stale, so the first Texels() call converts even a texture that was never locked.
Texture3D::Texture3D(int width, int height, const TextureLayout& layout)
    : width_(width),
      height_(height),
      layout_(layout),
      bytesPerPixel_(layout.depth / 8),
      pixels_(size_t(width) * size_t(height) * size_t(layout.depth / 8)),
      texels_(size_t(width) * size_t(height))
{
}

// Locks are counted, so they may nest, and each needs its own Unlock.
VideoResult Texture3D::Lock(uint32_t flags, SurfaceLock& lock)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::LockTexture))
        return fault;
    ++lockCount_;
    // A lock that may write marks the texels stale at once, as the writes themselves go unseen; a
    // read-only lock spares the next draw a conversion.
    if ((flags & kLockReadOnly) == 0)
        texelsStale_ = true;
    lock.bits = pixels_.data();
    // Rows are packed without padding, 20 bytes for 10 texels of 16 bits. Texels() relies on this
    // when it walks the pixels with a single index.
    lock.pitch = width_ * bytesPerPixel_;
    lock.width = width_;
    lock.height = height_;
    lock.format = PixelLayout{layout_.depth, layout_.red, layout_.green, layout_.blue};
    return kVideoOk;
}

VideoResult Texture3D::SetPalette(const std::shared_ptr<Palette3D>& palette)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::SetPalette))
        return fault;
    if (!layout_.palette8)
        return kInvalidParams;
    // The texels hold looked-up colours rather than indices, so a new palette makes them stale
    // although no pixel changed. A null palette is accepted and turns the texels to 0.
    palette_ = palette;
    texelsStale_ = true;
    return kVideoOk;
}

VideoResult Texture3D::Unlock()
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::UnlockTexture))
        return fault;
    if (lockCount_ == 0)
        return kNotLocked;
    --lockCount_;
    return kVideoOk;
}

void BuildClearGroups(const uint32_t* texels, int width, int height, std::vector<uint8_t>& groups)
{
    // Rounds up so that a short last group gets its own byte: a width of 20 gives 3 groups of 8, 8
    // and 4 texels.
    const int perRow = (width + kClearGroupTexels - 1) / kClearGroupTexels;
    groups.assign(size_t(perRow) * size_t(std::max(height, 0)), 0);
    for (int y = 0; y < height; ++y)
        for (int g = 0; g < perRow; ++g) {
            const uint32_t* group = texels + size_t(y) * size_t(width) + size_t(g) * kClearGroupTexels;
            const int count = std::min(kClearGroupTexels, width - g * kClearGroupTexels);
            // Whole texels are ORed together and only the top byte is tested afterwards; it is 0
            // only if the alpha of each texel in the group is 0.
            uint32_t alphas = 0;
            for (int i = 0; i < count; ++i)
                alphas |= group[i];
            groups[size_t(y) * size_t(perRow) + size_t(g)] = (alphas >> 24) == 0 ? 1 : 0;
        }
}

// Converts only when stale. The returned pointer stays valid for the texture's life because
// texels_ is never resized, but a later rebuild overwrites what it points to.
const uint32_t* Texture3D::Texels()
{
    if (!texelsStale_)
        return texels_.data();
    texelsStale_ = false;
    const size_t count = texels_.size();
    if (layout_ == TextureLayout::Argb8888()) {
        for (size_t i = 0; i < count; ++i) {
            // Pixels are stored lowest byte first, so the bytes 10 20 30 FF (hex) become
            // 0xFF302010 whatever the host's byte order.
            const uint8_t* p = &pixels_[i * 4];
            texels_[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    } else if (layout_ == TextureLayout::Argb4444()) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t c = uint32_t(pixels_[i * 2]) | uint32_t(pixels_[i * 2 + 1]) << 8;
            // Each 4-bit channel is doubled into a byte: 0xF84A becomes 0xFF8844AA.
            texels_[i] = Widen(c >> 12, 4) << 24 | Widen((c >> 8) & 0xF, 4) << 16 | Widen((c >> 4) & 0xF, 4) << 8 |
                         Widen(c & 0xF, 4);
        }
    } else if (layout_.palette8) {
        const uint32_t* const entries = palette_ ? palette_->Entries() : nullptr;
        for (size_t i = 0; i < count; ++i)
            texels_[i] = entries ? entries[pixels_[i]] : 0;
    } else {
        // Whatever matched no branch above is read as 5-6-5 with two bytes per texel, so another
        // format needs its own branch before this one. The alpha is forced opaque: 0xF800 becomes
        // 0xFFFF0000.
        for (size_t i = 0; i < count; ++i) {
            const uint32_t c = uint32_t(pixels_[i * 2]) | uint32_t(pixels_[i * 2 + 1]) << 8;
            texels_[i] = 0xFF000000u | Widen(c >> 11, 5) << 16 | Widen((c >> 5) & 0x3F, 6) << 8 | Widen(c & 0x1F, 5);
        }
    }
    // Rebuilt together with the texels so that a filler never skips a group by outdated alphas.
    BuildClearGroups(texels_.data(), width_, height_, clearGroups_);
    return texels_.data();
}

VideoResult Device3D::Create(VideoSurface* target, const Rasterizer3D& rasterizer, std::unique_ptr<Device3D>& device)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::Create3DDevice))
        return fault;
    if (!target || (target->GetFormat().depth != 16 && target->GetFormat().depth != 32))
        return kInvalidParams;
    // The constructor is private, so std::make_unique cannot be used here. The target is set only
    // after the check above, and Clear and DrawPrimitive rely on it being non-null.
    device.reset(new Device3D(rasterizer));
    device->target_ = target;
    return kVideoOk;
}

VideoResult Device3D::GetCaps(Device3DCaps& caps) const
{
    caps = GetDevice3DProfile().caps;
    return kVideoOk;
}

VideoResult Device3D::EnumTextureFormats(std::vector<TextureLayout>& formats) const
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::EnumTextureFormats))
        return fault;
    formats = GetDevice3DProfile().formats;
    return kVideoOk;
}

VideoResult Device3D::CreatePalette(const uint32_t* entries, std::shared_ptr<Palette3D>& palette)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::CreatePalette))
        return fault;
    if (!entries)
        return kInvalidParams;
    // The palette copies its colours, so the caller may release the array afterwards; it must hold
    // Palette3D::kEntries values.
    palette = std::make_shared<Palette3D>(entries);
    return kVideoOk;
}

VideoResult Device3D::CreateTexture(int width, int height, const TextureLayout& layout,
                                    std::shared_ptr<Texture3D>& texture)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::CreateTexture))
        return fault;
    // One copy serves both the size and the format check, so both see the same profile even if it
    // is replaced meanwhile.
    const Device3DProfile profile = GetDevice3DProfile();
    // A device that reports no maximum (0) still takes what it is given.
    const bool tooBig = (profile.caps.maxTextureWidth > 0 && width > profile.caps.maxTextureWidth) ||
                        (profile.caps.maxTextureHeight > 0 && height > profile.caps.maxTextureHeight);
    // The 4096 bound holds even when the profile sets no maximum: with a reported 0, a width of
    // 4096 passes and 4097 fails.
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || tooBig)
        return kInvalidParams;
    if (std::find(profile.formats.begin(), profile.formats.end(), layout) == profile.formats.end())
        return video_error::DDERR_INVALIDPIXELFORMAT;
    texture = std::make_shared<Texture3D>(width, height, layout);
    return kVideoOk;
}

VideoResult Device3D::SetRenderTarget(VideoSurface* target)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::SetRenderTarget))
        return fault;
    if (!target || (target->GetFormat().depth != 16 && target->GetFormat().depth != 32))
        return kInvalidParams;
    // Takes effect from the next Clear or draw. The device does not own the surface, so it must
    // stay alive while it is the target.
    target_ = target;
    return kVideoOk;
}

VideoResult Device3D::BeginScene()
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::BeginScene))
        return fault;
    // Scenes do not nest; a second BeginScene fails and leaves the first one open.
    if (inScene_)
        return kInScene;
    inScene_ = true;
    return kVideoOk;
}

VideoResult Device3D::EndScene()
{
    if (!inScene_)
        return kNotInScene;
    inScene_ = false;
    return kVideoOk;
}

VideoResult Device3D::Clear(uint32_t color)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::Clear3D))
        return fault;
    const PixelLayout& f = target_->GetFormat();
    uint32_t value = color;
    if (f.depth == 16) {
        // Drops the low bits of an 8-bit channel and moves the rest to its mask's place. For
        // 5-6-5, 0xFF8040FF gives 0x8000 | 0x0200 | 0x001F = 0x821F.
        const auto channel = [](uint32_t c8, uint32_t mask) {
            int shift = 0;
            // The test for a zero mask ends the loop for a channel the format lacks; it then has 0
            // bits and contributes 0.
            while (mask && !(mask & 1u)) {
                mask >>= 1;
                ++shift;
            }
            int bits = 0;
            for (uint32_t m = mask; m; m >>= 1)
                ++bits;
            return (c8 >> (8 - bits)) << shift;
        };
        value = channel((color >> 16) & 0xFF, f.red) | channel((color >> 8) & 0xFF, f.green) |
                channel(color & 0xFF, f.blue);
    }
    return target_->ColorFill(nullptr, value);
}

VideoResult Device3D::SetRenderState(RenderState state, uint32_t value)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::SetRenderState))
        return fault;
    if (state >= RenderState::Count)
        return kInvalidParams;
    // Values are not judged here: an unsupported blend factor is refused only by DrawPrimitive,
    // and only with blending enabled.
    renderStates_[int(state)] = value;
    return kVideoOk;
}

VideoResult Device3D::SetTextureStageState(int stage, TextureStageState state, uint32_t value)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::SetTextureStageState))
        return fault;
    // One texture stage is all this device has.
    if (stage != 0 || state >= TextureStageState::Count)
        return kInvalidParams;
    stageStates_[int(state)] = value;
    return kVideoOk;
}

VideoResult Device3D::SetTexture(int stage, const std::shared_ptr<Texture3D>& texture)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::SetTexture))
        return fault;
    if (stage != 0)
        return kInvalidParams;
    // Shares ownership, so a bound texture lives on after the caller lets go of it. Null unbinds,
    // and later draws are untextured.
    texture_ = texture;
    return kVideoOk;
}

// Takes one step per pixel along the longer axis. From (0,0) to (4,2) that is 4 steps, drawing the
// pixels (0,0), (1,1), (2,1) and (3,2). A segment shorter than one pixel adds nothing.
void Device3D::LineToTriangles(const Vertex3D& a, const Vertex3D& b, std::vector<Vertex3D>& out)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    // Written as a negated comparison so that a NaN length is refused too, before the conversion
    // to int; it also caps the vertices one segment can add.
    if (!(length < 65536.0f))
        return;
    const int steps = int(length);
    for (int i = 0; i < steps; ++i) {
        const float t = steps > 0 ? float(i) / float(steps) : 0.0f;
        // The pixel whose centre is nearest the point, as a quad around it; the end point is
        // left out, as the next segment (or nothing) draws it.
        const float px = std::floor(a.x + t * dx + 0.5f), py = std::floor(a.y + t * dy + 0.5f);
        // Colour and depth come from the segment's start and do not blend towards its end.
        Vertex3D corner = a;
        const float xs[6] = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        const float ys[6] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f};
        for (int k = 0; k < 6; ++k) {
            corner.x = px + xs[k];
            corner.y = py + ys[k];
            out.push_back(corner);
        }
    }
}

// Checks the call, turns the primitive into plain triangles, and only then locks the target, so
// the lock is held just for the rasterising.
VideoResult Device3D::DrawPrimitive(PrimitiveType type, const Vertex3D* vertices, int count)
{
    if (const VideoResult fault = TakeVideoFault(VideoCall::DrawPrimitive))
        return fault;
    if (!inScene_)
        return kNotInScene;
    if (!vertices || count < 0)
        return kInvalidParams;
    const uint32_t source = renderStates_[int(RenderState::SrcBlend)];
    const uint32_t dest = renderStates_[int(RenderState::DestBlend)];
    RasterJob job;
    job.blend = renderStates_[int(RenderState::AlphaBlendEnable)] != 0;
    if (job.blend) {
        // The fillers weigh the source by its alpha; a source factor of one differs from that
        // only for sources that are not opaque.
        if ((source != kBlendSrcAlpha && source != kBlendOne) || (dest != kBlendInvSrcAlpha && dest != kBlendOne))
            return kUnsupported;
        job.additive = dest == kBlendOne;
    }
    job.filtered = stageStates_[int(TextureStageState::MagFilter)] == kFilterLinear;

    std::vector<Vertex3D> triangles;
    // Enough for strips and fans, which yield (count - 2) * 3 vertices; line strips may grow past
    // it.
    triangles.reserve(size_t(count) * 3);
    switch (type) {
    case PrimitiveType::TriangleList:
        // Leftover vertices that do not fill a triangle are dropped: 7 vertices draw 2 triangles.
        triangles.assign(vertices, vertices + (count / 3) * 3);
        break;
    case PrimitiveType::TriangleStrip:
        // Odd triangles swap their last two vertices to keep the winding the same throughout:
        // 0,1,2 is followed by 1,3,2.
        for (int i = 0; i + 2 < count; ++i) {
            triangles.push_back(vertices[i]);
            triangles.push_back(vertices[i % 2 == 0 ? i + 1 : i + 2]);
            triangles.push_back(vertices[i % 2 == 0 ? i + 2 : i + 1]);
        }
        break;
    case PrimitiveType::TriangleFan:
        // Each triangle shares the first vertex: 5 vertices give 0,1,2, then 0,2,3, then 0,3,4.
        for (int i = 1; i + 1 < count; ++i) {
            triangles.push_back(vertices[0]);
            triangles.push_back(vertices[i]);
            triangles.push_back(vertices[i + 1]);
        }
        break;
    case PrimitiveType::LineStrip:
        for (int i = 0; i + 1 < count; ++i)
            LineToTriangles(vertices[i], vertices[i + 1], triangles);
        break;
    }
    if (texture_ && type != PrimitiveType::LineStrip) {
        // Texels() must come before ClearGroups(), as it is the call that brings both up to date.
        // Line strips skip this block and draw in plain vertex colour.
        job.texels = texture_->Texels();
        job.clearGroups = texture_->ClearGroups();
        job.textureWidth = texture_->GetWidth();
        job.textureHeight = texture_->GetHeight();
        // Without modulation the alpha is the texture's alone.
        if (stageStates_[int(TextureStageState::AlphaOp)] != kTopModulate)
            for (Vertex3D& v : triangles)
                v.diffuse |= 0xFF000000u;
    }
    // With nothing to draw the call succeeds without touching the target, even one that is locked.
    if (triangles.empty())
        return kVideoOk;
    if (target_->GetLockCount() > 0)
        return kLocked;
    SurfaceLock lock;
    if (const VideoResult result = target_->Lock(kLockWait, lock))
        return result;
    job.bits = lock.bits;
    job.pitch = lock.pitch;
    job.format = lock.format;
    job.width = lock.width;
    job.height = lock.height;
    rasterizer_.DrawTriangles(job, triangles.data(), int(triangles.size()));
    // The pixels are already written by now, so a failure returned here does not mean that nothing
    // was drawn.
    return target_->Unlock();
}

}  // namespace plat
