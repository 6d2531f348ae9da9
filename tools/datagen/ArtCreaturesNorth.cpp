// Creatures of the seas and the north that the emoji face shows only as some other animal,
// drawn from shapes in the look of ArtCreatures.cpp: side on and facing left like the emoji
// animals, flat colour with a soft top-to-bottom shade, no outlines.
#include <algorithm>
#include <cmath>

#include "tools/datagen/CreatureShapes.h"

namespace datagen {

namespace {

float NorthRamp(float v, float from, float to) { return std::clamp((v - from) / (to - from), 0.0f, 1.0f); }

// A bead eye with a glint, as the tapir has.
void NorthEye(ShapeCanvas& art, float x, float y, float r)
{
    art.Fill([=](float px, float py) { return SdCircle(px, py, x, y, r); }, Hex(0x15100e));
    art.Fill([=](float px, float py) { return SdCircle(px, py, x + r * 0.3f, y - r * 0.35f, r * 0.36f); },
             Hex(0xffffff, 0.9f));
}

// Small, fixed speckles for grizzled fur: the same picture on every run.
float NorthSpeckle(float x, float y)
{
    const float s = std::sin(x * 3.1f + std::sin(y * 1.7f) * 2.0f) * std::sin(y * 2.9f + std::sin(x * 1.3f) * 2.0f);
    return NorthRamp(s, 0.35f, 0.8f);
}

}  // namespace

// An orca, swimming: black above with the white eye patch, white chin and belly, the grey
// saddle behind the tall dorsal fin, and broad tail flukes.
Canvas Orca(int size)
{
    ShapeCanvas art(size);
    const Rgba black = Hex(0x1b1f26), blackLow = Hex(0x2b313b), white = Hex(0xf4f7fa), fin = Hex(0x141820);
    auto skin = [&](float, float y) { return Mix(black, blackLow, NorthRamp(y, 35, 70)); };

    // Far pectoral fin and the dorsal fin sit behind the body.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 45, 69, 8, 3.2f, 0.5f); }, fin);
    art.Fill(
        [](float x, float y) {
            const float d = SdPolygon(x, y, {41, 44, 47, 14, 51, 12, 57, 42});
            return d - 1.2f;
        },
        fin);

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 42, 54, 36, 15.5f, -0.06f);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 66, 52, 86, 47, 9.5f, 3.2f), 8);
        return d;
    };
    // Tail flukes, spread as two lobes from the tail stock.
    const Sdf flukes = [](float x, float y) {
        const float upper = SdTurnedEllipse(x, y, 92, 39, 4.2f, 10, 0.45f);
        const float lower = SdTurnedEllipse(x, y, 93, 54, 4.2f, 9, -0.75f);
        return SmoothUnion(upper, lower, 3);
    };
    art.Fill(flukes, fin);
    art.Fill(body, skin);

    // White chin and belly, rising towards the tail.
    art.Fill([&](float x, float y) { return std::max(body(x, y), 60.5f - 0.08f * (x - 10) - y); }, white);
    // The grey saddle behind the dorsal fin.
    art.Fill([&](float x, float y) { return std::max(body(x, y), SdTurnedEllipse(x, y, 62, 42, 10, 4, 0.12f)); },
             Hex(0x8c939d));
    // The white patch above and behind the eye.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 25.5f, 47.5f, 7.5f, 3.3f, -0.18f); }, white);
    // Mouth line and the near pectoral fin.
    art.Fill([](float x, float y) { return SdSegment(x, y, 7.5f, 57.5f, 17, 59.5f, 0.6f); }, Hex(0x0e1116));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 33, 69, 9, 3.6f, 0.75f); }, fin);
    NorthEye(art, 17, 52.5f, 1.6f);
    return art.Finish();
}

