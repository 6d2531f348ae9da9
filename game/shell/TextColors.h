// The two label colours of the game's buttons and texts.
#pragma once

#include "framework/graphics/Color.h"

inline Quor::Color GetTextColor() { return Quor::Color(66, 36, 0, 255); }
inline Quor::Color GetTextHoverColor() { return Quor::Color(116, 0, 0, 255); }
// Panel titles: drawn once in white one pixel lower right, then in this green.
inline Quor::Color GetTitleColor() { return Quor::Color(0, 130, 49, 255); }
