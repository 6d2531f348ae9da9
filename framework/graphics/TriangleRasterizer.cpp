#include "framework/graphics/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "framework/graphics/PixelBlend.h"
#include "platform/Device3D.h"

namespace Quor {

namespace {

constexpr int64_t kOne = 65536;

// floor(a / b) for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first whole coordinate at or after a 16.16 position.
inline int64_t CeilToPixel(int64_t fixed) { return -FloorDiv(-fixed, kOne); }

// An edge from its upper to its lower end. Both triangles that share an edge build it from the
// same two records in the same order, so they find the same crossing on every row.
//
// The crossing at a row is x0 + floor((row - y0) * dx / dy). Only the first row needs the wide
// division; every later row steps the quotient and its remainder by one row's worth, which
// gives the same floor exactly.
struct Edge {
    int64_t x0, y0, dx, dy;  // dy > 0 wherever the edge is walked
    int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0;
    Edge(const TriRecord& upper, const TriRecord& lower)
        : x0(upper.x), y0(upper.y), dx(int64_t(lower.x) - upper.x), dy(int64_t(lower.y) - upper.y)
    {
    }
    void Start(int64_t rowFixed)
    {
        // 128-bit product: both factors may use the full 32-bit range of the records.
        const __int128 num = __int128(rowFixed - y0) * dx;
        __int128 q = num / dy;
        if (num % dy != 0 && num < 0)
            --q;
        quotient = int64_t(q);
        remainder = int64_t(num - q * dy);
        const int64_t step = kOne * dx;  // |dx| < 2^33, so this fits
        stepQuotient = FloorDiv(step, dy);
        stepRemainder = step - stepQuotient * dy;
    }
    int64_t X() const { return x0 + quotient; }
    void NextRow()
    {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= dy) {
            remainder -= dy;
            ++quotient;
        }
    }
};

// One interpolated attribute: its value per pixel step and per row, and the plane through
// the three records.
struct Plane {
    double atOrigin = 0.0;  // value at pixel (0, 0)
    double perX = 0.0;
    double perY = 0.0;

