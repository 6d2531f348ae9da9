/*
 * Draws through the 3D renderer of a full display object, then reads the draw surface back and
 * compares pixels with fixed colours or with what the software routines produce. The fixture
 * builds settings store, renderer and display in that order and leaves a frame open on a black
 * surface, so a test can draw at once and read the result. Device profile, injected faults and the
 * renderer's static flags are shared by the whole process, so the profile is reset on both sides
 * of a test and a fault is injected just before the call meant to meet it. Two tests need no
 * display and check the piece layout and polygon arithmetic directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Device3D.h"
#include "platform/SettingsStore.h"
#include "tests/graphics/DisplayFixture.h"
#include "tests/support/TempFolder.h"

using Quor::D3DInterface;
using Quor::TextureData;

namespace {

// A display whose 3D test passes and whose renderer is the real one.
class D3DInterfaceTest : public DisplayTest {
protected:
    // The order matters: the profile is back at its defaults before a device is created from it,
    // and the store exists before the renderer and the tester take its raw pointer. A fatal
    // failure in here makes GoogleTest skip the test body, so tests can use d3d without checking
    // it.
    void SetUp() override
    {
        DisplayTest::SetUp();
        plat::ResetDevice3DProfile();
        store = std::make_unique<plat::SettingsStore>("Brambleway\\Tests", folder.path());
        host.settings.test3DAutomatically = true;
        auto owned = std::make_unique<D3DInterface>(store.get());
        // Taken before the move below, which leaves owned empty. The display owns the renderer
        // from then on, so this pointer is good until display.reset().
        d3d = owned.get();
        plat::SettingsStore* settings = store.get();
        const std::string lists = folder.path();
        // The lambda holds a copy of the store pointer and of the path, not references to these
        // locals, so the display can still call it after SetUp has returned.
        display = std::make_unique<Quor::DDInterface>(
            &host, std::move(owned), [settings, lists] { return std::make_unique<Quor::D3DTester>(settings, lists); });
        ASSERT_EQ(display->Init(window.get(), true), Quor::RESULT_OK) << display->GetLastError();
        ASSERT_TRUE(display->Is3D());
        ASSERT_NE(d3d->GetDevice(), nullptr);
        // Images made by the tests join this display, and take their textures with them.
        Quor::SetNativeDisplay(display.get());
        Clear();
    }
    void TearDown() override
    {
        // The global pointer is cleared while the display still exists, so nothing can reach a
        // destroyed display through it.
        Quor::SetNativeDisplay(nullptr);
        // The display lives in the base class, whose members are destroyed after those of this
        // class. Without this reset the renderer would outlive the store it was given a pointer
        // to.
        display.reset();
        plat::ResetDevice3DProfile();
        DisplayTest::TearDown();
    }
    // BeginFrame comes first, because the device is cleared inside an open frame, and the frame
    // stays open for the drawing that follows. A fatal failure here leaves this helper but not the
    // test that called it.
    void Clear()
    {
        ASSERT_TRUE(d3d->BeginFrame());
        ASSERT_FALSE(plat::VideoFailed(d3d->GetDevice()->Clear(0xFF000000u)));
    }
    // The top byte is masked off, so cleared background reads as 0 and expected colours are
    // written as plain 0xRRGGBB.
    uint32_t At(int x, int y) const { return display->GetDrawSurface()->ReadPixel(x, y) & 0xFFFFFF; }

    testsupport::TempFolder folder;
    std::unique_ptr<plat::SettingsStore> store;
    // Not owned; the display holds the renderer.
    D3DInterface* d3d = nullptr;
};

// Compares the three low bytes one by one and ignores the top one. With a tolerance of 2, 0x102030
// and 0x102330 are not near, since green differs by 3. The casts to int keep the difference
// signed, where unsigned bytes would wrap.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Fills the low bits with copies of the high ones, so full scale stays full scale: 0x1F in 5 bits
// becomes 0xF8, then 0xF8 | 0x07 = 0xFF. In 4 bits 0xA becomes 0xAA. The value must fit in the
// given bits, and bits must be at least 1 or the loop would not end.
uint32_t Widen(uint32_t value, int bits)
{
    uint32_t out = value << (8 - bits);
    for (int have = bits; have < 8; have += bits)
        out |= out >> have;
    return out & 0xFF;
}

// A colour as the texture format keeps it, then widened back to eight bits a channel.
uint32_t Quantise(uint32_t c, int format)
{
    // Keeps the top four bits of each byte: 0x80123456 gives 8, 1, 3 and 5, widened to 0x88113355.
    if (format == Quor::TextureFormatA4R4G4B4)
        return Widen(c >> 28, 4) << 24 | Widen((c >> 20) & 0xF, 4) << 16 | Widen((c >> 12) & 0xF, 4) << 8 |
               Widen((c >> 4) & 0xF, 4);
    // This format has no alpha, so the result is opaque. 0xFF123456 keeps 2, 13 and 10 in 5, 6 and
    // 5 bits, which widen to 0xFF103452.
    if (format == Quor::TextureFormatR5G6B5)
        return 0xFF000000u | Widen((c >> 19) & 0x1F, 5) << 16 | Widen((c >> 10) & 0x3F, 6) << 8 |
               Widen((c >> 3) & 0x1F, 5);
    return c;
}

TEST_F(D3DInterfaceTest, FrameStartsWithTheFixedStates)
{
    // No drawing is needed first: the Clear in SetUp has already begun a frame, and that is what
    // sets these states.
    const plat::Device3D& device = *d3d->GetDevice();
    using plat::RenderState;
    using plat::TextureStageState;
    const struct {
        RenderState state;
        uint32_t value;
    } renderStates[] = {{RenderState::AlphaBlendEnable, 1},
                        {RenderState::SrcBlend, plat::kBlendSrcAlpha},
                        {RenderState::DestBlend, plat::kBlendInvSrcAlpha},
                        {RenderState::Lighting, 0},
                        {RenderState::DitherEnable, 0},
                        {RenderState::SpecularEnable, 0},
                        {RenderState::ZWriteEnable, 0},
                        {RenderState::ZEnable, 0},
                        {RenderState::CullMode, plat::kCullNone}};
    for (const auto& s : renderStates)
        EXPECT_EQ(device.GetRenderState(s.state), s.value) << int(s.state);
    const struct {
        TextureStageState state;
        uint32_t value;
    } stageStates[] = {
        {TextureStageState::MinFilter, plat::kFilterPoint}, {TextureStageState::MagFilter, plat::kFilterPoint},
        {TextureStageState::MipFilter, plat::kFilterNone},  {TextureStageState::AlphaOp, plat::kTopModulate},
        {TextureStageState::AddressU, plat::kAddressClamp}, {TextureStageState::AddressV, plat::kAddressClamp}};
    for (const auto& s : stageStates)
        EXPECT_EQ(device.GetTextureStageState(s.state), s.value) << int(s.state);
    // The scene opened in SetUp is still open here, as clearing does not close it.
    EXPECT_TRUE(d3d->IsSceneOpen());
    d3d->EndFrame();
    EXPECT_FALSE(d3d->IsSceneOpen());
}

TEST_F(D3DInterfaceTest, DrawModeAndFilterStates)
{
    Quor::MemoryImage image;
    image.CreateBlank(8, 8);
    const plat::Device3D& device = *d3d->GetDevice();
    // The additive draw goes first so that the normal draw after it has to put the destination
    // blend back. In the other order a draw that left the blend state alone could pass.
    ASSERT_TRUE(d3d->FillRect(Quor::Rect(0, 0, 2, 2), Quor::Color(255, 0, 0), Quor::DrawModeAdditive));
    EXPECT_EQ(device.GetRenderState(plat::RenderState::DestBlend), plat::kBlendOne);
    ASSERT_TRUE(d3d->BltClipF(&image, 0, 0, Quor::Rect(0, 0, 8, 8), nullptr, Quor::Color::White, Quor::DrawModeNormal));
    EXPECT_EQ(device.GetRenderState(plat::RenderState::DestBlend), plat::kBlendInvSrcAlpha);
    // The frame began with point filtering and no mip filter, so finding linear in all three shows
    // that the float blit switched them.
    for (const auto state :
         {plat::TextureStageState::MinFilter, plat::TextureStageState::MagFilter, plat::TextureStageState::MipFilter})
        EXPECT_EQ(device.GetTextureStageState(state), plat::kFilterLinear);
    EXPECT_TRUE(D3DInterface::gLinearFilter);
}

TEST_F(D3DInterfaceTest, EachTextureFormatDrawsTheImagesPixels)
{
    struct Case {
        const char* label;
        int flags;
        bool alpha;
        int format;
    };
    // The format follows from the flags and from whether the pixels have alpha. With no flags,
    // partly transparent pixels get 8888 and opaque ones 565; a flag overrides that choice.
    const Case cases[] = {
        {"8888 with alpha", 0, true, Quor::TextureFormatA8R8G8B8},
        {"4444 asked for", Quor::TextureFlagA4R4G4B4, true, Quor::TextureFormatA4R4G4B4},
        {"opaque gets 565", 0, false, Quor::TextureFormatR5G6B5},
        {"opaque kept 8888", Quor::TextureFlagA8R8G8B8, false, Quor::TextureFormatA8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The images with alpha blend with what lies beneath them, so the picture of the previous
        // case has to go first.
        Clear();
        const int w = 20, h = 12;
        std::vector<uint32_t> pixels(size_t(w * h));
        // A gradient in which neighbours differ, so a shifted or mirrored picture shows up. The
        // largest values are 230 for alpha, 228 for red, 220 for green and 200 for blue, so no
        // channel spills into the next.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y * w + x)] = (c.alpha ? uint32_t(40 + x * 10) << 24 : 0xFF000000u) |
                                            uint32_t(x * 12) << 16 | uint32_t(y * 20) << 8 | uint32_t(200 - x * 5);
        Quor::MemoryImage image;
        image.SetBits(pixels.data(), w, h, true);
        // Set before the first blit, since that blit creates the texture and picks its format.
        image.mTextureFlags = c.flags;
        ASSERT_TRUE(d3d->Blt(&image, 5, 3, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal, false));
        ASSERT_NE(image.mTextureData, nullptr);
        EXPECT_EQ(image.mTextureData->format, c.format);
        // The software routine draws what the texture keeps onto opaque black.
        std::vector<uint32_t> kept(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            kept[i] = Quantise(pixels[i], c.format);
        Quor::MemoryImage source;
        source.SetBits(kept.data(), w, h, true);
        Quor::MemoryImage software;
        std::vector<uint32_t> black(size_t(w * h), 0xFF000000u);
        software.SetBits(black.data(), w, h, true);
        software.Blt(&source, 0, 0, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal);
        int wrong = 0;
        // Mismatches are counted and checked once, so a broken picture gives one message instead
        // of 240. The tolerance of 2 covers rounding in the blend.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += !Near(At(5 + x, 3 + y), software.GetBits()[y * w + x], 2);
        EXPECT_EQ(wrong, 0);
        // Nothing around the image.
        EXPECT_EQ(At(4, 3), 0u);
        EXPECT_EQ(At(5 + w, 3), 0u);
        EXPECT_EQ(At(5, 3 + h), 0u);
    }
}

TEST_F(D3DInterfaceTest, BitsComeBackFromTexturesUntilThePixelsChange)
{
    struct Case {
        int flags;
        uint32_t pixel;
        uint32_t recovered;
    };
    // Recovered pixels have zeros in the bits the format dropped, unlike the widened colours used
    // for drawing. In 4444, 0x12, 0x34 and 0x56 come back as 0x10, 0x30 and 0x50. In 565 they come
    // back as 0x10, 0x34 and 0x50, because green keeps six bits.
    const Case cases[] = {
        {0, 0x80123456, 0x80123456},
        {Quor::TextureFlagA4R4G4B4, 0x80123456, 0x80103050},
        {0, 0xFF123456, 0xFF103450},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(70 * 3, c.pixel);
        Quor::MemoryImage image;
        image.SetBits(pixels.data(), 70, 3, true);
        image.mTextureFlags = c.flags;
        ASSERT_TRUE(d3d->CreateImageTexture(&image));
        ASSERT_TRUE(d3d->RecoverBits(&image));
        // Index 69 is the last pixel of the first row, so the whole width has to come back, not
        // just its start.
        EXPECT_EQ(image.GetBits()[69], c.recovered) << std::hex << c.pixel;
        // From here the texture counts as older than the pixels. Recovering from it would
        // overwrite newer pixels with old ones, so the call must refuse.
        image.MarkBitsChanged();
        EXPECT_FALSE(d3d->RecoverBits(&image));
        d3d->RemoveImageTexture(&image);
        EXPECT_EQ(image.mTextureData, nullptr);
    }
    // Checked after the images are gone, to show that removing a texture also takes its image off
    // the renderer's list.
    EXPECT_EQ(d3d->TexturedImageCount(), 0u);
}

// A palette image goes up as its indices with the palette beside them, draws its colours,
// and its pixels come back through the palette once the image has let go of them.
TEST_F(D3DInterfaceTest, PaletteImageGoesUpAsIndicesAndComesBackThroughItsPalette)
{
    const int w = 20, h = 12;
    // Opaque, partly transparent and fully transparent colours together, so alpha must survive the
    // way through the palette as well.
    const uint32_t colours[] = {0xFF102030u, 0x80FF0000u, 0x00000000u, 0xC000FF80u, 0xFFFFFFFFu};
    std::vector<uint32_t> pixels(size_t(w * h));
    // Each row starts three colours further on than the one above: 0, 3, 1, 4, 2. A wrong row step
    // when copying the indices would therefore give wrong values.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = colours[(x + 3 * y) % 5];
    Quor::MemoryImage image;
    image.SetBits(pixels.data(), w, h, true);
    ASSERT_TRUE(image.ConvertToPalette());
    // A copy, so the comparison with the texture does not depend on what the image keeps after the
    // blit.
    const std::vector<uint8_t> indices(image.GetIndices(), image.GetIndices() + w * h);

    ASSERT_TRUE(d3d->Blt(&image, 5, 3, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal, false));
    ASSERT_NE(image.mTextureData, nullptr);
    const TextureData& data = *image.mTextureData;
    EXPECT_EQ(data.format, Quor::TextureFormatPalette8);
    // The checks below look at the first piece alone, which covers the image just when there is no
    // other piece.
    ASSERT_EQ(data.pieces.size(), 1u);
    const Quor::TexturePiece& piece = data.pieces[0];
    EXPECT_TRUE(piece.texture->GetLayout() == plat::TextureLayout::Palette8());
    // One byte a texel, plus 1024 bytes, which is the size of 256 colours of four bytes.
    EXPECT_EQ(data.memorySize, size_t(piece.width * piece.height) + 1024);
    plat::SurfaceLock lock;
    ASSERT_FALSE(plat::VideoFailed(piece.texture->Lock(plat::kLockReadOnly, lock)));
    int wrongIndices = 0;
    // Rows are stepped by the pitch of the lock, which may be larger than the image width.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrongIndices += lock.bits[size_t(y) * size_t(lock.pitch) + size_t(x)] != indices[size_t(y * w + x)];
    piece.texture->Unlock();
    EXPECT_EQ(wrongIndices, 0);

    // Drawn as the software routine draws the same colours onto opaque black.
    Quor::MemoryImage source;
    source.SetBits(pixels.data(), w, h, true);
    Quor::MemoryImage software;
    std::vector<uint32_t> black(size_t(w * h), 0xFF000000u);
    software.SetBits(black.data(), w, h, true);
    software.Blt(&source, 0, 0, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += !Near(At(5 + x, 3 + y), software.GetBits()[y * w + x], 2);
    EXPECT_EQ(wrong, 0);

    // After this the image holds neither pixels nor palette, so GetBits has to rebuild the pixels
    // from the texture. The match is exact because the palette keeps its colours in full 8888.
    image.DropBits();
    ASSERT_FALSE(image.HasBits());
    ASSERT_FALSE(image.HasPalette());
    const uint32_t* const back = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(back, back + w * h), pixels);
}

TEST_F(D3DInterfaceTest, NewPaletteColoursReachTheTexturesKeptFromBefore)
{
    const int w = 8, h = 4;
    std::vector<uint32_t> pixels(size_t(w * h), 0xFF204060u);
    // A second colour that stays the same in both rounds, so the palette has two entries before
    // and after.
    pixels[0] = 0xFFFFFFFFu;
    Quor::MemoryImage image;
    image.SetBits(pixels.data(), w, h, true);
    ASSERT_TRUE(image.ConvertToPalette());
    ASSERT_TRUE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal, false));
    ASSERT_EQ(image.mTextureData->format, Quor::TextureFormatPalette8);
    EXPECT_EQ(At(3, 2), 0x204060u);
    // Kept to compare addresses: the second blit has to update this texture object and not replace
    // it.
    const plat::Texture3D* const kept = image.mTextureData->pieces[0].texture.get();

    // The same layout of indices with another colour behind one of them.
    uint32_t* const bits = image.GetBits();
    for (int i = 1; i < w * h; ++i)
        bits[i] = 0xFF80C000u;
    // Writing through the pointer does not tell the image anything. This call marks the pixels as
    // newer than the palette and the texture made from them.
    image.MarkBitsChanged();
    ASSERT_TRUE(image.ConvertToPalette());
    Clear();
    ASSERT_TRUE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, w, h), Quor::Color::White, Quor::DrawModeNormal, false));
    EXPECT_EQ(image.mTextureData->pieces[0].texture.get(), kept);
    EXPECT_EQ(At(3, 2), 0x80C000u);
}

TEST_F(D3DInterfaceTest, RefusedPaletteSendsPaletteImagesUpAsColoursFromThenOn)
{
    // Half-transparent pixels, so that the fallback format is 8888 and not 565.
    std::vector<uint32_t> pixels(16, 0x80FF0000u);
    pixels[5] = 0xFF0000FFu;
    Quor::MemoryImage image;
    image.SetBits(pixels.data(), 4, 4, true);
    ASSERT_TRUE(image.ConvertToPalette());
    // The bit has to be set to begin with, or finding it clear at the end would prove nothing.
    ASSERT_NE(D3DInterface::gTextureFormats & Quor::TextureFormatPalette8, 0);
    // Creating the palette fails, yet the blit below still succeeds, because the renderer falls
    // back to a colour texture for the same image within the same call. It also clears the palette
    // bit in its static format mask, which later images are checked against.
    plat::InjectVideoFault(plat::VideoCall::CreatePalette, plat::video_error::DDERR_OUTOFVIDEOMEMORY);
    ASSERT_TRUE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, 4, 4), Quor::Color::White, Quor::DrawModeNormal, false));
    EXPECT_EQ(image.mTextureData->format, Quor::TextureFormatA8R8G8B8);
    EXPECT_EQ(image.mTextureData->palette, nullptr);
    EXPECT_EQ(D3DInterface::gTextureFormats & Quor::TextureFormatPalette8, 0);
}

TEST_F(D3DInterfaceTest, NarrowImageRepeatsItsLastColumnOnce)
{
    std::vector<uint32_t> pixels(33 * 2);
    // Each pixel holds its own index, so a texel tells which source pixel it came from. The 8888
    // flag below keeps those small numbers from being rounded away.
    for (int i = 0; i < 66; ++i)
        pixels[size_t(i)] = 0xFF000000u | uint32_t(i);
    Quor::MemoryImage image;
    image.SetBits(pixels.data(), 33, 2, true);
    image.mTextureFlags = Quor::TextureFlagForce64 | Quor::TextureFlagA8R8G8B8;
    ASSERT_TRUE(d3d->CreateImageTexture(&image));
    plat::Texture3D& texture = *image.mTextureData->pieces[0].texture;
    ASSERT_EQ(texture.GetWidth(), 64);
    plat::SurfaceLock lock;
    ASSERT_EQ(texture.Lock(plat::kLockReadOnly, lock), plat::kVideoOk);
    // The lock gives bytes, so the texel is copied out with memcpy instead of being read through a
    // cast pointer. A texel takes four bytes.
    const auto texel = [&lock](int x, int y) {
        uint32_t value;
        std::memcpy(&value, lock.bits + y * lock.pitch + x * 4, 4);
        return value;
    };
    // Column 32 is the last of the image, column 33 repeats it and column 34 is empty. Without the
    // repeat, linear filtering at the right edge would blend in empty texels. The same holds for
    // the row below the image.
    EXPECT_EQ(texel(32, 0), pixels[32]);
    EXPECT_EQ(texel(33, 0), pixels[32]);
    EXPECT_EQ(texel(34, 0), 0u);
    EXPECT_EQ(texel(33, 1), pixels[65]);
    EXPECT_EQ(texel(0, 2), pixels[33]);  // the last row repeated below
    EXPECT_EQ(texel(0, 3), 0u);
    texture.Unlock();
}

TEST(TextureLayoutTest, PieceSizesFollowTheDeviceLimits)
{
    // The table trades piece size against unused texels: 800 is three pieces of 256 and a rest of
    // 32, while 1000 fits one piece of 1024 with little left over. The result may be smaller than
    // the length, as for 800 and 600, or cover it whole.
    EXPECT_EQ(Quor::PieceSizeTable(800), 256);
    EXPECT_EQ(Quor::PieceSizeTable(600), 64);
    EXPECT_EQ(Quor::PieceSizeTable(100), 128);
    EXPECT_EQ(Quor::PieceSizeTable(1000), 1024);

    struct Case {
        int width, height, flags;
        Quor::TextureLimits limits;
        int pieceW, pieceH, columns, rows, lastColumnW, lastRowH, cornerW, cornerH;
    };
    const Quor::TextureLimits big{1, 1, 1024, 1024, 8};
    // In the first case 800 - 3 * 256 leaves 32, so the last column is 32 wide; 600 - 9 * 64
    // leaves 24, which is rounded up to 32. In the third, 640 - 512 leaves exactly 128. In the
    // forced case 100 - 64 leaves 36, which needs another 64. Default limits give 64 by 64 pieces
    // even for a height of 30.
    const Case cases[] = {
        {800, 600, 0, big, 256, 64, 4, 10, 32, 32, 32, 32},
        {100, 100, 0, big, 128, 128, 1, 1, 128, 128, 128, 128},
        {640, 480, 0, big, 512, 512, 2, 1, 128, 512, 128, 512},
        {100, 100, Quor::TextureFlagForce64, big, 64, 64, 2, 2, 64, 64, 64, 64},
        {100, 30, 0, Quor::TextureLimits{}, 64, 64, 2, 1, 64, 64, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TextureData data;
        data.flags = c.flags;
        data.CreateLayout(c.width, c.height, c.limits);
        EXPECT_EQ(data.pieceWidth, c.pieceW);
        EXPECT_EQ(data.pieceHeight, c.pieceH);
        // Fatal, because the calls to Piece below use these counts as indices.
        ASSERT_EQ(data.columns, c.columns);
        ASSERT_EQ(data.rows, c.rows);
        EXPECT_EQ(data.Piece(0, c.columns - 1).width, c.lastColumnW);
        EXPECT_EQ(data.Piece(c.rows - 1, 0).height, c.lastRowH);
        EXPECT_EQ(data.Piece(c.rows - 1, c.columns - 1).width, c.cornerW);
        EXPECT_EQ(data.Piece(c.rows - 1, c.columns - 1).height, c.cornerH);
        // Texture coordinates from 0 to 1 over the image are scaled to whole pieces: 800 / 256 =
        // 3.125, so the right edge lies an eighth into the fourth piece.
        EXPECT_FLOAT_EQ(data.uScale, float(c.width) / float(c.pieceW));
    }
}

TEST_F(D3DInterfaceTest, DeviceWithoutLimitsCutsImagesIntoSmallPieces)
{
    plat::Device3DProfile profile;
    // A width of 0 stands for a device that reports no limit; the renderer must then fall back to
    // small pieces instead of dividing by it or taking it as a size.
    profile.caps.maxTextureWidth = 0;
    plat::SetDevice3DProfile(profile);
    // The limits are read when the renderer attaches, so it has to let go of the display and
    // attach again to see the new profile.
    d3d->Cleanup();
    ASSERT_TRUE(d3d->AttachToDisplay(display.get()));
    Quor::MemoryImage image;
    image.CreateBlank(200, 100);
    ASSERT_TRUE(d3d->CreateImageTexture(&image));
    EXPECT_EQ(image.mTextureData->pieceWidth, 64);
    // Three pieces of 64 cover 192 of the 200 columns, so a fourth is needed; 100 rows need two.
    EXPECT_EQ(image.mTextureData->columns, 4);
    EXPECT_EQ(image.mTextureData->rows, 2);
}

TEST_F(D3DInterfaceTest, TrianglesAcrossPiecesMatchOnePieceDrawing)
{
    // A 100-wide image in 64-wide pieces, drawn as two triangles, against the same picture in
    // one piece.
    std::vector<uint32_t> pixels(100 * 20);
    // Red grows by 2 a column up to 198 and blue by 10 a row up to 190, so a piece drawn in the
    // wrong place changes the colour.
    for (int i = 0; i < 2000; ++i)
        pixels[size_t(i)] = 0xFF000000u | uint32_t((i % 100) * 2) << 16 | uint32_t(i / 100 * 10);
    // The two triangles share the diagonal from (100, 0) to (0, 20) and together cover the image
    // once.
    const Quor::TriVertex tris[2][3] = {
        {{0, 0, 0, 0, 0}, {100, 0, 1, 0, 0}, {0, 20, 0, 1, 0}},
        {{100, 0, 1, 0, 0}, {100, 20, 1, 1, 0}, {0, 20, 0, 1, 0}},
    };
    std::vector<uint32_t> drawn[2];
    for (const int flags : {int(Quor::TextureFlagForce64), 0}) {
        Clear();
        Quor::MemoryImage image;
        image.SetBits(pixels.data(), 100, 20, true);
        image.mTextureFlags = flags;
        ASSERT_TRUE(
            d3d->DrawTrianglesTex(&image, tris, 2, Quor::Color::White, Quor::DrawModeNormal, 2.5f, 3.5f, false));
        EXPECT_EQ(image.mTextureData->columns, flags ? 2 : 1);
        // The area is larger than the image at offset (2.5, 3.5), so stray pixels outside its
        // outline are compared too.
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 106; ++x)
                drawn[flags ? 0 : 1].push_back(At(x, y));
    }
    int differ = 0;
    // The tolerance of 8 equals four columns of red, enough for small shifts in sampling. A gap at
    // the seam would still fail, since red is 128 at column 64 and the background is black.
    for (size_t i = 0; i < drawn[0].size(); ++i)
        differ += !Near(drawn[0][i], drawn[1][i], 8);
    EXPECT_EQ(differ, 0);
}

TEST_F(D3DInterfaceTest, QuadsPartlyOutsideTheClipAreClipped)
{
    Quor::MemoryImage image;
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
    image.SetBits(white.data(), 16, 16, true);
    // Covers 4 to 9 in both directions, so 3 and 10 are the first pixels outside.
    const Quor::Rect clip(4, 4, 6, 6);
    ASSERT_TRUE(d3d->BltClipF(&image, 0, 0, Quor::Rect(0, 0, 16, 16), &clip, Quor::Color::White, Quor::DrawModeNormal));
    EXPECT_EQ(At(3, 5), 0u);
    EXPECT_EQ(At(10, 5), 0u);
    EXPECT_EQ(At(5, 10), 0u);
    EXPECT_TRUE(Near(At(4, 4), 0xFFFFFF, 2));
    EXPECT_TRUE(Near(At(9, 9), 0xFFFFFF, 2));
}

TEST_F(D3DInterfaceTest, UntexturedPrimitives)
{
    const int two[2][2] = {{0, 0}, {10, 10}};
    // Two points enclose no area. The call counts as handled and returns true, but must leave the
    // surface as it was.
    ASSERT_TRUE(d3d->FillPoly(two, 2, nullptr, Quor::Color(255, 255, 255), Quor::DrawModeNormal, 0, 0));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(At(x, y), 0u);
    const int square[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const Quor::Rect clip(2, 2, 3, 3);
    // The offset of (1, 1) moves the square to 1 to 8 and the clip allows 2 to 4. Both (1, 1) and
    // (5, 5) therefore lie inside the polygon and stay black because of the clip alone.
    ASSERT_TRUE(d3d->FillPoly(square, 4, &clip, Quor::Color(0, 255, 0), Quor::DrawModeNormal, 1, 1));
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_TRUE(Near(At(2, 2), 0x00FF00, 2));
    EXPECT_TRUE(Near(At(4, 4), 0x00FF00, 2));
    EXPECT_EQ(At(5, 5), 0u);
    ASSERT_TRUE(d3d->FillRect(Quor::Rect(20, 20, 4, 2), Quor::Color(0, 0, 255), Quor::DrawModeNormal));
    EXPECT_TRUE(Near(At(20, 20), 0x0000FF, 2));
    EXPECT_TRUE(Near(At(23, 21), 0x0000FF, 2));
    EXPECT_EQ(At(24, 21), 0u);
    EXPECT_EQ(At(23, 22), 0u);
    ASSERT_TRUE(d3d->DrawLine(30, 10, 40, 10, Quor::Color(255, 0, 0), Quor::DrawModeNormal));
    EXPECT_TRUE(Near(At(30, 10), 0xFF0000, 2));
    // Stops one short of the end point at 40, since renderers differ on whether that last pixel
    // belongs to the line.
    EXPECT_TRUE(Near(At(39, 10), 0xFF0000, 2));
    EXPECT_EQ(At(35, 11), 0u);
}

TEST(PolygonClipTest, InterpolatesColoursPerByte)
{
    plat::Vertex3D blue, red;
    blue.diffuse = 0xFF0000FF;
    red.diffuse = 0x00FF0000;
    // Alpha, red and blue each lie halfway between 0 and 255, and 127.5 is cut to 0x7F. Green
    // stays 0, which would fail if the colour were blended as one number and bits carried across
    // bytes.
    EXPECT_EQ(Quor::InterpolateVertex(blue, red, 0.5f).diffuse, 0x7F7F007Fu);

    std::vector<plat::Vertex3D> tiny(1);
    // A single point cannot form a polygon, so the clipper empties the list and callers have
    // nothing to draw.
    Quor::ClipToUnitSquare(tiny);
    EXPECT_TRUE(tiny.empty());
}

TEST_F(D3DInterfaceTest, FailedCallIsRecordedAndDropsThreeDAtThePresent)
{
    plat::InjectVideoFault(plat::VideoCall::DrawPrimitive, plat::video_error::DDERR_SURFACELOST);
    // The draw still returns true although the device call failed. The error shows up in the last
    // error and in the store, and 3D is dropped later, at the present made by Redraw, not in the
    // middle of a frame.
    ASSERT_TRUE(d3d->FillRect(Quor::Rect(0, 0, 4, 4), Quor::Color(255, 0, 0), Quor::DrawModeNormal));
    const std::string expected =
        "DrawPrimitive (Rect): " + Quor::HResultToErrorName(plat::video_error::DDERR_SURFACELOST);
    EXPECT_EQ(d3d->GetLastError(), expected);
    std::string stored;
    EXPECT_TRUE(store->ReadString("Test3D", "RuntimeError", stored));
    EXPECT_EQ(stored, expected);
    display->Redraw();
    EXPECT_FALSE(display->Is3D());
}

TEST_F(D3DInterfaceTest, FailedTextureCreationLeavesTheImageUndrawnAndRetries)
{
    Quor::MemoryImage image;
    image.CreateBlank(8, 8);
    plat::InjectVideoFault(plat::VideoCall::CreateTexture, plat::video_error::DDERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, 8, 8), Quor::Color::White, Quor::DrawModeNormal, false));
    // The fault was used up by the first blit. The second succeeds because the failure is not
    // remembered with the image, so the texture is tried again.
    EXPECT_TRUE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, 8, 8), Quor::Color::White, Quor::DrawModeNormal, false));
}

TEST_F(D3DInterfaceTest, EmptyImageHasNoTextureAndDrawsNothing)
{
    // An image that was given no size. Both draw calls must report false, and neither may leave
    // texture data behind.
    Quor::MemoryImage image;
    const Quor::TriVertex tri[1][3] = {{{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0}}};
    EXPECT_FALSE(d3d->Blt(&image, 0, 0, Quor::Rect(0, 0, 4, 4), Quor::Color::White, Quor::DrawModeNormal, false));
    EXPECT_FALSE(d3d->DrawTrianglesTex(&image, tri, 1, Quor::Color::White, Quor::DrawModeNormal, 0, 0, false));
    EXPECT_EQ(image.mTextureData, nullptr);
}

TEST_F(D3DInterfaceTest, FailedRenderTargetDrawsNothingThatFrame)
{
    // SetUp left a frame open, and the render target is set when a frame begins. Ending it makes
    // the next FillRect begin a new one and run into the fault.
    d3d->EndFrame();
    plat::InjectVideoFault(plat::VideoCall::SetRenderTarget, plat::video_error::DDERR_SURFACELOST);
    EXPECT_FALSE(d3d->FillRect(Quor::Rect(0, 0, 4, 4), Quor::Color(255, 0, 0), Quor::DrawModeNormal));
    EXPECT_TRUE(D3DInterface::gRenderTargetFailed);
    EXPECT_EQ(At(0, 0), 0u);
    // With the fault used up, this call begins a frame again, succeeds and clears the static flag.
    EXPECT_TRUE(d3d->FillRect(Quor::Rect(0, 0, 4, 4), Quor::Color(255, 0, 0), Quor::DrawModeNormal));
    EXPECT_FALSE(D3DInterface::gRenderTargetFailed);
}

}  // namespace

// Every drawing operation of the screen image, drawn through the renderer and then in software
// onto the same surface: the two pictures agree within the renderer's rounding. Where the two
// rasterisers follow different edge rules (a line's end point, the outline of a blit at a float
// position), the pixels on that outline may differ.
TEST_F(D3DInterfaceTest, ScreenDrawingThroughTheRendererMatchesSoftware)
{
    Quor::DDImage* const screen = display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    // A pattern with partial alpha, kept in 8888 so no texture format rounds it.
    std::vector<uint32_t> pixels(8 * 8);
    // Indices divisible by 9 are the diagonal of the 8 by 8 pattern, which is half transparent.
    // Red peaks at 252, green runs from 255 down to 66 and blue peaks at 210, so no channel
    // overflows.
    for (int i = 0; i < 64; ++i)
        pixels[size_t(i)] = (i % 9 == 0 ? 0x80000000u : 0xFF000000u) | uint32_t(i * 4) << 16 |
                            uint32_t(255 - i * 3) << 8 | uint32_t((i % 8) * 30);
    Quor::MemoryImage source;
    source.SetBits(pixels.data(), 8, 8, true);
    source.mTextureFlags = Quor::TextureFlagA8R8G8B8;
    const Quor::Rect whole(0, 0, 8, 8);
    const Quor::Rect clip(0, 0, 64, 64);
    const Quor::Color tint(255, 200, 150, 255);
    const Quor::TriVertex tris[1][3] = {{{0, 0, 0, 0, 0}, {16, 0, 1, 0, 0}, {0, 16, 0, 1, 0}}};
    Quor::Matrix3 scale;
    scale.LoadIdentity();
    scale.m[0][0] = 2.0f;
    scale.m[1][1] = 2.0f;

    struct Case {
        const char* label;
        // These lambdas refer to the locals above, so the table must not outlive this test.
        std::function<void()> draw;
        int tolerance;
        Quor::Rect outline;  // pixels on its border may differ; empty: none may
    };
    const Quor::Rect none;
    // The outline of the line is one pixel high, so its whole row counts as border and the
    // comparison covers the pixels around it. The tinted blit gets a tolerance of 3, as
    // multiplying by the tint adds a rounding step.
    const Case cases[] = {
        {"fill", [&] { screen->FillRect(Quor::Rect(3, 4, 10, 6), Quor::Color(200, 100, 50, 128), 0); }, 2, none},
        {"fill additive", [&] { screen->FillRect(Quor::Rect(3, 4, 10, 6), Quor::Color(200, 100, 50), 1); }, 2, none},
        {"line", [&] { screen->DrawLine(2, 5, 30, 5, Quor::Color(0, 255, 0), 0); }, 2, Quor::Rect(2, 5, 29, 1)},
        {"blit", [&] { screen->Blt(&source, 5, 6, whole, Quor::Color::White, 0); }, 2, none},
        {"blit tinted", [&] { screen->Blt(&source, 5, 6, whole, tint, 0); }, 3, none},
        {"blit at a float position", [&] { screen->BltF(&source, 5.0f, 6.0f, whole, clip, Quor::Color::White, 0); }, 2,
         Quor::Rect(5, 6, 8, 8)},
        {"mirrored", [&] { screen->BltMirror(&source, 5, 6, whole, Quor::Color::White, 0); }, 2, none},
        {"rotated", [&] { screen->BltRotated(&source, 10, 10, whole, clip, Quor::Color::White, 0, 0.0, 4, 4); }, 2,
         Quor::Rect(10, 10, 8, 8)},
        {"stretched",
         [&] { screen->StretchBlt(&source, Quor::Rect(4, 4, 16, 16), whole, clip, Quor::Color::White, 0, true); }, 2,
         none},
        {"transformed",
         [&] { screen->BltTransformed(&source, 20, 20, scale, clip, Quor::Color::White, 0, whole, false); }, 2, none},
        {"triangles",
         [&] { screen->DrawTexturedTriangles(&source, tris, 1, clip, Quor::Color::White, 0, 4, 4, false); }, 2, none},
    };
    // A rectangle without area contains no pixel, so inside is false and the full picture is
    // compared.
    auto onOutline = [](const Quor::Rect& r, int x, int y) {
        const bool inside = x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
        return inside && (x == r.mX || x == r.mX + r.mWidth - 1 || y == r.mY || y == r.mY + r.mHeight - 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint32_t> drawn[2];
        // The 3D picture goes to index 0 and the software one to index 1. The surface is cleared
        // before each, so neither is drawn over the other.
        for (const bool through3D : {true, false}) {
            display->Set3D(through3D);
            ASSERT_EQ(screen->UsesD3D(), through3D);
            Clear();
            c.draw();
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    drawn[through3D ? 0 : 1].push_back(At(x, y));
        }
        display->Set3D(true);
        int differ = 0, lit = 0;
        // Pixels were stored row by row, 40 to a row, so i % 40 is x and i / 40 is y.
        for (size_t i = 0; i < drawn[0].size(); ++i) {
            if (!onOutline(c.outline, int(i % 40), int(i / 40)))
                differ += !Near(drawn[0][i], drawn[1][i], c.tolerance);
            // Counts the software pixels that are not black, so two empty pictures cannot pass as
            // equal.
            lit += drawn[1][i] != 0;
        }
        EXPECT_GT(lit, 0) << "software drew nothing";
        EXPECT_EQ(differ, 0);
    }
}

// A polygon goes to the renderer whole; in software the drawing context breaks it into spans.
TEST_F(D3DInterfaceTest, ScreenPolygonGoesToTheRenderer)
{
    Quor::DDImage* const screen = display->GetScreenImage();
    const Quor::Point square[4] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
    // The return value says whether the renderer took the polygon. With 3D off it is false for the
    // same arguments, which tells the caller to fill the shape itself.
    EXPECT_TRUE(screen->FillPolygon(square, 4, Quor::Rect(0, 0, 64, 64), Quor::Color(0, 0, 255), 0, 0, 0));
    EXPECT_TRUE(Near(At(5, 5), 0x0000FF, 2));
    EXPECT_EQ(At(12, 12), 0u);
    display->Set3D(false);
    EXPECT_FALSE(screen->FillPolygon(square, 4, Quor::Rect(0, 0, 64, 64), Quor::Color(0, 0, 255), 0, 0, 0));
    display->Set3D(true);
}
