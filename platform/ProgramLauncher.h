// Starting a helper program that ships beside the game (the publisher's launcher at exit).
// Only a regular, executable file inside the program folder is started, directly (no shell)
// and without arguments, so a name from a data file cannot reach anything else.
#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace plat {

// relativePath: below the folder, Windows separators allowed. folder: the program folder unless
// a test gives another. Does not wait for the program.
bool LaunchProgram(const std::string& relativePath, const std::string& folder = ProgramFolder());

}  // namespace plat
