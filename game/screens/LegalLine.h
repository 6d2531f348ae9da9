// The one-line legal notice at the foot of the title, the main menu and the credits.
#pragma once

constexpr const char* kLegalLine = "Brambleway - a puzzle adventure";
