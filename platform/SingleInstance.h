// Keeping the program to one running copy per user.
// The first copy holds an exclusive lock (flock) on "<name>.lock" and listens on the Unix socket
// "<name>.sock", both in the user's runtime folder ($XDG_RUNTIME_DIR, else a private 0700 folder
// under the cache home). A later copy fails to take the lock, sends the fixed notify message and
// ends; the first copy then brings its window forward. Only that exact message from a process of
// the same user counts; anything else on the socket is dropped.
#pragma once

#include <string>
#include <vector>

namespace plat {

class SingleInstance {
public:
    // name: the product name; it is encoded into plain file names. folder: where the lock and
    // socket live; empty for the user's runtime folder.
    explicit SingleInstance(std::string name, std::string folder = std::string());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result { First, AlreadyRunning, Failed };

    // Takes the lock. First: this copy runs and listens for notifications. AlreadyRunning:
    // another copy holds the lock. Failed: the folder or lock file could not be used (callers
    // treat that as running alone).
    Result Acquire();

    // From a later copy: tells the running one to come forward. False when it could not be told.
    bool NotifyRunningInstance() const;

    // From the running copy, polled by the main loop: true once for every notification that
    // arrived since the last call. Never blocks.
    bool TakeNotification();

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }

    // The user's runtime folder with a trailing '/', made when missing; empty when there is no
    // private folder to be had.
    static std::string RuntimeFolder();

private:
    std::string message_;
    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    struct Pending {
        int fd;
        std::string received;
    };
    std::vector<Pending> pending_;  // accepted connections whose stream has not ended yet
};

}  // namespace plat
