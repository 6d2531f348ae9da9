// The display going away under the program: the connection to the X server lost, or the main
// window destroyed by another client. Left alone, Xlib ends the process on the spot and what the
// player had is lost; these hooks let the application save first.
#pragma once

#include <cstdint>

namespace plat {

class VideoWindow;

// Called on the thread that found the connection gone; it must end the process (Xlib ends it
// anyway when the handler returns). what says what was lost.
using DisplayLostHandler = void (*)(const char* what);

// Installs the X error handlers when SDL runs on X11; nothing under other video drivers.
void WatchDisplay(DisplayLostHandler connectionLost);
// The window whose destruction counts as the window lost (the main window, after each creation).
void WatchWindow(const VideoWindow& window);
// True once the watched window was found destroyed; the main loop ends the run then.
bool WatchedWindowLost();

}  // namespace plat
