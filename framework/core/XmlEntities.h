// Character entities of the program's XML files: "&lt;", "&amp;", "&gt;", "&quot;", "&apos;",
// "&nbsp;" (a blank) and "&cr;" (a line feed). Any other name between '&' and the next ';'
// becomes a lone '&' (name and ';' dropped); a '&' with no ';' after it stays. Numeric
// references are not decoded.
#pragma once

#include <string>

namespace Quor {

std::string DecodeXmlEntities(const std::string& text);
std::u16string DecodeXmlEntities(const std::u16string& text);

}  // namespace Quor
