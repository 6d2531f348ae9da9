// Creatures of the Amazon, the Grand Canyon, the desert, Africa and Australia that no emoji
// shows truly, drawn from shapes in the look of the emoji animals beside them: side on,
// facing left, flat colours with a soft top-to-bottom shade.
#include <algorithm>
#include <cmath>

#include "tools/datagen/CreatureShapes.h"

namespace datagen {

namespace {

// Colour running from top to bottom between two heights.
Paint SouthShade(const Rgba& top, const Rgba& bottom, float y0, float y1)
{
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// A tapered stroke along a quadratic curve from a through control c to b: blades, tails, necks.
float SouthCurve(float px, float py, float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb)
{
    constexpr int kSteps = 12;
    float d = 1e9f;
    float x0 = ax, y0 = ay;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = float(i) / kSteps, s = 1 - t;
        const float x1 = s * s * ax + 2 * s * t * cx + t * t * bx;
        const float y1 = s * s * ay + 2 * s * t * cy + t * t * by;
        const float r0 = ra + (rb - ra) * float(i - 1) / kSteps, r1 = ra + (rb - ra) * t;
        d = std::min(d, SdTaperedSegment(px, py, x0, y0, x1, y1, r0, r1));
        x0 = x1;
        y0 = y1;
    }
    return d;
}

// The inside of a shape shifted by a shade: a darker belly or back within a body.
Sdf SouthWithin(const Sdf& outer, const Sdf& part)
{
    return [=](float x, float y) { return std::max(outer(x, y), part(x, y)); };
}

}  // namespace

// A capybara: a barrel of coarse reddish-brown fur on short legs, no tail to speak of, and a
// deep, blunt, square head whose eye, small ear and nostril all sit near its top line.
Canvas Capybara(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xb07c4e), bottom = Hex(0x7c5434), farLeg = Hex(0x5e3f27), foot = Hex(0x3b281a);
    const Paint coat = SouthShade(top, bottom, 30, 78);

    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 42, 62, 43, 82, 5.6f, 4.6f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 78, 62, 80, 81, 6.0f, 4.6f); }, farLeg);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 38.5f, 79.5f, 9, 4.5f, 2); }, foot);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 75.5f, 78.5f, 9, 4.5f, 2); }, foot);

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 62, 55, 31, 21, -0.06f);
        d = SmoothUnion(d, SdSegment(x, y, 32, 50, 46, 50, 12), 7);
        // The head: long and deep with a flat crown and a blunt, upright muzzle.
        d = SmoothUnion(d, SdRoundRect(x, y, 7, 34, 30, 27, 10), 5);
        return d;
    };
    art.Fill(body, coat);
    // Belly shade and the line of the haunch.
    art.Fill(SouthWithin(body, [](float x, float y) { return -SdEllipse(x, y, 60, 46, 34, 24); }),
             [&](float x, float y) { return Darken(coat(x, y), 0.16f); });
    art.Fill([](float x, float y) { return std::fabs(SdEllipse(x, y, 78, 57, 13, 15)) - 0.7f; },
             [&](float x, float y) { return Darken(coat(x, y), 0.2f); });
    // Coarse fur: short darker strokes over the back.
    for (int i = 0; i < 7; ++i) {
        const float fx = 46 + i * 6.5f, fy = 40 + (i % 2) * 6 + std::fabs(i - 3.0f) * 1.2f;
        art.Fill([=](float x, float y) { return SdSegment(x, y, fx, fy, fx + 3, fy + 4, 0.7f); }, Darken(top, 0.22f));
    }
    // The dark, bare muzzle with its nostril near the top, and the mouth low down.
    art.Fill(SouthWithin(body, [](float x, float y) { return SdEllipse(x, y, 8, 47, 7, 13); }), Hex(0x5a3a26));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 9.5f, 40.5f, 2.2f, 1.3f, 0.5f); }, Hex(0x21150e));
    art.Fill([](float x, float y) { return SdSegment(x, y, 9, 55.5f, 17, 56.5f, 0.8f); }, Hex(0x2a1a10));

    // Near legs.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 36, 62, 35, 83, 6.4f, 5.0f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 72, 62, 72, 83, 7.4f, 5.2f); }, coat);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 29.5f, 80, 11, 5, 2.2f); }, foot);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 66.5f, 80, 11, 5, 2.2f); }, foot);

    // Small round ear right on the crown, behind the eye.
    art.Fill([](float x, float y) { return SdCircle(x, y, 34, 33, 4.4f); }, Darken(top, 0.25f));
    art.Fill([](float x, float y) { return SdCircle(x, y, 34.3f, 33.8f, 2.3f); }, Hex(0x4a2e1e));
    // Eye set high, close to the top of the head.
    art.Fill([](float x, float y) { return SdCircle(x, y, 23, 39.5f, 2.4f); }, Hex(0x17100b));
    art.Fill([](float x, float y) { return SdCircle(x, y, 23.7f, 38.7f, 0.8f); }, Hex(0xffffff, 0.9f));
    return art.Finish();
}

// A tuft of grass: long, arching green blades from one root, no seed heads, so that it
// cannot be taken for a crop.
Canvas Grass(int size)
{
    ShapeCanvas art(size);
    struct Blade {
        float bx, cx, cy, tx, ty, width;
        uint32_t colour;
    };
    // Back blades darker, front blades lighter.
    const Blade blades[] = {
        {45, 28, 52, 5, 44, 4.4f, 0x2f6e22},  {50, 58, 38, 72, 10, 4.2f, 0x2f6e22},
        {54, 72, 50, 93, 42, 4.4f, 0x2f6e22}, {47, 40, 38, 24, 12, 4.6f, 0x4f9428},
        {52, 64, 46, 84, 24, 4.6f, 0x4f9428}, {49, 47, 38, 46, 5, 4.8f, 0x74b834},
        {47, 32, 62, 10, 64, 4.4f, 0x74b834}, {53, 59, 34, 62, 16, 4.4f, 0x9ccc40},
        {52, 70, 64, 90, 64, 4.2f, 0x9ccc40}, {50, 41, 52, 28, 30, 4.4f, 0xb8dc58},
    };
    for (const Blade& b : blades) {
        const Rgba base = Darken(Hex(b.colour), 0.25f), tip = Lighten(Hex(b.colour), 0.15f);
        art.Fill([&](float x, float y) { return SouthCurve(x, y, b.bx, 86, b.cx, b.cy, b.tx, b.ty, b.width, 0.35f); },
                 SouthShade(tip, base, 10, 86));
        // A pale midrib down the blade.
        art.Fill(
            [&](float x, float y) { return SouthCurve(x, y, b.bx, 84, b.cx, b.cy, b.tx, b.ty, 0.5f, 0.1f) + 0.05f; },
            Lighten(Hex(b.colour), 0.3f));
    }
    // The root clump.
    art.Fill([](float x, float y) { return SdEllipse(x, y, 50, 87, 9, 3.2f); }, Hex(0x5a4128));
    return art.Finish();
}