// A seahorse, upright and facing left: the long tube of a snout, a crowned head, a ridged
// belly, a small fan of a back fin and the tail curled round at the bottom.
Canvas Seahorse(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0xf6b73c), bottom = Hex(0xe07a22), ridge = Hex(0xb85a18);
    auto skin = [&](float, float y) { return Mix(top, bottom, NorthRamp(y, 10, 85)); };

    // The back fin, pale and rayed, behind the body.
    const Sdf fin = [](float x, float y) { return SdTurnedEllipse(x, y, 67, 50, 5.5f, 10, 0.25f); };
    art.Fill(fin, Hex(0xfbe3a0, 0.95f));
    art.Fill([&](float x, float y) { return std::max(fin(x, y), std::fabs(std::sin((y - 50) * 1.1f)) * 2.2f - 0.7f); },
             Hex(0xe8a040, 0.8f));

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 55, 19, 11, 8.5f, 0.2f);                    // head
        d = SmoothUnion(d, SdTaperedSegment(x, y, 46, 22, 24, 26, 4.6f, 3.4f), 3);  // snout
        d = SmoothUnion(d, SdTaperedSegment(x, y, 59, 26, 52, 38, 7, 10), 4);       // neck
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 52, 50, 13, 16, 0.15f), 5);        // belly
        d = SmoothUnion(d, SdTaperedSegment(x, y, 56, 62, 62, 74, 9, 6), 4);        // tail
        d = SmoothUnion(d, SdTaperedSegment(x, y, 62, 74, 61, 84, 6, 4.6f), 2);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 61, 84, 54, 91, 4.6f, 3.8f), 2);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 54, 91, 46, 88, 3.8f, 3.2f), 2);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 46, 88, 45, 81, 3.2f, 2.6f), 2);
        d = std::min(d, SdTaperedSegment(x, y, 45, 81, 50, 79, 2.6f, 2.0f));
        return d;
    };
    art.Fill(body, skin);
    // The bony rings across the belly and tail.
    art.Fill(
        [&](float x, float y) {
            const float rings = std::fabs(std::sin((y - 4) * 0.55f)) * 3.6f - 0.7f;
            return std::max({body(x, y), rings, 34 - y, y - 86});
        },
        [&](float x, float y) { return Mix(ridge, skin(x, y), 0.35f); });
    // Paler chest and the small crown.
    art.Fill([&](float x, float y) { return std::max(body(x, y), SdTurnedEllipse(x, y, 42, 48, 5, 12, 0.1f)); },
             Hex(0xfdd27a, 0.8f));
    art.Fill(
        [](float x, float y) {
            return SdPolygon(x, y, {55, 12, 57, 3, 60, 10, 63, 5, 64, 14}) - 0.8f;
        },
        Hex(0xe9952c));
    art.Fill([](float x, float y) { return SdCircle(x, y, 25, 26, 2.2f); }, Hex(0xc8661c));
    NorthEye(art, 51, 18.5f, 2.6f);
    return LiftedPicture(art.Finish(), 6, 0.86f);
}

// A stingray seen from above as it glides: a flat disc with wide, curved wings, eyes on top
// and a long thin tail with its spine.
Canvas Stingray(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0x9a8670), bottom = Hex(0x6e5c4a);

    // Tail first, so the disc hides its root; the spine sits a third of the way along.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 52, 64, 72, 95, 3.2f, 0.8f); }, Hex(0x5a4a3a));
    art.Fill([](float x, float y) { return SdPolygon(x, y, {59, 76, 67, 79, 60, 78.5f}) - 0.5f; }, Hex(0x3a2e24));

    const Sdf disc = [](float x, float y) {
        // Wings swept back from a rounded snout, thinned towards the tips.
        float d = SdTurnedEllipse(x, y, 48, 44, 20, 24, 0.15f);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 44, 40, 8, 52, 12, 2.5f), 10);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 52, 44, 90, 40, 12, 2.5f), 10);
        return d;
    };
    art.Fill(disc, [&](float x, float y) {
        // Lit from the upper left; the rim of the wings a shade darker.
        return Mix(top, bottom, NorthRamp(x * 0.4f + y, 30, 95));
    });
    art.Fill([&](float x, float y) { return std::max(disc(x, y), -(disc(x, y) + 2.2f)); }, Hex(0x5e4c3c, 0.8f));
    // A raised ridge down the back, with pale spots on either side.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 47, 30, 52, 62, 4.5f, 2.5f); }, Hex(0xb4a088, 0.7f));
    struct Spot {
        float x, y, r;
    };
    for (const Spot spot : {Spot{36, 50, 2.2f}, Spot{62, 49, 2.0f}, Spot{30, 42, 1.6f}, Spot{68, 41, 1.8f},
                            Spot{42, 58, 1.5f}, Spot{58, 58, 1.6f}})
        art.Fill([spot](float x, float y) { return SdCircle(x, y, spot.x, spot.y, spot.r); }, Hex(0xd8c8a8, 0.85f));
    // Eyes on top of the head, each with a breathing hole behind it.
    for (const float ex : {41.5f, 53.0f}) {
        art.Fill([ex](float x, float y) { return SdCircle(x, y, ex, 27.5f, 3.0f); }, Hex(0x8a765f));
        NorthEye(art, ex, 27.5f, 1.8f);
        art.Fill(
            [ex](float x, float y) { return SdTurnedEllipse(x, y, ex + (ex < 47 ? -0.8f : 0.8f), 33, 1.6f, 1, 0); },
            Hex(0x3e3026));
    }
    return LiftedPicture(art.Finish(), 6);
}

