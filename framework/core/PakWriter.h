// Writes pak archives in the format PakInterface reads (PakFormat.h): used by the pakwriter
// tool to pack the data set, and by tests to make archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PakWriter {
public:
    // Stores the name as given (the reader expects '\' separators). False when the name is
    // empty or longer than 255 bytes, or the data does not fit the 32-bit size field.
    bool AddFile(const std::string& name, std::vector<uint8_t> data, uint64_t fileTime);

    // The archive's bytes, scrambled, files in the order added.
    std::vector<uint8_t> Build() const;
    // Replaces the file atomically; false when it could not be written.
    bool WriteTo(const std::string& path) const;

    size_t FileCount() const { return mFiles.size(); }

    // Packs every regular file below the folder under its relative name with '\' separators
    // and its letter case kept, sorted by name and stamped with one fixed time, so the same
    // folder always gives the same bytes. The output file is skipped when it lies inside the
    // folder, and so is every top-level subfolder named in skipFolders (compared ignoring case).
    // On failure the error says why.
    static bool PackFolder(const std::string& folder, const std::string& outputPath, std::string& error,
                           size_t& fileCount, const std::vector<std::string>& skipFolders = {});

    // The time every packed file carries: 1970-01-01 00:00 UTC as a FILETIME.
    static const uint64_t kFixedFileTime;

private:
    struct File {
        std::string name;
        std::vector<uint8_t> data;
        uint64_t fileTime = 0;
    };
    std::vector<File> mFiles;
};
