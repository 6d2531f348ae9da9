/*
 * Draws images, triangles, lines and filled shapes through a 3D device onto the display's draw
 * surface. A drawing call opens the scene if needed, brings the image's texture up to date, sets
 * blending and filtering, and sends vertices already in screen coordinates. An image may be spread
 * over a grid of texture pieces, so image drawing is split along the same grid. The texture data
 * hangs on the image but is created and deleted here, with mImages listing the images that have
 * some. Formats, limits, filter state and last error are static and shared by all instances.
 */
#include "framework/graphics/D3DInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/CriticalLock.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SoftRasterizer3D.h"
#include "platform/SettingsStore.h"

namespace Quor {

std::string D3DInterface::gLastError;
// Outcome of the latest attempt to set the render target in BeginFrame.
bool D3DInterface::gRenderTargetFailed = false;
// One bit for each texture format that may be used; a bit is taken away when the device turns out
// not to support that format.
int D3DInterface::gTextureFormats = 0;
// The filter last set on the device, kept so that SetLinearFilter can skip calls that change
// nothing.
bool D3DInterface::gLinearFilter = false;
TextureLimits D3DInterface::gLimits;

namespace {

constexpr size_t kTrianglesPerBatch = 100;

uint32_t Pack(const Color& color) { return uint32_t(color.ToInt()); }

TLVertex MakeVertex(float x, float y, uint32_t color, float u = 0.0f, float v = 0.0f)
{
    TLVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = color;
    vertex.tu = u;
    vertex.tv = v;
    return vertex;
}

// The pixel of an image (its bits, or its palette entry) as 0xAARRGGBB.
uint32_t SourcePixel(const uint32_t* bits, const uint8_t* indices, const uint32_t* palette, size_t index)
{
    return bits ? bits[index] : palette[indices[index]];
}

int BytesPerTexel(int format) { return format == TextureFormatPalette8 ? 1 : format == TextureFormatA8R8G8B8 ? 4 : 2; }

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. 0xFF8040 becomes 0xFC08,
// and From565 turns that back into 0xFFF88040, with the low bits lost.
uint16_t To565(uint32_t c) { return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F)); }

// Each 4-bit channel moves to the upper half of its byte and the lower half stays 0, so 0xFFFF
// comes back as 0xF0F0F0F0.
uint32_t From4444(uint32_t c)
{
    return (c & 0xF000) << 16 | (c & 0x0F00) << 12 | (c & 0x00F0) << 8 | (c & 0x000F) << 4;
}

uint32_t From565(uint32_t c) { return 0xFF000000u | (c & 0xF800) << 8 | (c & 0x07E0) << 5 | (c & 0x001F) << 3; }

// Walks the source rect in bands, rows from its top and columns from its left, each step as
// wide and high as one piece allows.
template <typename DrawPart>
void ForEachPart(const TextureData& data, const Rect& srcRect, DrawPart drawPart)
{
    for (int dy = 0; dy < srcRect.mHeight;) {
        int bandHeight = srcRect.mHeight - dy;
        for (int dx = 0; dx < srcRect.mWidth;) {
            int width = srcRect.mWidth - dx, height = srcRect.mHeight - dy;
            const TexturePart part = data.GetTexture(srcRect.mX + dx, srcRect.mY + dy, width, height);
            // A step of zero would keep the loops from ever ending, so the walk stops here and the
            // rest of the rectangle is not drawn.
            if (!part.piece || width <= 0 || height <= 0)
                return;
            drawPart(dx, dy, width, height, part);
            // The last part of the band sets how far down the next band starts, so the parts side
            // by side in a band are expected to have the same height.
            bandHeight = height;
            dx += width;
        }
        dy += bandHeight;
    }
}

}  // namespace

D3DInterface::D3DInterface(plat::SettingsStore* settings) : mSettings(settings) {}

D3DInterface::~D3DInterface() { Cleanup(); }

// Returns true on failure, not on success. The text goes to the error writer if there is one,
// otherwise to the settings, and in either case stays in gLastError. Many drawing calls ignore the
// result: they report the error and carry on.
bool D3DInterface::CheckResult(const char* label, plat::VideoResult result)
{
    if (!plat::VideoFailed(result))
        return false;
    gLastError = std::string(label) + ": " + HResultToErrorName(result);
    if (mErrorWriter)
        mErrorWriter(gLastError);
    else if (mSettings)
        mSettings->WriteString("Test3D", "RuntimeError", gLastError);
    return true;
}

// A missing display or draw surface is reported as an invalid object and no device is created.
bool D3DInterface::AttachToDisplay(DDInterface* display)
{
    gLastError.clear();
    mDisplay = display;
    mDrawSurface = display ? display->GetDrawSurface() : nullptr;
    if (!mDrawSurface) {
        CheckResult("Query DrawSurface", plat::video_error::DDERR_INVALIDOBJECT);
        return false;
    }
    return CreateDevice();
}

