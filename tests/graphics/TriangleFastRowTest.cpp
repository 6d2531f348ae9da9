// The fillers' short cuts must not change a pixel: a triangle of one colour drawn with that colour
// as a tint (or untinted when white) against the same triangle with the colour interpolated per
// vertex through the full sampler, and rows of pictures drawn 1:1 against the same pictures
// slightly moved or scaled so that every texel goes through the sampler.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "framework/graphics/SoftRasterizer3D.h"
#include "framework/graphics/TriangleSetup.h"
#include "platform/Device3D.h"
#include "platform/VideoSurface.h"

using namespace Quor;

namespace {

// Canvas size in pixels, shared by the quad tests; large enough to hold the 16x12 picture doubled
// to 32x24.
constexpr int kFastRowW = 40, kFastRowH = 30;

// Packs alpha into the top byte, then red, green and blue: the order the vertex colours and the
// texels use.
uint32_t FastRowPack(const ColorBlock& c)
{
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// Texels of every kind of alpha: transparent runs, opaque runs and partial ones.
std::vector<uint32_t> FastRowTexels(int width, int height)
{
    // A fixed seed gives the same texels on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<uint32_t> texels(size_t(width) * size_t(height));
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t colour = random() & 0x00FFFFFFu;
        // i / 6 makes runs of six texels, and the random 0 or 1 mixes in the next kind: texel 7
        // gets kind 1 or 2. Kinds 1 and 3 are both opaque. Clear texels keep a random colour, so a
        // filler that lets it leak into the result is caught.
        const uint32_t kind = (i / 6 + random() % 2) % 4;
        const uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : kind == 2 ? random() % 256 : 255u;
        texels[i] = (alpha << 24) | colour;
    }
    // A clear block as wide as a group of texels the fillers pass over, an opaque texel right
    // after it, and a clear row.
    for (int y = 3; y < 7; ++y) {
        // Only alpha is cleared here, in columns 0 to 7 of rows 3 to 6. The opaque texel in column
        // 8 would go missing if a skipped group ran one texel too far. The indexes are not
        // checked, so the picture must be at least 9 wide and 10 high.
        for (int x = 0; x < 8; ++x)
            texels[size_t(y) * size_t(width) + size_t(x)] &= 0x00FFFFFFu;
        texels[size_t(y) * size_t(width) + 8] |= 0xFF000000u;
    }
    for (int x = 0; x < width; ++x)
        texels[size_t(9) * size_t(width) + size_t(x)] = 0;
    return texels;
}

// Draws one strip onto a fresh canvas and returns its bytes. Two calls that differ only in tint
// and flags start from identical backgrounds, so any difference in the result comes from the
// fillers.
std::vector<uint8_t> FastRowDraw(const std::vector<TriVertex>& quad, const ColorBlock& tint,
                                 const TextureBlock& texture, int bits, int format, bool additive)
{
    // The 8888 and 888 formats take four bytes a pixel, 565 and 555 take two; canvas size and row
    // pitch both depend on it.
    const int pixelBytes = format == TriangleFormat8888 || format == TriangleFormat888 ? 4 : 2;
    std::vector<uint8_t> canvas(size_t(kFastRowW) * kFastRowH * size_t(pixelBytes));
    std::mt19937 random(3);  // the same background for both drawings
    for (uint8_t& byte : canvas)
        byte = uint8_t(random());
    // The clip is smaller than the canvas: it lets through columns 1 to 37 and rows 2 to 27, so
    // quads near the border get cut on the way.
    DrawTriangleStrip(Rect(1, 2, kFastRowW - 3, kFastRowH - 4), tint, quad.data(), int(quad.size()), &texture, bits,
                      canvas.data(), kFastRowW * pixelBytes, format,
                      additive ? AdditiveTriangleFillers() : NormalTriangleFillers());
    return canvas;
}

}  // namespace