// A cougar: a long, lean, plain tawny cat with a small head, a white muzzle with dark
// marks beside it, rounded dark-backed ears and a long tail with a dark tip.
Canvas Cougar(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xc99a62), bottom = Hex(0xa67444), farLeg = Hex(0x8a5e36), pale = Hex(0xf1e2c8);
    const Paint coat = SouthShade(top, bottom, 34, 66);

    // Tail: long, hanging low, then curving up at the dark tip.
    const Sdf tail = [](float x, float y) { return SouthCurve(x, y, 82, 46, 100, 66, 88, 80, 3.6f, 3.0f); };
    art.Fill(tail, coat);
    art.Fill(SouthWithin(tail, [](float x, float y) { return SdCircle(x, y, 88, 81, 6); }), Hex(0x3a2618));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 40, 56, 42, 81, 4.4f, 3.4f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 74, 56, 72, 81, 4.6f, 3.4f); }, farLeg);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 40.5f, 81.5f, 4.6f, 2.6f); }, Darken(farLeg, 0.2f));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 70.5f, 81.5f, 4.6f, 2.6f); }, Darken(farLeg, 0.2f));

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 58, 50, 25, 11.5f, -0.04f);
        d = SmoothUnion(d, SdEllipse(x, y, 39, 52, 10, 12), 5);
        d = SmoothUnion(d, SdEllipse(x, y, 76, 51, 11, 12.5f), 5);
        d = SmoothUnion(d, SdSegment(x, y, 24, 41, 36, 48, 8), 5);
        d = SmoothUnion(d, SdCircle(x, y, 22, 38, 10.5f), 3);
        d = SmoothUnion(d, SdEllipse(x, y, 13.5f, 43, 7, 6), 3);
        return d;
    };
    art.Fill(body, coat);
    // Pale belly and throat.
    art.Fill(SouthWithin(body,
                         [](float x, float y) {
                             return std::min(-SdEllipse(x, y, 58, 40, 32, 17), SdEllipse(x, y, 23, 50, 7, 4.5f));
                         }),
             Mix(pale, top, 0.7f));
    // Near legs: a shoulder and a haunch with long legs and round paws.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 34, 56, 33, 82, 5.4f, 3.8f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 79, 56, 80, 82, 5.6f, 3.8f); }, coat);
    art.Fill([](float x, float y) { return std::fabs(SdEllipse(x, y, 76, 51, 11, 12.5f)) - 0.6f; },
             [&](float x, float y) { return Darken(coat(x, y), 0.15f); });
    art.Fill([](float x, float y) { return SdEllipse(x, y, 31.5f, 82, 5.5f, 3); }, Hex(0xe6cfae));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 78.5f, 82, 5.5f, 3); }, Hex(0xe6cfae));

    // Ears: rounded, dark behind, pale inside.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 28, 29.5f, 3.6f, 4.6f, 0.3f); }, Hex(0x5a3e2a));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 21, 28.5f, 3.6f, 4.8f, -0.15f); }, Hex(0x5a3e2a));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 21.3f, 29.5f, 2.0f, 3.0f, -0.15f); }, Hex(0xe8c8a8));
    // White muzzle and chin, the dark patch where the whiskers grow, and the nose.
    art.Fill(SouthWithin(body, [](float x, float y) { return SdEllipse(x, y, 12, 45.5f, 7, 5); }), pale);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 16.5f, 44, 2.4f, 1.6f, -0.5f); }, Hex(0x3a2618));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 7.8f, 41.5f, 2.2f, 1.6f, 0.3f); }, Hex(0xb0706a));
    art.Fill([](float x, float y) { return SdSegment(x, y, 8, 47.5f, 13, 48, 0.6f); }, Hex(0x3a2618));
    // The amber eye, with the dark tear line below it.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 17.5f, 36.5f, 2.4f, 1.8f, -0.2f); }, Hex(0xd8a030));
    art.Fill([](float x, float y) { return SdCircle(x, y, 17, 36.6f, 1.1f); }, Hex(0x17100b));
    art.Fill([](float x, float y) { return SdSegment(x, y, 15, 38.5f, 13.5f, 41, 0.5f); }, Hex(0x6a4a30));
    return art.Finish();
}

// An emu: a big, shaggy, dark brown body of drooping feathers, a long blue-grey neck with a
// small dark head and flat beak, and long bare grey legs with three forward toes.
Canvas Emu(int size)
{
    ShapeCanvas art(size);
    const Rgba legColour = Hex(0x8c8578), legDark = Hex(0x6c665a);

    // Legs: thick thighs under the feathers, long shanks, three toes forward.
    auto leg = [&](float hx, float hy, float kx, float ky, float fx, float fy, const Rgba& c) {
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, hx, hy, kx, ky, 4.2f, 2.6f); }, c);
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, kx, ky, fx, fy, 2.6f, 2.0f); }, c);
        for (const float a : {-0.15f, 0.25f, 0.7f}) {
            const float tx = fx - 8 * std::cos(a), ty = fy + 3.5f * std::sin(a);
            art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx, fy, tx, ty, 1.8f, 1.0f); }, c);
        }
    };
    leg(64, 60, 67, 74, 62, 90, legDark);
    leg(52, 60, 48, 74, 46, 91, legColour);

    // Neck, long and slightly curved, and the head.
    const Rgba neckTop = Hex(0x5a6478), neckBottom = Hex(0x8aa0b8);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 40, 42, 28, 28, 22, 13, 6.0f, 3.6f); },
             SouthShade(neckTop, neckBottom, 12, 42));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 20, 12, 6.2f, 4.8f, 0.15f); }, Hex(0x3e3a38));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 15, 13.5f, 7.5f, 15.5f, 2.2f, 1.2f); },
             Hex(0x4a4440));
    art.Fill([](float x, float y) { return SdSegment(x, y, 8.5f, 15.5f, 14.5f, 14.6f, 0.35f); }, Hex(0x1e1a18));
    art.Fill([](float x, float y) { return SdCircle(x, y, 19.5f, 11, 1.7f); }, Hex(0xb86a3a));
    art.Fill([](float x, float y) { return SdCircle(x, y, 19.3f, 11, 0.9f); }, Hex(0x150f0c));
    art.Fill([](float x, float y) { return SdCircle(x, y, 19.9f, 10.5f, 0.45f); }, Hex(0xffffff, 0.9f));

    // The body: a high, rounded back falling to a ragged hem of feathers.
    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 60, 44, 27, 18, -0.12f);
        d = SmoothUnion(d, SdEllipse(x, y, 42, 44, 8, 8), 5);
        // The rump feathers droop lower than the chest.
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 74, 52, 13, 12, 0.5f), 6);
        // The hem: long feathers hanging down in points.
        const float hem =
            y > 44 ? 2.2f * std::fabs(std::sin((x - 30) * 0.42f)) * std::clamp((y - 44) / 14, 0.0f, 1.0f) : 0.0f;
        return d + hem - (y > 44 ? 3.0f : 0.0f) * std::clamp((y - 44) / 14, 0.0f, 1.0f);
    };
    art.Fill(body, SouthShade(Hex(0x7a644c), Hex(0x4e3e30), 26, 66));
    // Shaggy feathers: short pale and dark streaks of many lengths, falling from the back,
    // placed on a jittered grid so that they never form stripes.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 9; ++i) {
            const float jitter = std::sin(i * 12.9898f + row * 78.233f);
            const float fx = 36 + i * 6.2f + row * 2.4f + jitter * 1.8f;
            const float fy = 30 + row * 9 + std::fabs(i - 4.0f) * 1.2f + jitter * 1.5f;
            const float len = 7 + 4 * std::fabs(std::cos(i * 4.1f + row * 7.7f));
            const Rgba c = (i + row) % 3 == 0 ? Hex(0xa89070, 0.85f) : Hex(0x33281f, 0.8f);
            art.Fill(SouthWithin(body,
                                 [=](float x, float y) {
                                     return SouthCurve(x, y, fx, fy, fx - 0.5f, fy + len * 0.5f, fx - 2, fy + len, 0.8f,
                                                       0.3f);
                                 }),
                     c);
        }
    return art.Finish();
}

