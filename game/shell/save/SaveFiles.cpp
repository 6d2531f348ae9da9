#include "game/shell/save/SaveFiles.h"

#include "framework/core/PathUtils.h"
#include "platform/FileSystem.h"
#include "platform/KeptCopies.h"

SaveReadStatus PlatformSaveFiles::ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    if (found.empty())
        return SaveReadStatus::Missing;
    plat::PathStatus st;
    if (!plat::GetPathStatus(found, st) || !st.isRegularFile || st.size > kMaxFileBytes)
        return SaveReadStatus::Unreadable;
    if (!plat::ReadWholeFile(found, bytes) || bytes.size() > kMaxFileBytes) {
        bytes.clear();
        return SaveReadStatus::Unreadable;
    }
    return SaveReadStatus::Read;
}

bool PlatformSaveFiles::MoveAside(const std::string& path, const std::string& keptPath)
{
    const std::string found = plat::FindExistingPath(plat::ToNativePath(path));
    return !found.empty() && plat::MoveWithoutReplacing(found, keptPath);
}

bool PlatformSaveFiles::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    int error = 0;
    if (plat::ReplaceFileAtomically(path, bytes.data(), bytes.size(), 0600, &error))
        return true;
    mLastFailure.reason = plat::SystemErrorText(error);
    plat::PathStatus previous;
    mLastFailure.previousKept =
        plat::GetPathStatus(plat::ToNativePath(path), previous) && previous.isRegularFile && !previous.isLink;
    return false;
}

std::string GetSaveFolder()
{
    // The data folder is kept with Windows separators; the save folder is used as a disk path.
    // Without a data folder (no home) there is none, rather than one where the program stands.
    const std::string data = Quor::GetAppDataPath();
    return data.empty() ? std::string() : plat::ToNativePath(data + "SaveData/");
}

bool SetUpSaveFolder(const std::string& folder)
{
    // The folder is the user's own (0700); nothing is opened to other users.
    return plat::MakeDirectories(folder, 0700) && Quor::AllowEveryoneAccess(folder);
}

std::string SaveFileErrorText(const std::string& fileName) { return "Could not read contents of " + fileName; }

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
        // overwrite what the player had.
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
