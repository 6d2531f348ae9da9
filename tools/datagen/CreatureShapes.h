// The kit for creatures drawn from shapes: signed-distance helpers and a canvas laid out on a
// 100 x 100 grid, drawn larger than asked and shrunk with area sampling, so that small details
// (an eye, an ear rim, a fin ray) keep clean edges at tile size.
#pragma once

#include <functional>

#include "tools/datagen/Canvas.h"

namespace datagen {

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

float SmoothUnion(float a, float b, float k);
// A capsule from a to b whose radius runs from ra to rb.
float SdTaperedSegment(float px, float py, float ax, float ay, float bx, float by, float ra, float rb);
// An ellipse turned by angle (radians, clockwise on screen) about its centre.
float SdTurnedEllipse(float px, float py, float cx, float cy, float rx, float ry, float angle);

// Shapes are written in grid units (0..100 across the picture); the canvas asks in pixels.
class ShapeCanvas {
public:
    explicit ShapeCanvas(int size);

    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, const Rgba& colour);
    // The finished picture, shrunk to the size asked for.
    Canvas Finish() const;

private:
    static constexpr int kSupersample = 4;
    int size_;
    float unit_;  // pixels per grid unit
    Canvas art_;
};

// A finished picture moved up by whole pixels (so nothing blurs), shrunk about its centre when
// scale is below 1: low-slung or tall animals would otherwise hide their legs or tails under the
// tile's name label.
Canvas LiftedPicture(const Canvas& pic, float gridUnits, float scale = 1.0f);

// Every creature drawn from shapes, by the name its tile recipe gives ("tapir").
using CreatureDrawing = Canvas (*)(int size);
struct DrawnCreatureEntry {
    const char* name;
    CreatureDrawing draw;
};

// Drawn in ArtCreaturesNorth.cpp.
Canvas Orca(int size);
Canvas Seahorse(int size);
Canvas Stingray(int size);
Canvas Clownfish(int size);
Canvas Lemming(int size);
Canvas Mongoose(int size);
Canvas KingCobra(int size);
Canvas SeaLion(int size);
Canvas SnowyOwl(int size);
// Drawn in ArtCreaturesSouth.cpp.
Canvas Capybara(int size);
Canvas Grass(int size);
Canvas Cougar(int size);
Canvas Emu(int size);
Canvas Gnu(int size);
Canvas Dingo(int size);
Canvas Fruits(int size);
Canvas Fennec(int size);
Canvas Cheetah(int size);
Canvas HornedViper(int size);
Canvas FrilledLizard(int size);
Canvas Rattlesnake(int size);
Canvas Hawk(int size);
Canvas WedgeTailedEagle(int size);
Canvas Impala(int size);
Canvas Insects(int size);
Canvas SpiderMonkey(int size);
Canvas Macaw(int size);

}  // namespace datagen