// A wildebeest: high, heavy shoulders sloping down to a slight rump, slate-grey with dark
// bands down the forequarters, a long black face held low, a black mane and beard, horns
// curving out and up like brackets, thin legs and a long black tail.
Canvas Gnu(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0x7a726a), bottom = Hex(0x544c46), farLeg = Hex(0x3e3834), black = Hex(0x25211f);
    const Paint coat = SouthShade(top, bottom, 28, 66);

    // Tail: long and black, hanging from the rump.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 87, 46, 94, 56, 91, 70, 1.6f, 1.2f); }, black);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 91, 70, 2.4f, 6, 0.1f); }, black);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 44, 58, 46, 83, 3.8f, 2.4f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 80, 54, 82, 83, 4.0f, 2.4f); }, farLeg);

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 64, 48, 24, 13, 0.1f);
        d = SmoothUnion(d, SdEllipse(x, y, 44, 44, 15, 16), 6);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 40, 40, 27, 38, 11, 7), 5);
        // The long face, pointing down and forward.
        d = SmoothUnion(d, SdTaperedSegment(x, y, 26, 35, 14, 56, 7.0f, 5.2f), 3);
        return d;
    };
    art.Fill(body, coat);
    art.Fill(SouthWithin(body, [](float x, float y) { return -SdEllipse(x, y, 60, 38, 34, 20); }),
             [&](float x, float y) { return Darken(coat(x, y), 0.18f); });
    // Dark bands down the neck and the forequarters.
    for (int i = 0; i < 6; ++i) {
        const float bx = 36 + i * 5.0f;
        art.Fill(SouthWithin(body,
                             [=](float x, float y) {
                                 return SdTaperedSegment(x, y, bx + 2, 32, bx - 1, 60, 1.1f, 0.7f) + (x > 28 ? 0 : 9);
                             }),
                 Darken(top, 0.38f));
    }
    // The black face and the broad muzzle.
    art.Fill(SouthWithin(body, [](float x, float y) { return SdTaperedSegment(x, y, 26, 36, 14, 56, 6.2f, 5.4f); }),
             SouthShade(Hex(0x3a3430), black, 34, 58));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 13.5f, 57, 6, 4.5f); }, black);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 10.5f, 56.5f, 1.5f, 1.0f, 0.6f); }, Hex(0x0e0c0b));
    // Beard hanging under the throat, and the upright mane along the neck.
    art.Fill(
        [](float x, float y) {
            const float d = SdTaperedSegment(x, y, 22, 52, 36, 54, 2.5f, 3.0f);
            return std::min(d, SdPolygon(x, y, {20, 50, 38, 50, 35, 66, 30, 60, 26, 64, 24, 56}) - 0.5f) -
                   0.5f * std::sin(x * 2.5f);
        },
        black);
    art.Fill(
        [](float x, float y) { return SouthCurve(x, y, 28, 27, 38, 26, 50, 31, 2.6f, 1.4f) - 0.6f * std::sin(x * 3); },
        black);

    // Near legs: thin, darker below the knee.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 38, 56, 37, 84, 4.6f, 2.6f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 74, 54, 75, 84, 5.4f, 2.6f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 37.3f, 72, 37, 84, 2.9f, 2.6f); }, Hex(0x3a3430));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 74.6f, 72, 75, 84, 2.9f, 2.6f); }, Hex(0x3a3430));
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 33.5f, 82.5f, 7, 3.5f, 1.5f); }, black);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 71.5f, 82.5f, 7, 3.5f, 1.5f); }, black);

    // Horns: out to the side, then up and in, grey fading to black tips.
    const Rgba horn = Hex(0x4a4440);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 29, 30, 40, 26, 38, 15, 2.8f, 1.0f); }, horn);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 24, 30, 12, 27, 15, 15, 2.8f, 1.0f); }, Darken(horn, 0.2f));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 26.5f, 30.5f, 5, 2.8f, 0); }, horn);
    // Ear, sticking out sideways.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 34, 33, 4.2f, 1.8f, -0.3f); }, Hex(0x5a524c));
    // Eye.
    art.Fill([](float x, float y) { return SdCircle(x, y, 22.5f, 38.5f, 1.8f); }, Hex(0x0e0c0b));
    art.Fill([](float x, float y) { return SdCircle(x, y, 23, 37.9f, 0.6f); }, Hex(0xffffff, 0.85f));
    return art.Finish();
}

// A dingo: a lean, ginger, wild dog with upright pointed ears, a white chest, white feet
// and a white tip to its bushy tail.
Canvas Dingo(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xdca05a), bottom = Hex(0xbc7c3c), farLeg = Hex(0x9a6430), white = Hex(0xf6ecd8);
    const Paint coat = SouthShade(top, bottom, 26, 64);

    // Bushy tail, held low and curving, with a white tip.
    const Sdf tail = [](float x, float y) { return SouthCurve(x, y, 80, 46, 96, 52, 92, 70, 3.6f, 4.4f); };
    art.Fill(tail, coat);
    art.Fill(SouthWithin(tail, [](float x, float y) { return SdCircle(x, y, 92, 72, 5); }), white);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 42, 56, 44, 82, 4.0f, 2.8f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 72, 56, 70, 82, 4.4f, 2.8f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 43.5f, 74, 44, 82, 2.9f, 2.8f); }, Hex(0xd8ccb8));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 70.5f, 74, 70, 82, 2.9f, 2.8f); }, Hex(0xd8ccb8));

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 58, 49, 23, 10.5f, 0.02f);
        d = SmoothUnion(d, SdEllipse(x, y, 39, 50, 9.5f, 11), 5);
        d = SmoothUnion(d, SdEllipse(x, y, 74, 49, 9.5f, 10.5f), 5);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 38, 46, 28, 34, 8.5f, 7), 4);
        d = SmoothUnion(d, SdCircle(x, y, 26, 31, 8.5f), 3);
        // The long, tapering muzzle.
        d = SmoothUnion(d, SdTaperedSegment(x, y, 22, 34, 9, 38, 5.2f, 3.0f), 3);
        return d;
    };
    art.Fill(body, coat);
    // White chest, throat and lower jaw.
    art.Fill(SouthWithin(body,
                         [](float x, float y) {
                             return std::min(SdTurnedEllipse(x, y, 32, 48, 5, 10, -0.45f),
                                             SdTaperedSegment(x, y, 12, 40.5f, 24, 40.5f, 1.8f, 3.4f));
                         }),
             white);
    art.Fill(SouthWithin(body, [](float x, float y) { return -SdEllipse(x, y, 58, 42, 30, 14); }),
             Mix(white, bottom, 0.7f));

    // Near legs with white socks.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 36, 56, 35, 83, 4.8f, 3.0f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 77, 54, 78, 83, 5.4f, 3.0f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 35.3f, 73, 35, 83, 3.2f, 3.0f); }, white);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 77.7f, 73, 78, 83, 3.2f, 3.0f); }, white);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 33.5f, 83.5f, 4.2f, 2.2f); }, white);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 76.5f, 83.5f, 4.2f, 2.2f); }, white);

    // Upright, pointed ears, the far one darker.
    art.Fill([](float x, float y) { return SdPolygon(x, y, {20, 28, 22, 14, 28, 25}) - 1.0f; }, Darken(top, 0.2f));
    art.Fill([](float x, float y) { return SdPolygon(x, y, {26, 27, 30, 12, 35, 27}) - 1.0f; }, top);
    art.Fill([](float x, float y) { return SdPolygon(x, y, {28, 25, 30.2f, 16, 32.5f, 25}) - 0.3f; }, Hex(0x8a5a36));
    // Nose, mouth and eye.
    art.Fill([](float x, float y) { return SdEllipse(x, y, 8.6f, 36.6f, 2.6f, 2.0f); }, Hex(0x1e1410));
    art.Fill([](float x, float y) { return SdSegment(x, y, 9, 40.6f, 18, 40.8f, 0.6f); }, Hex(0x5a3a24));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 22, 30, 2.2f, 1.5f, -0.3f); }, Hex(0x2a1a10));
    art.Fill([](float x, float y) { return SdCircle(x, y, 22.5f, 29.5f, 0.6f); }, Hex(0xffffff, 0.9f));
    return art.Finish();
}

