// Writes canvases as PNG files without time stamps or other varying chunks, so the
// same picture always gives the same bytes.
#pragma once

#include <string>

#include "tools/datagen/Canvas.h"

namespace datagen {

// Returns false (and says why on stderr) when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& canvas, bool withAlpha = true);

}  // namespace datagen
