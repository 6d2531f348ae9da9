// The system clipboard with the program's Windows-1252 text (SDL's clipboard is UTF-8).
// Works without a display too: SDL then keeps the text inside the process.
#pragma once

#include <string>

namespace plat {

// False when there is no clipboard to be had.
bool SetClipboardText(const std::string& text);
// Empty when the clipboard holds no text. Characters 1252 lacks become '?'.
std::string GetClipboardText();

}  // namespace plat