// A clownfish: bright orange with three white bands edged in black, and black-rimmed fins.
Canvas Clownfish(int size)
{
    ShapeCanvas art(size);
    const Rgba orangeTop = Hex(0xff9a2e), orangeLow = Hex(0xe8600e), edge = Hex(0x1a1412), white = Hex(0xfdfdfb);
    auto orange = [&](float, float y) { return Mix(orangeTop, orangeLow, NorthRamp(y, 32, 72)); };
    // Fins: orange with a black rim, drawn behind the body.
    auto finWithRim = [&](const Sdf& fin) {
        art.Fill(fin, edge);
        art.Fill([fin](float x, float y) { return fin(x, y) + 2.0f; }, orange);
    };
    finWithRim([](float x, float y) {  // the tail
        return SmoothUnion(SdTurnedEllipse(x, y, 85, 43, 5.5f, 10.5f, 0.5f),
                           SdTurnedEllipse(x, y, 85, 59, 5.5f, 10.5f, -0.5f), 3);
    });
    finWithRim([](float x, float y) {  // the back fin, in two soft humps
        return SmoothUnion(SdTurnedEllipse(x, y, 44, 30, 11, 6.5f, -0.2f),
                           SdTurnedEllipse(x, y, 62, 32, 10, 7.5f, 0.15f), 4);
    });
    finWithRim([](float x, float y) { return SdTurnedEllipse(x, y, 58, 71, 8, 5, -0.3f); });  // belly fin

    const Sdf body = [](float x, float y) {
        float d = SdEllipse(x, y, 46, 51, 33, 19);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 60, 51, 80, 51, 12, 6.5f), 6);
        return d;
    };
    art.Fill(body, orange);
    // Three bands, each curved a little with the body and edged in black.
    struct Band {
        float x, half;
    };
    for (const Band band : {Band{28, 3.6f}, Band{51, 4.4f}, Band{75, 2.8f}}) {
        auto shape = [&, band](float x, float y, float grow) {
            const float centre = band.x - 0.004f * (y - 51) * (y - 51);
            return std::max(body(x, y), std::fabs(x - centre) - band.half - grow);
        };
        art.Fill([&, shape](float x, float y) { return shape(x, y, 1.3f); }, edge);
        art.Fill([&, shape](float x, float y) { return shape(x, y, 0); }, white);
    }
    // Near chest fin, mouth and the large eye.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 38, 58, 6, 3.4f, 0.5f); }, edge);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 38.3f, 57.7f, 4.4f, 2.2f, 0.5f); }, orangeTop);
    art.Fill([](float x, float y) { return SdSegment(x, y, 13.5f, 55, 19, 56.5f, 0.7f); }, Hex(0x8a2e08));
    art.Fill([](float x, float y) { return SdCircle(x, y, 21, 46, 4.6f); }, Hex(0xffd9a0));
    NorthEye(art, 20.5f, 46, 3.2f);
    return LiftedPicture(art.Finish(), 5);
}

