// What the program meets from the process that started it: standard descriptors left closed, and
// a hang-up when the terminal it was started from goes away.
#include "platform/EventPump.h"
#include "platform/StandardDescriptors.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ChildWithin.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ExitCodeWithin;

// In the child: closes the descriptors, opens them again on /dev/null, then opens a file the way
// the instance lock is opened. 0 when that file got a fresh number and stayed clean of messages.
int MessagesMissTheNextFile(const std::vector<int>& closed, const std::string& path)
{
    for (const int fd : closed)
        ::close(fd);
    plat::OpenClosedStandardDescriptors();
    const int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock <= 2)
        return 1;
    std::fprintf(stdout, "to standard output\n");
    std::fprintf(stderr, "to standard error\n");
    std::fflush(nullptr);
    return ::lseek(lock, 0, SEEK_END) == 0 ? 0 : 2;
}

bool QuitEventQueued()
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT)
            return true;
    }
    return false;
}

}  // namespace

TEST(StandardDescriptors, ClosedOnesAreOpenedBeforeAnyFileTakesTheirNumbers)
{
    testsupport::TempFolder dir;
    const std::vector<std::vector<int>> closedSets = {{2}, {1, 2}, {0, 1, 2}, {0}};
    for (const std::vector<int>& closed : closedSets) {
        const std::string lock =
            dir.path() + "lock" + std::to_string(closed.size()) + "_" + std::to_string(closed.front());
        EXPECT_EQ(ExitCodeWithin([&] { return MessagesMissTheNextFile(closed, lock); }), 0)
            << closed.size() << " closed from " << closed.front();
    }
}

// Like SIGTERM, a hang-up becomes a quit event that the game saves on; one ignored from the start
// (nohup) stays ignored.
TEST(HangUp, BecomesTheQuitThatSIGTERMGives)
{
    const struct {
        const char* what;
        bool ignoredAtStart;
        bool quits;
    } cases[] = {{"hang-up", false, true}, {"ignored hang-up", true, false}};
    for (const auto& c : cases) {
        const int code = ExitCodeWithin([&] {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (c.ignoredAtStart)
                std::signal(SIGHUP, SIG_IGN);
            if (!plat::StartEvents())
                return 3;
            std::raise(SIGHUP);
            return QuitEventQueued() == c.quits ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.what;
    }
    // Without the events nobody turns SIGTERM into a quit, and a hang-up keeps its default. A case
    // run before this one in the same process may have started them; the children inherit that.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
        return;
    EXPECT_EQ(ExitCodeWithin([] {
                  std::raise(SIGHUP);
                  return 0;
              }),
              -1);
}
