// The layout check of a drawn frame: every text run lies on the screen, inside the panel or
// button it sits on, clear of that picture's edge, on a panel that is itself on the screen, in a
// colour that stands out from that picture (on a button, in the middle of its face), and no
// picture drawn after it covers part of it. Works on the recorded frame of ScreenKit::CaptureFrame (real pictures and
// fonts).
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Rect.h"
#include "tests/screens/ScreenKit.h"

namespace screenkit {

// Pixels a text keeps from the edge of the panel or button it sits on.
constexpr int kPanelMargin = 3;
// The contrast ratio a text keeps with the picture under it (1: none, 21: black on white).
constexpr double kLeastContrast = 2.0;
// How far a button's label may sit from the middle of the button's face, up or down.
constexpr int kOffCentre = 4;

// A panel that is part of a full-screen picture (the welcome plate of the main menu), in screen
// coordinates: a text that starts on it must stay on it.
using PaintedPanels = std::vector<Quor::Rect>;

// Pictures that pop up over the screen on purpose (a tooltip's paper): they may cover the texts
// under them.
using Popups = std::vector<const Quor::Image*>;

// One line per fault, naming the text and what it runs into; empty when the frame is clean.
std::vector<std::string> FindLayoutFaults(const DrawLog& log, const PaintedPanels& paintedPanels = {},
                                          const Popups& popups = {});

}  // namespace screenkit