// Rainforest fruit: a bunch of bananas, a cut papaya with its black seeds, a purple passion
// fruit and two small red berries, heaped together so that it reads as many fruits.
Canvas Fruits(int size)
{
    ShapeCanvas art(size);
    // A leaf behind the heap.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 70, 38, 20, 8, -0.55f); },
             SouthShade(Hex(0x3c8a2c), Hex(0x22581a), 20, 56));
    art.Fill([](float x, float y) { return SdSegment(x, y, 55, 50, 84, 27, 0.5f); }, Hex(0x7cc05a));

    // Bananas: three curved fingers from one stalk.
    const Rgba banana = Hex(0xf4d03a), bananaShade = Hex(0xd8a820), tip = Hex(0x5a4020);
    for (int i = 0; i < 3; ++i) {
        const float dy = i * 6.0f, dx = i * 2.0f;
        const Sdf finger = [=](float x, float y) {
            return SouthCurve(x, y, 58 - dx, 22 + dy, 36 - dx, 36 + dy, 14 - dx, 30 + dy, 3.2f, 4.8f) +
                   std::max(0.0f, 2.5f - std::hypot(x - (14 - dx), y - (30 + dy))) * 0.8f;
        };
        art.Fill(finger, SouthShade(banana, bananaShade, 24 + dy, 38 + dy));
        art.Fill(SouthWithin(finger, [=](float x, float y) { return SdCircle(x, y, 12 - dx, 29 + dy, 3.2f); }), tip);
    }
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 56, 22, 64, 16, 2.8f, 2.0f); }, Hex(0x6a7a2a));

    // Half a papaya: green-gold skin, orange flesh, a hollow of black seeds.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 36, 62, 24, 15, -0.25f); }, Hex(0x8cae2c));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 36, 61.5f, 21.5f, 12.5f, -0.25f); },
             SouthShade(Hex(0xffa040), Hex(0xe8682a), 50, 74));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 37, 61, 12, 5.5f, -0.25f); }, Hex(0xc8502a));
    for (int i = 0; i < 9; ++i) {
        const float t = (i - 4) / 4.0f;
        const float sx = 37 + t * 10.5f * std::cos(-0.25f) - ((i % 2) ? 1.6f : -1.6f) * std::sin(-0.25f);
        const float sy = 61 + t * 10.5f * std::sin(-0.25f) + ((i % 2) ? 1.6f : -1.6f) * std::cos(-0.25f);
        const float r = 2.0f - 0.7f * std::fabs(t);
        art.Fill([=](float x, float y) { return SdCircle(x, y, sx, sy, r); }, Hex(0x1e1410));
        art.Fill([=](float x, float y) { return SdCircle(x, y, sx - 0.5f, sy - 0.5f, r * 0.35f); },
                 Hex(0xffffff, 0.6f));
    }

    // Passion fruit: a purple sphere with pale freckles and a shine.
    art.Fill([](float x, float y) { return SdCircle(x, y, 70, 66, 14); },
             [](float x, float y) {
                 const float r = std::hypot(x - 65, y - 60) / 22;
                 return Mix(Hex(0x8a3a8a), Hex(0x3a1a40), std::clamp(r, 0.0f, 1.0f));
             });
    constexpr float kFreckles[][2] = {{64, 70}, {74, 58}, {78, 72}, {70, 76}, {62, 62}};
    for (const auto& f : kFreckles) {
        const float fx = f[0], fy = f[1];
        art.Fill([=](float x, float y) { return SdCircle(x, y, fx, fy, 0.8f); }, Hex(0xd8b0d8, 0.7f));
    }
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 64, 59, 4, 2.4f, -0.6f); }, Hex(0xffffff, 0.45f));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 72, 52.5f, 75, 48, 1.2f, 0.9f); }, Hex(0x5a6a2a));

    // Two red berries in front.
    for (const float bx : {52.0f, 59.0f}) {
        const float by = bx > 55 ? 80 : 78;
        art.Fill([=](float x, float y) { return SdCircle(x, y, bx, by, 5); },
                 [=](float x, float y) {
                     return Mix(Hex(0xf04a3a), Hex(0x9a1a1a),
                                std::clamp(std::hypot(x - bx + 2, y - by + 2) / 8, 0.0f, 1.0f));
                 });
        art.Fill([=](float x, float y) { return SdCircle(x, y, bx - 1.8f, by - 1.8f, 1.2f); }, Hex(0xffffff, 0.6f));
    }
    return art.Finish();
}

// A fennec fox, face on like the fox face beside it in the emoji set: a small, sandy,
// pointed face with white cheeks under two enormous ears.
Canvas Fennec(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xf0d098), bottom = Hex(0xd6a460), white = Hex(0xfff8ec), innerEar = Hex(0xf2b8a4);
    const Paint coat = SouthShade(top, bottom, 30, 90);

    // The ears: tall, wide, turned out, each with a pink inside and a fringe of white fur.
    for (const float side : {-1.0f, 1.0f}) {
        const float bx = 50 + side * 14, tx = 50 + side * 33;
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, bx, 44, tx, 9, 12, 2.5f); }, coat);
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, bx + side, 44, tx - side, 14, 7.5f, 1.2f); },
                 SouthShade(Darken(innerEar, 0.1f), innerEar, 14, 52));
        art.Fill(
            [=](float x, float y) {
                return SdTurnedEllipse(x, y, bx + side * 1.5f, 47, 6, 7, side * 0.5f) - 0.8f * std::sin(y * 1.7f);
            },
            white);
    }
    // Shoulders below the face.
    art.Fill([](float x, float y) { return SdEllipse(x, y, 50, 93, 22, 14); }, Darken(bottom, 0.08f));
    const Sdf face = [](float x, float y) {
        float d = SdEllipse(x, y, 50, 58, 24, 16);
        // Tufted cheeks pointing out to the sides, as on the fox face.
        d = SmoothUnion(d, SdTaperedSegment(x, y, 40, 66, 24, 72, 7, 1.5f), 4);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 60, 66, 76, 72, 7, 1.5f), 4);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 50, 60, 50, 79, 14, 5), 6);
        return d;
    };
    art.Fill(face, coat);
    // White cheeks and muzzle.
    art.Fill(SouthWithin(face,
                         [](float x, float y) {
                             float d = SdEllipse(x, y, 34, 71, 13, 7);
                             d = std::min(d, SdEllipse(x, y, 66, 71, 13, 7));
                             return std::min(d, SdEllipse(x, y, 50, 75, 8, 8));
                         }),
             white);
    // Eyes, large and dark.
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = 50 + side * 10;
        art.Fill([=](float x, float y) { return SdTurnedEllipse(x, y, ex, 57, 4, 3.3f, side * 0.3f); }, Hex(0x1e1410));
        art.Fill([=](float x, float y) { return SdCircle(x, y, ex + 1.2f, 55.8f, 1.1f); }, Hex(0xffffff, 0.9f));
    }
    // Nose and mouth.
    art.Fill([](float x, float y) { return SdEllipse(x, y, 50, 77, 3.6f, 2.6f); }, Hex(0x1e1410));
    art.Fill([](float x, float y) { return SdCircle(x, y, 49, 76.2f, 0.8f); }, Hex(0xffffff, 0.6f));
    art.Fill([](float x, float y) { return SdSegment(x, y, 50, 79, 50, 82, 0.6f); }, Hex(0x5a3a24));
    return art.Finish();
}

// A cheetah: slender, long-legged and small-headed, golden with solid round black spots,
// the black tear line from eye to mouth, and a long tail ending in dark rings and a white tip.
Canvas Cheetah(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xeab862), bottom = Hex(0xcf9440), farLeg = Hex(0xb07a34), pale = Hex(0xf8ecd4);
    const Rgba spot = Hex(0x241a12);
    const Paint coat = SouthShade(top, bottom, 32, 62);

    const Sdf tail = [](float x, float y) { return SouthCurve(x, y, 82, 42, 96, 56, 92, 76, 2.6f, 2.2f); };
    art.Fill(tail, coat);
    for (const float t : {0.62f, 0.76f, 0.88f}) {
        const float s = 1 - t, tx = s * s * 82 + 2 * s * t * 96 + t * t * 92,
                    ty = s * s * 42 + 2 * s * t * 56 + t * t * 76;
        art.Fill(SouthWithin(tail, [=](float x, float y) { return SdCircle(x, y, tx, ty, 1.6f); }), spot);
    }
    art.Fill(SouthWithin(tail, [](float x, float y) { return SdCircle(x, y, 92, 78, 2.6f); }), pale);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 42, 52, 45, 82, 3.6f, 2.4f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 76, 50, 72, 82, 4.0f, 2.4f); }, farLeg);

    const Sdf body = [](float x, float y) {
        float d = SdTaperedSegment(x, y, 42, 46, 76, 43, 10.5f, 7.5f);  // deep chest, thin waist
        d = SmoothUnion(d, SdEllipse(x, y, 77, 45, 8, 9), 4);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 40, 42, 26, 34, 7, 5), 4);
        d = SmoothUnion(d, SdCircle(x, y, 22, 33, 7.5f), 3);
        d = SmoothUnion(d, SdEllipse(x, y, 15, 37, 5, 4.3f), 2);
        return d;
    };
    art.Fill(body, coat);
    art.Fill(SouthWithin(body,
                         [](float x, float y) {
                             return std::min(-SdEllipse(x, y, 58, 38, 30, 14), SdEllipse(x, y, 22, 40, 6, 3));
                         }),
             Mix(pale, top, 0.4f));
    // Solid round spots over the coat, laid on a jittered grid so they never line up.
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 12; ++gx) {
            const float jx = std::sin(gx * 12.9898f + gy * 78.233f) * 1.3f, jy = std::cos(gx * 4.1f + gy * 7.7f) * 1.2f;
            const float sx = 27 + gx * 5.0f + (gy % 2) * 2.5f + jx, sy = 32 + gy * 5.0f + jy;
            art.Fill(
                SouthWithin(body, [=](float x, float y) { return SdCircle(x, y, sx, sy, 1.25f) + (x < 26 ? 9 : 0); }),
                spot);
        }
    // Near legs, long and thin, spotted at the top.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 36, 52, 34, 83, 4.6f, 2.6f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 80, 48, 82, 83, 5.2f, 2.6f); }, coat);
    constexpr float kLegSpots[][2] = {{36, 58}, {35, 66}, {81, 56}, {82, 64}, {79, 50}};
    for (const auto& p : kLegSpots) {
        const float px = p[0], py = p[1];
        art.Fill([=](float x, float y) { return SdCircle(x, y, px, py, 1.2f); }, spot);
    }
    art.Fill([](float x, float y) { return SdEllipse(x, y, 32.5f, 83, 4.2f, 2.2f); }, Hex(0xe8cc98));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 80.5f, 83, 4.2f, 2.2f); }, Hex(0xe8cc98));

    // Small round ear, white muzzle, nose, the tear line and the eye.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 26, 26, 3.2f, 3.6f, 0.3f); }, Hex(0x3a2a1a));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 26.2f, 26.6f, 1.8f, 2.2f, 0.3f); }, Hex(0xe8c890));
    art.Fill(SouthWithin(body, [](float x, float y) { return SdEllipse(x, y, 14, 38.5f, 5, 3.5f); }), pale);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 10.6f, 35.3f, 1.8f, 1.3f, 0.3f); }, Hex(0x3a2218));
    art.Fill([](float x, float y) { return SouthCurve(x, y, 17.5f, 32.5f, 16.5f, 37, 13, 40.5f, 0.9f, 0.7f); }, spot);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 18.5f, 31, 2.0f, 1.5f, -0.2f); }, Hex(0xc88a28));
    art.Fill([](float x, float y) { return SdCircle(x, y, 18.2f, 31.1f, 0.9f); }, spot);
    return art.Finish();
}

