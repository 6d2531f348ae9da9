/*
 * Tests drawing of triangle strips from two sides. Record() hands DrawTriangleStrip a table of
 * recorders, so a test sees the fixed-point triangles left after clipping without a pixel being
 * written, while StripCanvas and the later tests pass the real normal or additive fillers and
 * compare the resulting buffer. Pixel centres lie on whole coordinates throughout, which is why
 * many shapes start and end on halves. The recorded calls sit in one static list shared by the
 * whole program, so recording belongs on a single thread; the threaded test draws into canvases
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TriangleSetup.h"

using namespace Quor;

namespace {

// --- a filler table that records what reaches it ---

struct FillerCall {
    int index;
    TriRecord v[3];
};

// Fillers receive no context argument, so the recorders need a place reachable from a plain
// function. The list outlives each test, hence Record() empties it first.
std::vector<FillerCall>& Calls()
{
    static std::vector<FillerCall> calls;
    return calls;
}

// The table slot is a template argument because the call itself doesn't say which entry was
// chosen. The destination, pitch, texture and colour are ignored.
template <size_t Index>
void RecordCall(const TriRecord& a, const TriRecord& b, const TriRecord& c, uint8_t*, int, const TextureBlock*,
                const ColorBlock&)
{
    // Stores copies of the records, so they can still be examined after DrawTriangleStrip has
    // returned.
    Calls().push_back({int(Index), {a, b, c}});
}

// The pack expands in order, so entry 0 is RecordCall<0>, entry 1 is RecordCall<1> and so on.
template <size_t... Index>
TriangleFillerTable MakeRecordingTable(std::index_sequence<Index...>)
{
    return TriangleFillerTable{{&RecordCall<Index>...}};
}

const TriangleFillerTable& RecordingTable()
{
    // 128 entries cover every value of a seven-bit index: the filler bits in 0x1F and the format
    // in 0x60.
    static const TriangleFillerTable table = MakeRecordingTable(std::make_index_sequence<128>());
    return table;
}

TriVertex V(float x, float y, float u = 0, float v = 0, uint32_t color = 0) { return TriVertex{x, y, u, v, color}; }

// Runs one strip through the recorders and returns the list by value, so a second Record() can't
// change a result the test still holds.
std::vector<FillerCall> Record(const Rect& clip, const std::vector<TriVertex>& strip, const TextureBlock* texture,
                               int bits)
{
    Calls().clear();
    // One pixel is enough whatever the clip size, because the recorders never touch the
    // destination.
    uint8_t pixel[4];
    DrawTriangleStrip(clip, ColorBlock{}, strip.data(), int(strip.size()), texture, bits, pixel, 4, TriangleFormat8888,
                      RecordingTable());
    return Calls();
}

// Compares positions only, and holds just for vertices that clipping left alone. Coordinates are
// 16.16 fixed point rounded down: 2.25 becomes 147456. For negative values floor differs from a
// cast, which would round towards zero.
bool SamePoint(const TriRecord& r, const TriVertex& v)
{
    return r.x == int32_t(std::floor(v.x * 65536.0)) && r.y == int32_t(std::floor(v.y * 65536.0));
}

// --- pixels ---

// A 32-bit buffer of one value, drawn into through the fillers.
struct StripCanvas {
    // In pixels. The pitch given to the fillers is width * 4 bytes, with no padding between rows.
    int width, height;
    std::vector<uint32_t> pixels;
    StripCanvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t* Bits() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Draws in the one colour given; the colours in the vertices play no part. DrawTriangleStrip
    // is not told the canvas height, so the clip must lie within the canvas.
    void Draw(const std::vector<TriVertex>& strip, const Rect& clip, const ColorBlock& color, bool additive)
    {
        DrawTriangleStrip(clip, color, strip.data(), int(strip.size()), nullptr, TriangleFillTinted, Bits(), width * 4,
                          TriangleFormat8888, additive ? AdditiveTriangleFillers() : NormalTriangleFillers());
    }
};

// A quad as a strip of four vertices.
std::vector<TriVertex> Quad(float left, float top, float right, float bottom)
{
    // Top-left, top-right, bottom-left, bottom-right: the strip's triangles are then 0,1,2 and
    // 1,3,2, which share the diagonal from top right to bottom left. Going round the outline
    // instead would not fill the rectangle.
    return {V(left, top), V(right, top), V(left, bottom), V(right, bottom)};
}

}  // namespace

TEST(TriangleSetup, TriangleInsideTheClipReachesTheFillerUnchanged)
{
    // The recorders read no texels, so none are supplied; the size 16 x 8 matters because u and v
    // are scaled by it.
    const TextureBlock texture = MakeTextureBlock(nullptr, 16, 8);
    const std::vector<TriVertex> strip = {V(2.25f, 3.5f, 0.25f, 0.5f, 0x80FF4020u), V(10, 3, 1, 0, 0xFF000000u),
                                          V(4, 9.75f, 0, 1, 0x01020304u)};
    const std::vector<FillerCall> calls =
        Record(Rect(0, 0, 20, 20), strip, &texture, TriangleFillTexture | TriangleFillVertexColors);
    // ASSERT rather than EXPECT, since the lines below index calls[0].
    ASSERT_EQ(calls.size(), 1u);
    const TriRecord& r = calls[0].v[0];
    // 2.25 in 16.16 is 2 * 65536 plus a quarter of 65536.
    EXPECT_EQ(r.x, 2 * 65536 + 16384);
    EXPECT_EQ(r.y, 3 * 65536 + 32768);
    EXPECT_EQ(r.u, 4 * 65536);  // 16 * 0.25 texels
    EXPECT_EQ(r.v, 4 * 65536);  // 8 * 0.5 texels
    // The vertex colour 0x80FF4020 is split into alpha, red, green and blue, each with 16 fraction
    // bits.
    EXPECT_EQ(r.a, 0x80 << 16);
    EXPECT_EQ(r.r, 0xFF << 16);
    EXPECT_EQ(r.g, 0x40 << 16);
    EXPECT_EQ(r.b, 0x20 << 16);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SamePoint(calls[0].v[i], strip[size_t(i)])) << i;
    EXPECT_EQ(calls[0].v[2].u, 0);
    // A v of 1 maps to 8, the far edge of the texture, and not to 7, its last row.
    EXPECT_EQ(calls[0].v[2].v, 8 * 65536);
}

// Covers a triangle past the right and bottom sides, one wholly left of the clip, and a strip of
// two vertices, which holds no triangle at all.
TEST(TriangleSetup, DropsTrianglesOutsideAndShortStrips)
{
    EXPECT_TRUE(Record(Rect(0, 0, 10, 10), {V(20, 20), V(30, 20), V(20, 30)}, nullptr, 0).empty());
    EXPECT_TRUE(Record(Rect(0, 0, 10, 10), {V(-5, 1), V(-1, 1), V(-3, 8)}, nullptr, 0).empty());
    EXPECT_TRUE(Record(Rect(0, 0, 10, 10), {V(1, 1), V(5, 1)}, nullptr, 0).empty());
}

// Triangle t uses vertices t, t + 1 and t + 2. Without the swap for odd t, every second triangle
// would wind the other way; with it, 0,1,2 and 1,3,2 both turn in the same direction.
TEST(TriangleSetup, StripSwapsTheLastTwoVerticesOfOddTriangles)
{
    const std::vector<TriVertex> strip = {V(1, 1), V(5, 1), V(1, 5), V(5, 5)};
    const std::vector<FillerCall> calls = Record(Rect(0, 0, 10, 10), strip, nullptr, 0);
    ASSERT_EQ(calls.size(), 2u);
    const int expected[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SamePoint(calls[size_t(t)].v[i], strip[size_t(expected[t][i])])) << t << "," << i;
}

TEST(TriangleSetup, TriangleCrossingAllFourEdgesBecomesAFanOfFive)
{
    // A triangle whose corners lie beyond three sides and whose edges cut all four.
    const std::vector<FillerCall> calls = Record(Rect(0, 0, 10, 10), {V(-3, 4), V(6, -4), V(13, 14)}, nullptr, 0);
    // Cutting a convex polygon by one side adds at most one corner, so three corners and four
    // sides give up to seven, and a fan over seven corners has 7 - 2 = 5 triangles.
    ASSERT_EQ(calls.size(), 5u);
    for (const FillerCall& call : calls) {
        // A fan: every triangle starts at the polygon's first vertex, and each continues
        // from the last vertex of the one before.
        EXPECT_EQ(call.v[0].x, calls[0].v[0].x);
        EXPECT_EQ(call.v[0].y, calls[0].v[0].y);
        for (const TriRecord& r : call.v) {
            EXPECT_GE(r.x, 0);
            // The last pixel of a clip ten wide has its centre at 9. The limit 9.5 lies between it
            // and pixel 10, so a corner there cannot bring in pixel 10.
            EXPECT_LE(r.x, int32_t(9.5 * 65536));
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y, int32_t(9.5 * 65536));
        }
    }
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].v[1].x, calls[i - 1].v[2].x);
        EXPECT_EQ(calls[i].v[1].y, calls[i - 1].v[2].y);
    }
}

// Checks how the table index is put together. Blending sets 0x08 as well as 0x01, even with an
// opaque image or none, while without blending 0x08 appears only for the image with a translucent
// texel.
TEST(TriangleSetup, IndexFollowsTextureAlphaColoursTintFilterAndFormat)
{
    MemoryImage opaque(nullptr), translucent(nullptr);
    const uint32_t solid[4] = {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u};
    // One texel in four has alpha below 255, and that must be enough to count the whole image as
    // translucent.
    const uint32_t soft[4] = {0x80102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u};
    opaque.SetBits(solid, 2, 2, true);
    translucent.SetBits(soft, 2, 2, false);  // the set-up scans it
    // White in its three colour channels, but the alpha of 128 alone makes it a tint.
    const Color tint(255, 255, 255, 128);
    struct Case {
        MemoryImage* source;
        Color color;
        bool blend, vertexColors;
        int format;
        int expected;
    } const cases[] = {
        {nullptr, Color::White, false, false, TriangleFormat8888, 0x00},
        {nullptr, tint, false, true, TriangleFormat888, 0x20 | 0x04 | 0x02},
        {&opaque, Color::White, false, false, TriangleFormat565, 0x40 | 0x10},
        {&translucent, Color::White, false, false, TriangleFormat555, 0x60 | 0x10 | 0x08},
        {&opaque, Color::White, true, false, TriangleFormat8888, 0x10 | 0x08 | 0x01},
        {nullptr, Color::White, true, false, TriangleFormat8888, 0x08 | 0x01},
    };
    // The two parts use separate bits, so OR joins them without loss: the second case gives 0x20 |
    // 0x06 = 0x26.
    for (const Case& c : cases)
        EXPECT_EQ(TriangleFillerBits(c.source, c.color, c.blend, c.vertexColors) | TriangleFormatIndex(c.format),
                  c.expected)
            << c.expected;
    // An unknown format yields -1. OR-ing filler bits into -1 leaves -1, so it can't turn into a
    // valid slot by accident.
    EXPECT_EQ(TriangleFormatIndex(0x444), -1);
}

TEST(TriangleFillers, SharedEdgesCoverEveryPixelOnce)
{
    // A 6 x 6 grid of cells, two triangles per cell with alternating diagonals, drawn
    // additively: every pixel inside the mesh gains exactly one step, none gains two.
    struct Case {
        const char* name;
        // The angle is in radians and the centre in pixels. A negative scale mirrors the mesh,
        // which reverses the winding of its triangles.
        float angle, scaleX, scaleY, centerX, centerY;
    } const cases[] = {
        {"vertices on pixel centres", 0.0f, 1.0f, 1.0f, 24.0f, 24.0f},
        {"vertices between pixels", 0.0f, 1.0f, 1.0f, 24.5f, 24.5f},
        {"45 degrees", 0.785398163f, 1.0f, 1.0f, 24.0f, 24.0f},
        {"90 degrees", 1.570796327f, 1.0f, 1.0f, 24.0f, 24.0f},
        {"30 degrees, stretched", 0.5235988f, 1.3f, 0.7f, 24.25f, 23.75f},
        {"thin and turned", 2.0f, 0.35f, 1.6f, 24.1f, 24.3f},
        {"mirrored", 0.3f, -1.0f, 1.0f, 24.0f, 24.0f},
        {"enlarged", -0.2f, 1.7f, 1.7f, 23.9f, 24.05f},
    };
    constexpr int kCells = 6;
    // The mesh is 24 units wide, so its own coordinates run from -12 to 12.
    constexpr float kCell = 4.0f, kHalf = kCells * kCell / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float cs = std::cos(c.angle), sn = std::sin(c.angle);
        // Scales, then rotates, then moves to the centre. The check further down undoes these
        // steps in reverse order.
        const auto place = [&](float lx, float ly) {
            return V(c.centerX + cs * lx * c.scaleX - sn * ly * c.scaleY,
                     c.centerY + sn * lx * c.scaleX + cs * ly * c.scaleY);
        };
        StripCanvas canvas(48, 48, 0xFF000000u);
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const float x0 = i * kCell - kHalf, y0 = j * kCell - kHalf;
                // Neighbouring cells must get bit-identical corners, or their edges would not
                // coincide. They do, because cell corners are small multiples of 4, exact in
                // float, and go through the same calculation.
                const TriVertex a = place(x0, y0), b = place(x0 + kCell, y0), d = place(x0, y0 + kCell),
                                e = place(x0 + kCell, y0 + kCell);
                const bool flip = (i + j) % 2 != 0;
                // Splits along a-e when flipped and along b-d otherwise, so edges of both slopes
                // are shared.
                const std::vector<std::vector<TriVertex>> triangles =
                    flip ? std::vector<std::vector<TriVertex>>{{a, b, e}, {a, e, d}}
                         : std::vector<std::vector<TriVertex>>{{a, b, d}, {b, e, d}};
                // Each triangle is drawn as a strip of its own, so nothing but the fill rule
                // decides who owns a pixel on a shared edge.
                for (const std::vector<TriVertex>& t : triangles)
                    canvas.Draw(t, Rect(0, 0, 48, 48), ColorBlock{255, 10, 10, 10}, true);
            }
        int inside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                // The pixel centre in the mesh's own coordinates.
                const float dx = x - c.centerX, dy = y - c.centerY;
                const float lx = (cs * dx + sn * dy) / c.scaleX, ly = (-sn * dx + cs * dy) / c.scaleY;
                // The larger of the two distances from the mesh's axes: below 12 the point is
                // inside the square, above 12 outside.
                const float edge = std::max(std::fabs(lx), std::fabs(ly));
                const uint32_t p = canvas.At(x, y);
                // Holds for every pixel, the rim included: a pixel drawn twice would read
                // 0xFF141414.
                ASSERT_TRUE(p == 0xFF000000u || p == 0xFF0A0A0Au) << x << "," << y << " " << std::hex << p;
                // Pixels within 0.01 of the outline are not judged as in or out, since rounding to
                // fixed point may put them on either side.
                if (edge < kHalf - 0.01f) {
                    EXPECT_EQ(p, 0xFF0A0A0Au) << "gap at " << x << "," << y;
                    ++inside;
                } else if (edge > kHalf + 0.01f) {
                    EXPECT_EQ(p, 0xFF000000u) << "outside at " << x << "," << y;
                }
            }
        // Keeps the test from passing with nothing checked. The thinnest mesh still covers about
        // 24 * 24 * 0.35 * 1.6 = 322 pixels.
        EXPECT_GT(inside, 100);
    }
}

TEST(TriangleFillers, ClipCutsAgainstEveryEdge)
{
    // Covers x from 2 to 13 and y from 1 to 12, leaving a border on all four sides of the 16 x 16
    // canvas where a stray write would show.
    const Rect clip(2, 1, 12, 12);
    struct Case {
        const char* name;
        std::vector<TriVertex> strip;
        Rect covered;  // pixel centres inside the shape
    } const cases[] = {
        {"left", Quad(-0.5f, 2.5f, 7.5f, 5.5f), Rect(0, 3, 8, 3)},
        {"right", Quad(7.5f, 2.5f, 15.5f, 5.5f), Rect(8, 3, 8, 3)},
        {"top", Quad(2.5f, -0.5f, 5.5f, 7.5f), Rect(3, 0, 3, 8)},
        {"bottom", Quad(2.5f, 7.5f, 5.5f, 15.5f), Rect(3, 8, 3, 8)},
        {"all four", Quad(-0.5f, -0.5f, 15.5f, 15.5f), Rect(0, 0, 16, 16)},
        {"one large triangle", {V(-20, -20), V(60, -5), V(-5, 60)}, Rect(0, 0, 16, 16)},
        {"inside", Quad(3.5f, 3.5f, 7.5f, 7.5f), Rect(4, 4, 4, 4)},
        {"outside", Quad(-0.5f, -0.5f, 1.5f, 15.5f), Rect(0, 0, 2, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripCanvas canvas(16, 16, 0xFF000000u);
        canvas.Draw(c.strip, clip, ColorBlock{}, false);
        // For "left" the shape covers x 0 to 7 and y 3 to 5, and the clip cuts that to x 2 to 7.
        // "outside" only touches the clip at x = 2, so the result has no width and no pixel is
        // expected.
        const Rect expected = c.covered.Intersection(clip);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool in = x >= expected.mX && x < expected.mX + expected.mWidth && y >= expected.mY &&
                                y < expected.mY + expected.mHeight;
                EXPECT_EQ(canvas.At(x, y), in ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            }
    }
}

TEST(TriangleFillers, WriteEveryDestinationFormat)
{
    struct Case {
        const char* name;
        int format;
        // Before and after are raw pixels in the destination's own layout; the 16-bit formats use
        // the low half only.
        uint32_t before;
        ColorBlock color;
        bool additive;
        // In "565 additive" 0x0841 holds 1, 2, 1 and the colour 16 adds 2, 4, 2 in 5, 6 and 5
        // bits, giving 3, 6, 3 or 0x18C3. In "8888 additive" red 0xF0 + 0x20 stops at 0xFF, and
        // the alpha 0x40 stays.
        uint32_t after;
    } const cases[] = {
        {"565 opaque", TriangleFormat565, 0x0000, {255, 255, 0, 0}, false, 0xF800},
        {"555 opaque", TriangleFormat555, 0x0000, {255, 255, 0, 0}, false, 0x7C00},
        {"565 half", TriangleFormat565, 0x0000, {128, 255, 255, 255}, false, 0x7BEF},
        {"555 half", TriangleFormat555, 0x0000, {128, 255, 255, 255}, false, 0x3DEF},
        {"565 additive", TriangleFormat565, 0x0841, {255, 16, 16, 16}, true, 0x18C3},
        {"888 half, written opaque", TriangleFormat888, 0x00123456u, {128, 255, 255, 255}, false, 0xFF8899AAu},
        {"8888 half over nothing", TriangleFormat8888, 0x00000000u, {128, 255, 255, 255}, false, 0x80FEFEFEu},
        {"8888 additive keeps alpha", TriangleFormat8888, 0x40F01020u, {255, 32, 32, 32}, true, 0x40FF3040u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool wide = c.format == TriangleFormat8888 || c.format == TriangleFormat888;
        const int bytes = wide ? 4 : 2;
        std::vector<uint8_t> buffer(size_t(4 * 4 * bytes));
        for (int i = 0; i < 16; ++i) {
            if (wide)
                reinterpret_cast<uint32_t*>(buffer.data())[i] = c.before;
            else
                reinterpret_cast<uint16_t*>(buffer.data())[i] = uint16_t(c.before);
        }
        // Reaches half a pixel past the outer centres, so all 16 pixels are covered. The diagonal
        // runs through some of them, and the additive cases would show any that were drawn twice.
        const std::vector<TriVertex> quad = Quad(-0.5f, -0.5f, 3.5f, 3.5f);
        DrawTriangleStrip(Rect(0, 0, 4, 4), c.color, quad.data(), 4, nullptr, TriangleFillTinted, buffer.data(),
                          4 * bytes, c.format, c.additive ? AdditiveTriangleFillers() : NormalTriangleFillers());
        for (int i = 0; i < 16; ++i) {
            const uint32_t p =
                wide ? reinterpret_cast<uint32_t*>(buffer.data())[i] : reinterpret_cast<uint16_t*>(buffer.data())[i];
            EXPECT_EQ(p, c.after) << i << " " << std::hex << p;
        }
    }
}

TEST(TriangleFillers, ThreadsClipWithoutSharingState)
{
    const std::vector<TriVertex> strip = {V(-3, 4), V(6, -4), V(13, 14), V(20, -2), V(-6, 11)};
    // Writes only to the canvas passed in and reads the shared strip, so the threads have no
    // writable data of the test in common.
    const auto draw = [&](StripCanvas& canvas) {
        for (int i = 0; i < 300; ++i)
            canvas.Draw(strip, Rect(0, 0, 10, 10), ColorBlock{255, 1, 1, 1}, true);
    };
    StripCanvas reference(10, 10, 0xFF000000u);
    // Drawn on this thread before any other starts, as the picture the threads must reproduce.
    draw(reference);
    // All canvases exist before the first thread starts, and the vector doesn't grow afterwards,
    // so the references held by the threads stay valid.
    std::vector<StripCanvas> canvases(4, StripCanvas(10, 10, 0xFF000000u));
    std::vector<std::thread> threads;
    for (StripCanvas& canvas : canvases)
        threads.emplace_back([&draw, &canvas] { draw(canvas); });
    // Joining must come before the comparison, which would otherwise race with the drawing;
    // destroying a thread that is still joinable would also end the program.
    for (std::thread& t : threads)
        t.join();
    for (const StripCanvas& canvas : canvases)
        EXPECT_EQ(canvas.pixels, reference.pixels);
}

TEST(TriangleFillers, WildStripsStayInsideTheClip)
{
    // Random strips with coordinates near the buffer, far away, infinite or not a number,
    // through every filler: bytes outside the clip keep their marker, and under the address
    // sanitizer nothing is read or written outside the buffer or the texture.
    constexpr int kWidth = 24, kHeight = 20;
    // The fixed seed repeats the same sequence on each run, so the round named in a failure can be
    // found again.
    std::mt19937 random(5);
    // Three draws in eight are infinite, not a number or huge. The rest lie between -span and 2 *
    // span, so for a width of 24 from -24 to 48, on both sides of the buffer.
    const auto coordinate = [&random](float span) {
        switch (random() % 8) {
        case 0:
            return std::numeric_limits<float>::infinity() * (random() % 2 ? 1.0f : -1.0f);
        case 1:
            return std::numeric_limits<float>::quiet_NaN();
        case 2:
            // Values of this size don't fit a 16.16 number in 32 bits, so they must be cut before
            // the conversion.
            return std::uniform_real_distribution<float>(-1e9f, 1e9f)(random);
        default:
            return std::uniform_real_distribution<float>(-span, 2 * span)(random);
        }
    };
    const uint32_t texels[15] = {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x4000FF00u, 0xFF0000FFu,
                                 0x12345678u, 0x9ABCDEF0u, 0xFF808080u, 0x01010101u, 0xFEFEFEFEu,
                                 0x7F7F7F7Fu, 0xFF000000u, 0x00FFFFFFu, 0xC0C0C0C0u, 0x3F3F3F3Fu};
    // Exactly 5 x 3 texels with nothing spare behind them, so a read past the last one leaves the
    // array.
    const TextureBlock texture = MakeTextureBlock(texels, 5, 3);
    const int formats[4] = {TriangleFormat8888, TriangleFormat888, TriangleFormat565, TriangleFormat555};
    for (int round = 0; round < 4000; ++round) {
        // Any combination of the five filler bits; the format supplies the rest of the index.
        const int bits = int(random() % 32);
        const int format = formats[random() % 4];
        const bool additive = random() % 2 != 0;
        const int clipX = int(random() % kWidth), clipY = int(random() % kHeight);
        // The + 1 lets the clip reach the buffer's edge: with clipX 20 the width is 0 to 4. Zero
        // gives an empty clip, which must leave the whole buffer alone.
        const Rect clip(clipX, clipY, int(random() % uint32_t(kWidth - clipX + 1)),
                        int(random() % uint32_t(kHeight - clipY + 1)));
        std::vector<TriVertex> strip(3 + random() % 4);
        for (TriVertex& v : strip)
            v = V(coordinate(kWidth), coordinate(kHeight), coordinate(1.0f), coordinate(1.0f), uint32_t(random()));

        const int pixelBytes = format == TriangleFormat8888 || format == TriangleFormat888 ? 4 : 2;
        // Marked byte by byte, so one check serves both the two-byte and four-byte formats.
        std::vector<uint8_t> buffer(size_t(kWidth) * kHeight * size_t(pixelBytes), 0x5A);
        DrawTriangleStrip(clip, ColorBlock{200, 100, 50, 255}, strip.data(), int(strip.size()),
                          (bits & TriangleFillTexture) ? &texture : nullptr, bits, buffer.data(), kWidth * pixelBytes,
                          format, additive ? AdditiveTriangleFillers() : NormalTriangleFillers());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Inside the clip no particular result is expected, as the vertices may be
                // infinite or not a number.
                if (x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight)
                    continue;
                for (int b = 0; b < pixelBytes; ++b)
                    ASSERT_EQ(buffer[(size_t(y) * kWidth + size_t(x)) * size_t(pixelBytes) + size_t(b)], 0x5A)
                        << "round " << round << " at " << x << "," << y;
            }
    }
}