TEST(TriangleFastRows, DrawWhatThePerVertexSamplerDraws)
{
    constexpr int kTexW = 16, kTexH = 12;
    const std::vector<uint32_t> texels = FastRowTexels(kTexW, kTexH);
    TextureBlock texture = MakeTextureBlock(texels.data(), kTexW, kTexH);
    std::vector<uint8_t> clearGroups;
    plat::BuildClearGroups(texels.data(), kTexW, kTexH, clearGroups);
    // The block holds a plain pointer into the vector, so clearGroups has to be filled before this
    // line, and must outlive the draws and not be resized.
    texture.clearGroups = clearGroups.data();
    struct Case {
        // Whole coordinates are pixel centres here. A corner at 4.5 therefore puts the first
        // texel's centre at 5.0, right on a pixel, while a corner at 5.0 leaves the pixels midway
        // between texel centres. A negative u0 or v0 starts the quad outside the picture.
        const char* name;
        float x, y;    // where texel (u0, v0)'s corner lands
        float u0, v0;  // first texel
        float w, h;    // size on the canvas
        float uw, vh;  // texels across and down
        bool filtered;
    } const cases[] = {
        {"1:1, nearest, as a blit draws", 4.5f, 3.5f, 0, 0, 16, 12, 16, 12, false},
        {"1:1, bilinear, on texel centres", 4.5f, 3.5f, 0, 0, 16, 12, 16, 12, true},
        {"1:1, nearest, on whole pixels", 5.0f, 6.0f, 0, 0, 16, 12, 16, 12, false},
        {"1:1, bilinear, between texel centres", 5.0f, 6.0f, 0, 0, 16, 12, 16, 12, true},
        {"1:1, a quarter pixel off", 4.25f, 3.75f, 0, 0, 16, 12, 16, 12, false},
        {"1:1, part of the picture", 2.5f, 1.5f, 3, 2, 9, 7, 9, 7, false},
        {"1:1, running past the picture's edges", 0.5f, 0.5f, -3, -2, 22, 17, 22, 17, false},
        {"1:1, bilinear, past the edges", 0.5f, 0.5f, -3, -2, 22, 17, 22, 17, true},
        {"1:1, cut by the clip", -6.5f, -4.5f, 0, 0, 16, 12, 16, 12, false},
        {"doubled", 1.5f, 1.5f, 0, 0, 32, 24, 16, 12, false},
        {"halved, bilinear", 9.5f, 7.5f, 0, 0, 8, 6, 16, 12, true},
    };
    // The last tint differs from full white in a single component by one, so a filler that treats
    // it as white and skips the tint is caught.
    const ColorBlock tints[] = {ColorBlock{}, ColorBlock{200, 90, 255, 30}, ColorBlock{255, 255, 255, 254}};
    const int formats[] = {TriangleFormat8888, TriangleFormat888, TriangleFormat565, TriangleFormat555};
    for (const Case& c : cases) {
        for (const ColorBlock& tint : tints) {
            const uint32_t packed = FastRowPack(tint);
            // fx and fy are 0 or 1 and choose the corner; texel positions are divided by the
            // picture's size. For "part of the picture", x runs from 2.5 to 11.5 and u from 3/16
            // to 12/16.
            const auto corner = [&](float fx, float fy) {
                return TriVertex{c.x + fx * c.w, c.y + fy * c.h, (c.u0 + fx * c.uw) / kTexW, (c.v0 + fy * c.vh) / kTexH,
                                 packed};
            };
            // Strip order: top left, bottom left, top right, bottom right. The two triangles share
            // the diagonal between the middle two.
            const std::vector<TriVertex> quad = {corner(0, 0), corner(0, 1), corner(1, 0), corner(1, 1)};
            const bool white = packed == 0xFFFFFFFFu;
            // Flags common to both drawings; they differ only in where the colour comes from.
            const int base = TriangleFillTexture | TriangleFillAlpha | (c.filtered ? TriangleFillFiltered : 0);
            for (const int format : formats)
                for (const bool additive : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.name << ", tint " << std::hex << packed << ", format "
                                                    << format << (additive ? ", additive" : ""));
                    // The reference: the colour is interpolated from the corners, which all carry
                    // the same one, and the tint flag is off.
                    const std::vector<uint8_t> perVertex =
                        FastRowDraw(quad, ColorBlock{}, texture, base | TriangleFillVertexColors, format, additive);
                    // Same quad without the vertex colour flag, so the colour can come only from
                    // the tint. White is drawn with no tint flag at all.
                    const std::vector<uint8_t> tinted =
                        FastRowDraw(quad, tint, texture, base | (white ? 0 : TriangleFillTinted), format, additive);
                    // Compares the whole canvas byte for byte, so a stray write outside the quad
                    // shows up as well.
                    EXPECT_EQ(0, std::memcmp(perVertex.data(), tinted.data(), perVertex.size()));
                }
        }
    }
}

