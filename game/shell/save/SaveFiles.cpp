#include "game/shell/save/SaveFiles.h"

#include <cerrno>

#include "framework/core/PathUtils.h"
#include "platform/FileSystem.h"
#include "platform/KeptCopies.h"

SaveReadStatus PlatformSaveFiles::ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    mLastReadFailure.clear();
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    if (found.empty())
        return SaveReadStatus::Missing;
    int error = 0;
    switch (plat::ReadWholeFile(found, kMaxFileBytes, bytes, &error)) {
    case plat::WholeFileStatus::Read:
        return SaveReadStatus::Read;
    case plat::WholeFileStatus::Missing:
        return SaveReadStatus::Missing;
    case plat::WholeFileStatus::NotAFile:
        mLastReadFailure = "it is not a regular file";
        break;
    case plat::WholeFileStatus::TooLarge:
        mLastReadFailure = "it is larger than any save file can be";
        break;
    case plat::WholeFileStatus::Unreadable:
        mLastReadFailure = plat::SystemErrorText(error);
        break;
    }
    return SaveReadStatus::Unreadable;
}

bool PlatformSaveFiles::MoveAside(const std::string& path, const std::string& keptPath)
{
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    return !found.empty() && plat::MoveWithoutReplacing(found, keptPath);
}

bool PlatformSaveFiles::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    mLastFailure = SaveWriteFailure();
    if (plat::ReplaceFileThroughLink(path, bytes.data(), bytes.size(), 0600, &mLastFailure.reason))
        return true;
    // Through a link too: the file it leads to is the previous save, and stays as it was.
    plat::PathStatus previous;
    mLastFailure.previousKept = plat::GetPathStatus(plat::ToNativePath(path), previous) && previous.isRegularFile;
    return false;
}

std::string GetSaveFolder()
{
    // The data folder is kept with Windows separators; the save folder is used as a disk path.
    // Without a data folder (no home) there is none, rather than one where the program stands.
    const std::string data = Quor::GetAppDataPath();
    return data.empty() ? std::string() : plat::ToNativePath(data + "SaveData/");
}

bool SetUpSaveFolder(const std::string& folder, std::string* const reason)
{
    // The folder is the user's own (0700); nothing is opened to other users.
    if (plat::MakeDirectories(folder, 0700) && Quor::AllowEveryoneAccess(folder))
        return true;
    const int error = errno;
    if (reason == nullptr)
        return false;
    std::string bare = plat::ToNativePath(folder);
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    plat::PathStatus status;
    if (folder.empty())
        *reason = "there is no home folder to keep saves in";
    else if (plat::GetPathStatus(bare, status) && !status.isDirectory)
        *reason = "something that is not a folder stands in its place";
    else
        *reason = plat::SystemErrorText(error != 0 ? error : EACCES);
    return false;
}

std::string SaveFolderErrorText(const std::string& folder, const std::string& reason)
{
    std::string text = "No full access to Data folder, no save game will be available !";
    if (folder.empty())
        return text + "\n\n" + (reason.empty() ? "There is no data folder." : reason);
    return text + "\n\n" + folder + " cannot be written" + (reason.empty() ? "." : ": " + reason + ".");
}

std::string SaveFileErrorText(const std::string& folder, const std::string& fileName, const DamagedFileCopy& copy)
{
    const std::string path = folder + fileName;
    std::string text = "Could not read contents of " + fileName + "\n\n";
    if (copy.unreadable)
        text += path + " could not be read" + (copy.readFailure.empty() ? "." : ": " + copy.readFailure + ".");
    else
        text += path + " is damaged.";
    if (copy.path.empty())
        return text + "\nNo copy of it could be kept in " + folder +
               " (at most five are kept, .bad to .bad.5); the next save replaces it.";
    return text + (copy.unreadable ? "\nIt was moved to " : "\nA copy of it is kept as ") + copy.path +
           "; the game starts that file afresh.";
}

