/*
 * Sorts what stands at a path into one ReplaceTargetKind by asking the file system in a fixed
 * order. CheckReplaceTarget looks at the path itself first: a regular file goes on to
 * CheckStartOfFile, which compares its first bytes, while a missing one leads to a look at the
 * folder and then to CanReplaceFile. The answer holds for the moment of the look, and no state is
 * kept between calls.
 */
#include "platform/ReplaceTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

namespace plat {

namespace {

ReplaceTarget TargetOf(const ReplaceTargetKind kind, const int error = 0)
{
    ReplaceTarget target;
    target.kind = kind;
    target.error = error;
    return target;
}

// A regular file's first bytes against the signature. O_NOFOLLOW and O_NONBLOCK: whatever was
// swapped in since the look is neither followed nor waited on.
ReplaceTarget CheckStartOfFile(const std::string& path, const std::string& signature)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // With O_NOFOLLOW a link at the end of the path makes open fail with ELOOP, so a link put
    // there after the lstat is still told apart from an unreadable file.
    if (fd < 0)
        return TargetOf(errno == ELOOP ? ReplaceTargetKind::Link : ReplaceTargetKind::Unreadable, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TargetOf(ReplaceTargetKind::NotRegular);
    }
    std::string start(signature.size(), '\0');
    size_t got = 0;
    int failure = 0;
    while (got < start.size()) {
        const ssize_t n = ::read(fd, &start[got], start.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failure != 0)
        return TargetOf(ReplaceTargetKind::Unreadable, failure);
    // A file shorter than the signature leaves got below its size and counts as OtherContent. An
    // empty signature matches any regular file that opens.
    return TargetOf(got == start.size() && start == signature ? ReplaceTargetKind::OwnFile
                                                              : ReplaceTargetKind::OtherContent);
}

}  // namespace

ReplaceTarget CheckReplaceTarget(const std::string& path, const std::string& signature)
{
    const std::string native = ToNativePath(path);
    if (native.empty())
        return TargetOf(ReplaceTargetKind::CannotCreate, ENOENT);
    struct stat st {};
    if (::lstat(native.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return TargetOf(ReplaceTargetKind::Link);
        if (S_ISDIR(st.st_mode))
            return TargetOf(ReplaceTargetKind::Folder);
        if (!S_ISREG(st.st_mode))
            return TargetOf(ReplaceTargetKind::NotRegular);
        return CheckStartOfFile(native, signature);
    }
    // Both errors mean that nothing stands at the path; the look at the folder below tells why.
    if (errno != ENOENT && errno != ENOTDIR)
        return TargetOf(ReplaceTargetKind::CannotCreate, errno);

    const size_t slash = native.find_last_of('/');
    // "demo" gives ".", "/demo" gives "/" and "a/b/demo" gives "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    struct stat folderStatus {};
    // stat follows links, so a link to a folder serves as the folder.
    if (::stat(folder.c_str(), &folderStatus) != 0) {
        if (errno == ENOENT)
            return TargetOf(ReplaceTargetKind::NoFolder);
        if (errno == ENOTDIR)
            return TargetOf(ReplaceTargetKind::NotAFolder);
        return TargetOf(ReplaceTargetKind::CannotCreate, errno);
    }
    if (!S_ISDIR(folderStatus.st_mode))
        return TargetOf(ReplaceTargetKind::NotAFolder);
    int error = 0;
    if (!CanReplaceFile(native, &error))
        return TargetOf(ReplaceTargetKind::CannotCreate, error);
    return TargetOf(ReplaceTargetKind::Free);
}

}  // namespace plat