    // Stepped in integers along a row; the start is rounded once per row.
    int64_t At(int64_t px, int64_t py) const
    {
        const double value = atOrigin + perX * double(px) + perY * double(py);
        return int64_t(std::clamp(value, -1e15, 1e15));
    }
    int64_t Step() const { return int64_t(std::clamp(perX, -1e15, 1e15)); }
};

Plane MakePlane(const TriRecord& p0, const TriRecord& p1, const TriRecord& p2, int32_t TriRecord::*field)
{
    const double x0 = p0.x / 65536.0, y0 = p0.y / 65536.0;
    const double ex1 = p1.x / 65536.0 - x0, ey1 = p1.y / 65536.0 - y0;
    const double ex2 = p2.x / 65536.0 - x0, ey2 = p2.y / 65536.0 - y0;
    const double area = ex1 * ey2 - ex2 * ey1;
    const double f0 = p0.*field, d1 = double(p1.*field) - f0, d2 = double(p2.*field) - f0;
    Plane plane;
    plane.perX = (d1 * ey2 - d2 * ey1) / area;
    plane.perY = (d2 * ex1 - d1 * ex2) / area;
    plane.atOrigin = f0 - plane.perX * x0 - plane.perY * y0;
    return plane;
}

// --- destination formats: read as 0xAARRGGBB, blend, write back ---

inline uint32_t Expand5(uint32_t c) { return (c << 3) | (c >> 2); }
inline uint32_t Expand6(uint32_t c) { return (c << 2) | (c >> 4); }

// (c * a + d * (256 - a)) >> 8 on the colour channels, written opaque.
inline uint32_t BlendOpaque(uint32_t d, uint32_t s, uint32_t a)
{
    const uint32_t ia = 256 - a;
    const uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const uint32_t g = (((s & 0xFF00u) * a + (d & 0xFF00u) * ia) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

inline uint32_t AddClamped(uint32_t d, int r, int g, int b)
{
    using namespace PixelBlend;
    return (d & 0xFF000000u) | (Sat(uint32_t(Red(d) + r)) << 16) | (Sat(uint32_t(Green(d) + g)) << 8) |
           Sat(uint32_t(Blue(d) + b));
}

template <int FormatIndex>
struct DestFormat;

template <>
struct DestFormat<0> {  // 0x8888: the over composite keeps the destination's alpha
    using Pixel = uint32_t;
    static uint32_t Read(Pixel p) { return p; }
    static Pixel Write(uint32_t argb) { return argb; }
    static uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) { return PixelBlend::OverPixel(d, int(a), s); }
};

template <>
struct DestFormat<1> {  // 0x888
    using Pixel = uint32_t;
    static uint32_t Read(Pixel p) { return p; }
    static Pixel Write(uint32_t argb) { return argb | 0xFF000000u; }
    static uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) { return BlendOpaque(d, s, a); }
};

template <>
struct DestFormat<2> {  // 0x565
    using Pixel = uint16_t;
    static uint32_t Read(Pixel p)
    {
        return 0xFF000000u | (Expand5(p >> 11) << 16) | (Expand6((p >> 5) & 0x3F) << 8) | Expand5(p & 0x1F);
    }
    static Pixel Write(uint32_t argb)
    {
        return Pixel(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
    }
    static uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) { return BlendOpaque(d, s, a); }
};

template <>
struct DestFormat<3> {  // 0x555
    using Pixel = uint16_t;
    static uint32_t Read(Pixel p)
    {
        return 0xFF000000u | (Expand5((p >> 10) & 0x1F) << 16) | (Expand5((p >> 5) & 0x1F) << 8) | Expand5(p & 0x1F);
    }
    static Pixel Write(uint32_t argb)
    {
        return Pixel(((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) | ((argb >> 3) & 0x001F));
    }
    static uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) { return BlendOpaque(d, s, a); }
};

// --- sampling ---

// (p * (256 - f) + q * f) >> 8 per channel, f 0..256.
inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f)
{
    const uint32_t nf = 256 - f;
    const uint32_t rb = (((p & 0xFF00FFu) * nf + (q & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((p >> 8) & 0xFF00FFu) * nf + ((q >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t SampleNearest(const TextureBlock& t, int64_t u, int64_t v)
{
    const int64_t cu = std::clamp<int64_t>(u, 0, t.maxU);
    const int64_t cv = std::clamp<int64_t>(v, 0, t.maxV);
    return t.bits[(cv >> 16) * t.width + (cu >> 16)];
}

// Texel centres sit at half-texel positions, so the four neighbours are taken around the
// position half a texel up and to the left. Edges repeat the border texels.
inline uint32_t SampleBilinear(const TextureBlock& t, int64_t u, int64_t v)
{
    const int64_t cu = std::clamp<int64_t>(u - kOne / 2, 0, t.maxU);
    const int64_t cv = std::clamp<int64_t>(v - kOne / 2, 0, t.maxV);
    const int x = int(cu >> 16), y = int(cv >> 16);
    const uint32_t fx = uint32_t(cu >> 8) & 0xFF, fy = uint32_t(cv >> 8) & 0xFF;
    const int right = x + 1 < t.width ? 1 : 0;
    const uint32_t* row = t.bits + ptrdiff_t(y) * t.width + x;
    const uint32_t* below = y + 1 < t.height ? row + t.width : row;
    return Lerp(Lerp(row[0], row[right], fx), Lerp(below[0], below[right], fx), fy);
}

// Each channel times (m + 1) / 256: 255 leaves it as it is.
inline uint32_t Modulate(uint32_t s, uint32_t ma, uint32_t mr, uint32_t mg, uint32_t mb)
{
    using namespace PixelBlend;
    return Pack((uint32_t(Alpha(s)) * (ma + 1)) >> 8, (uint32_t(Red(s)) * (mr + 1)) >> 8,
                (uint32_t(Green(s)) * (mg + 1)) >> 8, (uint32_t(Blue(s)) * (mb + 1)) >> 8);
}

inline uint32_t Channel(int64_t fixed) { return uint32_t(std::clamp<int64_t>(fixed >> 16, 0, 255)); }

// When a row steps exactly one texel across and none down, and every sample of the row lands on
// a whole texel inside the texture, the samples are simply consecutive texels: the row of a
// picture drawn 1:1. Returns the first of them, or null when the row needs the full sampler.
// The nearest sampler takes the texel under each position; the bilinear one takes a whole texel
// when both fractions it weighs by are 0.
template <bool Filtered>
inline const uint32_t* TexelRun(const TextureBlock& t, int64_t u, int64_t v, int64_t du, int64_t dv, int64_t count)
{
    if (du != kOne || dv != 0)
        return nullptr;
    if (Filtered) {
        u -= kOne / 2;
        v -= kOne / 2;
        if (((u | v) & 0xFF00) != 0 || u < 0 || v < 0 || v > t.maxV || u + (count - 1) * kOne > t.maxU)
            return nullptr;
    } else if (u < 0 || v < 0 || (v >> 16) >= t.height || ((u + (count - 1) * kOne) >> 16) >= t.width) {
        return nullptr;
    }
    return t.bits + ptrdiff_t(v >> 16) * t.width + (u >> 16);
}

// Writes a source pixel of non-zero alpha over the destination pixel.
template <typename Format, bool Additive>
inline void PutPixel(typename Format::Pixel* out, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (a == 0)
        return;
    if (Additive) {
        using namespace PixelBlend;
        const uint32_t d = Format::Read(*out);
        const int w = a == 255 ? 256 : int(a);
        *out = Format::Write(AddClamped(d, (Red(s) * w) >> 8, (Green(s) * w) >> 8, (Blue(s) * w) >> 8));
    } else if (a == 255) {
        *out = Format::Write(s);
    } else {
        *out = Format::Write(Format::Blend(Format::Read(*out), s, a));
    }
}

// A texel of a run, tinted when asked, written over the destination pixel; transparent ones are
// left out before any tinting.
template <typename Format, bool Tinted, bool Additive>
inline void PutTexel(typename Format::Pixel* out, uint32_t s, uint32_t ta, uint32_t tr, uint32_t tg, uint32_t tb)
{
    if ((s >> 24) == 0)
        return;
    if (Tinted)
        s = Modulate(s, ta, tr, tg, tb);
    PutPixel<Format, Additive>(out, s);
}

inline int64_t GroupsPerRow(const TextureBlock& t)
{
    return (t.width + plat::kClearGroupTexels - 1) / plat::kClearGroupTexels;
}

template <int FormatIndex, bool Textured, bool Filtered, bool VertexColors, bool Tinted, bool Additive>
void FillTriangle(const TriRecord& r0, const TriRecord& r1, const TriRecord& r2, uint8_t* bits, int pitch,
                  const TextureBlock* texture, const ColorBlock& color)
{
    using Format = DestFormat<FormatIndex>;
    using Pixel = typename Format::Pixel;
    if (Textured && (!texture || !texture->bits || texture->width <= 0 || texture->height <= 0))
        return;

    const TriRecord* p[3] = {&r0, &r1, &r2};
    std::sort(p, p + 3, [](const TriRecord* a, const TriRecord* b) { return a->y < b->y; });
    const TriRecord& top = *p[0];
    const TriRecord& mid = *p[1];
    const TriRecord& bottom = *p[2];
    const int64_t cross =
        (int64_t(mid.x) - top.x) * (int64_t(bottom.y) - top.y) - (int64_t(mid.y) - top.y) * (int64_t(bottom.x) - top.x);
    if (cross == 0)
        return;                           // no area
    const bool longEdgeLeft = cross > 0;  // the middle vertex lies right of the long edge

    Plane pu, pv, pa, pr, pg, pb;
    if (Textured) {
        pu = MakePlane(top, mid, bottom, &TriRecord::u);
        pv = MakePlane(top, mid, bottom, &TriRecord::v);
    }
    if (VertexColors) {
        pa = MakePlane(top, mid, bottom, &TriRecord::a);
        pr = MakePlane(top, mid, bottom, &TriRecord::r);
        pg = MakePlane(top, mid, bottom, &TriRecord::g);
        pb = MakePlane(top, mid, bottom, &TriRecord::b);
    }
    const auto clampByte = [](int32_t c) { return uint32_t(std::clamp(c, 0, 255)); };
    const uint32_t ta = clampByte(color.a), tr = clampByte(color.r), tg = clampByte(color.g), tb = clampByte(color.b);

    const int64_t firstRow = CeilToPixel(top.y);
    const int64_t endRow = CeilToPixel(bottom.y);
    Edge longEdge(top, bottom);
    Edge upperEdge(top, mid);
    Edge lowerEdge(mid, bottom);
    bool upperStarted = false;
    bool lowerStarted = false;
    if (firstRow < endRow)
        longEdge.Start(firstRow * kOne);
    for (int64_t py = firstRow; py < endRow; ++py) {
        const int64_t rowFixed = py * kOne;
        const int64_t xLong = longEdge.X();
        longEdge.NextRow();
        Edge& shortEdge = rowFixed < mid.y ? upperEdge : lowerEdge;
        bool& started = rowFixed < mid.y ? upperStarted : lowerStarted;
        if (!started) {
            shortEdge.Start(rowFixed);
            started = true;
        }
        const int64_t xShort = shortEdge.X();
        shortEdge.NextRow();
        const int64_t x0 = CeilToPixel(longEdgeLeft ? xLong : xShort);
        const int64_t x1 = CeilToPixel(longEdgeLeft ? xShort : xLong);
        if (x0 >= x1)
            continue;
        const int64_t count = x1 - x0;
        Pixel* out = reinterpret_cast<Pixel*>(bits + ptrdiff_t(py) * pitch) + x0;

        int64_t u = 0, v = 0, du = 0, dv = 0;
        if (Textured) {
            u = pu.At(x0, py), v = pv.At(x0, py), du = pu.Step(), dv = pv.Step();
            if (!VertexColors) {
                const uint32_t* run = TexelRun<Filtered>(*texture, u, v, du, dv, count);
                if (run) {
                    // Where the row's texels start within the texture's own rows, for the clear
                    // groups.
                    const ptrdiff_t first = run - texture->bits;
                    const int tx = int(first % texture->width);
                    const uint8_t* clear =
                        texture->clearGroups ? texture->clearGroups + (first / texture->width) * GroupsPerRow(*texture)
                                             : nullptr;
                    int64_t k = 0;
                    while (k + 4 <= count) {
                        // Inside a clear group: the rest of it is passed over unread.
                        if (clear) {
                            const int64_t group = (tx + k) / plat::kClearGroupTexels;
                            if (clear[group]) {
                                k = std::min((group + 1) * plat::kClearGroupTexels - tx, count);
                                continue;
                            }
                        }
                        // Four texels at a time: all transparent are passed over, and all opaque are
                        // copied as they are where the destination keeps 32-bit colours unchanged.
                        uint64_t pair[2];
                        std::memcpy(pair, run + k, sizeof pair);
                        constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
                        if (((pair[0] | pair[1]) & kAlphas) != 0) {
                            if (!Tinted && !Additive && FormatIndex <= 1 && (pair[0] & pair[1] & kAlphas) == kAlphas) {
                                std::memcpy(out + k, pair, sizeof pair);
                            } else {
                                for (int64_t j = k; j < k + 4; ++j)
                                    PutTexel<Format, Tinted, Additive>(out + j, run[j], ta, tr, tg, tb);
                            }
                        }
                        k += 4;
                    }
                    for (; k < count; ++k)
                        PutTexel<Format, Tinted, Additive>(out + k, run[k], ta, tr, tg, tb);
                    continue;
                }
            }
        }
        int64_t ca = 0, cr = 0, cg = 0, cb = 0, dca = 0, dcr = 0, dcg = 0, dcb = 0;
        if (VertexColors) {
            ca = pa.At(x0, py), cr = pr.At(x0, py), cg = pg.At(x0, py), cb = pb.At(x0, py);
            dca = pa.Step(), dcr = pr.Step(), dcg = pg.Step(), dcb = pb.Step();
        }

        for (int64_t n = count; n > 0; --n, ++out, u += du, v += dv, ca += dca, cr += dcr, cg += dcg, cb += dcb) {
            uint32_t s = 0xFFFFFFFFu;
            if (Textured) {
                s = Filtered ? SampleBilinear(*texture, u, v) : SampleNearest(*texture, u, v);
                // A transparent texel stays transparent through any modulation.
                if ((s >> 24) == 0)
                    continue;
            }
            if (VertexColors)
                s = Modulate(s, Channel(ca), Channel(cr), Channel(cg), Channel(cb));
            if (Tinted)
                s = Modulate(s, ta, tr, tg, tb);
            PutPixel<Format, Additive>(out, s);
        }
    }
}

template <bool Additive, size_t Index>
constexpr TriangleFiller MakeFiller()
{
    constexpr bool textured = (Index & TriangleFillTexture) != 0;
    return &FillTriangle < int(Index >> 5) & 3, textured, textured && (Index & TriangleFillFiltered) != 0,
           (Index & TriangleFillVertexColors) != 0, (Index & TriangleFillTinted) != 0, Additive > ;
}

template <bool Additive, size_t... Index>
constexpr TriangleFillerTable MakeTable(std::index_sequence<Index...>)
{
    return TriangleFillerTable{{MakeFiller<Additive, Index>()...}};
}

}  // namespace

int TriangleFormatIndex(int formatCode)
{
    switch (formatCode) {
    case TriangleFormat8888:
        return 0x00;
    case TriangleFormat888:
        return 0x20;
    case TriangleFormat565:
        return 0x40;
    case TriangleFormat555:
        return 0x60;
    default:
        return -1;
    }
}

const TriangleFillerTable& NormalTriangleFillers()
{
    static constexpr TriangleFillerTable table = MakeTable<false>(std::make_index_sequence<128>());
    return table;
}

const TriangleFillerTable& AdditiveTriangleFillers()
{
    static constexpr TriangleFillerTable table = MakeTable<true>(std::make_index_sequence<128>());
    return table;
}

}  // namespace Quor
