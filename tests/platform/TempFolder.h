// A private temporary folder for a test, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"

namespace testutil {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/bw_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~TempFolder()
    {
        if (!path_.empty())
            plat::DeleteTreeNoFollow(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testutil