bool D3DInterface::CreateDevice()
{
    if (CheckResult("CreateDevice IID_IDirect3DHALDevice",
                    plat::Device3D::Create(mDrawSurface, SoftRasterizer3D::Instance(), mDevice)))
        return false;
    plat::Device3DCaps caps;
    if (CheckResult("", mDevice->GetCaps(caps)))
        return false;
    // If the device states no maximum texture width, the defaults of TextureLimits stay in force.
    TextureLimits limits;
    if (caps.maxTextureWidth != 0) {
        // A minimum below 1 is raised to 1, and a maximum is capped at 1024 even if the device
        // allows more. An aspect of 0 is taken as no limit and replaced by 65536.
        limits.minWidth = std::max(caps.minTextureWidth, 1);
        limits.minHeight = std::max(caps.minTextureHeight, 1);
        limits.maxWidth = std::min(caps.maxTextureWidth, 1024);
        limits.maxHeight = std::min(caps.maxTextureHeight, 1024);
        limits.maxAspect = caps.maxTextureAspect == 0 ? 65536 : caps.maxTextureAspect;
    }
    gLimits = limits;
    gLinearFilter = false;
    std::vector<plat::TextureLayout> formats;
    // If the enumeration fails, no bits are set, and CreateTextures then falls back to the 4444
    // format.
    gTextureFormats = 0;
    if (!plat::VideoFailed(mDevice->EnumTextureFormats(formats)))
        for (const plat::TextureLayout& layout : formats)
            gTextureFormats |= PixelFormatToTextureFormat(layout);
    // Palette textures are used only if palette entries can carry alpha, since an image with
    // transparency may be uploaded that way too.
    if (!caps.alphaPalette)
        gTextureFormats &= ~TextureFormatPalette8;
    SetViewportToWindow();
    mDevice->Clear(0xFF000000u);
    return true;
}

void D3DInterface::SetViewportToWindow()
{
    int width = mDrawSurface ? mDrawSurface->GetWidth() : 0, height = mDrawSurface ? mDrawSurface->GetHeight() : 0;
    // With a window the client area decides the viewport; the surface size serves only when there
    // is none.
    if (mWindow)
        mWindow->GetClientSize(width, height);
    mViewport[0] = 0;
    mViewport[1] = 0;
    mViewport[2] = width;
    mViewport[3] = height;
}

// The scene is closed and the textures are deleted while the device still exists; the device goes
// last. Clearing each image's pointer lets it get new textures after another attach.
void D3DInterface::Cleanup()
{
    EndFrame();
    for (MemoryImage* image : mImages) {
        delete image->mTextureData;
        image->mTextureData = nullptr;
    }
    if (mDisplay) {
        // The display's lock guards changes to the set of images; without a display there is no
        // lock to take.
        const LockScope hold(mDisplay->GetDisplayLock());
        mImages.clear();
    } else {
        mImages.clear();
    }
    mDevice.reset();
    mDrawSurface = nullptr;
}

// May be called before each drawing operation: with a scene already open it returns true without
// touching the device. False means nothing can be drawn now, because the device is missing, the
// window is minimised or the render target was refused.
bool D3DInterface::BeginFrame()
{
    if (!mDevice)
        return false;
    if (mWindow && mWindow->IsMinimized())
        return false;
    if (mSceneOpen)
        return true;
    if (plat::VideoFailed(mDevice->SetRenderTarget(mDrawSurface))) {
        gRenderTargetFailed = true;
        return false;
    }
    gRenderTargetFailed = false;
    mDevice->BeginScene();
    using plat::RenderState;
    using plat::TextureStageState;
    // The states below are set once for each scene. SetDrawMode and SetLinearFilter change the
    // blending and the filters later.
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    mDevice->SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha);
    mDevice->SetRenderState(RenderState::DestBlend, plat::kBlendInvSrcAlpha);
    mDevice->SetRenderState(RenderState::Lighting, 0);
    mDevice->SetTextureStageState(0, TextureStageState::MinFilter, plat::kFilterPoint);
    mDevice->SetTextureStageState(0, TextureStageState::MagFilter, plat::kFilterPoint);
    mDevice->SetTextureStageState(0, TextureStageState::MipFilter, plat::kFilterNone);
    // The alpha of the texture is multiplied by that of the vertex colour, so the colour's alpha
    // can fade a whole image.
    mDevice->SetTextureStageState(0, TextureStageState::AlphaOp, plat::kTopModulate);
    // Clamping keeps filtering at the edge of a piece from fetching pixels of the opposite edge.
    mDevice->SetTextureStageState(0, TextureStageState::AddressU, plat::kAddressClamp);
    mDevice->SetTextureStageState(0, TextureStageState::AddressV, plat::kAddressClamp);
    mDevice->SetRenderState(RenderState::DitherEnable, 0);
    mDevice->SetRenderState(RenderState::SpecularEnable, 0);
    mDevice->SetRenderState(RenderState::ZWriteEnable, 0);
    mDevice->SetRenderState(RenderState::ZEnable, 0);
    // Mirrored drawing reverses the order of the corners, and culling would drop those triangles.
    mDevice->SetRenderState(RenderState::CullMode, plat::kCullNone);
    mSceneOpen = true;
    // Must agree with the point filters set above, or SetLinearFilter would skip a change that is
    // needed.
    gLinearFilter = false;
    return true;
}

