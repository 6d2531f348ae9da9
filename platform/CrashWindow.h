// The window that shows a crash report. With a display it is a modal message box; with none
// (SDL_VIDEODRIVER dummy, offscreen or none, or no display server) the report goes to standard
// error, so a crash never waits for a user who cannot be there.
#pragma once

#include <string>

namespace plat {

// Shows title, message and report with one "Close Now" button; returns when it is closed.
void ShowCrashWindow(const std::string& title, const std::string& message, const std::string& report);

// True when a window could be shown to a user.
bool HasDisplay();

// "SDL Ver: 2.26.5" style text of the media library in use.
std::string MediaLibraryVersionText();

}  // namespace plat
