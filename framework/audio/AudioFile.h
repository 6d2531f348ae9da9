// Sound and music files are read through the pak file layer, so that they may live in the
// game's archive or loose on the disk. A small owner of one open stream that closes it on every
// way out of a reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PakStream;

namespace Quor {

class AudioFile {
public:
    AudioFile() = default;
    ~AudioFile() { Close(); }
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mStream != nullptr; }
    size_t Read(void* buffer, size_t size, size_t count);
    int Seek(long offset, int whence);
    long Tell();
    // No byte left to read (also before a read has failed).
    bool Eof();
    // Bytes from the current position to the end.
    uint64_t Remaining();

private:
    PakStream* mStream = nullptr;
};

}  // namespace Quor