// A lemming: a small, round tundra rodent with a short face, ears hidden in the fur, tiny
// feet and a stub of a tail; dark cap and shoulders over a golden back, as the Norway lemming.
Canvas Lemming(int size)
{
    ShapeCanvas art(size);
    const Rgba back = Hex(0xb07a3e), low = Hex(0xe7cf9c), cap = Hex(0x4a3424), paw = Hex(0xd8b89a);

    // Far feet, a shade darker.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 36, 80, 5, 3, 0); }, Darken(paw, 0.2f));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 72, 80, 5, 3, 0); }, Darken(paw, 0.2f));

    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 56, 60, 33, 21, -0.04f);
        d = SmoothUnion(d, SdCircle(x, y, 27, 57, 17), 8);
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 14, 62, 7, 6, 0.3f), 5);
        return d;
    };
    auto fur = [&](float x, float y) {
        // Dark along the crown and back, golden on the sides, cream underneath.
        const Rgba base = y < 52 ? Mix(cap, back, NorthRamp(y, 40, 52)) : Mix(back, low, NorthRamp(y, 60, 78));
        return Mix(base, Darken(base, 0.12f), 0.5f * NorthSpeckle(x * 1.4f, y * 1.4f));
    };
    art.Fill([](float x, float y) { return SdCircle(x, y, 89, 62, 3.2f); }, back);  // tail stub
    art.Fill(body, fur);
    // The pale cheek below the eye.
    art.Fill([&](float x, float y) { return std::max(body(x, y), SdTurnedEllipse(x, y, 25, 57, 8, 3, -0.25f)); },
             Hex(0xf0d9a4));
    // The small ear just showing through the fur.
    art.Fill([](float x, float y) { return SdCircle(x, y, 36, 43, 3.6f); }, Hex(0x6a4a34));
    art.Fill([](float x, float y) { return SdCircle(x, y, 36.5f, 43.5f, 2.0f); }, Hex(0xb0806a));
    // Near feet, nose and whiskers.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 27, 81, 5.5f, 3, 0); }, paw);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 63, 81, 6, 3.2f, 0); }, paw);
    art.Fill([](float x, float y) { return SdCircle(x, y, 8.2f, 61, 2.4f); }, Hex(0x3a2420));
    for (const float wy : {-3.0f, 0.0f, 3.0f})
        art.Fill([wy](float x, float y) { return SdSegment(x, y, 13, 63, 3, 63 + wy * 1.6f, 0.35f); },
                 Hex(0x3a2a22, 0.7f));
    NorthEye(art, 22, 52, 2.6f);
    return LiftedPicture(art.Finish(), 12);
}

