/*
 * Wraps one stream of the pak layer, where a null mStream means closed and turns each call into a
 * failure or end value. Eof and Remaining look ahead and then put the position back.
 */
#include "framework/audio/AudioFile.h"

#include "framework/core/PakInterface.h"

#include <cstdio>

namespace Quor {

bool AudioFile::Open(const std::string& path)
{
    Close();
    mStream = PakFOpen(path.c_str(), "rb");
    return mStream != nullptr;
}

void AudioFile::Close()
{
    if (mStream != nullptr)
        PakFClose(mStream);
    mStream = nullptr;
}

size_t AudioFile::Read(void* buffer, size_t size, size_t count)
{
    return mStream == nullptr ? 0 : PakFRead(buffer, size, count, mStream);
}

int AudioFile::Seek(long offset, int whence) { return mStream == nullptr ? -1 : PakFSeek(mStream, offset, whence); }

long AudioFile::Tell() { return mStream == nullptr ? -1 : PakFTell(mStream); }

bool AudioFile::Eof()
{
    if (mStream == nullptr)
        return true;
    const int c = PakFGetC(mStream);
    if (c == EOF)
        return true;
    // The probe consumed a byte, so it goes back for the next Read.
    PakUnGetC(c, mStream);
    return false;
}

uint64_t AudioFile::Remaining()
{
    const long here = Tell();
    // Tell gives -1 when closed, so neither seek here gets a null stream.
    if (here < 0 || PakFSeek(mStream, 0, SEEK_END) != 0)
        return 0;
    const long end = PakFTell(mStream);
    PakFSeek(mStream, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

}  // namespace Quor
