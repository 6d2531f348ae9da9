// The one path helper and the file operations the framework needs from the system.
// Data files were named with Windows conventions ('\' separators, any letter case), so every
// path that comes from data goes through ToNativePath and, when opened for reading, through
// FindExistingPath, which falls back to a case-insensitive look-up folder by folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// '\' becomes '/'; runs of separators are kept as they are.
std::string ToNativePath(const std::string& path);

// The path as given if it exists; otherwise the same path with each component matched
// case-insensitively against its folder. Empty when nothing matches.
std::string FindExistingPath(const std::string& path);

// The folder that holds the running program, with a trailing '/'.
std::string ProgramFolder();

// Per-user homes from the XDG variables, each with a trailing '/'. The home is $HOME, else the
// user database's; with neither, each is empty and the caller goes without (never /tmp).
std::string ConfigHome();  // $XDG_CONFIG_HOME or ~/.config
std::string DataHome();    // $XDG_DATA_HOME or ~/.local/share
std::string CacheHome();   // $XDG_CACHE_HOME or ~/.cache

bool FileExists(const std::string& path);  // a regular file (after FindExistingPath)
bool DirectoryExists(const std::string& path);

// Creates every missing folder of the path with the given mode. True when the folder exists
// at the end.
bool MakeDirectories(const std::string& path, unsigned mode = 0700);

// The names of the regular files directly in the folder (no "." or ".."), in no set order.
// False when the folder cannot be read.
bool ListFiles(const std::string& folder, std::vector<std::string>& names);
// The names of every entry directly in the folder (files, folders, links; no "." or ".."), in
// no set order. False when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names);

// Opens the file (found through FindExistingPath) read-only; -1 when it cannot be found or opened,
// or when it is not a regular file. A FIFO or a device is refused without waiting on it: the open
// never blocks, and the descriptor returned reads in the ordinary blocking way.
int OpenForReading(const std::string& path);
// The same as a stdio stream opened with the read mode given ("r" or "rb"); null when refused.
std::FILE* OpenStreamForReading(const std::string& path, const char* mode = "rb");

enum class WholeFileStatus { Read, Missing, NotAFile, TooLarge, Unreadable };

// Reads a regular file whole, at most maxBytes of it; a longer file (or one that grows past the
// cap while read) is TooLarge and leaves bytes empty, as every failure does.
WholeFileStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// The cap of the form without one: more than any file the program reads whole needs.
constexpr size_t kWholeFileDefaultCap = size_t{64} << 20;
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Writes the bytes to a temporary file in the same folder, flushes it to the disk and renames
// it over the target, so the previous file survives any failure. The target is never opened: a
// link there is replaced, not followed, and a FIFO is never waited on. False when anything
// failed; error, when given, is then the system's error number of the step that failed (0 on
// success).
bool ReplaceFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode = 0600,
                           int* error = nullptr);

// Whether ReplaceFileAtomically could write the path now: makes the temporary file it would make
// beside the path and removes it again, leaving the path itself alone. False when that fails;
// error, when given, is then the system's error number.
bool CanReplaceFile(const std::string& path, int* error = nullptr);

// For tests that fail a save the way the disk does: while one lives, every write that
// ReplaceFileAtomically makes fails with that error number (ENOSPC for a full disk).
class ScopedWriteFaultForTests {
public:
    explicit ScopedWriteFaultForTests(int error);
    ~ScopedWriteFaultForTests();
    ScopedWriteFaultForTests(const ScopedWriteFaultForTests&) = delete;
    ScopedWriteFaultForTests& operator=(const ScopedWriteFaultForTests&) = delete;

private:
    int previous_;
};

// The system's text for an error number ("No space left on device").
std::string SystemErrorText(int error);

// Renames from to to, unless anything at all (a file, a folder, a link, even a dangling one)
// already stands at to: that is never replaced. False, with nothing moved, when it could not.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);

// Whether entry is a temporary file ReplaceFileAtomically makes for fileName: the name, ".tmp"
// and six letters or digits.
bool IsReplaceTemporaryName(const std::string& entry, const std::string& fileName);
// Removes what an interrupted ReplaceFileAtomically left beside each named file in the folder:
// plain files with exactly such a temporary name, nothing else. Call it at start, before this
// process writes any of those files. The number removed.
int RemoveStaleReplaceTemporaries(const std::string& folder, const std::vector<std::string>& fileNames);

// For tests that stop the process in the middle of a replace: called with the temporary file's
// path once it is written and synced, just before the rename. Null (the default) for none.
using ReplaceBeforeRenameHook = void (*)(const std::string& tempPath);
void SetReplaceBeforeRenameHookForTests(ReplaceBeforeRenameHook hook);

enum class TextFileStatus { Read, Missing, Unusable };

// Reads a small file (found as FindExistingPath finds it) whole. Unusable: not a regular file,
// larger than maxBytes, or unreadable.
TextFileStatus ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes);
// The lines of a text: a line ends with LF or CR LF.
std::vector<std::string> SplitTextLines(const std::string& text);
// ReadSmallFile, then SplitTextLines.
TextFileStatus ReadTextLines(const std::string& path, size_t maxBytes, std::vector<std::string>& lines);

// Removes the folder and everything below it without ever following a symbolic link: links
// inside the tree are removed as links, and a folder that is itself a link is refused. The walk
// goes on past failures; true only when the folder is gone at the end.
bool DeleteTreeNoFollow(const std::string& folder);

// The process's working folder; empty when it cannot be told.
std::string WorkingFolder();
// Makes the folder the process's working folder; false (and the old one kept) when it cannot.
bool SetWorkingFolder(const std::string& folder);

// Removes whatever stands at the path without following a symbolic link: a link or a file is
// removed itself, a folder with DeleteTreeNoFollow. True when nothing stands there at the end.
bool RemovePathNoFollow(const std::string& path);

// Creates this one folder (its parent must exist); false when it cannot, or when anything, a
// link included, already stands at the path.
bool MakeFolder(const std::string& path, unsigned mode = 0700);

// Last modification of the file in seconds since 1970-01-01 UTC; 0 when it is not found.
int64_t FileModifiedTime(const std::string& path);

// A moment as the file system keeps it: seconds since 1970-01-01 UTC and the nanoseconds after.
struct PathTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
};

// What the file system says of a path as it stands (a symbolic link is followed; isLink tells
// that the path itself is one).
struct PathStatus {
    bool isDirectory = false;
    bool isRegularFile = false;
    bool isLink = false;
    uint64_t device = 0;  // device and file number together name the file, whatever its path
    uint64_t fileNumber = 0;
    uint64_t size = 0;
    PathTime changed;  // the entry's last status change
    PathTime accessed;
    PathTime modified;
};

// False when the path cannot be looked at (missing, no permission); no case-insensitive lookup.
bool GetPathStatus(const std::string& path, PathStatus& status);
// The current user may write to the file or folder.
bool IsWritable(const std::string& path);

}  // namespace plat
