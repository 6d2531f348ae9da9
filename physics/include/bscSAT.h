// The separating-axis record the box colliders share: process-wide values, reset by each box
// test and kept until the next one.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

namespace BriscaPHX2D {

BSC_API int bscSATGetBestAxis();
BSC_API float bscSATGetBestDepth();
BSC_API float bscSATGetBestRadiusA();
BSC_API float bscSATGetBestRadiusB();
BSC_API Vec2 bscSATGetSeparatingAxisVec();
BSC_API Vec2 bscSATGetNormal2();
BSC_API Vec2 bscSATGetBestPoint();
BSC_API bool bscSATIsSuccess();
BSC_API void bscSATSetNormal2(const Vec2& n);
// Restores the reset values (library-internal, exported with the rest for tests of the program).
BSC_API void bscSATReset();
// Records the axis when its overlap is the least so far; true when the axis separates.
BSC_API bool bscSAT_TestBoxFaceFace(float radiusSum, float distance, const Vec2& axis, int axisIndex);

}  // namespace BriscaPHX2D
