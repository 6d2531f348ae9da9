/*
 * Maps a regular file read-only and releases the mapping on Close, on destruction or before the
 * next Open, so one object holds at most one mapping. After a failed Open, Data is null and Size
 * is zero.
 */
#include "platform/MappedFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& path)
{
    Close();
    const int fd = OpenForReading(path);
    if (fd < 0)
        return false;
    struct stat st {};
    // The size is tested first because mmap refuses a length of zero.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (ok) {
        // The mapping keeps the file alive, so the descriptor is not needed afterwards.
        void* const view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = view != MAP_FAILED;
        if (ok) {
            data_ = static_cast<const uint8_t*>(view);
            size_ = static_cast<uint64_t>(st.st_size);
        }
    }
    ::close(fd);
    return ok;
}

void MappedFile::Close()
{
    if (data_ != nullptr)
        ::munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
    data_ = nullptr;
    size_ = 0;
}

}  // namespace plat
