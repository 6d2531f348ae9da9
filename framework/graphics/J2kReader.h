// JPEG 2000 files, both bare code streams (".j2k") and JP2 files (".jp2"), told apart by their
// first bytes. Decoded by OpenJPEG, which stands in for a codec library loaded at run time:
// LoadJ2KCodec makes the reader usable, FreeJ2KCodec makes it refuse every file again.
#pragma once

#include "framework/graphics/ImageLib.h"

#include <string>

namespace ImageLib {

void LoadJ2KCodec();
void FreeJ2KCodec();

// Null while the codec is not loaded, and on any failure. The result is opaque: any alpha
// component of the file is not used.
DecodedImage* ReadJ2K(const std::string& path);

}  // namespace ImageLib
