#include "framework/audio/AudioFile.h"

#include "framework/core/PakInterface.h"

#include <cstdio>

namespace Quor {

bool AudioFile::Open(const std::string& path) {
    Close();
    stream_ = PakFOpen(path.c_str(), "rb");
    return stream_ != nullptr;
}

void AudioFile::Close() {
    if (stream_ != nullptr)
        PakFClose(stream_);
    stream_ = nullptr;
}

size_t AudioFile::Read(void* buffer, size_t size, size_t count) {
    return stream_ == nullptr ? 0 : PakFRead(buffer, size, count, stream_);
}

int AudioFile::Seek(long offset, int whence) { return stream_ == nullptr ? -1 : PakFSeek(stream_, offset, whence); }

long AudioFile::Tell() { return stream_ == nullptr ? -1 : PakFTell(stream_); }

bool AudioFile::Eof() {
    if (stream_ == nullptr)
        return true;
    const int c = PakFGetC(stream_);
    if (c == EOF)
        return true;
    PakUnGetC(c, stream_);
    return false;
}

uint64_t AudioFile::Remaining() {
    const long here = Tell();
    if (here < 0 || PakFSeek(stream_, 0, SEEK_END) != 0)
        return 0;
    const long end = PakFTell(stream_);
    PakFSeek(stream_, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

}  // namespace Quor