std::string SaveFileWriteErrorText(const std::string& path, const SaveWriteFailure& failure)
{
    // The player's file at that path was never touched: only its name says which save it was.
    if (failure.playedBack)
        return "In the recorded run of this demo, " + path.substr(path.find_last_of('/') + 1) +
               " could not be saved. The playback saves nothing.";
    std::string text = "Could not save " + path;
    if (!failure.reason.empty())
        text += ": " + failure.reason;
    text += ".";
    if (failure.previousKept)
        text += " The previous save is kept.";
    return text;
}

std::string KeepDamagedCopy(SaveFileStore& store, const std::string& path, const std::vector<uint8_t>& bytes,
                            bool* const alreadyKept)
{
    std::vector<uint8_t> kept;
    const auto look = [&](const std::string& slot) {
        switch (store.ReadFile(slot, kept)) {
        case SaveReadStatus::Missing:
            return plat::KeptCopySlot::Free;
        case SaveReadStatus::Read:
            return kept == bytes ? plat::KeptCopySlot::Same : plat::KeptCopySlot::Taken;
        case SaveReadStatus::Unreadable:
            break;
        }
        return plat::KeptCopySlot::Taken;
    };
    bool sameKept = false;
    const std::string slot = plat::ChooseKeptCopyPath(path, look, sameKept);
    if (alreadyKept)
        *alreadyKept = sameKept;
    if (sameKept || (!slot.empty() && store.ReplaceFile(slot, bytes)))
        return slot;
    return std::string();
}

std::string MoveDamagedAside(SaveFileStore& store, const std::string& path)
{
    // Nothing of the file can be read, so nothing can be compared: it takes the next free name.
    std::vector<uint8_t> scratch;
    const auto look = [&](const std::string& slot) {
        return store.ReadFile(slot, scratch) == SaveReadStatus::Missing ? plat::KeptCopySlot::Free
                                                                        : plat::KeptCopySlot::Taken;
    };
    bool sameKept = false;
    const std::string slot = plat::ChooseKeptCopyPath(path, look, sameKept);
    return !slot.empty() && store.MoveAside(path, slot) ? slot : std::string();
}

void RemoveStaleSaveTemporaries(const std::string& folder, const std::vector<std::string>& fileNames)
{
    std::vector<std::string> names;
    for (const std::string& name : fileNames) {
        names.push_back(name);
        for (int number = 1; number <= plat::kKeptCopyLimit; ++number)
            names.push_back(plat::KeptCopyPath(name, number));
    }
    plat::RemoveStaleReplaceTemporaries(folder, names);
}

SaveFileState LoadSaveFile(SaveFileStore& store, const std::string& folder, const std::string& fileName,
                           const std::function<bool(const std::vector<uint8_t>&)>& parse, DamagedFileCopy* const copy)
{
    const std::string path = folder + fileName;
    DamagedFileCopy ignored;
    DamagedFileCopy& kept = copy ? *copy : ignored;
    kept = DamagedFileCopy();
    std::vector<uint8_t> bytes;
    switch (store.ReadFile(path, bytes)) {
    case SaveReadStatus::Missing:
        return SaveFileState::Missing;
    case SaveReadStatus::Unreadable:
        // Nothing of it could be copied: the file itself goes aside, so the next save cannot
        // overwrite what the player had. Why it could not be read is taken before the look for a
        // free name reads again.
        kept.unreadable = true;
        kept.readFailure = store.LastReadFailure();
        kept.path = MoveDamagedAside(store, path);
        return SaveFileState::Damaged;
    case SaveReadStatus::Read:
        break;
    }
    if (parse(bytes))
        return SaveFileState::Loaded;
    // Keep what the player had for inspection or repair; the next save replaces the original.
    kept.path = KeepDamagedCopy(store, path, bytes, &kept.keptBefore);
    return SaveFileState::Damaged;
}
