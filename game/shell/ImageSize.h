// Sizes of pictures that may be missing (nothing bound, or no picture at all): 0 then.
#pragma once

#include "framework/graphics/Image.h"

inline int ImageWidth(const Quor::Image* image) { return image ? image->GetWidth() : 0; }
inline int ImageHeight(const Quor::Image* image) { return image ? image->GetHeight() : 0; }
