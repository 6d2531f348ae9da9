// The three standard descriptors, made safe to use before anything else opens a file.
#pragma once

namespace plat {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed. A program started with its
// output closed would otherwise hand those numbers to the next files it opens (the instance lock,
// the notify socket, a settings file being written), and its messages would land inside them.
// Where /dev/null cannot be opened, the root folder is opened read-only instead: writes to it fail.
void OpenClosedStandardDescriptors();

// Ignores SIGPIPE for the whole process: a message written to a pipe whose reader has gone (a
// `| tee` closed, a launcher that has ended) fails with EPIPE instead of ending the program, which
// would lose what it had not saved yet. Programs started afterwards get the default back (Spawn).
void IgnoreBrokenPipes();

}  // namespace plat