namespace {

struct SouthSnakeLook {
    Rgba top, bottom, blotch, belly, edge;
    bool horns;   // a little horn over each eye
    bool rattle;  // the rattle at the tail tip
};

// A thick-bodied snake lying in loose loops with dark saddles along its back, its broad
// head raised at the upper left.
Canvas SouthLoopedSnake(int size, const SouthSnakeLook& look)
{
    ShapeCanvas art(size);
    const Rgba blotch = look.blotch, belly = look.belly, edge = look.edge;
    const Paint scales = SouthShade(look.top, look.bottom, 30, 92);

    // The body from tail tip to neck as a chain of curves.
    struct Loop {
        float ax, ay, cx, cy, bx, by, ra, rb;
    };
    static const Loop loops[] = {
        {92, 84, 64, 94, 32, 84, 1.0f, 6.5f}, {32, 84, 12, 74, 36, 66, 6.5f, 7.2f},
        {36, 66, 58, 58, 72, 62, 7.2f, 7.2f}, {72, 62, 92, 54, 66, 46, 7.2f, 6.8f},
        {66, 46, 50, 38, 38, 40, 6.8f, 6.0f},
    };
    const Sdf body = [](float x, float y) {
        float d = 1e9f;
        for (const Loop& l : loops)
            d = std::min(d, SouthCurve(x, y, l.ax, l.ay, l.cx, l.cy, l.bx, l.by, l.ra, l.rb));
        return d;
    };
    // The rattle: a short stack of dry, pale rings lifted at the tail tip.
    if (look.rattle)
        for (int i = 0; i < 5; ++i) {
            const float rx = 91 + i * 0.8f, ry = 82 - i * 4.2f, r = 3.8f - i * 0.3f;
            art.Fill([=](float x, float y) { return SdEllipse(x, y, rx, ry, r + 0.9f, 2.9f); }, edge);
            art.Fill([=](float x, float y) { return SdEllipse(x, y, rx, ry, r, 2.1f); }, Hex(0xf0e0b4));
        }
    // A thin dark rim keeps the snake apart from the plate.
    art.Fill([&](float x, float y) { return body(x, y) - 0.8f; }, edge);
    art.Fill(body, scales);
    // Dark saddles along the back.
    for (const Loop& l : loops)
        for (const float t : {0.2f, 0.5f, 0.8f}) {
            if (l.ra < 3 && t < 0.3f)
                continue;
            const float u = 1 - t;
            const float px = u * u * l.ax + 2 * u * t * l.cx + t * t * l.bx;
            const float py = u * u * l.ay + 2 * u * t * l.cy + t * t * l.by;
            art.Fill(SouthWithin(body, [=](float x, float y) { return SdEllipse(x, y, px, py - 1.5f, 3.4f, 2.4f); }),
                     blotch);
        }

    // The broad, flat head, raised a little above the last loop.
    const Sdf head = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 26, 36, 12, 8, -0.1f), SdEllipse(x, y, 15, 38.5f, 6, 5), 3);
    };
    art.Fill([&](float x, float y) { return head(x, y) - 0.8f; }, edge);
    art.Fill(head, scales);
    art.Fill(SouthWithin(head, [](float x, float y) { return SdSegment(x, y, 12, 42, 34, 42, 2.2f); }), belly);
    art.Fill(SouthWithin(head, [](float x, float y) { return SdEllipse(x, y, 32, 32, 4, 3); }), blotch);
    art.Fill([](float x, float y) { return SdSegment(x, y, 10.5f, 40.5f, 25, 40.8f, 0.5f); }, Hex(0x5a3a24));
    art.Fill([](float x, float y) { return SdCircle(x, y, 12.5f, 36.3f, 0.9f); }, Hex(0x3a2418));
    // The horns over the eyes, and the eye with its upright pupil.
    if (look.horns) {
        art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 27.5f, 30, 28.5f, 23, 1.7f, 0.3f); },
                 Darken(look.bottom, 0.25f));
        art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 22.5f, 30.5f, 21, 22.5f, 2.1f, 0.4f); }, edge);
    } else {
        // The heat-sensing pit between nostril and eye.
        art.Fill([](float x, float y) { return SdCircle(x, y, 17, 37.5f, 0.9f); }, edge);
    }
    art.Fill([](float x, float y) { return SdCircle(x, y, 22.5f, 34.5f, 2.7f); }, Hex(0xd0a040));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 22.5f, 34.5f, 0.8f, 2.3f); }, Hex(0x1a120c));
    return art.Finish();
}

}  // namespace

// A horned viper: sand-coloured, with a little pointed horn over each eye.
Canvas HornedViper(int size)
{
    return SouthLoopedSnake(size,
                            {Hex(0xf2e0b8), Hex(0xc09a66), Hex(0x7a5434), Hex(0xfaf0d8), Hex(0x6a4a2e), true, false});
}

// A rattlesnake: tan with dark brown saddles, and the rattle at its tail tip.
Canvas Rattlesnake(int size)
{
    return SouthLoopedSnake(size,
                            {Hex(0xd4c08e), Hex(0x8e7a52), Hex(0x4a3826), Hex(0xf0e4c0), Hex(0x3a2c1c), false, true});
}

