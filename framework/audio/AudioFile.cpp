#include "framework/audio/AudioFile.h"

#include "platform/FileSystem.h"

namespace Quor {

bool AudioFile::Open(const std::string& path) {
    Close();
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    if (found.empty() || !plat::FileExists(found))
        return false;
    file_ = std::fopen(found.c_str(), "rb");
    return file_ != nullptr;
}

void AudioFile::Close() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
}

size_t AudioFile::Read(void* buffer, size_t size, size_t count) {
    return file_ == nullptr ? 0 : std::fread(buffer, size, count, file_);
}

int AudioFile::Seek(long offset, int whence) { return file_ == nullptr ? -1 : std::fseek(file_, offset, whence); }

long AudioFile::Tell() { return file_ == nullptr ? -1 : std::ftell(file_); }

bool AudioFile::Eof() {
    if (file_ == nullptr)
        return true;
    // End of file as a reader sees it: no byte left, even before a read has failed.
    const int c = std::fgetc(file_);
    if (c == EOF)
        return true;
    std::ungetc(c, file_);
    return false;
}

uint64_t AudioFile::Remaining() {
    const long here = Tell();
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

}  // namespace Quor
