/*
 * Builds a pak archive in memory from named byte blocks and writes it out, either from files added
 * one by one or from a whole folder tree. PackFolder collects the names first, sorts them, feeds
 * each file through AddFile and finishes with WriteTo, which calls Build. Sorted names and one
 * fixed file time make the same tree give the same bytes.
 */
#include "framework/core/PakWriter.h"

#include "framework/core/PakFormat.h"
#include "platform/FileSystem.h"

#include <strings.h>

#include <algorithm>

// The Unix epoch as FILETIME, stored for packed files in place of their real times.
const uint64_t PakWriter::kFixedFileTime = PakFormat::kUnixEpochAsFileTime;

namespace {

// Emits the lowest byte first: 0xBAC04AC0 in 4 bytes gives C0 4A C0 BA. Higher bytes are dropped,
// so the caller must keep the value within range.
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool PakWriter::AddFile(const std::string& name, std::vector<uint8_t> data, uint64_t fileTime)
{
    // The table has one byte for the name's length and four for the size; anything larger would be
    // cut and shift all data after it.
    if (name.empty() || name.size() > PakFormat::kMaxNameLength || data.size() > 0xFFFFFFFFull)
        return false;
    mFiles.push_back(File{name, std::move(data), fileTime});
    return true;
}

// No offsets are stored. The reader sums the sizes, so table and data must follow the same order.
// One file "A" of 3 bytes takes 8 + 15 + 1 + 3 = 27 bytes.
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
    // Runs last and once over the whole buffer, as a second XOR would undo it.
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
    plat::PathStatus rootStatus;
    if (!plat::GetPathStatus(folder, rootStatus) || !rootStatus.isDirectory) {
        error = "not a folder: " + folder;
        return false;
    }
    const std::string root = folder.back() == '/' ? folder : folder + '/';
    plat::PathStatus outputStatus;
    // The output may lie inside the folder being packed. Device and file number identify it below
    // however its path is spelled.
    const bool outputExists = plat::GetPathStatus(outputPath, outputStatus);

    // Relative names with '\' separators, as the reader looks them up. Links to files are packed
    // as the file; links to folders are not entered.
    std::vector<std::pair<std::string, std::string>> files;
    // Folders still to visit, relative to root: empty for the root itself, otherwise ending in
    // '/'.
    std::vector<std::string> folders = {""};
    while (!folders.empty()) {
        const std::string relative = std::move(folders.back());
        folders.pop_back();
        std::vector<std::string> names;
        if (!plat::ListFolder(root + relative, names)) {
            error = "cannot list " + root + relative;
            return false;
        }
        for (const std::string& name : names) {
            const std::string path = root + relative + name;
            plat::PathStatus st;
            if (!plat::GetPathStatus(path, st))
                continue;
            if (st.isDirectory) {
                // Skipping applies at the top level alone: "save" leaves out save/ but not
                // data/save/.
                const bool skipped = relative.empty() &&
                                     std::any_of(skipFolders.begin(), skipFolders.end(), [&](const std::string& skip) {
                                         return ::strcasecmp(skip.c_str(), name.c_str()) == 0;
                                     });
                // Not entering linked folders also keeps a link to a parent from making the walk
                // endless.
                if (!st.isLink && !skipped)
                    folders.push_back(relative + name + '/');
                continue;
            }
            const bool isOutput =
                outputExists && st.device == outputStatus.device && st.fileNumber == outputStatus.fileNumber;
            if (!st.isRegularFile || isOutput)
                continue;
            std::string packedName = relative + name;
            std::replace(packedName.begin(), packedName.end(), '/', '\\');
            files.emplace_back(std::move(packedName), path);
        }
    }
    std::sort(files.begin(), files.end());

    PakWriter writer;
    for (const auto& [name, path] : files) {
        std::vector<uint8_t> data;
        // Any failure returns before WriteTo, so an existing output file stays as it was.
        if (!plat::ReadWholeFile(path, data)) {
            error = "cannot read " + path;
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
