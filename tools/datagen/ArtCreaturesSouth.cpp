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
float SdTaperedCurve(float px, float py, float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb)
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
        art.Fill(
            [&](float x, float y) { return SdTaperedCurve(x, y, b.bx, 86, b.cx, b.cy, b.tx, b.ty, b.width, 0.35f); },
            SouthShade(tip, base, 10, 86));
        // A pale midrib down the blade.
        art.Fill([&](float x,
                     float y) { return SdTaperedCurve(x, y, b.bx, 84, b.cx, b.cy, b.tx, b.ty, 0.5f, 0.1f) + 0.05f; },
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
    const Sdf tail = [](float x, float y) { return SdTaperedCurve(x, y, 82, 46, 100, 66, 88, 80, 3.6f, 3.0f); };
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
    art.Fill([](float x, float y) { return SdTaperedCurve(x, y, 40, 42, 28, 28, 22, 13, 5.0f, 3.0f); },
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
        // The hem: long feathers hanging down in points.
        const float hem =
            y > 44 ? 2.2f * std::fabs(std::sin((x - 30) * 0.42f)) * std::clamp((y - 44) / 14, 0.0f, 1.0f) : 0.0f;
        return d + hem - (y > 44 ? 3.0f : 0.0f) * std::clamp((y - 44) / 14, 0.0f, 1.0f);
    };
    art.Fill(body, SouthShade(Hex(0x7a644c), Hex(0x4e3e30), 26, 66));
    // Feather strands: pale and dark streaks falling from the back.
    for (int i = 0; i < 9; ++i) {
        const float fx = 40 + i * 5.6f, fy = 32 + std::fabs(i - 4.0f) * 1.6f;
        const Rgba c = i % 2 ? Hex(0x9a8468, 0.8f) : Hex(0x3a2e24, 0.8f);
        art.Fill(SouthWithin(body,
                             [=](float x, float y) {
                                 return SdTaperedCurve(x, y, fx, fy, fx - 1, fy + 12, fx - 4, fy + 26, 0.9f, 0.4f);
                             }),
                 c);
    }
    return art.Finish();
}

}  // namespace datagen
