/*
 * Passes text between the program and SDL's clipboard, converting the encoding each way, and gives
 * up early when StartVideo fails.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/TextCodec.h"
#include "platform/VideoWindow.h"

namespace plat {

bool SetClipboardText(const std::string& text)
{
    if (!StartVideo())
        return false;
    return SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0;
}

std::string GetClipboardText()
{
    if (!StartVideo() || !SDL_HasClipboardText())
        return std::string();
    char* const utf8 = SDL_GetClipboardText();
    if (!utf8)
        return std::string();
    std::string text = Utf8ToCp1252(utf8);
    // The string belongs to SDL's allocator, and the converted copy no longer needs it.
    SDL_free(utf8);
    return text;
}

}  // namespace plat