// Also clears the last error text, so an error must be read before the scene ends.
void D3DInterface::EndFrame()
{
    if (!mSceneOpen)
        return;
    if (mDevice)
        mDevice->EndScene();
    mSceneOpen = false;
    gLastError.clear();
}

// Normal mode gives source * alpha + target * (1 - alpha), additive mode source * alpha + target.
// It uses the device unchecked, so BeginFrame must have succeeded first.
void D3DInterface::SetDrawMode(int drawMode)
{
    mDevice->SetRenderState(plat::RenderState::SrcBlend, plat::kBlendSrcAlpha);
    mDevice->SetRenderState(plat::RenderState::DestBlend,
                            drawMode == DrawModeAdditive ? plat::kBlendOne : plat::kBlendInvSrcAlpha);
}

void D3DInterface::SetLinearFilter(bool on)
{
    if (gLinearFilter == on)
        return;
    const uint32_t filter = on ? plat::kFilterLinear : plat::kFilterPoint;
    const char* label = on ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    for (const plat::TextureStageState state :
         {plat::TextureStageState::MinFilter, plat::TextureStageState::MagFilter, plat::TextureStageState::MipFilter})
        CheckResult(label, mDevice->SetTextureStageState(0, state, filter));
    gLinearFilter = on;
}

// Takes the current texture off stage 0 before the new one is created; if that fails, no texture
// is created and the failure is returned.
plat::VideoResult D3DInterface::CreateTextureSurface(int width, int height, int format,
                                                     std::shared_ptr<plat::Texture3D>& texture)
{
    const plat::VideoResult result = mDevice->SetTexture(0, nullptr);
    if (CheckResult("SetTexture NULL", result))
        return result;
    return mDevice->CreateTexture(width, height, MakePixelFormat(format), texture);
}

// Fills one texture from the image, starting at image position (x, y). If the lock fails, the
// piece keeps its old contents and the error is only reported.
void D3DInterface::UploadTexturePiece(MemoryImage* image, plat::Texture3D& texture, int x, int y, int format)
{
    plat::SurfaceLock lock;
    if (CheckResult("Lock Texture", texture.Lock(plat::kLockWriteOnly | plat::kLockWait, lock)))
        return;
    // The texture may be larger than what is left of the image. With an image 100 wide and a
    // 64-wide texture at x = 64, 36 columns are copied and column 36 repeats column 35.
    const int copyWidth = std::min(texture.GetWidth(), image->GetWidth() - x);
    const int copyHeight = std::min(texture.GetHeight(), image->GetHeight() - y);
    if (copyWidth > 0 && copyHeight > 0) {
        const uint32_t* bits = image->mBits.get();
        const uint8_t* indices = image->GetIndices();
        const uint32_t* palette = image->GetPalette();
        const int bytes = BytesPerTexel(format);
        // The last column and row are repeated once past the copy, so filtering at the edge
        // of the image samples its own pixels.
        const int rowsOut = std::min(copyHeight + 1, texture.GetHeight());
        const int columnsOut = std::min(copyWidth + 1, texture.GetWidth());
        for (int row = 0; row < rowsOut; ++row) {
            const int sourceRow = std::min(row, copyHeight - 1);
            // Rows are found through the pitch, which may be larger than the width in bytes.
            uint8_t* out = lock.bits + size_t(row) * size_t(lock.pitch);
            const size_t rowStart = size_t(y + sourceRow) * size_t(image->GetWidth()) + size_t(x);
            for (int column = 0; column < columnsOut; ++column) {
                const size_t source = rowStart + size_t(std::min(column, copyWidth - 1));
                if (bytes == 1) {  // the palette's indices as they stand
                    out[column] = indices[source];
                    continue;
                }
                const uint32_t c = SourcePixel(bits, indices, palette, source);
                if (bytes == 4) {
                    std::memcpy(out + column * 4, &c, 4);
                } else {
                    const uint16_t packed = format == TextureFormatA4R4G4B4 ? ToA4R4G4B4(c) : To565(c);
                    std::memcpy(out + column * 2, &packed, 2);
                }
            }
        }
    }
    CheckResult("Texture Unlock", texture.Unlock());
}

