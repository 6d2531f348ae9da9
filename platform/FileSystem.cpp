/*
 * Wraps the POSIX file calls for paths that may use backslashes or the wrong letter case.
 * Existence checks and readers resolve a path with FindExistingPath, while functions that create,
 * replace or delete convert the slashes and take the case as given. Whole-file reads go through
 * OpenForReading, which keeps regular files only and checks them on the open descriptor.
 * ReplaceFileAtomically writes a temporary beside the target and renames it over; the functions
 * that test for writability or clear leftovers rely on the same naming, so a change of it has to
 * reach them all. Two process-wide hooks let tests interfere with that sequence.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

std::string WithTrailingSlash(std::string path)
{
    // An empty path would come out as "/", the root, which is why XdgFolder checks for an empty
    // home first.
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// $HOME, else the user database's home; empty when neither names a folder. Never a shared
// folder such as /tmp, where other users could plant or read our files. A relative $HOME counts
// as none: it would put the files wherever the program happened to be started.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with found left null, so both are tested. pw_dir
    // points into buffer and is copied by the return.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative values.
    if (value != nullptr && value[0] == '/')
        return WithTrailingSlash(value);
    const std::string home = HomeFolder();
    // With home "/home/a" and ".config" this gives "/home/a/.config/"; without a home it stays
    // empty rather than becoming a path below the root.
    return home.empty() ? std::string() : WithTrailingSlash(home + "/" + fallbackBelowHome);
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a dangling link counts as not there.
    return ::stat(path.c_str(), &st) == 0;
}

// Finds an entry of the folder whose name equals the wanted one ignoring case.
bool FindEntryNoCase(const std::string& folder, const std::string& wanted, std::string& found)
{
    // FindExistingPath starts a relative path with an empty folder, meaning the working folder.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    bool ok = false;
    while (const dirent* entry = ::readdir(dir)) {
        // The first match wins; among names that differ only in case, the order of the directory
        // decides.
        if (::strcasecmp(entry->d_name, wanted.c_str()) == 0) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

// Empties the open folder dirFd (which it closes) entry by entry, never following links.
bool EmptyFolderAt(int dirFd)
{
    // On success the stream owns dirFd and closedir closes it, yet the descriptor stays usable for
    // the calls below until then. On failure it is still ours to close.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Going into these two would lead back to this folder or out of it to its parent.
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // Removing while reading the same stream may skip entries: collect first.
    for (const std::string& name : names) {
        struct stat st {};
        // Looks at a link itself, so a link to a folder is unlinked below and not entered. A
        // failed entry spoils the result but does not stop the others.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Opened relative to the folder already held, so the descent does not depend on the
            // path above. If the entry has become a link since fstatat, the open fails.
            const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 || !EmptyFolderAt(child))
                ok = false;
            // Tried even when the emptying failed: an empty folder that could not be opened can
            // still be removed, though the result stays false.
            if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0)
                ok = false;
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

std::string ToNativePath(const std::string& path)
{
    std::string result = path;
    // Every backslash counts as a separator, so a file with one in its name cannot be reached
    // through these functions.
    for (char& c : result) {
        if (c == '\\')
            c = '/';
    }
    return result;
}

std::string FindExistingPath(const std::string& path)
{
    const std::string native = ToNativePath(path);
    // The exact spelling is tried first, so folders are scanned only after a miss. An empty path
    // comes back empty, which callers take as not found.
    if (native.empty() || PathExists(native))
        return native;

    // Built up piece by piece in the disk's own spelling. With "data/map.txt" on disk,
    // "DATA\Map.txt" goes from "data" to "data/" to "data/map.txt".
    std::string resolved;
    size_t pos = 0;
    if (native[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // After the last component pos is one past the size, which ends the loop; a closing slash
    // gives one more, empty component that is skipped.
    while (pos <= native.size()) {
        size_t next = native.find('/', pos);
        if (next == std::string::npos)
            next = native.size();
        const std::string component = native.substr(pos, next - pos);
        pos = next + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            // Kept instead of cancelling the component before it, which may be a link whose parent
            // lies elsewhere.
            resolved += "../";
            continue;
        }
        const std::string candidate = resolved + component;
        // An exact match is preferred at each level, before the scan that ignores case.
        if (PathExists(candidate)) {
            resolved = candidate;
        } else {
            std::string match;
            if (!FindEntryNoCase(resolved, component, match))
                return std::string();
            resolved += match;
        }
        if (next < native.size())
            resolved += '/';
    }
    // Checked once more, since ".." pieces are added without a look and a closing slash is valid
    // only after a folder.
    return PathExists(resolved) ? resolved : std::string();
}

std::string ProgramFolder()
{
    // readlink does not say how long the target is: grow the buffer until it fits.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (length < 0)
            return "./";
        // A result that fills the buffer may have been cut, so only a shorter one is accepted.
        // readlink writes no closing zero; the resize sets the length.
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const size_t slash = buffer.rfind('/');
    // Keeps the slash: "/opt/game/run" gives "/opt/game/".
    return slash == std::string::npos ? std::string("./") : buffer.substr(0, slash + 1);
}

std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string CacheHome() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

bool FileExists(const std::string& path)
{
    const std::string found = FindExistingPath(path);
    struct stat st {};
    // stat follows links, so a link to a regular file counts as a file.
    return !found.empty() && ::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    const std::string found = FindExistingPath(path);
    struct stat st {};
    return !found.empty() && ::stat(found.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(const std::string& path, unsigned mode)
{
    const std::string native = ToNativePath(path);
    if (native.empty())
        return false;
    // Starts at 1 so that a leading slash is not taken for an empty prefix. "a/b/c" creates "a",
    // "a/b" and "a/b/c" in turn; folders made before a failure remain.
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos == native.size() || native[pos] == '/') {
            const std::string prefix = native.substr(0, pos);
            if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also what mkdir says when a plain file has the name, so the end result is checked
    // to be a folder.
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListFiles(const std::string& folder, std::vector<std::string>& names)
{
    // Cleared before the open, so a failure leaves an empty list and not the caller's old one.
    names.clear();
    const std::string native = ToNativePath(folder.empty() ? std::string(".") : folder);
    DIR* const dir = ::opendir(native.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* const entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        // stat follows links here: a link to a regular file is listed, a dangling one is not.
        if (name == "." || name == ".." || ::stat((native + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* const dir = ::opendir(ToNativePath(folder.empty() ? std::string(".") : folder).c_str());
    if (dir == nullptr)
        return false;
    // Lists links and subfolders too, in the order the directory gives them, unsorted.
    while (const dirent* const entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

TextFileStatus ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    const std::string found = FindExistingPath(path);
    struct stat st {};
    if (found.empty() || ::stat(found.c_str(), &st) != 0)
        return TextFileStatus::Missing;
    // An early refusal by the reported size; ReadWholeFile keeps the cap again while it reads.
    if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes)
        return TextFileStatus::Unusable;
    std::vector<uint8_t> bytes;
    // The path was found a moment ago, so any failure from here on counts as unusable, even if the
    // file has vanished since.
    if (ReadWholeFile(found, maxBytes, bytes) != WholeFileStatus::Read)
        return TextFileStatus::Unusable;
    text.assign(bytes.begin(), bytes.end());
    return TextFileStatus::Read;
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // A newline at the very end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b", and an
    // empty text gives no lines.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
    }
    return lines;
}

TextFileStatus ReadTextLines(const std::string& path, size_t maxBytes, std::vector<std::string>& lines)
{
    std::string text;
    const TextFileStatus status = ReadSmallFile(path, maxBytes, text);
    // After a failed read the text is empty, so the caller's lines are emptied as well.
    lines = SplitTextLines(text);
    return status;
}

bool DeleteTreeNoFollow(const std::string& folder)
{
    std::string native = ToNativePath(folder);
    // With a closing slash the system would look through a link in spite of O_NOFOLLOW. A lone "/"
    // is kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    // O_NOFOLLOW refuses a folder that is itself a link, so nothing outside it is touched.
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = EmptyFolderAt(fd);
    // rmdir comes first in the test so that it is tried even after a partial emptying; success
    // needs both.
    return ::rmdir(native.c_str()) == 0 && emptied;
}

std::string WorkingFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE only means the buffer is too short, so it doubles from 4096 up to 1 MiB. Other
        // errors, such as a deleted working folder, give an empty string.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The working folder belongs to the whole process, so this changes what relative paths mean in
// every thread.
bool SetWorkingFolder(const std::string& folder) { return ::chdir(ToNativePath(folder).c_str()) == 0; }

bool RemovePathNoFollow(const std::string& path)
{
    std::string native = ToNativePath(path);
    // A closing slash would make lstat report a link's target instead of the link.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    struct stat st {};
    // A path that is already gone counts as removed; other errors do not.
    if (::lstat(native.c_str(), &st) != 0)
        return errno == ENOENT;
    // A link to a folder is not a folder to lstat, so it falls through to unlink and its target is
    // kept.
    if (S_ISDIR(st.st_mode))
        return DeleteTreeNoFollow(native);
    return ::unlink(native.c_str()) == 0;
}

bool MakeFolder(const std::string& path, unsigned mode)
{
    const std::string native = ToNativePath(path);
    // Unlike MakeDirectories, an existing folder is a failure and the parent must exist, so true
    // means this very call created it.
    return !native.empty() && ::mkdir(native.c_str(), static_cast<mode_t>(mode)) == 0;
}

int64_t FileModifiedTime(const std::string& path)
{
    const std::string found = FindExistingPath(path);
    struct stat st {};
    // A file that cannot be found or examined gives 0, the same value as a file dated at the
    // epoch.
    if (found.empty() || ::stat(found.c_str(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_mtime);
}

bool GetPathStatus(const std::string& path, PathStatus& status)
{
    // Takes the path exactly as given, with no slash conversion and no search by case. On failure
    // status is left as it was.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    struct stat own {};
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isRegularFile = S_ISREG(st.st_mode);
    // stat has described the link's target, so only a separate lstat can tell that the path itself
    // is a link.
    status.isLink = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    // Device and file number together identify a file: two paths that agree in both lead to the
    // same one.
    status.device = static_cast<uint64_t>(st.st_dev);
    status.fileNumber = static_cast<uint64_t>(st.st_ino);
    status.size = st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
    // The last change of the file's contents or attributes, not its creation.
    status.changed = PathTime{static_cast<int64_t>(st.st_ctim.tv_sec), static_cast<int64_t>(st.st_ctim.tv_nsec)};
    status.accessed = PathTime{static_cast<int64_t>(st.st_atim.tv_sec), static_cast<int64_t>(st.st_atim.tv_nsec)};
    status.modified = PathTime{static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
    return true;
}

// access judges by the real user id, not the effective one; a missing path gives false.
bool IsWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

int OpenForReading(const std::string& path)
{
    const std::string found = FindExistingPath(path);
    if (found.empty())
        return -1;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a terminal
    // from becoming ours. Only a regular file is kept, and it is read blocking as usual.
    const int fd = ::open(found.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_NONBLOCK is taken out.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenStreamForReading(const std::string& path, const char* mode)
{
    const int fd = OpenForReading(path);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose closes it. The mode has to suit a
    // read-only descriptor, such as "rb".
    std::FILE* const file = ::fdopen(fd, mode);
    if (file == nullptr)
        ::close(fd);
    return file;
}

WholeFileStatus ReadWholeFile(const std::string& path, const size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string found = FindExistingPath(path);
    if (found.empty())
        return WholeFileStatus::Missing;
    struct stat st {};
    if (::stat(found.c_str(), &st) != 0)
        return WholeFileStatus::Unreadable;
    if (!S_ISREG(st.st_mode))
        return WholeFileStatus::NotAFile;
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return WholeFileStatus::TooLarge;
    const int fd = OpenForReading(found);
    if (fd < 0)
        return WholeFileStatus::Unreadable;
    // The size is only a hint (files in /proc say 0, a file may grow): the cap is kept while
    // reading, one byte past it telling that the file is too large.
    WholeFileStatus status = WholeFileStatus::Read;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        // Cannot wrap around, because a read larger than what is left ends the loop before it is
        // stored.
        const size_t left = maxBytes - bytes.size();
        // With a cap of 10 and 10 bytes stored, left is 0 and one byte is asked for: getting none
        // means the file fits exactly, getting one means it is too large.
        const ssize_t got = ::read(fd, chunk, left < sizeof chunk ? left + 1 : sizeof chunk);
        if (got < 0) {
            // A signal interrupted the read before any data came; nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            status = WholeFileStatus::Unreadable;
            break;
        }
        if (got == 0)
            break;
        if (static_cast<size_t>(got) > left) {
            status = WholeFileStatus::TooLarge;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    // A partial read is never handed out; bytes is emptied for every status but Read.
    if (status != WholeFileStatus::Read) {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return status;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    return ReadWholeFile(path, kWholeFileDefaultCap, bytes) == WholeFileStatus::Read;
}

namespace {
// Null means no hook. It receives the path of the finished temporary, closed but not yet renamed.
ReplaceBeforeRenameHook gBeforeRenameHook = nullptr;
}  // namespace

void SetReplaceBeforeRenameHookForTests(const ReplaceBeforeRenameHook hook) { gBeforeRenameHook = hook; }

namespace {
// mkstemp's six characters follow it.
const char kReplaceTemporarySuffix[] = ".tmp";
// Must equal the number of X characters in the mkstemp templates below.
constexpr size_t kReplaceTemporaryRandom = 6;

bool IsAsciiLetterOrDigit(const char c)
{
    // Plain ranges do not depend on the locale, as isalnum does.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

bool IsReplaceTemporaryName(const std::string& entry, const std::string& fileName)
{
    const std::string stem = fileName + kReplaceTemporarySuffix;
    // For "save.dat", the entry "save.dat.tmpaB3x9Z" passes while "save.dat.tmp" fails on length.
    // An empty file name is refused, or it would claim every ".tmp" entry with six such
    // characters.
    if (fileName.empty() || entry.size() != stem.size() + kReplaceTemporaryRandom ||
        entry.compare(0, stem.size(), stem) != 0)
        return false;
    for (size_t i = stem.size(); i < entry.size(); ++i)
        if (!IsAsciiLetterOrDigit(entry[i]))
            return false;
    return true;
}

bool CanReplaceFile(const std::string& path, int* const error)
{
    std::string temp = ToNativePath(path) + kReplaceTemporarySuffix + "XXXXXX";
    // Tries the very step a replacement starts with. What counts is the right to create files in
    // the folder, not the permissions of the target itself.
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        if (error != nullptr)
            *error = errno;
        return false;
    }
    ::close(fd);
    ::unlink(temp.c_str());
    if (error != nullptr)
        *error = 0;
    return true;
}

int RemoveStaleReplaceTemporaries(const std::string& folder, const std::vector<std::string>& fileNames)
{
    std::vector<std::string> entries;
    if (!ListFolder(folder, entries))
        return 0;
    const std::string base = WithTrailingSlash(ToNativePath(folder));
    int removed = 0;
    for (const std::string& entry : entries) {
        // A replacement in progress uses a name of this form too, so this must not run while one
        // of these files is being written.
        bool ours = false;
        for (const std::string& name : fileNames)
            ours = ours || IsReplaceTemporaryName(entry, name);
        struct stat st {};
        const std::string path = base + entry;
        // Only plain files: a link or folder of that name was not made by us.
        if (ours && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

namespace {
// Zero means real writes; any other value is the errno that every write fails with. EINTR would
// not do as a value, since the write loop retries it for as long as it is set.
std::atomic<int> gWriteFault{0};

// write(2), failing as a test asked.
ssize_t WriteOrFault(const int fd, const void* data, const size_t size)
{
    if (const int fault = gWriteFault.load()) {
        errno = fault;
        return -1;
    }
    return ::write(fd, data, size);
}
}  // namespace

// Remembers the fault that was set before, so nested scopes restore each other when they end in
// reverse order.
ScopedWriteFaultForTests::ScopedWriteFaultForTests(const int error) : previous_(gWriteFault.exchange(error)) {}

ScopedWriteFaultForTests::~ScopedWriteFaultForTests() { gWriteFault = previous_; }

std::string SystemErrorText(const int error)
{
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

bool ReplaceFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode, int* const error)
{
    int failure = 0;
    // The first step that fails names the error; the later ones only clean up.
    const auto fail = [&failure](const int code) {
        // A failure never reports 0: a missing code becomes EIO.
        if (failure == 0)
            failure = code != 0 ? code : EIO;
        // Returning false lets each step be written as "call succeeded or fail(errno)".
        return false;
    };
    if (error != nullptr)
        *error = 0;
    const std::string target = ToNativePath(path);
    if (target.empty()) {
        if (error != nullptr)
            *error = ENOENT;
        return false;
    }
    // Lies in the target's own folder because rename works only within one file system.
    std::string temp = target + kReplaceTemporarySuffix + "XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        if (error != nullptr)
            *error = errno;
        return false;
    }

    // mkstemp creates the file for its owner alone; fchmod then sets the mode exactly, without the
    // umask narrowing it.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 || fail(errno);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    // A short write moves on by what was taken and tries the rest. Size 0 skips the loop and
    // leaves an empty file.
    while (ok && written < size) {
        const ssize_t n = WriteOrFault(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes taken with data left would repeat for ever, so it counts as a full disk.
        if (n <= 0)
            ok = fail(n < 0 ? errno : ENOSPC);
        else
            written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    ok = ok && (::fsync(fd) == 0 || fail(errno));
    // close stands on the left so that it runs after a failure too; it can also be the first to
    // report a write error.
    ok = (::close(fd) == 0 || fail(errno)) && ok;
    if (ok && gBeforeRenameHook)
        gBeforeRenameHook(temp);
    // One step for anyone opening the path: they get the old file or the whole new one. A target
    // that is a link is itself replaced, not what it points to.
    ok = ok && (::rename(temp.c_str(), target.c_str()) == 0 || fail(errno));
    // The target has not been touched on any failing path, so only the temporary has to go.
    if (!ok)
        ::unlink(temp.c_str());
    if (error != nullptr)
        *error = failure;
    return ok;
}

bool MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    const std::string source = ToNativePath(from);
    const std::string target = ToNativePath(to);
    // The system checks and renames in one step, and refuses if the target exists.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two mean that the flag or the call is not supported; anything else, such as EEXIST, is
    // a final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: look first (lstat sees a dangling link too).
    struct stat st {};
    // Only ENOENT shows that the name is free. Another error leaves that unknown, so the move is
    // refused.
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    return ::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace plat