// An Indian grey mongoose: long and low on short legs, a pointed face, small round ears and a
// long, thick tail tapering to a point, in grizzled grey-brown fur.
Canvas Mongoose(int size)
{
    ShapeCanvas art(size);
    const Rgba furTop = Hex(0xbcae96), furLow = Hex(0x8c7d69), legs = Hex(0x4a3e34);
    auto fur = [&](float x, float y) {
        const Rgba base = Mix(furTop, furLow, NorthRamp(y, 44, 70));
        return Mix(base, Lighten(base, 0.4f), 0.75f * NorthSpeckle(x * 1.7f, y * 1.7f));
    };
    auto leg = [](float x, float y, float ax, float bx) { return SdTaperedSegment(x, y, ax, 62, bx, 80, 5.0f, 3.4f); };

    // Far legs behind the body.
    art.Fill([&](float x, float y) { return std::min(leg(x, y, 33, 30), leg(x, y, 67, 70)); }, Darken(legs, 0.2f));

    const Sdf body = [](float x, float y) {
        float d = SdTaperedSegment(x, y, 34, 56, 66, 55, 13, 14);
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 22, 47, 12, 10, 0.15f), 6);    // head
        d = SmoothUnion(d, SdTaperedSegment(x, y, 15, 51, 3, 55, 6, 2.2f), 4);  // snout
        d = SmoothUnion(d, SdTaperedSegment(x, y, 72, 55, 85, 62, 11, 8), 5);   // tail
        d = SmoothUnion(d, SdTaperedSegment(x, y, 85, 62, 97, 73, 8, 1.5f), 3);
        return d;
    };
    art.Fill(body, fur);
    // Paler throat and cheek, the tail's darker tip.
    art.Fill([&](float x, float y) { return std::max(body(x, y), SdTurnedEllipse(x, y, 21, 56, 11, 5, -0.15f)); },
             Hex(0xcdc2ae, 0.85f));
    art.Fill([&](float x, float y) { return std::max(body(x, y), 91 - x); }, Hex(0x5a4c3e));
    // Near legs, dark as the mongoose's are.
    art.Fill([&](float x, float y) { return std::min(leg(x, y, 39, 38), leg(x, y, 61, 62)); }, legs);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 35.5f, 81.5f, 4.6f, 2.2f, 0); }, legs);
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 59.5f, 81.5f, 4.6f, 2.2f, 0); }, legs);
    // Small round ear, dark nose, and the orange-rimmed eye mongooses have.
    art.Fill([](float x, float y) { return SdCircle(x, y, 28, 39, 4); }, Hex(0x8a7c68));
    art.Fill([](float x, float y) { return SdCircle(x, y, 28.4f, 39.7f, 2.2f); }, Hex(0x5a4a3c));
    art.Fill([](float x, float y) { return SdCircle(x, y, 3, 54.5f, 2.4f); }, Hex(0x241a16));
    art.Fill([](float x, float y) { return SdCircle(x, y, 16, 45.5f, 3); }, Hex(0xd0741e));
    NorthEye(art, 16, 45.5f, 1.9f);
    return LiftedPicture(art.Finish(), 12);
}

// A king cobra reared up with its hood spread, the rest of it coiled below: olive with the
// pale cross bands of the king cobra, a pale throat, and a forked tongue.
Canvas KingCobra(int size)
{
    ShapeCanvas art(size);
    const Rgba olive = Hex(0x5c6a30), oliveLow = Hex(0x3c4620), band = Hex(0xd6cc8e), throat = Hex(0xe9dca0);
    auto scales = [&](float x, float y, float along) {
        const Rgba base = Mix(olive, oliveLow, NorthRamp(y, 20, 90));
        return Mix(base, band, std::pow(std::fabs(std::sin(along * 0.3f)), 24.0f) * 0.75f);
    };

    // The coils: a loop seen from the side, with the tail running out to the right.
    const Sdf coil = [](float x, float y) {
        return std::min(SdEllipse(x, y, 56, 79, 28, 9.5f), SdTaperedSegment(x, y, 80, 83, 97, 88, 5, 0.8f));
    };
    art.Fill(coil, [&](float x, float y) { return scales(x, y, x + 0.5f * y); });
    // Where the upper loop lies on the lower one.
    art.Fill([](float x, float y) { return std::max(std::fabs(SdEllipse(x, y, 58, 77, 18, 4.5f)) - 0.8f, y - 78); },
             Hex(0x2a3214));
    // The raised body, then the hood behind the head.
    const Sdf neck = [](float x, float y) {
        return SmoothUnion(SdTaperedSegment(x, y, 36, 84, 44, 60, 6.5f, 6.5f),
                           SdTaperedSegment(x, y, 44, 60, 42, 40, 6.5f, 6), 4);
    };
    art.Fill(neck, [&](float x, float y) { return scales(x, y, y); });
    const Sdf hood = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 45, 34, 15.5f, 18.5f, 0.12f),
                           SdTaperedSegment(x, y, 44, 40, 43, 56, 9, 6), 5);
    };
    art.Fill(hood, [&](float x, float y) { return scales(x, y, y * 1.2f); });
    // The pale throat down the front of the hood.
    art.Fill([&](float x, float y) { return std::max(hood(x, y), SdTurnedEllipse(x, y, 36, 40, 6, 16, 0.15f)); },
             throat);
    // The head above the hood, looking left, and its tongue.
    const Sdf head = [](float x, float y) {
        return SmoothUnion(SdTurnedEllipse(x, y, 38, 20, 10, 6.8f, -0.12f),
                           SdTurnedEllipse(x, y, 29, 22, 5.5f, 4, -0.1f), 3);
    };
    art.Fill(head, [&](float x, float y) { return Mix(olive, oliveLow, NorthRamp(y, 14, 28)); });
    art.Fill([&](float x, float y) { return std::max(head(x, y), 23.5f - y); }, Hex(0xcfc48a));
    art.Fill(
        [](float x, float y) {
            return std::min({SdSegment(x, y, 24, 23.5f, 17, 24.5f, 0.7f),
                             SdSegment(x, y, 17, 24.5f, 13.5f, 22.5f, 0.6f),
                             SdSegment(x, y, 17, 24.5f, 13.5f, 26.5f, 0.6f)});
        },
        Hex(0xd0302a));
    NorthEye(art, 34, 18, 2.2f);
    return LiftedPicture(art.Finish(), 4);
}

