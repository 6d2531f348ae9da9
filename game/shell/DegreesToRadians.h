// Angles given in degrees (shuffle and web-burst effects, the mini-game cannon) turned into the
// radians the drawing and physics code works in.
#pragma once

inline float DegreesToRadians(float degrees) { return degrees * 3.14159265358979323846f / 180.0f; }
