// The layout check of a drawn frame: every text run lies on the screen, inside the panel, button
// or list band it sits on, clear of that picture's edge, on a panel that is itself on the
// screen (on a button, in the middle of its face both ways); its letters stand out from the
// pixels behind them; no picture drawn after it covers part of it or part of its letters, and
// no small one all of it; no two texts overlap; and a screen that lays a panel over the dimmed screen below draws its
// pictures inside that panel. Works on the recorded frame of ScreenKit::CaptureFrame (real
// pictures and fonts).
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Rect.h"
#include "tests/screens/ScreenKit.h"

namespace screenkit {

// Pixels a text keeps from the edge of the panel or button it sits on.
constexpr int kPanelMargin = 3;
// The contrast between two points of a panel's picture from which they are different parts of
// it (its face and its rim) rather than shades of one face.
constexpr double kFaceChange = 1.5;
// The contrast ratio a text keeps with what is behind its letters (1: none, 21: black on
// white), the median over its solid ink: the 3:1 that the web's accessibility guidelines ask of
// large text and of what a user must see to use a screen. The game's texts are short bold
// labels, headings and notes read at a glance, not pages of body text.
constexpr double kLeastContrast = 3.0;
// A picture at most this large that hides a whole text is a picture misplaced over it; a larger
// one is a screen opened above.
constexpr int kSmallPicture = 800 * 600 / 8;
// The least size of the panel that a dimming screen lays first.
constexpr int kLeastPanel = 160 * 120;
// How far a button's label may sit from the middle of the button's face, either way.
constexpr int kOffCentre = 4;

// A panel that is part of a full-screen picture (the welcome plate of the main menu), in screen
// coordinates: a text that starts on it must stay on it; one at most 60 pixels high is a button
// whose label sits in its middle.
using PaintedPanels = std::vector<Quor::Rect>;

// Pictures laid over the screen on purpose (a tooltip's paper, a stamp landing on a line, a
// falling curtain, an arrow pointing out of a tip): they may cover the texts under them and lie
// outside the panel of the screen that draws them.
using Popups = std::vector<const Quor::Image*>;

// Pictures that are texts (a tile's name label, a name plate on a map): no picture drawn after
// one may hide part of it, and it stays whole on the screen and on the painted panel that holds
// its middle. Its letters are its solid pixels.
using PictureTexts = std::vector<const Quor::Image*>;

// One line per fault, naming the text and what it runs into; empty when the frame is clean.
std::vector<std::string> FindLayoutFaults(const DrawLog& log, const PaintedPanels& paintedPanels = {},
                                          const Popups& popups = {}, const PictureTexts& pictureTexts = {});

}  // namespace screenkit
