// The debugger output of the framework. Nothing listens for it on Linux, so it goes to standard
// error, and only when BRAMBLEWAY_DEBUG_LOG=1 is set, to keep normal runs quiet.
#pragma once

#include <string>

namespace plat {

bool DebugLogEnabled();

// Writes the text as it stands (callers bring their own line ends); safe from any thread.
void DebugOutput(const std::string& text);

}  // namespace plat