// Chooses a format, rebuilds the grid of pieces if something that shapes it has changed, and fills
// the pieces from the image. If only the pixels changed, the existing textures are kept and
// refilled.
bool D3DInterface::CreateTextures(MemoryImage* image, TextureData& data)
{
    image->FreeSoftwareCaches();
    // The choice of format below depends on the alpha flags, so they are brought up to date first.
    image->ScanAlphaFlags();
    if (!image->mBits && !image->GetIndices())
        image->GetBits();
    // 32 bits is the starting choice. An opaque image takes 565 if the device has it and no flag
    // asks for 32 bits, and a palette image may then go to indices.
    int format = TextureFormatA8R8G8B8;
    if (!image->HasTransparency() && !image->HasPartialAlpha() && (gTextureFormats & TextureFormatR5G6B5) &&
        !(image->mTextureFlags & TextureFlagA8R8G8B8))
        format = TextureFormatR5G6B5;
    // A palette image goes up as its indices when the device takes palette textures; a palette
    // the device refuses turns them off for the rest of the run.
    std::shared_ptr<plat::Palette3D> palette;
    if (image->GetIndices() && image->GetPalette() && (gTextureFormats & TextureFormatPalette8)) {
        if (plat::VideoFailed(mDevice->CreatePalette(image->GetPalette(), palette))) {
            palette.reset();
            gTextureFormats &= ~TextureFormatPalette8;
        } else {
            format = TextureFormatPalette8;
        }
    }
    if (format == TextureFormatA8R8G8B8) {
        const bool usable4444 = (gTextureFormats & TextureFormatA4R4G4B4) != 0;
        const bool usable8888 = (gTextureFormats & TextureFormatA8R8G8B8) != 0;
        // With the 4444 flag set, 4444 is used unless 8888 is the only one of the two available.
        // Without the flag it is used only when 8888 is missing.
        if ((image->mTextureFlags & TextureFlagA4R4G4B4) ? (usable4444 || !usable8888) : !usable8888)
            format = TextureFormatA4R4G4B4;
    }
    bool create = false;
    if (image->GetWidth() != data.imageWidth || image->GetHeight() != data.imageHeight || format != data.format ||
        image->mTextureFlags != data.flags || data.pieces.empty()) {
        data.ReleaseTextures();
        data.format = format;
        data.flags = image->mTextureFlags;
        data.CreateLayout(image->GetWidth(), image->GetHeight(), gLimits);
        create = true;
    }
    data.palette = palette;
    if (create && palette)
        data.memorySize += 1024;
    const size_t bytesPerPixel = size_t(BytesPerTexel(format));
    for (int row = 0; row < data.rows; ++row) {
        for (int column = 0; column < data.columns; ++column) {
            TexturePiece& piece = data.pieces[size_t(row * data.columns + column)];
            if (create || !piece.texture) {
                if (plat::VideoFailed(CreateTextureSurface(piece.width, piece.height, format, piece.texture))) {
                    // Format 0 marks the texture data as unusable. CreateImageTexture then returns
                    // false and tries again at the next call.
                    data.format = 0;
                    return false;
                }
                data.memorySize += size_t(piece.width) * size_t(piece.height) * bytesPerPixel;
            }
            // Every refill, not only a new piece: the image's palette may have changed, and a
            // piece kept from before would still show the old colours.
            if (palette)
                piece.texture->SetPalette(palette);
            UploadTexturePiece(image, *piece.texture, column * data.pieceWidth, row * data.pieceHeight, format);
        }
    }
    // Recorded only after the loop has gone through the whole grid; a return from inside it leaves
    // the old values. CreateImageTexture compares them to see whether the textures are out of
    // date.
    data.imageWidth = image->GetWidth();
    data.imageHeight = image->GetHeight();
    data.changeCount = image->GetChangeCount();
    return true;
}

// Makes sure that the image has a current texture; every textured drawing call comes through here.
// For an unchanged image it costs only a few comparisons.
bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    if (!mDevice || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return false;
    // Remembered because the image's bits may be dropped only in the call that first made the
    // texture data, not after later refills.
    const bool made = image->mTextureData == nullptr;
    if (made) {
        image->mTextureData = new TextureData;
        if (mDisplay) {
            const LockScope hold(mDisplay->GetDisplayLock());
            mImages.insert(image);
        } else {
            mImages.insert(image);
        }
    }
    TextureData& data = *image->mTextureData;
    // The change count catches edited pixels. The flags are compared as well because they can
    // alter the format while the pixels stay the same.
    if (data.format == 0 || data.imageWidth != image->GetWidth() || data.imageHeight != image->GetHeight() ||
        data.changeCount != image->GetChangeCount() || data.flags != image->mTextureFlags)
        CreateTextures(image, data);
    if (made && image->WantsDropBits())
        image->DropBits();
    return data.format != 0;
}

// mImages holds plain pointers that Cleanup follows, so an image with texture data has to be taken
// out here before it is destroyed.
void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image || !image->mTextureData)
        return;
    delete image->mTextureData;
    image->mTextureData = nullptr;
    if (mDisplay) {
        const LockScope hold(mDisplay->GetDisplayLock());
        mImages.erase(image);
    } else {
        mImages.erase(image);
    }
}

