#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

// Null on any failure; the file is read through the pak layer.
DecodedImage* ReadJPEG(const std::string& path);

}  // namespace ImageLib
