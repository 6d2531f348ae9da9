// A read-only memory mapping of a whole file. Archives are mapped once and read in place, so
// opening an entry costs nothing but a small stream record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file (found through FindExistingPath). False when it cannot be opened or mapped;
    // an empty file cannot be mapped either.
    bool Open(const std::string& path);
    void Close();

    const uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace plat
