#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/FileSystem.h"

namespace plat {

namespace {

// Connections that never finish their message are dropped after this many wait.
constexpr size_t kMaxPending = 8;
// A running copy writes its socket's path right after taking the lock; a later copy that comes
// in between waits this long for it.
constexpr int kNotifyTries = 30;
constexpr auto kNotifyPause = std::chrono::milliseconds(100);
// A running copy that is stopped (Ctrl+Z, a debugger) takes no calls once its queue is full; a
// later copy tries this long before it says the running one does not answer.
constexpr auto kAnswerWait = std::chrono::milliseconds(2000);
constexpr auto kCallPause = std::chrono::milliseconds(20);
// More than any socket path can be.
constexpr size_t kMaxLockContent = 512;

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

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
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
    if (path.empty() || path.size() >= sizeof address.sun_path)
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

// The socket is named after the lock file itself (device and file number), so one lock file
// reached by two paths still has one socket, and two data folders never share one.
std::string SocketNameFor(const struct stat& lockFile)
{
    uint64_t hash = 14695981039346656037ull;
    for (const uint64_t part : {static_cast<uint64_t>(lockFile.st_dev), static_cast<uint64_t>(lockFile.st_ino)}) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash ^= (part >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Empty when the message went through, else why not. Never waits longer than kAnswerWait.
std::string SendMessage(const std::string& socketPath, const std::string& message)
{
    sockaddr_un address{};
    if (!FillAddress(socketPath, address))
        return "it has no notify socket";
    // Non-blocking: a blocking call on a running copy that does not take it waits for ever.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::strerror(errno);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    const std::string noAnswer = "it does not answer";
    std::string failure;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EAGAIN) {
            failure = std::strerror(error);
            break;
        }
        // Its queue of calls is full: it may still empty it in a moment.
        if (std::chrono::steady_clock::now() >= deadline) {
            failure = noAnswer;
            break;
        }
        std::this_thread::sleep_for(kCallPause);
    }
    if (failure.empty() && !PeerIsSameUser(fd))
        failure = "its notify socket belongs to another user";
    size_t sent = 0;
    while (failure.empty() && sent < message.size()) {
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        const int error = n < 0 ? errno : EPIPE;
        if (error == EINTR)
            continue;
        if (error != EAGAIN && error != EWOULDBLOCK) {
            failure = std::strerror(error);
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd writable{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) == 0)
            failure = noAnswer;
    }
    ::close(fd);
    return failure;
}

enum class LockContent { NotYet, NoSocket, Socket };

// What the running copy wrote into the lock file: its socket's path and a line end.
LockContent ReadLockContent(const std::string& lockPath, std::string& socketPath)
{
    socketPath.clear();
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return LockContent::NoSocket;
    struct stat st {};
    char buffer[kMaxLockContent];
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do {
            n = ::pread(fd, buffer, sizeof buffer, 0);
        } while (n < 0 && errno == EINTR);
    }
    ::close(fd);
    if (n < 0)
        return LockContent::NoSocket;
    const std::string text(buffer, static_cast<size_t>(n));
    const size_t end = text.find('\n');
    if (end == std::string::npos)
        return LockContent::NotYet;
    socketPath = text.substr(0, end);
    return !socketPath.empty() && socketPath[0] == '/' ? LockContent::Socket : LockContent::NoSocket;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string SingleInstance::RuntimeFolder()
{
    const std::string runtime = SessionRuntimeFolder();
    return runtime.empty() ? CacheRuntimeFolder() : runtime;
}

std::string SingleInstance::SessionRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        if (IsPrivateFolder(folder.substr(0, folder.size() - 1)))
            return folder;
    }
    return std::string();
}

std::string SingleInstance::CacheRuntimeFolder()
{
    const std::string cache = CacheHome();
    if (cache.empty())
        return std::string();
    const std::string fallback = cache + "brambleway-run";
    if (!MakeDirectories(fallback, 0700))
        return std::string();
    return IsPrivateFolder(fallback) ? fallback + "/" : std::string();
}