TEST(TriangleFastRows, EdgesCrossEveryRowWhereTheirLineDoes)
{
    // Random triangles with vertices on sixteenths of a pixel, filled in one colour: on every row
    // the filled pixels run from the first pixel centre at or right of the left edge's crossing
    // to the last one left of the right edge's, the crossing being floored to 16.16 fixed point.
    constexpr int kSize = 64;
    std::mt19937 random(7);
    // Values from 0 to 63.9375 in steps of 1/16. A float holds them exactly, and times 65536 they
    // become whole multiples of 4096, so the expected edges start without rounding error.
    const auto coordinate = [&random] { return float(random() % (kSize * 16)) / 16.0f; };
    // Rounds a 16.16 value up to a whole pixel. Division drops the fraction towards zero, which is
    // already upwards for negative values, so only positive ones need the extra step: 65537 gives
    // 2 and -65535 gives 0.
    const auto ceilPixel = [](__int128 fixed) {
        __int128 q = fixed / 65536;
        if (fixed > 0 && fixed % 65536 != 0)
            ++q;
        return int64_t(q);
    };
    for (int round = 0; round < 300; ++round) {
        TriVertex t[3];
        for (TriVertex& v : t)
            v = TriVertex{coordinate(), coordinate(), 0, 0, 0};
        // The canvas starts at zero and the fill is opaque white, so a non-zero word means a
        // filled pixel.
        std::vector<uint32_t> canvas(size_t(kSize) * kSize, 0);
        DrawTriangleStrip(Rect(0, 0, kSize, kSize), ColorBlock{255, 255, 255, 255}, t, 3, nullptr, TriangleFillTinted,
                          reinterpret_cast<uint8_t*>(canvas.data()), kSize * 4, TriangleFormat888,
                          NormalTriangleFillers());

        int64_t x[3], y[3];
        for (int k = 0; k < 3; ++k)
            x[k] = int64_t(t[k].x * 65536.0f), y[k] = int64_t(t[k].y * 65536.0f);
        // The edge's crossing of a row, floored; only for rows its y range holds.
        const auto crossing = [&](int a, int b, int64_t row) {
            // Needs y[a] < y[b], which the caller ensures by swapping and by its range check; dy
            // is then positive and never zero.
            const __int128 num = __int128(row - y[a]) * (x[b] - x[a]);
            const int64_t dy = y[b] - y[a];
            __int128 q = num / dy;
            // Division rounds towards zero, so a negative quotient with a remainder is lowered by
            // one to get the floor: -5 / 2 gives -2, then -3.
            if (num % dy != 0 && num < 0)
                --q;
            return __int128(x[a]) + q;
        };
        for (int py = 0; py < kSize; ++py) {
            const int64_t row = int64_t(py) * 65536;
            std::vector<__int128> hits;
            for (int e = 0; e < 3; ++e) {
                int a = e, b = (e + 1) % 3;
                // Puts the upper end in a, so the range check below works whichever way the edge
                // runs.
                if (y[a] > y[b])
                    std::swap(a, b);
                // The range takes in the upper end and leaves out the lower, so a vertex lying on
                // a row is not counted for both edges passing down through it. A horizontal edge
                // has an empty range and drops out. A row thus gets either no hits or two.
                if (y[a] <= row && row < y[b])
                    hits.push_back(crossing(a, b, row));
            }
            // An empty span, kept for rows the triangle does not reach: no pixel may then be
            // filled.
            int64_t from = 0, to = 0;
            if (hits.size() == 2) {
                // Both ends round up; from is included and to is not. Crossings at 10.25 and 14.0
                // fill pixels 11 to 13, so a centre exactly on the right edge stays empty while
                // one on the left edge is filled.
                from = ceilPixel(std::min(hits[0], hits[1]));
                to = ceilPixel(std::max(hits[0], hits[1]));
            }
            for (int px = 0; px < kSize; ++px) {
                const bool filled = canvas[size_t(py) * kSize + size_t(px)] != 0;
                ASSERT_EQ(filled, px >= from && px < to) << "round " << round << " at " << px << "," << py;
            }
        }
    }
}

