// Reading sound and music files for the audio classes. One small seam, so that the readers do
// not care where the bytes come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Quor {

class AudioFile {
public:
    AudioFile() = default;
    ~AudioFile() { Close(); }
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    size_t Read(void* buffer, size_t size, size_t count);
    int Seek(long offset, int whence);
    long Tell();
    bool Eof();
    // Bytes from the current position to the end.
    uint64_t Remaining();

private:
    FILE* file_ = nullptr;
};

}  // namespace Quor