// Copies the textures back into the image's bits, which must already be allocated. Returns false
// if the image has changed since the upload, as the textures then hold older pixels. After a
// failure part way, the pieces already read have been written.
bool D3DInterface::RecoverBits(MemoryImage* image)
{
    if (!image || !image->mTextureData || !image->mBits)
        return false;
    const TextureData& data = *image->mTextureData;
    if (data.changeCount != image->GetChangeCount() || data.format == 0 || data.imageWidth != image->GetWidth() ||
        data.imageHeight != image->GetHeight())
        return false;
    uint32_t* bits = image->mBits.get();
    for (int row = 0; row < data.rows; ++row) {
        for (int column = 0; column < data.columns; ++column) {
            const TexturePiece& piece = data.Piece(row, column);
            if (!piece.texture)
                return false;
            plat::SurfaceLock lock;
            if (CheckResult("Lock Texture", piece.texture->Lock(plat::kLockReadOnly | plat::kLockWait, lock)))
                return false;
            const int x0 = column * data.pieceWidth, y0 = row * data.pieceHeight;
            // Limited to the image, so the repeated edge column and row from the upload are not
            // read back.
            const int width = std::min(piece.width, data.imageWidth - x0);
            const int height = std::min(piece.height, data.imageHeight - y0);
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = lock.bits + size_t(y) * size_t(lock.pitch);
                uint32_t* out = bits + size_t(y0 + y) * size_t(data.imageWidth) + size_t(x0);
                for (int x = 0; x < width; ++x) {
                    if (data.format == TextureFormatPalette8) {
                        out[x] = data.palette ? data.palette->Entries()[in[x]] : 0;
                    } else if (data.format == TextureFormatA8R8G8B8) {
                        std::memcpy(&out[x], in + x * 4, 4);
                    } else {
                        uint16_t c;
                        std::memcpy(&c, in + x * 2, 2);
                        // Images stored in 16 bits come back with fewer colour steps than they
                        // had.
                        out[x] = data.format == TextureFormatA4R4G4B4 ? From4444(c) : From565(c);
                    }
                }
            }
            CheckResult("Texture Unlock", piece.texture->Unlock());
        }
    }
    return true;
}

// The common start of the textured calls: first the scene, then the texture, then the states.
// False means the caller must not draw, since either the device or the texture is missing.
bool D3DInterface::PrepareTextured(MemoryImage* image, int drawMode, bool linearFilter)
{
    if (!BeginFrame() || !CreateImageTexture(image))
        return false;
    SetDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    return true;
}

// Sends four corners in strip order, with the texture already set by the caller. A clip rectangle
// costs extra work only if a corner is outside it; the right and bottom edges themselves count as
// outside.
void D3DInterface::DrawQuad(const TLVertex (&corners)[4], const Rect* clip, const char* label)
{
    if (clip) {
        for (const TLVertex& v : corners) {
            const bool inside = v.x >= float(clip->mX) && v.x < float(clip->mX + clip->mWidth) &&
                                v.y >= float(clip->mY) && v.y < float(clip->mY + clip->mHeight);
            if (!inside) {
                // A strip lists the corners in a zigzag, while the clipper needs them in order
                // around the edge, so the last two are swapped.
                DrawPolyClipped(*clip, {corners[0], corners[1], corners[3], corners[2]});
                return;
            }
        }
    }
    CheckResult(label, mDevice->DrawPrimitive(plat::PrimitiveType::TriangleStrip, corners, 4));
}

bool D3DInterface::Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                       bool linearFilter)
{
    if (!PrepareTextured(image, drawMode, linearFilter))
        return false;
    const uint32_t packed = Pack(color);
    ForEachPart(*image->mTextureData, srcRect, [&](int dx, int dy, int width, int height, const TexturePart& part) {
        // The half pixel shift lines up texture pixels with screen pixels, as Direct3D places
        // pixel centres at whole coordinates. An image at x = 10 starts at 9.5.
        const float left = x + float(dx) - 0.5f, top = y + float(dy) - 0.5f;
        const TLVertex quad[4] = {MakeVertex(left, top, packed, part.u1, part.v1),
                                  MakeVertex(left, top + float(height), packed, part.u1, part.v2),
                                  MakeVertex(left + float(width), top, packed, part.u2, part.v1),
                                  MakeVertex(left + float(width), top + float(height), packed, part.u2, part.v2)};
        CheckResult("SetTexture gTexture", mDevice->SetTexture(0, part.piece->texture));
        CheckResult("DrawPrimitive (Tri) 1", mDevice->DrawPrimitive(plat::PrimitiveType::TriangleStrip, quad, 4));
    });
    return true;
}

