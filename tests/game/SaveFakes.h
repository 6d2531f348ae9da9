// An in-memory save folder, so the save-file logic is tested without a disk: files by path,
// with switches for a file that cannot be read and for writes that fail.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/shell/save/SaveFiles.h"

class MemorySaveFiles : public SaveFileStore {
public:
    SaveReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override
    {
        bytes.clear();
        if (unreadable.count(path))
            return SaveReadStatus::Unreadable;
        const auto it = files.find(path);
        if (it == files.end())
            return SaveReadStatus::Missing;
        bytes = it->second;
        return SaveReadStatus::Read;
    }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        ++writes;
        if (failWrites) {
            lastFailed = path;
            return false;
        }
        files[path] = bytes;
        return true;
    }
    std::string LastReadFailure() const override { return readFailure; }
    SaveWriteFailure LastWriteFailure() const override { return {failReason, files.count(lastFailed) > 0}; }

    bool MoveAside(const std::string& path, const std::string& keptPath) override
    {
        const auto it = files.find(path);
        if ((it == files.end() && !unreadable.count(path)) || files.count(keptPath) || unreadable.count(keptPath))
            return false;
        if (it != files.end()) {
            files[keptPath] = it->second;
            files.erase(path);
        }
        if (unreadable.erase(path))
            unreadable.insert(keptPath);
        movedAside[path] = keptPath;
        return true;
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, std::string> movedAside;  // path to where it went
    std::set<std::string> unreadable;
    std::string readFailure;  // what LastReadFailure says
    bool failWrites = false;
    std::string failReason;  // what LastWriteFailure says
    std::string lastFailed;
    int writes = 0;
};

// Little-endian bytes of 32-bit values, for spelling out expected files.
inline std::vector<uint8_t> LongBytes(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (const int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    return bytes;
}
