#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ChildWithin.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// Runs the second copy in a child process; its exit code says what it saw:
// 0 lock busy and notify sent, 1 it got the lock, 2 lock busy but notify failed, 3 other.
int RunSecondCopy(const std::string& lockFolder, const std::string& socketFolder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        plat::SingleInstance second("Brambleway", lockFolder, socketFolder);
        const plat::SingleInstance::Result result = second.Acquire();
        int code = 3;
        if (result == plat::SingleInstance::Result::First)
            code = 1;
        else if (result == plat::SingleInstance::Result::AlreadyRunning)
            code = second.NotifyRunningInstance() ? 0 : 2;
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A later copy in a child process that may take 20 s at most: "handed over", "got the lock", why
// it could not hand over, or "hung".
std::string LaterCopyOutcome(const std::string& lockFolder, const std::string& socketFolder = std::string())
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const int code = testsupport::ExitCodeWithin(
        [&] {
            plat::SingleInstance later("Brambleway", lockFolder, socketFolder);
            std::string outcome = "got the lock";
            if (later.Acquire() == plat::SingleInstance::Result::AlreadyRunning)
                outcome = later.NotifyRunningInstance() ? "handed over" : later.FailureReason();
            return ::write(channel[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size()) ? 0 : 1;
        },
        20);
    ::close(channel[1]);
    char text[256];
    const ssize_t n = ::read(channel[0], text, sizeof text);
    ::close(channel[0]);
    if (code != 0)
        return "hung";
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// Sets environment variables for one test and puts the old values back.
class InstanceEnvironment {
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        ::setenv(name, value.c_str(), 1);
    }
    ~InstanceEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->had ? ::setenv(it->name, it->value.c_str(), 1) : ::unsetenv(it->name);
    }

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

void SendRaw(const std::string& socketPath, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

bool WaitForNotification(plat::SingleInstance& instance)
{
    for (int i = 0; i < 1000; ++i) {
        if (instance.TakeNotification())
            return true;
        ::usleep(1000);
    }
    return false;
}

}  // namespace

TEST(SingleInstance, SecondProcessFindsTheLockAndNotifiesTheFirst)
{
    TempFolder dir;
    {
        plat::SingleInstance first("Brambleway", dir.path(), dir.path());
        ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
        EXPECT_FALSE(first.TakeNotification());

        EXPECT_EQ(RunSecondCopy(dir.path(), dir.path()), 0);
        EXPECT_TRUE(first.TakeNotification());
        EXPECT_FALSE(first.TakeNotification());  // one notification, reported once
    }
    // With the first copy gone the lock is free again, and a stale socket does not matter.
    EXPECT_EQ(RunSecondCopy(dir.path(), dir.path()), 1);
}

TEST(SingleInstance, OneLockPerDataFolderWhateverTheRuntimeFolder)
{
    // A desktop session and a shell without its runtime folder: each copy has its own socket
    // folder, yet the data folder is the same, reached by its own path or through a link.
    TempFolder dir;
    const std::string data = dir.path() + "data/";
    ASSERT_TRUE(plat::MakeDirectories(data, 0700));
    ASSERT_EQ(::symlink(data.c_str(), (dir.path() + "alias").c_str()), 0);
    for (const char* runtime : {"runA", "runB", "runC"})
        ASSERT_TRUE(plat::MakeDirectories(dir.path() + runtime, 0700));

    plat::SingleInstance first("Brambleway", data, dir.path() + "runA");
    ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
    EXPECT_EQ(first.LockPath(), data + "Brambleway.lock");
    for (const std::string& lockFolder : {data, dir.path() + "alias/"}) {
        for (const char* runtime : {"runA", "runB", "runC"}) {
            EXPECT_EQ(RunSecondCopy(lockFolder, dir.path() + runtime), 0) << lockFolder << " " << runtime;
            EXPECT_TRUE(WaitForNotification(first)) << lockFolder << " " << runtime;
        }
    }
    // Another data folder is another player's saves: its copy runs.
    EXPECT_EQ(RunSecondCopy(dir.path() + "other/", dir.path() + "runA"), 1);
}

TEST(SingleInstance, ACopyThatCannotBeReachedIsStillRunning)
{
    // The running copy found no usable folder for its socket: a later copy still meets the lock,
    // and learns at once that it cannot hand over.
    TempFolder dir;
    const std::string tooLong = dir.path() + std::string(120, 'r');
    ASSERT_TRUE(plat::MakeDirectories(tooLong, 0700));
    plat::SingleInstance first("Brambleway", dir.path(), tooLong);
    ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
    EXPECT_TRUE(first.SocketPath().empty());
    EXPECT_EQ(RunSecondCopy(dir.path(), dir.path()), 2);
}

TEST(SingleInstance, ALaterCopyNeverWaitsForEverOnACopyThatTakesNoCalls)
{
    // The running copy never looks at its socket (stopped, or in a debugger): later copies hand
    // over while its queue has room, then each says it does not answer, and none hangs.
    TempFolder dir;
    plat::SingleInstance first("Brambleway", dir.path(), dir.path());
    ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
    std::vector<std::string> outcomes;
    while (outcomes.size() < 12 && (outcomes.empty() || outcomes.back() == "handed over"))
        outcomes.push_back(LaterCopyOutcome(dir.path(), dir.path()));
    ASSERT_GE(outcomes.size(), 2u);
    EXPECT_EQ(outcomes.front(), "handed over");
    EXPECT_EQ(outcomes.back(), "it does not answer");

    // Once it takes its calls again, it hears those that got through, and later copies reach it.
    EXPECT_TRUE(first.TakeNotification());
    EXPECT_EQ(LaterCopyOutcome(dir.path(), dir.path()), "handed over");
    EXPECT_TRUE(WaitForNotification(first));
}

TEST(SingleInstance, ALongRuntimeFolderPutsTheSocketUnderTheCacheHome)
{
    // A socket's path holds 107 characters at most: a runtime folder that leaves no room for the
    // name gives way to the folder under the cache home, and when that is too long as well the
    // running copy says why it cannot be reached.
    TempFolder dir;
    const std::string shortRun = dir.path() + "run";
    const std::string longRun = dir.path() + std::string(140, 'r');
    const std::string longCache = dir.path() + std::string(100, 'c');
    for (const std::string& folder : {shortRun, longRun})
        ASSERT_TRUE(plat::MakeDirectories(folder, 0700));
    struct Case {
        std::string runtime;
        std::string cache;
        std::string socketFolder;  // empty: no socket
        std::string later;
    };
    const Case kCases[] = {
        {shortRun, dir.path() + "cache", shortRun + "/", "handed over"},
        {longRun, dir.path() + "cache", dir.path() + "cache/brambleway-run/", "handed over"},
        {longRun, longCache, "", "it has no notify socket"},
    };
    for (const Case& c : kCases) {
        InstanceEnvironment environment;
        environment.Set("XDG_RUNTIME_DIR", c.runtime);
        environment.Set("XDG_CACHE_HOME", c.cache);
        const std::string data = dir.path() + "data" + std::to_string(&c - kCases) + "/";
        plat::SingleInstance first("Brambleway", data);
        ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First) << c.cache;
        if (c.socketFolder.empty()) {
            EXPECT_EQ(first.SocketPath(), "");
            EXPECT_NE(first.SocketProblem().find(longCache + "/brambleway-run/ would be longer than 107 characters"),
                      std::string::npos)
                << first.SocketProblem();
        } else {
            EXPECT_EQ(first.SocketPath().rfind(c.socketFolder + "Brambleway-", 0), 0u) << first.SocketPath();
            EXPECT_EQ(first.SocketProblem(), "");
        }
        // The later copy has a short runtime folder of its own: the lock file leads it.
        environment.Set("XDG_RUNTIME_DIR", shortRun);
        EXPECT_EQ(LaterCopyOutcome(data), c.later) << c.cache;
        if (c.later == "handed over") {
            EXPECT_TRUE(WaitForNotification(first)) << c.cache;
        }
    }
}

