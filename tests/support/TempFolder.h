// A private folder under /tmp for one test, removed with everything in it when the test ends
// (links in it are removed, never followed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/FileSystem.h"

namespace testsupport {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/bw_test_XXXXXX";
        const char* const made = ::mkdtemp(pattern);
        if (made == nullptr) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        mPath = std::string(made) + '/';
    }
    ~TempFolder()
    {
        if (!mPath.empty())
            plat::DeleteTreeNoFollow(mPath);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/'; empty when none could be made (the test has failed then).
    const std::string& path() const { return mPath; }
    std::string Path(const std::string& name) const { return mPath + name; }

    // Writes the bytes as they are to the named file in the folder; its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = Path(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string mPath;
};

}  // namespace testsupport