// A California sea lion, propped up on its big front flippers as it walks on land: a long
// neck, a small ear flap, a pointed snout with whiskers, brown and sleek.
Canvas SeaLion(int size)
{
    ShapeCanvas art(size);
    const Rgba top = Hex(0x8e5f3a), low = Hex(0x5e3c24), flipper = Hex(0x4a2e1c);
    auto coat = [&](float x, float y) { return Mix(top, low, NorthRamp(y - 0.3f * x, 10, 70)); };

    // Far front flipper and the hind flippers behind the body.
    art.Fill([](float x, float y) { return SdTaperedSegment(x, y, 40, 66, 44, 86, 5, 3.5f); }, Darken(flipper, 0.2f));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 49, 87, 7, 2.6f, 0.1f); }, Darken(flipper, 0.2f));
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 91, 84, 8, 3.2f, 0.45f); }, flipper);

    const Sdf body = [](float x, float y) {
        float d = SdTaperedSegment(x, y, 40, 58, 72, 78, 15, 9);                    // chest to hips
        d = SmoothUnion(d, SdTaperedSegment(x, y, 72, 78, 86, 84, 9, 4), 4);        // rear
        d = SmoothUnion(d, SdTaperedSegment(x, y, 38, 54, 30, 30, 12, 8.5f), 6);    // neck
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 27, 24, 10, 8, -0.1f), 4);         // head
        d = SmoothUnion(d, SdTaperedSegment(x, y, 20, 26, 10, 30, 5.5f, 3.6f), 3);  // snout
        return d;
    };
    art.Fill(body, coat);
    // Paler chest and throat.
    art.Fill([&](float x, float y) { return std::max(body(x, y), SdTurnedEllipse(x, y, 30, 52, 7, 20, 0.35f)); },
             Hex(0xb08458, 0.8f));
    // The near front flipper, broad and turned forward, carrying the weight.
    art.Fill(
        [](float x, float y) {
            return SmoothUnion(SdTaperedSegment(x, y, 36, 62, 30, 84, 6.5f, 4),
                               SdTurnedEllipse(x, y, 25, 86, 10, 3.2f, 0), 2);
        },
        flipper);
    // Ear flap, nose, mouth and whiskers.
    art.Fill([](float x, float y) { return SdTurnedEllipse(x, y, 34, 22, 1.6f, 3, 0.5f); }, Hex(0x3e2616));
    art.Fill([](float x, float y) { return SdCircle(x, y, 10.5f, 28.5f, 2.2f); }, Hex(0x24160e));
    art.Fill([](float x, float y) { return SdSegment(x, y, 11, 32.5f, 18, 32.5f, 0.6f); }, Hex(0x3a2416));
    for (const float wy : {-2.5f, 0.0f, 2.5f})
        art.Fill([wy](float x, float y) { return SdSegment(x, y, 15, 30.5f, 5, 30.5f + wy * 1.8f, 0.3f); },
                 Hex(0xf0e0c0, 0.8f));
    NorthEye(art, 22, 21.5f, 2.4f);
    return LiftedPicture(art.Finish(), 6);
}

