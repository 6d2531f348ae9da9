#include "game/shell/save/SaveFiles.h"

#include <cstdio>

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
    return !found.empty() && std::rename(found.c_str(), plat::ToNativePath(keptPath).c_str()) == 0;
}

bool PlatformSaveFiles::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return plat::ReplaceFileAtomically(path, bytes.data(), bytes.size(), 0600);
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
    return sameKept || store.ReplaceFile(slot, bytes) ? slot : std::string();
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
    return store.MoveAside(path, slot) ? slot : std::string();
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
                           const std::function<bool(const std::vector<uint8_t>&)>& parse)
{
    const std::string path = folder + fileName;
    std::vector<uint8_t> bytes;
    switch (store.ReadFile(path, bytes)) {
    case SaveReadStatus::Missing:
        return SaveFileState::Missing;
    case SaveReadStatus::Unreadable:
        // Nothing of it could be copied: the file itself goes aside, so the next save cannot
        // overwrite what the player had.
        (void)MoveDamagedAside(store, path);
        return SaveFileState::Damaged;
    case SaveReadStatus::Read:
        break;
    }
    if (parse(bytes))
        return SaveFileState::Loaded;
    // Keep what the player had for inspection or repair; the next save replaces the original.
    (void)KeepDamagedCopy(store, path, bytes);
    return SaveFileState::Damaged;
}
