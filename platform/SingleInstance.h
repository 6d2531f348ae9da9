// Keeping the program to one running copy per data folder.
// The first copy holds an exclusive lock (flock) on "<name>.lock" inside the folder the lock
// guards (the data folder that holds the saves), so every copy that would write those saves meets
// the same lock, whatever its runtime folder. It listens on a Unix socket in the user's runtime
// folder ($XDG_RUNTIME_DIR; else, or when the socket's path would be too long there, a private 0700
// folder under the cache home) and writes that socket's path into the lock file. A later copy
// fails to take the lock, reads the path there, sends the fixed notify message and ends; the first
// copy then brings its window forward. A later copy never waits long: a running copy that does not
// take the call within a second or two counts as not answering. Only that exact message from a
// process of the same user counts; anything else on the socket is dropped.
#pragma once

#include <string>
#include <vector>

namespace plat {

class SingleInstance {
public:
    // name: the product name; it is encoded into plain file names. lockFolder: the folder the
    // lock guards, made (0700) when missing. socketFolder: where the notify socket lives; empty
    // for the user's runtime folder.
    SingleInstance(std::string name, std::string lockFolder, std::string socketFolder = std::string());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result { First, AlreadyRunning, Failed };

    // Takes the lock. First: this copy runs and listens for notifications (when it has no socket,
    // SocketProblem says why). AlreadyRunning: another copy holds the lock. Failed: the folder or
    // the lock file could not be used; FailureReason says why.
    Result Acquire();
    const std::string& FailureReason() const { return failure_; }

    // From a later copy: tells the running one to come forward. False when it could not be told
    // (it has no socket, is gone, or does not answer within a second or two); FailureReason then
    // says why. Waits a moment for a copy that is still starting, but never for ever.
    bool NotifyRunningInstance();

    // From the running copy, polled by the main loop: true once for every notification that
    // arrived since the last call. Never blocks.
    bool TakeNotification();

    const std::string& LockPath() const { return lockPath_; }
    // The running copy's socket once Acquire made it; empty without one.
    const std::string& SocketPath() const { return socketPath_; }
    // Why the running copy has no socket, said about it ("its notify socket ..."); empty with one.
    const std::string& SocketProblem() const { return socketProblem_; }

    // The user's runtime folder with a trailing '/', made when missing; empty when there is no
    // private folder to be had.
    static std::string RuntimeFolder();

private:
    // $XDG_RUNTIME_DIR when it is a private folder, else empty.
    static std::string SessionRuntimeFolder();
    // The private folder under the cache home, made when missing; empty when there is none.
    static std::string CacheRuntimeFolder();
    // The socket's path in the folder it belongs in; empty, with socketProblem_ set, when there is
    // none or the path does not fit a socket address.
    std::string ChooseSocketPath(const std::string& name);
    void Listen();

    std::string stem_;
    std::string message_;
    std::string lockFolder_;
    std::string socketFolder_;
    std::string lockPath_;
    std::string socketPath_;
    std::string failure_;
    std::string socketProblem_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    struct Pending {
        int fd;
        std::string received;
    };
    std::vector<Pending> pending_;  // accepted connections whose stream has not ended yet
};

}  // namespace plat
