#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// Runs the second copy in a child process; its exit code says what it saw:
// 0 lock busy and notify sent, 1 it got the lock, 2 lock busy but notify failed, 3 other.
int RunSecondCopy(const std::string& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        plat::SingleInstance second("Brambleway", folder);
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

}  // namespace

TEST(SingleInstance, SecondProcessFindsTheLockAndNotifiesTheFirst)
{
    TempFolder dir;
    {
        plat::SingleInstance first("Brambleway", dir.path());
        ASSERT_EQ(first.Acquire(), plat::SingleInstance::Result::First);
        EXPECT_FALSE(first.TakeNotification());

        EXPECT_EQ(RunSecondCopy(dir.path()), 0);
        EXPECT_TRUE(first.TakeNotification());
        EXPECT_FALSE(first.TakeNotification());  // one notification, reported once
    }
    // With the first copy gone the lock is free again, and a stale socket does not matter.
    EXPECT_EQ(RunSecondCopy(dir.path()), 1);
}

TEST(SingleInstance, OnlyTheExactMessageCounts)
{
    TempFolder dir;
    plat::SingleInstance first("Brambleway", dir.path());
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
    plat::SingleInstance instance("../x/Bramble way", dir.path());
    EXPECT_EQ(instance.LockPath(), dir.path() + "___x_Bramble_way.lock");
    EXPECT_EQ(instance.SocketPath(), dir.path() + "___x_Bramble_way.sock");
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
