#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

// An 8-bit RGBA PNG of the image, written to the disk. False on any failure; a file that
// failed half-way is left behind.
bool SavePNG(const std::string& path, const DecodedImage& image);

}  // namespace ImageLib
