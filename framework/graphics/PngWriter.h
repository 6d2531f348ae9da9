#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

// An 8-bit RGBA PNG of the image, written to the disk (WriteToDisk). False on any failure.
bool SavePNG(const std::string& path, const DecodedImage& image);

}  // namespace ImageLib
