/*
 * Resolves, splits and trims path names purely as text, accepting either separator, and keeps one
 * process-wide data folder string. One search for the last separator serves both the base name and
 * the folder part. The data folder gets its trailing separator when it is set, so a file name can
 * be appended directly. Only the write check consults the platform's file system.
 */
#include "framework/core/PathUtils.h"

#include "platform/FileSystem.h"

namespace Quor {

namespace {

std::string gAppDataPath;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Position of the last '\' or '/', npos when there is none.
size_t LastSeparator(const std::string& path)
{
    const size_t back = path.rfind('\\');
    const size_t forward = path.rfind('/');
    if (back == std::string::npos)
        return forward;
    if (forward == std::string::npos)
        return back;
    return back > forward ? back : forward;
}

}  // namespace

std::string ResolvePath(const std::string& path, const std::string& baseFolder)
{
    if (path.size() >= 2 && path[1] == ':')
        return path;
    // One backslash in either input turns the whole result to backslashes: a/b on C:\x gives
    // C:\x\a\b.
    const bool backslashes = path.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos;
    const char separator = backslashes ? '\\' : '/';

    std::string drive;
    std::string base = baseFolder;
    if (base.size() >= 2 && base[1] == ':') {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    if (!base.empty() && !IsSeparator(base.back()))
        base += separator;

    std::string rest = path;
    // Only leading components are resolved. With base C:\game\data, the path ..\img\a.png drops
    // data, appends img and stops, giving C:\game\img\a.png. Once the base is used up, further ..
    // components stay: ..\..\x on data gives ..\x.
    while (!base.empty()) {
        const size_t pos = rest.find_first_of("\\/");
        if (pos == std::string::npos)
            break;
        const std::string component = rest.substr(0, pos);
        rest.erase(0, pos + 1);
        if (component == "..") {
            // The base ends with a separator; its last component starts after the one before.
            size_t start = base.size() - 1;
            while (start > 0 && !IsSeparator(base[start - 1]))
                --start;
            const std::string last = base.substr(start, base.size() - 1 - start);
            // A base that already ends in .. has no named folder to drop, so another .. is added.
            if (last == "..")
                base += std::string("..") + separator;
            else
                base.erase(start);
        } else if (component == ".") {
            continue;
        } else if (component.empty()) {
            // A leading separator restarts at the root but keeps the base's drive: \x on C:\game
            // gives C:\x.
            base = std::string(1, separator);
            break;
        } else {
            base += component + separator;
            break;
        }
    }

    std::string result = drive + base + rest;
    const char other = separator == '\\' ? '/' : '\\';
    for (char& c : result) {
        if (c == other)
            c = separator;
    }
    return result;
}

std::string GetFileBaseName(const std::string& path)
{
    const size_t slash = LastSeparator(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so dots in folder names do not count: a.b\c.tar.gz
    // gives c.tar.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFolderPart(const std::string& path)
{
    const size_t slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StripTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string EnsureTrailingSlash(const std::string& path)
{
    // An empty path stays empty, since a lone separator would mean the root.
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + '\\';
}

std::string GetAppDataPath() { return gAppDataPath; }

void SetAppDataPath(const std::string& folder) { gAppDataPath = EnsureTrailingSlash(folder); }

bool AllowEveryoneAccess(const std::string& path)
{
    const std::string found = plat::FindExistingPath(path);
    return !found.empty() && plat::IsWritable(found);
}

}  // namespace Quor