// Builds each part's corners in the coordinates of the source rectangle, runs them through the
// matrix and then adds (x, y). Neighbouring parts go through the same matrix, so they still meet
// along their common edge.
bool D3DInterface::BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                  const Rect& srcRect, const Matrix3& matrix, bool linearFilter, float x, float y,
                                  bool aboutCenter)
{
    if (!PrepareTextured(image, drawMode, linearFilter))
        return false;
    const uint32_t packed = Pack(color);
    // With aboutCenter the matrix turns and scales about the middle of the source rectangle: one
    // of 40 by 20 starts at (-20, -10). The half pixel shift is then left out.
    const float startX = aboutCenter ? -float(srcRect.mWidth) / 2.0f : 0.0f;
    const float startY = aboutCenter ? -float(srcRect.mHeight) / 2.0f : 0.0f;
    const float offset = aboutCenter ? 0.0f : 0.5f;
    ForEachPart(*image->mTextureData, srcRect, [&](int dx, int dy, int width, int height, const TexturePart& part) {
        const float l = startX + float(dx), t = startY + float(dy);
        const Vector2 p[4] = {matrix * Vector2(l, t), matrix * Vector2(l, t + float(height)),
                              matrix * Vector2(l + float(width), t),
                              matrix * Vector2(l + float(width), t + float(height))};
        const float us[4] = {part.u1, part.u1, part.u2, part.u2};
        const float vs[4] = {part.v1, part.v2, part.v1, part.v2};
        TLVertex quad[4];
        for (int k = 0; k < 4; ++k)
            quad[k] = MakeVertex(p[k].x + x - offset, p[k].y + y - offset, packed, us[k], vs[k]);
        CheckResult("SetTexture gTexture", mDevice->SetTexture(0, part.piece->texture));
        DrawQuad(quad, clip, "DrawPrimitive (Tri) 3");
    });
    return true;
}

