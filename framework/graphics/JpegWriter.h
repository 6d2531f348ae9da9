#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

// A JPEG of quality 80 of the image's colours (alpha dropped), written to the disk. False on any
// failure; a file that failed half-way is left behind.
bool SaveJPEG(const std::string& path, const DecodedImage& image);

}  // namespace ImageLib