TEST(TriangleFastRows, DeviceDrawsOneColourQuadsAsThePerVertexFillerDoes)
{
    // The software 3D device hands a quad whose corners share one colour to the fillers as a
    // tint (or untinted when white); the pixels are those the per-vertex filler draws.
    constexpr int kTexW = 16, kTexH = 12;
    const std::vector<uint32_t> texels = FastRowTexels(kTexW, kTexH);
    std::unique_ptr<plat::Device3D> device;
    plat::VideoSurface target(plat::SurfaceDesc{}, plat::PixelLayout::Argb32(), kFastRowW, kFastRowH);
    ASSERT_EQ(plat::Device3D::Create(&target, SoftRasterizer3D::Instance(), device), plat::kVideoOk);
    std::shared_ptr<plat::Texture3D> texture;
    ASSERT_EQ(device->CreateTexture(kTexW, kTexH, plat::TextureLayout::Argb8888(), texture), plat::kVideoOk);
    plat::SurfaceLock texLock;
    ASSERT_EQ(texture->Lock(plat::kLockWait | plat::kLockWriteOnly, texLock), plat::kVideoOk);
    // Copied row by row because the pitch of the locked texture may be larger than 16 * 4 bytes.
    for (int y = 0; y < kTexH; ++y)
        std::memcpy(texLock.bits + size_t(y) * size_t(texLock.pitch), &texels[size_t(y) * kTexW], kTexW * 4);
    texture->Unlock();
    device->BeginScene();
    // These states have to match the flags of the reference drawing below: texture times vertex
    // colour, blended over the target by source alpha.
    device->SetRenderState(plat::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(plat::RenderState::SrcBlend, plat::kBlendSrcAlpha);
    device->SetRenderState(plat::RenderState::DestBlend, plat::kBlendInvSrcAlpha);
    device->SetTextureStageState(0, plat::TextureStageState::AlphaOp, plat::kTopModulate);
    device->SetTexture(0, texture);

    const TextureBlock block = MakeTextureBlock(texels.data(), kTexW, kTexH);
    // White takes the untinted path; the second colour, with alpha 0xC0, takes the tinted one.
    for (const uint32_t colour : {0xFFFFFFFFu, 0xC0FF8040u}) {
        // Offset 0 puts texel centres on pixel centres, 0.5 puts them midway between, and 0.3
        // matches neither.
        for (const float offset : {0.0f, 0.5f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << std::hex << colour << " at " << offset);
            const float x = 3.5f + offset, y = 4.5f + offset;
            std::vector<TriVertex> quad = {{x, y, 0, 0, colour},
                                           {x, y + kTexH, 0, 1, colour},
                                           {x + kTexW, y, 1, 0, colour},
                                           {x + kTexW, y + kTexH, 1, 1, colour}};
            plat::SurfaceLock lock;
            ASSERT_EQ(target.Lock(plat::kLockWait, lock), plat::kVideoOk);
            // Rewrites the background for each round, since the target still holds the previous
            // quad. From i = 415 the product spills into the alpha byte, and the OR keeps alpha at
            // 255 regardless.
            for (int i = 0; i < kFastRowW * kFastRowH; ++i)
                reinterpret_cast<uint32_t*>(lock.bits)[i] = 0xFF000000u | uint32_t(i * 40503u);
            // Copied before the device draws, so the reference and the target start from the same
            // pixels. The lock ends before the draw call.
            std::vector<uint32_t> expected(reinterpret_cast<uint32_t*>(lock.bits),
                                           reinterpret_cast<uint32_t*>(lock.bits) + kFastRowW * kFastRowH);
            target.Unlock();
            // The reference goes straight to the filler with vertex colours and skips the device.
            DrawTriangleStrip(Rect(0, 0, kFastRowW, kFastRowH), ColorBlock{}, quad.data(), 4, &block,
                              TriangleFillTexture | TriangleFillAlpha | TriangleFillVertexColors,
                              reinterpret_cast<uint8_t*>(expected.data()), kFastRowW * 4, TriangleFormat8888,
                              NormalTriangleFillers());
            std::vector<plat::Vertex3D> vertices;
            for (const TriVertex& v : quad) {
                plat::Vertex3D p;
                // Position, texture coordinates and colour are passed on unchanged, so both
                // drawings describe the same quad.
                p.x = v.x, p.y = v.y, p.tu = v.u, p.tv = v.v, p.diffuse = v.color;
                vertices.push_back(p);
            }
            ASSERT_EQ(device->DrawPrimitive(plat::PrimitiveType::TriangleStrip, vertices.data(), 4), plat::kVideoOk);
            // Compares the full word of each pixel, alpha included, and stops at the first
            // difference with its position.
            for (int py = 0; py < kFastRowH; ++py)
                for (int px = 0; px < kFastRowW; ++px)
                    ASSERT_EQ(target.ReadPixel(px, py), expected[size_t(py) * kFastRowW + size_t(px)])
                        << px << "," << py;
        }
    }
}