// A plain move through the matrix path, with linear filtering on, so that a fractional position
// blends neighbouring pixels.
bool D3DInterface::BltClipF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                            const Color& color, int drawMode)
{
    Matrix3 matrix;
    matrix.Translate(x, y);
    return BltTransformed(image, clip, color, drawMode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

bool D3DInterface::BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                             int drawMode)
{
    Matrix3 matrix;
    // The steps apply in the order written: the left edge goes from 0 to -width, is flipped to
    // +width and ends at x + width, while the right edge ends at x. The image therefore fills the
    // same area as an unmirrored one.
    matrix.Translate(-float(srcRect.mWidth), 0.0f);
    matrix.Scale(-1.0f, 1.0f);
    matrix.Translate(x, y);
    return BltTransformed(image, nullptr, color, drawMode, srcRect, matrix, false, 0.0f, 0.0f, false);
}

bool D3DInterface::StretchBlt(const Rect& destRect, const Rect& srcRect, MemoryImage* image, const Rect* clip,
                              const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // An empty source would make the scale a division by zero.
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return false;
    const float sx = float(destRect.mWidth) / float(srcRect.mWidth);
    const float sy = float(destRect.mHeight) / float(srcRect.mHeight);
    Matrix3 matrix;
    // The flip of BltMirror with the stretch factor added: moving the right edge to 0 before the
    // negative scale keeps the result inside destRect.
    if (mirror) {
        matrix.Translate(-float(srcRect.mWidth), 0.0f);
        matrix.Scale(-sx, sy);
    } else {
        matrix.Scale(sx, sy);
    }
    matrix.Translate(float(destRect.mX), float(destRect.mY));
    // A fast stretch uses point filtering, the other kind linear.
    return BltTransformed(image, clip, color, drawMode, srcRect, matrix, !fastStretch, 0.0f, 0.0f, false);
}

bool D3DInterface::BltRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                              const Color& color, int drawMode, float centerX, float centerY, double angle)
{
    Matrix3 matrix;
    // Moves the centre to the origin, turns, and moves it back with the position added. The centre
    // is measured from the top left corner of the source rectangle.
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(float(angle));
    matrix.Translate(centerX + x, centerY + y);
    return BltTransformed(image, clip, color, drawMode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

// The vertices' u and v run over the whole image; the scales turn them into units of pieces, so
// that 1.5 is the middle of the second column. A vertex colour of 0 means the colour of the call.
bool D3DInterface::DrawTrianglesTex(MemoryImage* image, const TriVertex (*triangles)[3], int count, const Color& color,
                                    int drawMode, float offsetX, float offsetY, bool linearFilter)
{
    if (!PrepareTextured(image, drawMode, linearFilter))
        return false;
    const TextureData& data = *image->mTextureData;
    const uint32_t packed = Pack(color);
    std::vector<TLVertex> vertices;
    // A negative count would turn into a huge size in the conversion, so it is raised to 0.
    vertices.reserve(size_t(std::max(count, 0)) * 3);
    for (int i = 0; i < count; ++i)
        for (const TriVertex& t : triangles[i])
            vertices.push_back(MakeVertex(t.x + offsetX, t.y + offsetY, t.color == 0 ? packed : t.color,
                                          t.u * data.uScale, t.v * data.vScale));
    // The image lies in a single piece, so its triangles can go out in batches. 250 triangles make
    // 750 vertices, sent as 300, 300 and 150.
    if (data.uScale <= 1.0f && data.vScale <= 1.0f) {
        CheckResult("SetTexture gTexture", mDevice->SetTexture(0, data.pieces[0].texture));
        for (size_t first = 0; first < vertices.size(); first += kTrianglesPerBatch * 3) {
            const size_t n = std::min(kTrianglesPerBatch * 3, vertices.size() - first);
            CheckResult("DrawPrimitive (TriList)",
                        mDevice->DrawPrimitive(plat::PrimitiveType::TriangleList, &vertices[first], int(n)));
        }
        return true;
    }
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        float minU = vertices[i].tu, maxU = minU, minV = vertices[i].tv, maxV = minV;
        for (size_t k = i + 1; k < i + 3; ++k) {
            minU = std::min(minU, vertices[k].tu);
            maxU = std::max(maxU, vertices[k].tu);
            minV = std::min(minV, vertices[k].tv);
            maxV = std::max(maxV, vertices[k].tv);
        }
        // Only pieces that the triangle's bounding box touches are tried. With u from 0.4 to 1.7
        // these are columns 0 and 1, and coordinates outside the image are cut off at the grid.
        const int firstColumn = std::max(0, int(std::floor(minU)));
        const int endColumn = std::min(data.columns, int(std::ceil(maxU)));
        const int firstRow = std::max(0, int(std::floor(minV)));
        const int endRow = std::min(data.rows, int(std::ceil(maxV)));
        for (int row = firstRow; row < endRow; ++row) {
            for (int column = firstColumn; column < endColumn; ++column) {
                const TexturePiece& piece = data.Piece(row, column);
                // A fresh copy for each piece, as the shift and the clipping below change the
                // vertices.
                std::vector<TLVertex> polygon(vertices.begin() + long(i), vertices.begin() + long(i + 3));
                for (TLVertex& v : polygon) {
                    v.tu -= float(column);
                    v.tv -= float(row);
                    // The last row or column may have a smaller texture than the grid step. With a
                    // step of 256 and a texture 64 high, v = 0.25 of the step is the full height,
                    // 0.25 * 256 / 64 = 1.
                    if (row == data.rows - 1)
                        v.tv *= float(data.pieceHeight) / float(piece.height);
                    if (column == data.columns - 1)
                        v.tu *= float(data.pieceWidth) / float(piece.width);
                }
                // Cuts away what lies on other pieces. The screen positions are interpolated along
                // with the texture coordinates, so the parts from neighbouring pieces fit
                // together.
                ClipToUnitSquare(polygon);
                if (polygon.size() < 3)
                    continue;
                CheckResult("SetTexture gTexture", mDevice->SetTexture(0, piece.texture));
                // Clipping can leave more than three corners; the polygon is still convex, so a
                // fan covers it.
                CheckResult("DrawPrimitive (Tri) 4", mDevice->DrawPrimitive(plat::PrimitiveType::TriangleFan,
                                                                            polygon.data(), int(polygon.size())));
            }
        }
    }
    return true;
}

// Drawn without a texture as a strip of two segments. The second runs half a pixel past the end
// point in x and y.
bool D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!BeginFrame())
        return false;
    SetDrawMode(drawMode);
    CheckResult("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    const uint32_t packed = Pack(color);
    const TLVertex line[3] = {MakeVertex(float(x1), float(y1), packed), MakeVertex(float(x2), float(y2), packed),
                              MakeVertex(float(x2 + 0.5), float(y2 + 0.5), packed)};
    CheckResult("DrawPrimitive (Line)", mDevice->DrawPrimitive(plat::PrimitiveType::LineStrip, line, 3));
    return true;
}

bool D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!BeginFrame())
        return false;
    SetDrawMode(drawMode);
    CheckResult("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    const uint32_t packed = Pack(color);
    // The same half pixel shift as in Blt, so a filled rectangle covers the same pixels as an
    // image of that size at that place.
    const float x = float(rect.mX) - 0.5f, y = float(rect.mY) - 0.5f;
    const float w = float(rect.mWidth), h = float(rect.mHeight);
    const TLVertex quad[4] = {MakeVertex(x, y, packed), MakeVertex(x, y + h, packed), MakeVertex(x + w, y, packed),
                              MakeVertex(x + w, y + h, packed)};
    CheckResult("DrawPrimitive (Rect)", mDevice->DrawPrimitive(plat::PrimitiveType::TriangleStrip, quad, 4));
    return true;
}

