// The fixed layouts of the mini-games: the bouncer bars and targets of each habitat, the killer
// bars around the screen. Data only; MiniGameWidget builds its rounds from them.
#pragma once

#include <vector>

#include "bscMath.h"

// A bar of a bouncer course: a box, or a round bumper when radius > 0.
struct CourseBar {
    float x, y;
    float angleDegrees;
    float width, height;
    float radius;
};

struct BouncerCourse {
    const char* material;
    float bounceFactor;
    std::vector<CourseBar> bars;
};

// Habitat indices with a bouncer course (4 Europe, 5 Desert, 6 Africa, 7 Asia, 9 Pacific).
bool HasBouncerCourse(int habitatIndex);
// The habitat's bars; empty for a habitat without a course.
const BouncerCourse& BouncerCourseOf(int habitatIndex);
// Centres of the habitat's targets; empty for a habitat without a course.
std::vector<BriscaPHX2D::Vec2> BouncerTargetLayout(int habitatIndex);

struct KillerBar {
    BriscaPHX2D::Vec3 placement;
    BriscaPHX2D::Vec2 size;
};
// Below, above, left and right of the screen.
const std::vector<KillerBar>& KillerBars();
