// Creatures the emoji face has no picture of, drawn from shapes in the same flat, softly
// shaded look, so that they sit beside the emoji creatures on the board.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/datagen/Artist.h"
#include "tools/datagen/CreatureShapes.h"

namespace datagen {

// The shape kit shared by every creature drawn from shapes.
float SmoothUnion(float a, float b, float k)
{
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

float SdTaperedSegment(float px, float py, float ax, float ay, float bx, float by, float ra, float rb)
{
    const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - vx * t, wy - vy * t) - (ra + (rb - ra) * t);
}

float SdTurnedEllipse(float px, float py, float cx, float cy, float rx, float ry, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = px - cx, dy = py - cy;
    return SdEllipse(c * dx + s * dy, -s * dx + c * dy, 0, 0, rx, ry);
}

ShapeCanvas::ShapeCanvas(int size)
    : size_(size), unit_(size * kSupersample / 100.0f), art_(size * kSupersample, size * kSupersample)
{
}

void ShapeCanvas::Fill(const Sdf& shape, const Paint& paint)
{
    const float u = unit_;
    art_.FillSdf([&](float x, float y) { return shape(x / u, y / u) * u; },
                 [&](float x, float y) { return paint(x / u, y / u); });
}

void ShapeCanvas::Fill(const Sdf& shape, const Rgba& colour)
{
    Fill(shape, [colour](float, float) { return colour; });
}

Canvas ShapeCanvas::Finish() const
{
    Canvas out(size_, size_);
    out.Draw(art_, 0, 0, float(size_), float(size_));
    return out;
}

Canvas LiftedPicture(const Canvas& pic, const float gridUnits, const float scale)
{
    const float w = pic.Width() * scale, h = pic.Height() * scale;
    Canvas out(pic.Width(), pic.Height());
    out.Draw(pic, std::round((pic.Width() - w) / 2),
             std::round((pic.Height() - h) / 2 - gridUnits * pic.Height() / 100.0f), w, h);
    return out;
}

namespace {

// A lowland tapir, side on and facing left like the emoji animals: a dark, rounded body on
// short legs, the short trunk of a snout, small white-rimmed ears and a bristly mane.
Canvas Tapir(int size)
{
    ShapeCanvas art(size);
    auto fill = [&](const Sdf& sd, const Paint& paint) { art.Fill(sd, paint); };
    auto fillFlat = [&](const Sdf& sd, const Rgba& colour) { art.Fill(sd, colour); };

    const Rgba coatTop = Hex(0x7a655d), coatBottom = Hex(0x4e3e39), farLeg = Hex(0x3e312d), hoof = Hex(0x2b211e);
    auto coat = [&](float, float y) { return Mix(coatTop, coatBottom, std::clamp((y - 30.0f) / 50.0f, 0.0f, 1.0f)); };

    // Far legs, behind the body.
    fillFlat([](float x, float y) { return SdTaperedSegment(x, y, 44, 60, 45, 81, 5.2f, 4.4f); }, farLeg);
    fillFlat([](float x, float y) { return SdTaperedSegment(x, y, 79, 58, 81, 80, 5.6f, 4.4f); }, farLeg);
    fillFlat([](float x, float y) { return SdRoundRect(x, y, 40.6f, 79, 9, 5, 2); }, hoof);
    fillFlat([](float x, float y) { return SdRoundRect(x, y, 76.6f, 78, 9, 5, 2); }, hoof);

    // Body, neck, head and trunk as one smooth outline.
    const Sdf body = [](float x, float y) {
        float d = SdTurnedEllipse(x, y, 60, 51.5f, 31, 21, -0.08f);
        d = SmoothUnion(d, SdSegment(x, y, 30, 45, 46, 47, 12), 6);
        d = SmoothUnion(d, SdTurnedEllipse(x, y, 24, 47, 14.5f, 11.5f, 0.32f), 4);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 16, 49, 7, 54, 6.2f, 4.6f), 3);
        d = SmoothUnion(d, SdTaperedSegment(x, y, 7, 54, 5, 61, 4.6f, 3.6f), 2);
        return d;
    };
    fill(body, coat);
    // A darker belly line and the rounded haunch give the body its shape.
    fill([&](float x, float y) { return std::max(body(x, y), -SdEllipse(x, y, 58, 43, 33, 24)); },
         [&](float x, float y) { return Darken(coat(x, y), 0.18f); });
    fill([](float x, float y) { return std::fabs(SdEllipse(x, y, 76, 55, 13, 15)) - 0.7f; },
         [&](float x, float y) { return Darken(coat(x, y), 0.22f); });
    // The tip of the trunk and its nostril.
    fillFlat([&](float x, float y) { return std::max(body(x, y), SdCircle(x, y, 5, 61, 4.2f)); }, Hex(0x3a2d29));
    fillFlat([](float x, float y) { return SdTurnedEllipse(x, y, 4.2f, 62.5f, 1.4f, 0.9f, 0.6f); }, Hex(0x1c1412));
    // Mouth under the trunk.
    fillFlat([](float x, float y) { return SdSegment(x, y, 11.5f, 58.5f, 18.5f, 59.5f, 0.7f); }, Hex(0x2a1e1b));