SingleInstance::SingleInstance(std::string name, std::string lockFolder, std::string socketFolder)
    : stem_(SafeFileStem(name)),
      message_(name + "Notify"),
      lockFolder_(WithSlash(std::move(lockFolder))),
      socketFolder_(WithSlash(std::move(socketFolder)))
{
    if (!lockFolder_.empty())
        lockPath_ = lockFolder_ + stem_ + ".lock";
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
    failure_.clear();
    if (lockPath_.empty()) {
        failure_ = "no folder for the lock";
        return Result::Failed;
    }
    if (!MakeDirectories(lockFolder_, 0700)) {
        // Something other than a folder stands in the way, or we may not make one.
        const int error = errno == EEXIST ? ENOTDIR : errno;
        failure_ = std::strerror(error != 0 ? error : ENOTDIR);
        return Result::Failed;
    }
    // O_NOFOLLOW: the lock is a plain file of ours, never where a link points. O_CLOEXEC: a
    // program we start must not inherit, and so keep, the lock. O_NONBLOCK: a FIFO in its place
    // does not hold the start up.
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure_ = std::strerror(errno);
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = "the lock file is not a regular file";
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::AlreadyRunning;
        failure_ = std::strerror(error);
        return Result::Failed;
    }
    lockFd_ = fd;
    // Whatever a copy before us wrote is stale now; a later copy waits for our line. A file that
    // refuses the write still locks: a later copy then only finds no way to reach us.
    const bool writable = ::ftruncate(fd, 0) == 0;
    socketPath_ = ChooseSocketPath(stem_ + "-" + SocketNameFor(st) + ".sock");
    Listen();
    if (writable)
        WriteAll(fd, socketPath_ + "\n");
    return Result::First;
}

std::string SingleInstance::ChooseSocketPath(const std::string& name)
{
    sockaddr_un address{};
    std::string folder = socketFolder_;
    if (folder.empty()) {
        folder = SessionRuntimeFolder();
        // A socket's whole path must fit in a small fixed buffer: a long runtime folder leaves no
        // room for the name, the private folder under the cache home may.
        if (folder.empty() || !FillAddress(folder + name, address)) {
            const std::string fallback = CacheRuntimeFolder();
            if (!fallback.empty())
                folder = fallback;
        }
    }
    if (folder.empty()) {
        socketProblem_ = "there is no private folder for its notify socket";
        return std::string();
    }
    if (!FillAddress(folder + name, address)) {
        socketProblem_ = "the path of its notify socket in " + folder + " would be longer than " +
                         std::to_string(sizeof address.sun_path - 1) + " characters";
        return std::string();
    }
    return folder + name;
}

void SingleInstance::Listen()
{
    // Holding the lock makes any socket left by a crashed copy stale.
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address)) {
        socketPath_.clear();
        return;
    }
    socketProblem_.clear();
    ::unlink(socketPath_.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::chmod(socketPath_.c_str(), 0600) == 0 && ::listen(listener, 4) == 0) {
        listenFd_ = listener;
        return;
    }
    const int error = errno;
    socketProblem_ = "its notify socket " + socketPath_ + " could not be made (" + std::strerror(error) + ")";
    if (listener >= 0)
        ::close(listener);
    socketPath_.clear();
}

bool SingleInstance::NotifyRunningInstance()
{
    failure_ = "it has no notify socket";
    if (lockPath_.empty())
        return false;
    for (int attempt = 0; attempt < kNotifyTries; ++attempt) {
        std::string socketPath;
        switch (ReadLockContent(lockPath_, socketPath)) {
        case LockContent::NoSocket:
            return false;
        case LockContent::Socket:
            failure_ = SendMessage(socketPath, message_);
            return failure_.empty();
        case LockContent::NotYet:
            break;
        }
        std::this_thread::sleep_for(kNotifyPause);
    }
    failure_ = "it does not answer";
    return false;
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
