// The separating-axis record. It is an exported set of process-wide values: the box colliders
// write it and callers may read the last test's outcome; colliders run on the stepping thread only.
#include "bscSAT.h"

#include <cmath>

namespace BriscaPHX2D {

namespace {

struct SATRecord {
    int bestAxis = -1;
    float bestDepth = 1e38f;
    float bestRadiusA = 1e38f;
    float bestRadiusB = 1e38f;
    Vec2 separatingAxis{0.0f, 0.0f};
    Vec2 normal2{0.0f, 0.0f};
    Vec2 bestPoint{0.0f, 0.0f};
    bool success = false;
};

SATRecord g_sat;

}  // namespace

int bscSATGetBestAxis() { return g_sat.bestAxis; }
float bscSATGetBestDepth() { return g_sat.bestDepth; }
float bscSATGetBestRadiusA() { return g_sat.bestRadiusA; }
float bscSATGetBestRadiusB() { return g_sat.bestRadiusB; }
Vec2 bscSATGetSeparatingAxisVec() { return g_sat.separatingAxis; }
Vec2 bscSATGetNormal2() { return g_sat.normal2; }
Vec2 bscSATGetBestPoint() { return g_sat.bestPoint; }
bool bscSATIsSuccess() { return g_sat.success; }
void bscSATSetNormal2(const Vec2& n) { g_sat.normal2 = n; }
void bscSATReset() { g_sat = SATRecord(); }

bool bscSAT_TestBoxFaceFace(float radiusSum, float distance, const Vec2& axis, int axisIndex)
{
    const float overlap = radiusSum - std::fabs(distance);
    if (overlap < 0.0f)
        return true;
    // Strictly less: on a tie the earlier axis stays.
    if (overlap < g_sat.bestDepth) {
        g_sat.bestDepth = overlap;
        g_sat.bestAxis = axisIndex;
        g_sat.separatingAxis = distance < 0.0f ? -axis : axis;
        g_sat.success = false;
    }
    return false;
}

}  // namespace BriscaPHX2D
