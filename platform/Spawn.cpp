/*
 * Starts programs with posix_spawn and keeps their process ids, so that each later start can first
 * collect those that have ended. While a recorder is registered in gRecorder, SpawnDetached hands
 * it the arguments and starts nothing.
 */
#include "platform/Spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace plat {

namespace {

ScopedSpawnRecorder* gRecorder = nullptr;
std::vector<pid_t> gChildren;

void ReapFinishedChildren()
{
    for (size_t i = 0; i < gChildren.size();) {
        int status = 0;
        // waitpid returns 0 only while the child still runs; its id or an error both end the
        // tracking. Erasing moves the next entry into slot i, so i advances only past a child that
        // is kept.
        if (::waitpid(gChildren[i], &status, WNOHANG) != 0)
            gChildren.erase(gChildren.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv, bool searchPath)
{
    if (argv.empty() || argv[0].empty())
        return false;
    if (gRecorder != nullptr) {
        gRecorder->Record(argv);
        return true;
    }
    ReapFinishedChildren();
    std::vector<char*> args;
    // These pointers borrow the caller's strings, which outlive the spawn call; the null after
    // them ends the list.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // An ignored signal stays ignored across exec: the program started gets SIGPIPE back as
    // every program expects it, whatever this one does with it.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int result = searchPath ? ::posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ)
                                  : ::posix_spawn(&pid, args[0], nullptr, &attributes, args.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;
    gChildren.push_back(pid);
    return true;
}

ScopedSpawnRecorder::ScopedSpawnRecorder() { gRecorder = this; }

ScopedSpawnRecorder::~ScopedSpawnRecorder()
{
    // Destroying an older recorder must not unregister a newer one that took its place.
    if (gRecorder == this)
        gRecorder = nullptr;
}

}  // namespace plat
