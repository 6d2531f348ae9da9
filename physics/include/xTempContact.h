// One contact found by contact generation, kept until the next step begins. The world step makes
// one contact constraint from each.
#pragma once

#include "bscMath.h"

namespace BriscaPHX2D {

class xBody;
class xMaterial;

struct xTempContact {
    xBody* body = nullptr;               // the normal points away from it; never null once stored
    xBody* otherBody = nullptr;          // null when the other shape is static
    xMaterial* material = nullptr;       // of the collider's first shape
    xMaterial* otherMaterial = nullptr;  // of the collider's second shape
    Vec2 point{0.0f, 0.0f};              // world coordinates
    Vec2 normal{0.0f, 1.0f};             // unit, from body towards the other shape
    float depth = 0.0f;                  // 0 or more
    bool flag = false;                   // passed on to the contact constraint

    xTempContact() {}
    xTempContact(xBody* b, xBody* other, xMaterial* m, xMaterial* otherM, const Vec2& p, const Vec2& n, float d, bool f)
        : body(b), otherBody(other), material(m), otherMaterial(otherM), point(p), normal(n), depth(d), flag(f)
    {
    }
};

}  // namespace BriscaPHX2D
