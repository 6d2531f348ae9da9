// The display going away under the program: the connection to the X server lost, or the main
// window destroyed by another client. Left alone, Xlib ends the process on the spot and what the
// player had is lost; with these hooks the loss is only noted (every later request on the dead
// connection fails at once) and the main loop ends the run in order.
#pragma once

namespace plat {

class VideoWindow;

// Installs the X error handlers when SDL runs on X11; nothing under other video drivers.
void WatchDisplay();
// The window whose destruction counts as a loss (the main window, after each creation); also
// keeps Xlib from ending the process when the connection of that window's display goes.
void WatchWindow(const VideoWindow& window);
// What was lost, as a phrase for the message; null while nothing was.
const char* DisplayLossReason();

}  // namespace plat
