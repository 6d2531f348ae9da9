/*
 * Starts a program only when its real path lies inside the given folder and it is an executable
 * regular file.
 */
#include "platform/ProgramLauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/Spawn.h"

namespace plat {

namespace {

std::string RealPath(const std::string& path)
{
    // With a null buffer, realpath allocates the result, so it must be freed; it returns null for
    // a path that does not exist.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace

bool LaunchProgram(const std::string& relativePath, const std::string& folder)
{
    const std::string native = ToNativePath(relativePath);
    if (native.empty() || native[0] == '/')
        return false;
    std::string base = RealPath(folder);
    if (base.empty())
        return false;
    // The closing slash keeps a base of /app from matching /app2/tool.
    if (base.back() != '/')
        base += '/';
    const std::string found = FindExistingPath(base + native);
    // Resolve links and ".." before judging where the file really is.
    const std::string target = found.empty() ? std::string() : RealPath(found);
    // Also refuses an empty target.
    if (target.size() <= base.size() || target.compare(0, base.size(), base) != 0)
        return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(target.c_str(), X_OK) != 0)
        return false;
    return SpawnDetached({target}, false);
}

}  // namespace plat