TEST(SingleInstance, ALockThatCannotBeMadeFailsWithItsReason)
{
    TempFolder dir;
    ASSERT_EQ(::symlink("loop", dir.Path("loop").c_str()), 0);
    dir.Write("file", "x");
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "linked", 0700));
    ASSERT_EQ(::symlink("elsewhere.lock", dir.Path("linked/Brambleway.lock").c_str()), 0);
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "folder/Brambleway.lock", 0700));
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "fifo", 0700));
    ASSERT_EQ(::mkfifo(dir.Path("fifo/Brambleway.lock").c_str(), 0600), 0);
    struct Case {
        std::string folder;
        std::string reason;
    };
    const Case kCases[] = {
        {dir.path() + "loop/Kestrelsoft/", "Too many levels of symbolic links"},
        {dir.path() + "file/Kestrelsoft/", "Not a directory"},
        {dir.path() + "file/", "Not a directory"},
        {dir.path() + "linked/", "Too many levels of symbolic links"},  // the lock file is a link
        {dir.path() + "folder/", "Is a directory"},
        {dir.path() + "fifo/", "not a regular file"},
    };
    for (const Case& c : kCases) {
        plat::SingleInstance instance("Brambleway", c.folder, dir.path());
        EXPECT_EQ(instance.Acquire(), plat::SingleInstance::Result::Failed) << c.folder;
        EXPECT_NE(instance.FailureReason().find(c.reason), std::string::npos)
            << c.folder << ": " << instance.FailureReason();
    }
    EXPECT_FALSE(plat::FileExists(dir.Path("linked/elsewhere.lock")));  // never made through the link

    // A folder the user may not write to (root may write anywhere).
    if (::geteuid() != 0) {
        ASSERT_TRUE(plat::MakeDirectories(dir.path() + "locked", 0700));
        ::chmod(dir.Path("locked").c_str(), 0500);
        plat::SingleInstance instance("Brambleway", dir.path() + "locked/Brambleway/", dir.path());
        EXPECT_EQ(instance.Acquire(), plat::SingleInstance::Result::Failed);
        EXPECT_EQ(instance.FailureReason(), "Permission denied");
        ::chmod(dir.Path("locked").c_str(), 0700);
    }
}

