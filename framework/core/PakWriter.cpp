#include "framework/core/PakWriter.h"

#include "framework/core/PakFormat.h"
#include "platform/FileSystem.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

const uint64_t PakWriter::kFixedFileTime = PakFormat::kUnixEpochAsFileTime;

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool PakWriter::AddFile(const std::string& name, std::vector<uint8_t> data, uint64_t fileTime)
{
    if (name.empty() || name.size() > PakFormat::kMaxNameLength || data.size() > 0xFFFFFFFFull)
        return false;
    mFiles.push_back(File{name, std::move(data), fileTime});
    return true;
}

std::vector<uint8_t> PakWriter::Build() const
{
    std::vector<uint8_t> out;
    PutLittleEndian(out, PakFormat::kMagic, 4);
    PutLittleEndian(out, PakFormat::kVersion, 4);
    for (const File& file : mFiles) {
        out.push_back(0);  // flags
        out.push_back(static_cast<uint8_t>(file.name.size()));
        out.insert(out.end(), file.name.begin(), file.name.end());
        PutLittleEndian(out, file.data.size(), 4);
        PutLittleEndian(out, file.fileTime, 8);
    }
    out.push_back(PakFormat::kEndOfTableFlag);
    for (const File& file : mFiles)
        out.insert(out.end(), file.data.begin(), file.data.end());
    for (uint8_t& byte : out)
        byte = PakFormat::Scramble(byte);
    return out;
}

bool PakWriter::WriteTo(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Build();
    // An archive is program data, readable by everyone like the rest of the run folder.
    return plat::ReplaceFileAtomically(path, bytes.data(), bytes.size(), 0644);
}

bool PakWriter::PackFolder(const std::string& folder, const std::string& outputPath, std::string& error,
                           size_t& fileCount, const std::vector<std::string>& skipFolders)
{
    fileCount = 0;
    std::error_code code;
    const fs::path root = fs::weakly_canonical(fs::path(folder), code);
    if (code || !fs::is_directory(root, code)) {
        error = "not a folder: " + folder;
        return false;
    }
    const fs::path output = fs::weakly_canonical(fs::path(outputPath), code);

    // Relative names with '\' separators, as the reader looks them up.
    std::vector<std::pair<std::string, fs::path>> files;
    for (fs::recursive_directory_iterator it(root, code), end; !code && it != end; it.increment(code)) {
        std::error_code entryCode;
        if (!it->is_regular_file(entryCode) || fs::weakly_canonical(it->path(), entryCode) == output)
            continue;
        std::string name = it->path().lexically_relative(root).generic_string();
        const std::string topFolder = name.substr(0, name.find('/'));
        const bool skipped = name.find('/') != std::string::npos &&
                             std::any_of(skipFolders.begin(), skipFolders.end(), [&](const std::string& skip) {
                                 return ::strcasecmp(skip.c_str(), topFolder.c_str()) == 0;
                             });
        if (skipped)
            continue;
        std::replace(name.begin(), name.end(), '/', '\\');
        files.emplace_back(std::move(name), it->path());
    }
    if (code) {
        error = "cannot list " + folder + ": " + code.message();
        return false;
    }
    std::sort(files.begin(), files.end());

    PakWriter writer;
    for (const auto& [name, path] : files) {
        std::vector<uint8_t> data;
        if (!plat::ReadWholeFile(path.string(), data)) {
            error = "cannot read " + path.string();
            return false;
        }
        if (!writer.AddFile(name, std::move(data), kFixedFileTime)) {
            error = "cannot pack " + name + " (name longer than 255 bytes or file of 4 GB or more)";
            return false;
        }
    }
    if (!writer.WriteTo(outputPath)) {
        error = "cannot write " + outputPath;
        return false;
    }
    fileCount = writer.FileCount();
    return true;
}