bool D3DInterface::FillPoly(const int (*points)[2], int count, const Rect* clip, const Color& color, int drawMode,
                            int offsetX, int offsetY)
{
    if (!BeginFrame())
        return false;
    // Fewer than three points enclose no area; this counts as done, not as a failure.
    if (count < 3)
        return true;
    SetDrawMode(drawMode);
    CheckResult("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    const uint32_t packed = Pack(color);
    std::vector<TLVertex> polygon;
    polygon.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        polygon.push_back(MakeVertex(float(points[i][0] + offsetX), float(points[i][1] + offsetY), packed));
    // Both ways end in a fan around one corner, which is right for convex polygons. The vertices
    // are moved into the clipper, so the vector isn't used afterwards.
    if (clip)
        DrawPolyClipped(*clip, std::move(polygon));
    else
        CheckResult("DrawPrimitive (FillPoly)",
                    mDevice->DrawPrimitive(plat::PrimitiveType::TriangleFan, polygon.data(), int(polygon.size())));
    return true;
}

// Cuts the polygon against the four edges in turn, each pass working on the result of the one
// before. The polygon is taken by value because the passes rewrite it.
void D3DInterface::DrawPolyClipped(const Rect& clip, std::vector<TLVertex> polygon)
{
    ClipPolyLow(polygon, &TLVertex::x, float(clip.mX));
    ClipPolyLow(polygon, &TLVertex::y, float(clip.mY));
    ClipPolyHigh(polygon, &TLVertex::x, float(clip.mX + clip.mWidth));
    ClipPolyHigh(polygon, &TLVertex::y, float(clip.mY + clip.mHeight));
    if (polygon.size() > 2)
        CheckResult("DrawPrimitive (Tri) 2",
                    mDevice->DrawPrimitive(plat::PrimitiveType::TriangleFan, polygon.data(), int(polygon.size())));
}

// Gives p for t = 0 and c for t = 1. Position, texture coordinates and colour are blended; other
// fields are copied from p.
TLVertex InterpolateVertex(const TLVertex& p, const TLVertex& c, float t)
{
    TLVertex out = p;
    out.x = p.x + t * (c.x - p.x);
    out.y = p.y + t * (c.y - p.y);
    out.tu = p.tu + t * (c.tu - p.tu);
    out.tv = p.tv + t * (c.tv - p.tv);
    if (p.diffuse != c.diffuse) {
        uint32_t color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = float((p.diffuse >> shift) & 0xFF), b = float((c.diffuse >> shift) & 0xFF);
            // Each colour byte is blended separately and rounded down: from 0 to 255 at t = 0.5
            // gives 127. Equal colours skip this step and stay exact.
            color |= (uint32_t(int(a + t * (b - a))) & 0xFF) << shift;
        }
        out.diffuse = color;
    }
    return out;
}

namespace {

// Walks the edges of the polygon, keeps the corners inside the limit and adds a new one where an
// edge crosses it. The low side includes the limit and the high side leaves it out, though
// crossing points are placed on the limit itself.
void ClipPass(std::vector<TLVertex>& polygon, float TLVertex::*coordinate, float limit, bool low)
{
    if (polygon.size() < 2) {
        polygon.clear();
        return;
    }
    const auto inside = [&](const TLVertex& v) { return low ? v.*coordinate >= limit : v.*coordinate < limit; };
    std::vector<TLVertex> out;
    out.reserve(polygon.size() + 2);
    // Starting from the last corner includes the edge that closes the polygon.
    const TLVertex* p = &polygon.back();
    for (const TLVertex& c : polygon) {
        const bool pIn = inside(*p), cIn = inside(c);
        // The two ends lie on different sides of the limit, so their coordinates differ and the
        // division is sound. An edge from 0 to 10 with the limit at 4 is cut at t = 0.4.
        if (pIn != cIn)
            out.push_back(InterpolateVertex(*p, c, (limit - (*p).*coordinate) / (c.*coordinate - (*p).*coordinate)));
        if (cIn)
            out.push_back(c);
        p = &c;
    }
    polygon.swap(out);
}

}  // namespace

void ClipPolyLow(std::vector<TLVertex>& polygon, float TLVertex::*coordinate, float limit)
{
    ClipPass(polygon, coordinate, limit, true);
}

void ClipPolyHigh(std::vector<TLVertex>& polygon, float TLVertex::*coordinate, float limit)
{
    ClipPass(polygon, coordinate, limit, false);
}

// The same clipping on texture coordinates instead of screen positions; it leaves the part of a
// polygon that one texture piece covers.
void ClipToUnitSquare(std::vector<TLVertex>& polygon)
{
    ClipPolyLow(polygon, &TLVertex::tu, 0.0f);
    ClipPolyLow(polygon, &TLVertex::tv, 0.0f);
    ClipPolyHigh(polygon, &TLVertex::tu, 1.0f);
    ClipPolyHigh(polygon, &TLVertex::tv, 1.0f);
}

}  // namespace Quor
