#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileSystem.h"

namespace plat {

namespace {

// Connections that never finish their message are dropped after this many wait.
constexpr size_t kMaxPending = 8;

std::string SafeFileStem(const std::string& name)
{
    std::string stem;
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        stem += plain ? c : '_';
    }
    return stem.empty() ? std::string("instance") : stem;
}

// A folder only this user can enter: owned by us, no access for group or others.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

}  // namespace

std::string SingleInstance::RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        if (IsPrivateFolder(folder.substr(0, folder.size() - 1)))
            return folder;
    }
    const std::string cache = CacheHome();
    if (cache.empty())
        return std::string();
    const std::string fallback = cache + "brambleway-run";
    if (!MakeDirectories(fallback, 0700))
        return std::string();
    return IsPrivateFolder(fallback) ? fallback + "/" : std::string();
}

SingleInstance::SingleInstance(std::string name, std::string folder) : message_(name + "Notify")
{
    if (folder.empty())
        folder = RuntimeFolder();
    else if (folder.back() != '/')
        folder += '/';
    if (!folder.empty()) {
        const std::string stem = folder + SafeFileStem(name);
        lockPath_ = stem + ".lock";
        socketPath_ = stem + ".sock";
    }
}

SingleInstance::~SingleInstance()
{
    for (const Pending& connection : pending_)
        ::close(connection.fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

SingleInstance::Result SingleInstance::Acquire()
{
    if (lockFd_ >= 0)
        return Result::First;
    if (lockPath_.empty())
        return Result::Failed;
    // O_CLOEXEC: a program we start must not inherit, and so keep, the lock.
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::AlreadyRunning : Result::Failed;
    }
    lockFd_ = fd;

    // Holding the lock makes any socket left by a crashed copy stale.
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address))
        return Result::First;
    ::unlink(socketPath_.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return Result::First;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        return Result::First;
    }
    listenFd_ = listener;
    return Result::First;
}

bool SingleInstance::NotifyRunningInstance() const
{
    sockaddr_un address{};
    if (socketPath_.empty() || !FillAddress(socketPath_, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && PeerIsSameUser(fd);
    size_t sent = 0;
    while (ok && sent < message_.size()) {
        const ssize_t n = ::send(fd, message_.data() + sent, message_.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            sent += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok;
}

bool SingleInstance::TakeNotification()
{
    if (listenFd_ < 0)
        return false;
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            break;
        if (!PeerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        if (pending_.size() >= kMaxPending) {
            // A connection that never finishes must not keep later copies from being heard.
            ::close(pending_.front().fd);
            pending_.erase(pending_.begin());
        }
        pending_.push_back(Pending{fd, std::string()});
    }

    bool notified = false;
    for (size_t i = 0; i < pending_.size();) {
        Pending& connection = pending_[i];
        // The sender closes after the message: judge it at the end of the stream, and drop it
        // as soon as it stops being the message.
        char buffer[64];
        const size_t room = message_.size() + 1 - connection.received.size();
        const ssize_t n = ::recv(connection.fd, buffer, room < sizeof buffer ? room : sizeof buffer, MSG_DONTWAIT);
        bool done = false;
        if (n > 0) {
            connection.received.append(buffer, static_cast<size_t>(n));
            done = message_.compare(0, connection.received.size(), connection.received) != 0 ||
                   connection.received.size() > message_.size();
            if (!done)
                continue;  // read again: the end of the stream may already be there
        } else if (n == 0) {
            notified = notified || connection.received == message_;
            done = true;
        } else {
            done = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        }
        if (done) {
            ::close(connection.fd);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return notified;
}

}  // namespace plat
