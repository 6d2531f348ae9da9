// Copies of damaged files kept beside them for the player to recover: "<name>.bad" first, then
// "<name>.bad.2" up to "<name>.bad.5". A kept copy is never replaced: once all five are taken,
// the earliest copies (most often the player's real data) stay and no further copy is kept.
#pragma once

#include <functional>
#include <string>

namespace plat {

constexpr int kKeptCopyLimit = 5;

// The path of kept copy number 1..kKeptCopyLimit of the file at path.
std::string KeptCopyPath(const std::string& path, int number);

// What stands at a kept-copy path: nothing, a copy of the same bytes, or another file.
enum class KeptCopySlot { Free, Same, Taken };

// Where a new copy of path goes, asking look about every slot: the slot already holding the
// same bytes (sameKept set, nothing to write), else the first free one. Empty when every slot
// holds another copy.
std::string ChooseKeptCopyPath(const std::string& path, const std::function<KeptCopySlot(const std::string&)>& look,
                               bool& sameKept);

// For a file on disk: keeps the bytes read from it as its next kept copy, unless one already
// holds them. The path of the copy, or empty when it could not be written or no slot is free.
std::string KeepCopyOfFile(const std::string& path, const std::string& bytes);
// For a file on disk that cannot be read: renames it to its next free kept-copy name, never over
// anything that stands there. The new path, or empty when it could not be moved or no slot is
// free.
std::string MoveFileToKeptCopy(const std::string& path);

}  // namespace plat