// A frilled lizard: a grey-brown lizard standing with its wide frill spread around its neck
// like a collar, orange and red with dark ribs, mouth open, and a long thin tail.
Canvas FrilledLizard(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0x9a7e62), bottom = Hex(0x6e5642), farLimb = Hex(0x5a4636);
    const Paint skin = SouthShade(top, bottom, 36, 84);

    // Long tail sweeping down and back.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 70, 64, 88, 76, 96, 90, 4.0f, 0.8f); }, skin);
    // Far legs.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 68, 66, 76, 72, 74, 84, 2.6f, 1.6f); }, farLimb);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 44, 56, 46, 64, 40, 70, 2.2f, 1.4f); }, farLimb);
    // Body, rising from the hips to the shoulders.
    const Sdf body = [](float x, float y) { return SdTaperedSegment(x, y, 68, 64, 42, 50, 8.5f, 7.0f); };
    art.Fill(body, skin);
    art.Fill(SouthWithin(body, [](float x, float y) { return SdSegment(x, y, 70, 56, 44, 42, 3.5f); }),
             Darken(top, 0.15f));
    // The frill: a wide disc of skin around the neck, with ribs and a darker edge.
    const Sdf frill = [](float x, float y) {
        return SdTurnedEllipse(x, y, 33, 40, 19, 22, 0.15f) - 1.2f * std::cos(std::atan2(y - 40, x - 33) * 9);
    };
    art.Fill(frill, [](float x, float y) {
        const float r = std::hypot(x - 30, y - 42) / 22;
        return Mix(Hex(0xf4c050), Hex(0xd8502e), std::clamp(r * 1.1f - 0.1f, 0.0f, 1.0f));
    });
    for (int i = 0; i < 10; ++i) {
        const float a = i * 0.628f + 0.2f;
        const float ex = 33 + 19 * std::cos(a), ey = 40 + 21 * std::sin(a);
        art.Fill(
            SouthWithin(frill, [=](float x, float y) { return SdTaperedSegment(x, y, 31, 41, ex, ey, 0.3f, 0.9f); }),
            Hex(0x8a3a20, 0.8f));
    }
    art.Fill([&](float x, float y) { return std::fabs(frill(x, y) + 1.2f) - 1.2f; }, Hex(0x7a2a18));
    // Head in front of the frill, with the mouth open wide.
    const Sdf head = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 27, 40, 9, 6, -0.15f), SdTaperedSegment(x, y, 22, 40, 14, 42, 5, 3),
                           3);
    };
    art.Fill(head, skin);
    art.Fill([](float x, float y) { return SdPolygon(x, y, {25, 41.5f, 11, 39, 12, 48}) - 1.0f; }, Hex(0xf0d070));
    art.Fill([](float x, float y) { return SdPolygon(x, y, {24, 42.5f, 13, 41, 13.5f, 46}) - 0.3f; }, Hex(0xe88a70));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 26, 45, 13, 48.5f, 2.6f, 1.4f); }, skin);
    art.Fill([](float x, float y) { return SdCircle(x, y, 26.5f, 37.5f, 1.9f); }, Hex(0x1a120c));
    art.Fill([](float x, float y) { return SdCircle(x, y, 27, 37, 0.6f); }, Hex(0xffffff, 0.9f));
    // Near legs: a long hind leg and a foreleg, with thin toes.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 64, 66, 56, 74, 62, 84, 3.4f, 1.8f); }, skin);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 46, 56, 40, 64, 34, 66, 2.6f, 1.6f); }, skin);
    for (const float a : {-0.3f, 0.1f, 0.5f}) {
        art.Fill(
            [=](float x, float y) { return SdSegment(x, y, 62, 84, 62 - 6 * std::cos(a), 84 + 3 * std::sin(a), 0.8f); },
            Darken(bottom, 0.1f));
        art.Fill(
            [=](float x, float y) { return SdSegment(x, y, 34, 66, 34 - 4 * std::cos(a), 66 + 3 * std::sin(a), 0.7f); },
            Darken(bottom, 0.1f));
    }
    // Lifted a little, so that the name band over the tile's foot leaves the body in sight.
    return LiftedPicture(art.Finish(), 8);
}

// A red-tailed hawk perched on a branch, facing left: brown back and folded wings, a pale
// streaked breast, a rufous tail, a hooked beak and yellow feet.
Canvas Hawk(int size)
{
    ShapeCanvas art(size);
    const Rgba brown = Hex(0x7a5234), darkBrown = Hex(0x4e321e), cream = Hex(0xf4e6cc), rufous = Hex(0xc8643a);
    const Rgba yellow = Hex(0xf0c040);

    // The branch.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 10, 84, 92, 82, 2.6f, 3.4f); }, Hex(0x6a4a2e));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 72, 82, 84, 74, 1.8f, 0.8f); }, Hex(0x6a4a2e));
    // The rufous tail, hanging behind the branch.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 60, 62, 72, 94, 6, 7.5f); },
             SouthShade(rufous, Darken(rufous, 0.2f), 62, 94));
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 62, 66, 71, 90, 0.5f, 0.5f); }, Darken(rufous, 0.3f));
    // Body, upright and leaning forward.
    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 50, 54, 15, 23, -0.3f);
        return SmoothUnion(d, SdCircle(x, y, 40, 27, 11), 6);
    };
    art.Fill(body, SouthShade(brown, darkBrown, 20, 80));
    // Pale breast with a band of brown streaks across the belly.
    const Sdf breast = [](float x, float y) { return SdTurnedEllipse(x, y, 42, 50, 9.5f, 20, -0.25f); };
    art.Fill(SouthWithin(body, breast), cream);
    for (int i = 0; i < 6; ++i) {
        const float sx = 36 + i * 3.2f, sy = 58 + (i % 2) * 2.5f;
        art.Fill(SouthWithin(body,
                             [=](float x, float y) {
                                 return SdTaperedSegment(x, y, sx, sy, sx - 0.6f, sy + 3.5f, 1.0f, 0.4f);
                             }),
                 Hex(0x8a5a36));
    }
    // Throat and face pale, the crown brown.
    art.Fill(SouthWithin(body, [](float x, float y) { return SdEllipse(x, y, 36, 33, 7, 6); }), cream);
    // The folded wing with its darker flight feathers.
    const Sdf wing = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 57, 50, 11, 20, -0.35f),
                           SdTaperedSegment(x, y, 60, 56, 68, 80, 7, 2.5f), 4);
    };
    art.Fill(wing, SouthShade(Lighten(brown, 0.08f), darkBrown, 34, 80));
    for (int i = 0; i < 3; ++i) {
        const float o = i * 3.5f;
        art.Fill(
            SouthWithin(wing, [=](float x,
                                  float y) { return SdSegment(x, y, 52 + o, 50 + o * 0.4f, 64 + o * 0.4f, 72, 0.6f); }),
            Darken(brown, 0.35f));
    }
    // Yellow feet gripping the branch.
    for (const float fx : {44.0f, 52.0f}) {
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx + 2, 70, fx, 81, 2.2f, 1.6f); }, yellow);
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx, 81, fx - 4.5f, 83, 1.3f, 0.7f); }, yellow);
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx, 81, fx + 3.5f, 84, 1.3f, 0.7f); }, yellow);
    }
    // The hooked beak with its yellow cere, and the eye under a dark brow.
    art.Fill(
        [](float x, float y) {
            return SdPolygon(x, y, {32, 24, 32, 31, 27, 30, 24, 33, 24.5f, 27, 28, 24}) - 0.6f;
        },
        Hex(0x3a3430));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 32.5f, 26.5f, 2.2f, 2.6f); }, yellow);
    art.Fill([](float x, float y) { return SdSegment(x, y, 35, 22.5f, 42, 22, 1.3f); }, darkBrown);
    art.Fill([](float x, float y) { return SdCircle(x, y, 38, 25.5f, 2.4f); }, Hex(0xc88a3a));
    art.Fill([](float x, float y) { return SdCircle(x, y, 37.8f, 25.5f, 1.4f); }, Hex(0x140e0a));
    art.Fill([](float x, float y) { return SdCircle(x, y, 38.5f, 24.8f, 0.5f); }, Hex(0xffffff, 0.9f));
    return art.Finish();
}

