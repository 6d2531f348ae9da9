// Fuzz inputs for readers that take a path: the bytes go to a file of this process's own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"

class FuzzFile {
public:
    FuzzFile(const char* kind, const uint8_t* data, size_t size)
        : path_("/tmp/bw_fuzz_" + std::to_string(::getpid()) + "_" + kind)
    {
        if (FILE* const file = std::fopen(path_.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
    }
    ~FuzzFile() { ::unlink(path_.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A private folder for the whole run, named by `pattern` (ending in XXXXXX), removed when the
// fuzzer exits normally; the path ends in '/'. Falls back to /tmp/ when none can be made. The
// path is never destroyed: the removal at exit still reads it.
inline const std::string& FuzzScratchFolder(const char* pattern)
{
    static const std::string* const folder = [pattern] {
        std::string name = pattern;
        if (::mkdtemp(name.data()) == nullptr)
            return new std::string("/tmp/");
        std::atexit([] { plat::DeleteTreeNoFollow(FuzzScratchFolder("")); });
        return new std::string(name + "/");
    }();
    return *folder;
}
