// Where the three save files live and how they reach the disk. The data layer only ever reads
// a whole file or replaces a whole file, through SaveFileStore, so the application can route
// both through its own file operations; PlatformSaveFiles is the plain disk version.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class SaveReadStatus { Read, Missing, Unreadable };

// Why the last write of a store failed, as far as it can tell.
struct SaveWriteFailure {
    std::string reason;         // the system's text ("No space left on device"); empty when unknown
    bool previousKept = false;  // an earlier file stands at the path, untouched by the failed write
    // The failure is the recorded run's, read back by a playback, which writes nothing itself.
    bool playedBack = false;
};

class SaveFileStore {
public:
    virtual ~SaveFileStore() = default;
    virtual SaveReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes) = 0;
    // After a ReadFile that answered Unreadable: why, in words; empty when unknown.
    virtual std::string LastReadFailure() const { return std::string(); }
    // Either the whole new file is in place or the previous one is untouched; false on failure.
    virtual bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // After a ReplaceFile that returned false: why.
    virtual SaveWriteFailure LastWriteFailure() const { return SaveWriteFailure(); }
    // Renames the file (of whatever kind) at path to keptPath, never over anything that stands
    // there; false when it could not.
    virtual bool MoveAside(const std::string& path, const std::string& keptPath) = 0;
};

// Reads with plat::ReadWholeFile and writes with plat::ReplaceFileThroughLink (temporary file in
// the same folder, checked writes, sync, rename; a save file that is a symbolic link stays one and
// the file it leads to is replaced), files readable by the user only.
class PlatformSaveFiles : public SaveFileStore {
public:
    // No save file of ours comes near this; a larger file is refused rather than loaded.
    static constexpr uint64_t kMaxFileBytes = 16u << 20;

    SaveReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override;
    std::string LastReadFailure() const override { return mLastReadFailure; }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    SaveWriteFailure LastWriteFailure() const override { return mLastFailure; }
    bool MoveAside(const std::string& path, const std::string& keptPath) override;

private:
    std::string mLastReadFailure;
    SaveWriteFailure mLastFailure;
};

// The outcome of reading one save file. Damaged: the file was there but could not be used; the
// caller has the defaults and shows SaveFileErrorText.
enum class SaveFileState { Loaded, Missing, Damaged };

// "SaveData/" below the per-user data folder, with a trailing '/'; empty without a data folder,
// which SetUpSaveFolder refuses.
std::string GetSaveFolder();
// Creates the save folder (every missing folder 0700). False when it cannot be made or written,
// which the caller reports with SaveFolderErrorText; reason (when given) then says why.
bool SetUpSaveFolder(const std::string& folder, std::string* reason = nullptr);
// "No full access to Data folder, no save game will be available !", then the folder and why.
std::string SaveFolderErrorText(const std::string& folder, const std::string& reason);
// What the player is told when a save file could not be written: the file, the system's reason
// and, when there is one, that the previous save is kept. One line. A failure a playback read
// from its demo names only the file, as the recorded run's.
std::string SaveFileWriteErrorText(const std::string& path, const SaveWriteFailure& failure);

// Keeps the bytes read from path as its next kept copy (plat::KeptCopyPath), unless one already
// holds the same bytes (then alreadyKept, when given, is set). A kept copy is never replaced: the
// copy's path, empty when it could not be written or all the names are taken.
std::string KeepDamagedCopy(SaveFileStore& store, const std::string& path, const std::vector<uint8_t>& bytes,
                            bool* alreadyKept = nullptr);
// Moves a file that cannot be read at all to its next free kept-copy name, never over a kept copy.
// The new path; empty when it could not be moved or all the names are taken.
std::string MoveDamagedAside(SaveFileStore& store, const std::string& path);

// Removes the temporary files an interrupted save left in the folder beside the named save files
// and their kept copies; nothing else is touched.
void RemoveStaleSaveTemporaries(const std::string& folder, const std::vector<std::string>& fileNames);

// Where a damaged file went: its kept copy (empty when none could be kept, so the next save
// replaces the file), and whether that copy was there before, from an earlier read of the same
// file that no save has replaced since (the player was told then). A file that could not be read
// at all (unreadable) was moved to the copy's path, and readFailure says why, when known.
struct DamagedFileCopy {
    std::string path;
    bool keptBefore = false;
    bool unreadable = false;
    std::string readFailure;
};

// "Could not read contents of <name>", then the file's path, why it could not be used and where
// it was kept (or that no copy could be kept and the next save replaces it).
std::string SaveFileErrorText(const std::string& folder, const std::string& fileName, const DamagedFileCopy& copy);

// Reads folder + fileName and hands the bytes to parse. When parse refuses it, a copy of what
// was read is kept (KeepDamagedCopy) before the next write can replace it; a file that is there
// but cannot be read at all is moved aside (MoveDamagedAside). Either way the result is Damaged,
// and copy (when given) tells where the file went. parse must leave its target untouched (or at
// its defaults) when it returns false.
SaveFileState LoadSaveFile(SaveFileStore& store, const std::string& folder, const std::string& fileName,
                           const std::function<bool(const std::vector<uint8_t>&)>& parse,
                           DamagedFileCopy* copy = nullptr);
