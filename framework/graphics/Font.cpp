/*
 * Default text behaviour: CharWidthKern falls back to CharWidth and that to StringWidth, which
 * gives 0; DrawString draws nothing.
 */
#include "framework/graphics/Font.h"

namespace Quor {

int Font::StringWidth(const std::string&) { return 0; }

int Font::CharWidth(const char c) { return StringWidth(std::string(1, c)); }

int Font::CharWidthKern(const char c, char) { return CharWidth(c); }

void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

}  // namespace Quor