    // Near legs, in front of the body.
    fill([](float x, float y) { return SdTaperedSegment(x, y, 37, 60, 36, 82, 6.0f, 4.8f); }, coat);
    fill([](float x, float y) { return SdTaperedSegment(x, y, 71, 60, 71, 82, 7.0f, 5.0f); }, coat);
    fillFlat([](float x, float y) { return SdRoundRect(x, y, 31.2f, 80, 10, 5.5f, 2.2f); }, hoof);
    fillFlat([](float x, float y) { return SdRoundRect(x, y, 66, 80, 10, 5.5f, 2.2f); }, hoof);

    // Stubby tail.
    fill([](float x, float y) { return SdCircle(x, y, 90.5f, 46, 3); }, coat);

    // A short, bristly crest from the crown along the top of the neck.
    fillFlat(
        [&](float x, float y) {
            const float edge = body(x, y) - 0.4f * std::sin(x * 2.2f);
            return std::max(std::fabs(edge - 0.5f) - 1.7f, SdEllipse(x, y, 39, 33, 12, 5.5f));
        },
        Hex(0x342824));

    // Ear, laid back a little: dark, with a paler inside and the pale rim lowland tapirs have.
    fillFlat([](float x, float y) { return SdTurnedEllipse(x, y, 34, 31, 4.4f, 6.8f, -0.45f); }, Hex(0xcfc3b6));
    fillFlat([](float x, float y) { return SdTurnedEllipse(x, y, 34.5f, 32.2f, 3.5f, 5.8f, -0.45f); }, Hex(0x4a3b36));
    fillFlat([](float x, float y) { return SdTurnedEllipse(x, y, 34.9f, 33.2f, 1.6f, 3.2f, -0.45f); }, Hex(0x86706a));

    // Eye with a glint.
    fillFlat([](float x, float y) { return SdCircle(x, y, 22.5f, 43.5f, 2.3f); }, Hex(0x1a1210));
    fillFlat([](float x, float y) { return SdCircle(x, y, 23.2f, 42.7f, 0.8f); }, Hex(0xffffff, 0.9f));

    return art.Finish();
}

}  // namespace

// Every creature drawn from shapes, by its recipe name.
const DrawnCreatureEntry kDrawnCreatures[] = {
    {"orca", Orca},                          // Arctic
    {"seahorse", Seahorse},                  // Pacific
    {"stingray", Stingray},                  // Pacific
    {"clownfish", Clownfish},                // Pacific
    {"lemming", Lemming},                    // Arctic
    {"mongoose", Mongoose},                  // Asia
    {"kingcobra", KingCobra},                // Asia
    {"sealion", SeaLion},                    // Pacific
    {"snowyowl", SnowyOwl},                  // Alaska
    {"tapir", Tapir},                        // Amazon
    {"capybara", Capybara},                  // Amazon
    {"grass", Grass},                        // Amazon
    {"cougar", Cougar},                      // Grand Canyon
    {"emu", Emu},                            // Australia
    {"gnu", Gnu},                            // Africa
    {"dingo", Dingo},                        // Australia
    {"fruits", Fruits},                      // Amazon
    {"fennec", Fennec},                      // Desert
    {"cheetah", Cheetah},                    // Africa
    {"hornedviper", HornedViper},            // Desert
    {"frilledlizard", FrilledLizard},        // Australia
    {"rattlesnake", Rattlesnake},            // Grand Canyon
    {"hawk", Hawk},                          // Desert
    {"wedgetailedeagle", WedgeTailedEagle},  // Australia
    {"impala", Impala},                      // Africa
    {"insects", Insects},                    // Grand Canyon
    {"spidermonkey", SpiderMonkey},          // Amazon
    {"macaw", Macaw},                        // Amazon
};

static const DrawnCreatureEntry* FindDrawnCreature(const std::string& name)
{
    for (const DrawnCreatureEntry& entry : kDrawnCreatures)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

bool Artist::IsDrawnCreature(const std::string& name) { return FindDrawnCreature(name) != nullptr; }

Canvas Artist::DrawnCreature(const std::string& name, int size)
{
    const DrawnCreatureEntry* entry = FindDrawnCreature(name);
    return entry ? entry->draw(size) : Canvas(size, size);
}

}  // namespace datagen