// A wedge-tailed eagle soaring, seen from below: very dark, wide wings with fingered tips,
// a golden-brown nape and its long tail in the diamond-shaped wedge it is named for.
Canvas WedgeTailedEagle(int size)
{
    ShapeCanvas art(size);
    const Rgba dark = Hex(0x2e241e), mid = Hex(0x4a3a2e), gold = Hex(0xa8804a);
    const Paint plumage = SouthShade(mid, dark, 24, 80);

    // The diamond tail.
    art.Fill([](float x, float y) { return SdPolygon(x, y, {50, 58, 61, 75, 50, 93, 39, 75}) - 1.2f; }, plumage);
    art.Fill([](float x, float y) { return SdSegment(x, y, 50, 64, 50, 88, 0.5f); }, Hex(0x5a4a3c));
    // Wings: long, broad, lifted a little at the tips, the primaries spread like fingers.
    for (const float side : {-1.0f, 1.0f}) {
        const Sdf wing = [side](float x, float y) {
            const float lx = side < 0 ? x : 100 - x;  // the right wing mirrors the left
            return SdPolygon(lx, y, {48, 38, 48, 56, 32, 60, 18, 57, 11, 50, 12, 39, 30, 33}) - 1.5f;
        };
        art.Fill(wing, plumage);
        // Paler coverts along the leading edge.
        art.Fill(SouthWithin(wing,
                             [side](float x, float y) {
                                 const float lx = side < 0 ? x : 100 - x;
                                 return SdTaperedSegment(lx, y, 46, 39, 16, 38, 3.6f, 2.2f);
                             }),
                 Mix(mid, gold, 0.35f));
        for (int i = 0; i < 5; ++i) {
            const float fy = 40 + i * 3.6f;
            art.Fill(
                [=](float x, float y) {
                    const float lx = side < 0 ? x : 100 - x;
                    return SdTaperedSegment(lx, y, 16, fy, 4.5f + i * 0.8f, fy - 4 + i * 1.6f, 2.3f, 1.1f);
                },
                dark);
        }
    }
    // Body and head, with the golden-brown nape.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 50, 34, 50, 64, 7.5f, 5.5f); }, plumage);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 50, 29, 50, 35, 5.8f, 6.8f); },
             SouthShade(gold, mid, 28, 37));
    art.Fill([](float x, float y) { return SdCircle(x, y, 50, 26, 6); }, SouthShade(Lighten(gold, 0.1f), gold, 20, 32));
    // The hooked beak, pale with a dark tip, pointing ahead.
    art.Fill([](float x, float y) { return SdPolygon(x, y, {47.6f, 21, 52.4f, 21, 50, 15.5f}) - 0.8f; }, Hex(0xe8d8b0));
    art.Fill([](float x, float y) { return SdCircle(x, y, 50, 15.8f, 1.2f); }, Hex(0x3a3028));
    // Feathered legs tucked under the body.
    art.Fill([](float x, float y) { return SdEllipse(x, y, 50, 60, 5.5f, 4.5f); }, Hex(0x5a4636));
    return art.Finish();
}

// An impala ram: slender and long-legged, a reddish-brown saddle over fawn flanks, a white
// belly, black streaks on the rump, big ears and long ridged horns curving up in a lyre.
Canvas Impala(int size)
{
    ShapeCanvas art(size);
    const Rgba saddle = Hex(0xa45430), flank = Hex(0xd89c62), white = Hex(0xfaf2e4), farLeg = Hex(0x9a6a40);
    const Rgba black = Hex(0x1e1612), horn = Hex(0x3e3228);

    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 44, 54, 46, 84, 3.0f, 1.6f); }, farLeg);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 72, 52, 70, 84, 3.4f, 1.6f); }, farLeg);
    // Short white tail with a black stripe.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 82, 41, 87, 53, 2.4f, 2.0f); }, white);
    art.Fill([](float x, float y) { return SdSegment(x, y, 83, 43, 86.5f, 52, 0.7f); }, black);

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 60, 46, 22, 10.5f, 0.02f);
        d = SmoothUnion(d, SdEllipse(x, y, 41, 47, 9, 10), 5);
        d = SmoothUnion(d, SdEllipse(x, y, 76, 45, 9.5f, 10.5f), 5);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 40, 42, 27, 26, 6.2f, 4.4f), 4);
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 23, 24, 6.2f, 5, 0.4f), 2);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 21, 26, 11, 33, 4.2f, 2.6f), 2);
        return d;
    };
    // Two tones: fawn below, the darker saddle along the back and neck, white under the belly.
    art.Fill(body, [&](float x, float y) {
        const float line = 44 + (x < 40 ? (40 - x) * -0.9f : 0);
        return y < line ? saddle : Mix(saddle, flank, std::clamp((y - line) / 2.5f, 0.0f, 1.0f));
    });
    art.Fill(SouthWithin(body,
                         [](float x, float y) {
                             return std::max(-SdEllipse(x, y, 60, 42, 30, 12), 50 - y + (x < 36 ? 9 : 0));
                         }),
             white);
    // Pale throat and chin.
    art.Fill(SouthWithin(body, [](float x, float y) { return SdTurnedEllipse(x, y, 24, 33, 3, 6, -0.5f); }), white);
    // The black streak down the back of the thigh.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 82, 45, 83, 55, 0.9f, 0.6f); }, black);

    // Near legs, long and thin, with dark hooves.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 38, 53, 37, 84, 3.8f, 1.8f); }, flank);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 78, 52, 80, 84, 4.6f, 1.8f); }, flank);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 34.6f, 82.5f, 5, 3, 1.2f); }, black);
    art.Fill([](float x, float y) { return SdRoundRect(x, y, 77.6f, 82.5f, 5, 3, 1.2f); }, black);

    // Lyre-shaped horns with ridges: back, up, then the tips turning forward.
    const Sdf farHorn = [](float x, float y) { return SouthCurve(x, y, 23, 19, 34, 10, 25, 1.5f, 1.9f, 0.6f); };
    const Sdf nearHorn = [](float x, float y) { return SouthCurve(x, y, 26, 19, 39, 10, 31, 1.0f, 2.1f, 0.6f); };
    art.Fill(farHorn, Darken(horn, 0.3f));
    art.Fill(nearHorn, horn);
    for (int i = 0; i < 5; ++i) {
        const float t = 0.12f + i * 0.13f, u = 1 - t;
        const float hx = u * u * 26 + 2 * u * t * 39 + t * t * 31, hy = u * u * 19 + 2 * u * t * 10 + t * t * 1.0f;
        art.Fill(
            SouthWithin(nearHorn, [=](float x, float y) { return SdSegment(x, y, hx - 3, hy, hx + 3, hy, 0.35f); }),
            Lighten(horn, 0.35f));
    }
    // Big ears, the eye with its pale ring, and the dark nose.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 31.5f, 20, 2.4f, 5.5f, 0.95f); }, saddle);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 31.8f, 20.2f, 1.2f, 4.0f, 0.95f); }, Hex(0xf0d0b0));
    art.Fill([](float x, float y) { return SdCircle(x, y, 21, 24.5f, 2.6f); }, white);
    art.Fill([](float x, float y) { return SdCircle(x, y, 21, 24.5f, 1.8f); }, black);
    art.Fill([](float x, float y) { return SdCircle(x, y, 21.5f, 24, 0.6f); }, Hex(0xffffff, 0.9f));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 11.2f, 32.6f, 2.0f, 1.8f); }, black);
    return art.Finish();
}

// Insects, several kinds together: a yellow swallowtail butterfly, a shiny green beetle seen
// from above and a grasshopper with its long folded hind leg.
Canvas Insects(int size)
{
    ShapeCanvas art(size);
    const Rgba black = Hex(0x1e1a16);

    // The butterfly, upper left: yellow wings edged in black, on a thin dark body.
    for (const float side : {-1.0f, 1.0f}) {
        const Sdf upper = [side](float x, float y) {
            return SdTurnedEllipse(x, y, 30 + side * 9, 22, 9, 6.5f, side * -0.55f);
        };
        const Sdf lower = [side](float x, float y) {
            return SdTurnedEllipse(x, y, 30 + side * 6.5f, 33, 6, 5.5f, side * 0.5f);
        };
        art.Fill(upper, black);
        art.Fill([&](float x, float y) { return upper(x, y) + 1.6f; }, Hex(0xf6d24a));
        art.Fill(lower, black);
        art.Fill([&](float x, float y) { return lower(x, y) + 1.6f; }, Hex(0xf0b83a));
        art.Fill([side](float x, float y) { return SdCircle(x, y, 30 + side * 8, 35, 1.3f); }, Hex(0x4a7ad0));
        art.Fill([side](float x, float y) { return SdSegment(x, y, 30 + side * 2, 22, 30 + side * 14, 18, 0.45f); },
                 black);
    }
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 30, 20, 30, 38, 1.6f, 1.0f); }, black);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 30, 19, 27, 13, 24, 11, 0.4f, 0.4f); }, black);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 30, 19, 33, 13, 36, 11, 0.4f, 0.4f); }, black);

    // The beetle, right: six legs, a round shiny green back split down the middle.
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            const float ly = 46 + i * 8, ex = 72 + side * (15 + (i == 1 ? 2 : 0)), ey = ly + (i - 1) * 5 + 2;
            art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, 72 + side * 6, ly, ex, ey, 1.1f, 0.6f); },
                     black);
        }
    art.Fill([](float x, float y) { return SouthCurve(x, y, 70, 38, 67, 32, 62, 30, 0.5f, 0.4f); }, black);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 74, 38, 77, 32, 82, 30, 0.5f, 0.4f); }, black);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 72, 40, 4.5f, 3.5f); }, Hex(0x1e3a2a));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 72, 45, 7, 4.5f); }, Hex(0x1f5a3a));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 72, 57, 10, 12.5f); },
             [](float x, float y) {
                 return Mix(Hex(0x5ad07a), Hex(0x16603a), std::clamp(std::hypot(x - 67, y - 51) / 16, 0.0f, 1.0f));
             });
    art.Fill([](float x, float y) { return SdSegment(x, y, 72, 47, 72, 69, 0.45f); }, Hex(0x0e3a22));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 67.5f, 52, 2.2f, 4, 0.2f); }, Hex(0xffffff, 0.45f));

    // The grasshopper, lower left: a long green body, the big hind leg bent up, and antennae.
    const Rgba green = Hex(0x8ac83a), darkGreen = Hex(0x4e8a22);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 30, 76, 26, 86, 1.0f, 0.8f); }, darkGreen);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 22, 75, 18, 86, 1.0f, 0.8f); }, darkGreen);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 50, 73, 14, 72, 4.5f, 4.2f); },
             SouthShade(green, darkGreen, 67, 78));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 12, 71, 5, 4.5f); }, green);
    art.Fill([](float x, float y) { return SdCircle(x, y, 11, 69.5f, 1.4f); }, black);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 10, 67, 14, 58, 24, 52, 0.5f, 0.3f); }, darkGreen);
    // Folded wing along the back.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 20, 70, 52, 70, 2.2f, 1.2f); }, Hex(0x6aa030));
    // The hind leg: a thick thigh up to the knee, the thin shin back down.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 32, 74, 48, 62, 3.4f, 1.8f); }, darkGreen);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 48, 62, 40, 84, 1.2f, 0.9f); }, darkGreen);
    return art.Finish();
}

