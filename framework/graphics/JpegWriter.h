#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

// A JPEG of quality 80 of the image's colours (alpha dropped), written to the disk
// (WriteToDisk). False on any failure.
bool SaveJPEG(const std::string& path, const DecodedImage& image);

}  // namespace ImageLib
