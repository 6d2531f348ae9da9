/*
 * Holds the profiles and one current index, which is -1 for an empty list and a valid position
 * otherwise. Loading passes the file's bytes through LoadSaveFile to AppendFromBytes, then checks
 * the newly added profiles for dropped saved games. Adding, deleting or selecting a profile
 * changes memory only, and WriteProfiles puts the result on disk.
 */
#include "game/shell/save/ProfileList.h"

#include "game/shell/save/SaveStream.h"

// The profile must not be null, because GetNames and ToBytes use the entries unchecked.
void ProfileList::AddProfile(std::unique_ptr<PlayerProfile> profile)
{
    mProfiles.push_back(std::move(profile));
    mCurrent = GetCount() - 1;
}

// The list keeps ownership. With no profiles the index is -1, which GetProfile answers with null.
PlayerProfile* ProfileList::GetCurrentProfile() const { return GetProfile(mCurrent); }

PlayerProfile* ProfileList::GetProfile(const int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mProfiles[static_cast<size_t>(index)].get();
}

bool ProfileList::DeleteProfile(const int index)
{
    if (index >= 0 && index < GetCount())
        mProfiles.erase(mProfiles.begin() + index);
    // The position is kept, not the profile: with A, B, C and current 1, deleting 0 makes C
    // current. With current 2 the index is now past the end and becomes 0, so B.
    SetCurrentIndex(mCurrent);
    return mProfiles.empty();
}

std::vector<std::string> ProfileList::GetNames() const
{
    std::vector<std::string> names;
    for (const auto& profile : mProfiles)
        names.push_back(profile->name);
    return names;
}

void ProfileList::SetCurrentIndex(const int index)
{
    if (mProfiles.empty())
        mCurrent = -1;
    else if (index < 0 || index >= GetCount())
        mCurrent = 0;
    else
        mCurrent = index;
}

std::vector<uint8_t> ProfileList::ToBytes() const
{
    SaveWriter out;
    out.PutLong(GetCount());
    out.PutLong(mProfiles.empty() ? -1 : mCurrent);
    for (const auto& profile : mProfiles)
        profile->Write(out);
    return out.GetBytes();
}

bool ProfileList::AppendFromBytes(const std::vector<uint8_t>& bytes, const HabitatRegistry& registry)
{
    SaveReader in(bytes);
    const int count = in.GetCount(kMinProfileBytes);
    const int storedIndex = in.GetLong();
    // Profiles gather here first, so a failure in a later record leaves mProfiles unchanged.
    std::vector<std::unique_ptr<PlayerProfile>> read;
    for (int i = 0; i < count && !in.Failed(); ++i) {
        auto profile = PlayerProfile::Read(in, registry);
        if (!profile)
            return false;
        read.push_back(std::move(profile));
    }
    // Bytes left over mean the counts and the data disagree: the file is not one we wrote.
    if (in.Failed() || !in.AtEnd())
        return false;
    for (auto& profile : read)
        mProfiles.push_back(std::move(profile));
    SetCurrentIndex(storedIndex);
    return true;
}

SaveFileState ProfileList::ReadProfiles(SaveFileStore& store, const std::string& folder,
                                        const HabitatRegistry& registry, DamagedFileCopy* const copy)
{
    const int before = GetCount();
    // Cleared before loading, since a missing or refused file never reaches KeepCopyIfGamesDropped
    // and would leave an earlier read's results standing.
    mDroppedSavedGames = false;
    mDroppedGamesCopy.clear();
    mDroppedGamesKeptBefore = false;
    const SaveFileState state = LoadSaveFile(
        store, folder, kFileName,
        [&](const std::vector<uint8_t>& bytes) {
            if (!AppendFromBytes(bytes, registry))
                return false;
            KeepCopyIfGamesDropped(store, folder + kFileName, bytes, before);
            return true;
        },
        copy);
    // A file holding just count 0 and index -1 parses to its end, so LoadSaveFile calls it Loaded
    // although nothing was added.
    if (state == SaveFileState::Loaded && GetCount() == before)
        return SaveFileState::Missing;
    return state;
}

void ProfileList::KeepCopyIfGamesDropped(SaveFileStore& store, const std::string& path,
                                         const std::vector<uint8_t>& bytes, const int first)
{
    for (int i = first; i < GetCount(); ++i)
        mDroppedSavedGames = mDroppedSavedGames || GetProfile(i)->savedGameDropped;
    if (mDroppedSavedGames)
        mDroppedGamesCopy = KeepDamagedCopy(store, path, bytes, &mDroppedGamesKeptBefore);
}

bool ProfileList::WriteProfiles(SaveFileStore& store, const std::string& folder) const
{
    return store.ReplaceFile(folder + kFileName, ToBytes());
}
