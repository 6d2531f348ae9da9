// The window that shows a crash report: a window of its own, 400 x 300 at (64, 64), with the
// message, the report in a scrolling text area and a "Close Now" button. It draws itself in
// software through SDL's window surface and runs its own small event loop, so it needs nothing
// of the crashed program's display. With no display (SDL_VIDEODRIVER dummy, offscreen or none,
// or no display server) or when the window cannot be made, the texts go to standard error, so
// a crash never waits for a user who cannot be there.
#pragma once

#include <string>

namespace plat {

// Shows title, message and report with one "Close Now" button; returns when the button is
// pressed or the window is closed.
void ShowCrashWindow(const std::string& title, const std::string& message, const std::string& report);

// True when a window could be shown to a user.
bool HasDisplay();

// "SDL Ver: 2.26.5" style text of the media library in use.
std::string MediaLibraryVersionText();

}  // namespace plat
