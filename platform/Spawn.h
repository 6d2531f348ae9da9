// Starting another program without waiting for it: an argument vector, never a shell.
// Finished children are reaped on later calls so they do not linger.
// Tests record the argument vectors instead of starting anything (ScopedSpawnRecorder).
// Main thread only: the list of children to reap has no lock.
#pragma once

#include <string>
#include <vector>

namespace plat {

// argv[0] is the program: looked up in PATH when searchPath is set, else a path to the file.
bool SpawnDetached(const std::vector<std::string>& argv, bool searchPath);

class ScopedSpawnRecorder {
public:
    ScopedSpawnRecorder();
    ~ScopedSpawnRecorder();
    ScopedSpawnRecorder(const ScopedSpawnRecorder&) = delete;
    ScopedSpawnRecorder& operator=(const ScopedSpawnRecorder&) = delete;

    const std::vector<std::vector<std::string>>& Calls() const { return calls_; }
    void Record(const std::vector<std::string>& argv) { calls_.push_back(argv); }

private:
    std::vector<std::vector<std::string>> calls_;
};

}  // namespace plat