TEST(SingleInstance, OnlyTheExactMessageCounts)
{
    TempFolder dir;
    plat::SingleInstance first("Brambleway", dir.path(), dir.path());
    ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
    for (const std::string bytes : {"", "hello", "BramblewayNotif", "BramblewayNotifyX", "Brambleway\nNotify"}) {
        SendRaw(first.SocketPath(), bytes);
        EXPECT_FALSE(first.TakeNotification()) << bytes;
    }
    SendRaw(first.SocketPath(), "BramblewayNotify");
    EXPECT_TRUE(first.TakeNotification());
}

TEST(SingleInstance, NamesStayPlainFilesInTheFolder)
{
    TempFolder dir;
    const std::string sockets = dir.path() + "run/";
    ASSERT_TRUE(plat::MakeDirectories(sockets, 0700));
    plat::SingleInstance instance("../x/Bramble way", dir.path(), sockets);
    EXPECT_EQ(instance.LockPath(), dir.path() + "___x_Bramble_way.lock");
    ASSERT_EQ(instance.Acquire(), plat::SingleInstance::Result::First);
    const std::string socket = instance.SocketPath();
    EXPECT_EQ(socket.rfind(sockets + "___x_Bramble_way-", 0), 0u) << socket;
    EXPECT_EQ(socket.find('/', sockets.size()), std::string::npos) << socket;
    EXPECT_EQ(socket.substr(socket.size() - 5), ".sock");
}

TEST(SingleInstance, RuntimeFolderMustBePrivate)
{
    TempFolder dir;
    const std::string shared = dir.path() + "shared";
    ASSERT_TRUE(plat::MakeDirectories(shared, 0755));
    ::chmod(shared.c_str(), 0755);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const std::string savedRuntime = oldRuntime != nullptr ? oldRuntime : "";
    const std::string savedCache = oldCache != nullptr ? oldCache : "";

    ::setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir.path() + "cache").c_str(), 1);
    const std::string folder = plat::SingleInstance::RuntimeFolder();
    EXPECT_EQ(folder, dir.path() + "cache/brambleway-run/");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(shared.c_str(), 0700);
    EXPECT_EQ(plat::SingleInstance::RuntimeFolder(), shared + "/");

    oldRuntime != nullptr ? ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    oldCache != nullptr ? ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
}
