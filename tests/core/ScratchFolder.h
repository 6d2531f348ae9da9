// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array.
        char pattern[] = "/tmp/bw_core_XXXXXX";
        const char* const made = ::mkdtemp(pattern);
        path_ = made != nullptr ? std::string(made) + '/' : std::string("/tmp/");
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path_ + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    // Ends in '/', so Write can append a file name directly.
    std::string path_;
};
