// What stands where the program is about to write a file of its own kind (a demo), and whether
// it may put its file there with ReplaceFileAtomically. A file of that kind is told by its first
// bytes; anything else found at the path was not made by the program and must survive.
#pragma once

#include <string>

namespace plat {

enum class ReplaceTargetKind {
    Free,          // nothing there yet; the folder exists and a file can be made in it
    OwnFile,       // a regular file that starts with the signature: it may be replaced
    Folder,        // a folder stands at the path
    Link,          // a symbolic link (never followed, never replaced)
    NotRegular,    // a FIFO, a device or a socket
    OtherContent,  // a regular file that does not start with the signature
    Unreadable,    // a regular file whose first bytes cannot be read (error says why)
    NoFolder,      // the folder that would hold the file does not exist
    NotAFolder,    // something other than a folder stands where the folder should be
    CannotCreate,  // the path cannot be looked at, or no file can be made beside it (error says why)
};

struct ReplaceTarget {
    ReplaceTargetKind kind = ReplaceTargetKind::Free;
    int error = 0;  // the system's error number, for Unreadable and CannotCreate
};

// Looks at the path without following a link at its end, without waiting on a FIFO and without
// creating anything that stays. Free and OwnFile are the kinds the program may write over.
ReplaceTarget CheckReplaceTarget(const std::string& path, const std::string& signature);

inline bool MayReplace(const ReplaceTarget& target)
{
    return target.kind == ReplaceTargetKind::Free || target.kind == ReplaceTargetKind::OwnFile;
}

}  // namespace plat