// A snowy owl facing out of the tile: round head without ear tufts, white feathers with a few
// dark flecks, yellow eyes, a small dark beak and feathered toes.
Canvas SnowyOwl(int size)
{
    ShapeCanvas art(size);
    const Rgba white = Hex(0xffffff), shade = Hex(0xc9d3dd), fleck = Hex(0x3a3a40);
    auto feathers = [&](float x, float y) {
        return Mix(white, shade,
                   std::clamp(NorthRamp(y, 50, 95) * 0.8f + NorthRamp(std::fabs(x - 50), 14, 30) * 0.4f, 0.0f, 1.0f));
    };

    // Wings folded at the sides, then the body and the round head.
    const Sdf wings = [](float x, float y) {
        return std::min(SdTurnedEllipse(x, y, 28, 64, 11, 24, 0.18f), SdTurnedEllipse(x, y, 72, 64, 11, 24, -0.18f));
    };
    art.Fill(wings, [&](float x, float y) { return Darken(feathers(x, y), 0.06f); });
    const Sdf body = [](float x, float y) {
        return SmoothUnion(SdEllipse(x, y, 50, 62, 24, 28), SdEllipse(x, y, 50, 32, 21, 19), 8);
    };
    art.Fill(body, feathers);
    // Dark flecks, barred across the wings and sparse on the breast.
    struct Fleck {
        float x, y, rx, ry;
    };
    for (const Fleck f :
         {Fleck{24, 56, 3.2f, 1.3f}, Fleck{31, 63, 3.4f, 1.3f}, Fleck{25, 71, 3.2f, 1.2f}, Fleck{32, 78, 3.0f, 1.2f},
          Fleck{76, 56, 3.2f, 1.3f}, Fleck{69, 63, 3.4f, 1.3f}, Fleck{75, 71, 3.2f, 1.2f}, Fleck{68, 78, 3.0f, 1.2f},
          Fleck{44, 64, 2.2f, 1.0f}, Fleck{56, 70, 2.2f, 1.0f}, Fleck{48, 78, 2.0f, 0.9f}, Fleck{41, 15, 1.8f, 0.8f},
          Fleck{59, 15, 1.8f, 0.8f}})
        art.Fill([f](float x, float y) { return SdEllipse(x, y, f.x, f.y, f.rx, f.ry); }, Hex(0x3a3a40, 0.75f));
    // The facial disc and the eyes: yellow, with round black pupils.
    art.Fill([](float x, float y) { return std::min(SdCircle(x, y, 41, 32, 10), SdCircle(x, y, 59, 32, 10)); },
             Hex(0xf2f5f8));
    for (const float ex : {40.5f, 59.5f}) {
        art.Fill([ex](float x, float y) { return SdCircle(x, y, ex, 31, 6.2f); }, fleck);
        art.Fill([ex](float x, float y) { return SdCircle(x, y, ex, 31, 5.2f); }, Hex(0xf5c518));
        NorthEye(art, ex, 31, 2.9f);
    }
    // The beak, mostly hidden in the feathers.
    art.Fill([](float x, float y) { return SdPolygon(x, y, {46.5f, 37, 53.5f, 37, 50, 45}) - 0.6f; }, Hex(0x2e2e34));
    // Feathered toes with dark claws.
    for (const float tx : {41.0f, 59.0f}) {
        art.Fill([tx](float x, float y) { return SdEllipse(x, y, tx, 89, 7, 4); }, Hex(0xeef2f6));
        for (const float c : {-4.0f, 0.0f, 4.0f})
            art.Fill([tx, c](float x, float y) { return SdTurnedEllipse(x, y, tx + c, 93, 1, 1.8f, c * 0.08f); },
                     fleck);
    }
    return art.Finish();
}

}  // namespace datagen