// A spider monkey hanging from a branch by its tail and one long arm: a slim golden-brown
// body, very long thin limbs with dark hands and feet, and a pale face.
Canvas SpiderMonkey(int size)
{
    ShapeCanvas art(size);
    const Rgba fur = Hex(0xa8743e), furDark = Hex(0x7a5028), hands = Hex(0x3a2a20), face = Hex(0xe6c0a0);
    const Paint coat = SouthShade(fur, furDark, 20, 88);

    // The branch with a few leaves.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 4, 17, 84, 14, 3.6f, 2.6f); }, Hex(0x6a4a2e));
    constexpr float kLeaves[][3] = {{14, 10, -0.5f}, {78, 8, 0.6f}, {24, 23, 0.5f}};
    for (const auto& l : kLeaves) {
        const float lx = l[0], ly = l[1], a = l[2];
        art.Fill([=](float x, float y) { return SdTurnedEllipse(x, y, lx, ly, 6, 2.6f, a); }, Hex(0x2f6e22));
    }
    // The far arm, hanging down, and the far leg.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 44, 46, 34, 60, 30, 78, 2.4f, 1.8f); }, furDark);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 29.5f, 80, 2.4f, 3.2f); }, hands);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 52, 60, 42, 68, 48, 80, 2.8f, 2.0f); }, furDark);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 49, 82, 3.2f, 2.2f); }, hands);

    // The tail: from the rump up to the branch, its tip curled around it.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 56, 56, 78, 40, 68, 20, 2.4f, 1.8f); }, coat);
    art.Fill([](float x, float y) { return SouthCurve(x, y, 68, 20, 66, 9, 61, 12, 1.8f, 1.4f); }, coat);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 61, 12, 60.5f, 16, 1.4f, 1.1f); }, coat);

    // The slim body.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 45, 44, 55, 58, 7.0f, 6.5f); }, coat);
    // The raised arm holding the branch.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 46, 42, 46, 28, 38, 18, 2.6f, 2.0f); }, coat);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 37.5f, 16, 3, 2.8f); }, hands);
    // The near leg, long, reaching down.
    art.Fill([](float x, float y) { return SouthCurve(x, y, 56, 58, 64, 70, 62, 84, 3.4f, 2.0f); }, coat);
    art.Fill([](float x, float y) { return SdEllipse(x, y, 61, 86, 3.4f, 2.2f); }, hands);

    // Head: small and round, with the pale bare face, eyes and mouth.
    art.Fill([](float x, float y) { return SdCircle(x, y, 36.5f, 39, 8.8f); }, Darken(fur, 0.15f));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 33.5f, 41.5f, 5.8f, 6.4f); }, face);
    art.Fill([](float x, float y) { return SdCircle(x, y, 31.2f, 39.5f, 1.4f); }, Hex(0x1e1410));
    art.Fill([](float x, float y) { return SdCircle(x, y, 35.8f, 39.5f, 1.4f); }, Hex(0x1e1410));
    art.Fill([](float x, float y) { return SdSegment(x, y, 31.5f, 45.2f, 35.5f, 45.2f, 0.55f); }, Hex(0x7a4a36));
    return art.Finish();
}

// A scarlet macaw perched on a branch, facing left: red all over with yellow and blue on
// the folded wing, a long red-and-blue tail, a bare white face and a big pale hooked beak.
Canvas Macaw(int size)
{
    ShapeCanvas art(size);
    const Rgba red = Hex(0xe0302a), darkRed = Hex(0xa81c1c), yellow = Hex(0xf8c828), blue = Hex(0x2a5ad0);

    // The long tail, behind the branch.
    const Sdf tail = [](float x, float y) { return SdTaperedSegment(x, y, 58, 60, 76, 97, 5.5f, 2.5f); };
    art.Fill(tail, SouthShade(red, darkRed, 60, 84));
    art.Fill(SouthWithin(tail, [](float x, float y) { return 86 - y; }), blue);
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 62, 62, 80, 93, 3.0f, 1.5f); }, Hex(0x1e46b0));
    // The branch and the grey feet gripping it.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 8, 76, 92, 72, 3.0f, 3.6f); }, Hex(0x6a4a2e));
    // Body and head.
    const Sdf body = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 50, 50, 13, 21, -0.3f), SdCircle(x, y, 40, 26, 10.5f), 6);
    };
    art.Fill(body, SouthShade(red, darkRed, 16, 74));
    for (const float fx : {44.0f, 52.0f}) {
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx, 66, fx - 1, 74, 2.2f, 1.8f); },
                 Hex(0x5a5a5a));
        art.Fill([=](float x, float y) { return SdTaperedSegment(x, y, fx - 1, 74, fx - 5, 77, 1.3f, 0.8f); },
                 Hex(0x5a5a5a));
    }
    // The folded wing: yellow coverts at the shoulder, a green edge, then blue flight feathers.
    const Sdf wing = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 56, 46, 10, 17, -0.4f), SdTaperedSegment(x, y, 58, 52, 68, 72, 7, 2),
                           4);
    };
    art.Fill(wing, blue);
    art.Fill(SouthWithin(wing, [](float x, float y) { return SdTurnedEllipse(x, y, 53, 38, 10, 10, -0.4f); }),
             Hex(0x3aa040));
    art.Fill(SouthWithin(wing, [](float x, float y) { return SdTurnedEllipse(x, y, 52, 35, 9, 8.5f, -0.4f); }), yellow);
    for (int i = 0; i < 3; ++i) {
        const float o = i * 3.2f;
        art.Fill(
            SouthWithin(wing, [=](float x, float y) { return SdSegment(x, y, 54 + o, 52, 62 + o * 0.5f, 70, 0.5f); }),
            Hex(0x1a3a90));
    }
    // The bare white face, the eye, and the big hooked beak: pale above, black below.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 36, 28, 6, 5, -0.3f); }, Hex(0xfaf4ee));
    art.Fill([](float x, float y) { return SdCircle(x, y, 37.5f, 26.5f, 2.0f); }, Hex(0xf0d060));
    art.Fill([](float x, float y) { return SdCircle(x, y, 37.5f, 26.5f, 1.1f); }, Hex(0x140e0a));
    art.Fill([](float x, float y) { return SdEllipse(x, y, 30, 33, 4, 3.2f); }, Hex(0x1e1a18));
    art.Fill([](float x, float y) { return SouthCurve(x, y, 32, 23, 22, 22, 24, 35, 4.8f, 0.8f); }, Hex(0xf0e6d4));
    art.Fill([](float x, float y) { return SouthCurve(x, y, 31, 21.5f, 25, 21, 24, 25, 1.0f, 0.4f); },
             Hex(0xffffff, 0.6f));
    return art.Finish();
}

}  // namespace datagen
