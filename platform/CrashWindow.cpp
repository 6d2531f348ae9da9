#include "platform/CrashWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

bool HasDisplay()
{
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "none") == 0))
        return false;
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void ShowCrashWindow(const std::string& title, const std::string& message, const std::string& report)
{
    if (HasDisplay()) {
        const std::string text = message + "\n\n" + report;
        SDL_MessageBoxButtonData button{};
        button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        button.buttonid = 0;
        button.text = "Close Now";
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_ERROR;
        box.title = title.c_str();
        box.message = text.c_str();
        box.numbuttons = 1;
        box.buttons = &button;
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) == 0)
            return;
    }
    std::fprintf(stderr, "%s\n%s\n\n%s\n", title.c_str(), message.c_str(), report.c_str());
    std::fflush(stderr);
}

std::string MediaLibraryVersionText()
{
    SDL_version v;
    SDL_GetVersion(&v);
    char text[64];
    std::snprintf(text, sizeof text, "SDL Ver: %d.%d.%d", v.major, v.minor, v.patch);
    return text;
}

}  // namespace plat
