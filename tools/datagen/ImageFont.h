// Writes an image font: a sheet of white glyphs (coverage in alpha) and the descriptor
// file that maps Windows-1252 characters to their rectangles, advances and offsets.
#pragma once

#include <string>

#include "tools/datagen/Typeface.h"

namespace datagen {

// descriptorPath ends in .txt; the sheet goes beside it as <name>_glyphs.png. wrapTop lowers
// the first line of a word-wrapped text by that many pixels (a negative ascent padding).
bool WriteImageFont(Typeface& face, int pixelSize, int firstChar, int lastChar, const std::string& descriptorPath,
                    int wrapTop = 0);

// A character as a token of the descriptor language's character lists.
std::string QuoteFontChar(unsigned char c);

}  // namespace datagen
