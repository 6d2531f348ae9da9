// The players' profiles in creation order with the index of the current one, read and written
// as the one file "profiles.dat" in the save folder. The application object keeps one list and
// opens its screens around these operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/SaveFiles.h"

class HabitatRegistry;

class ProfileList {
public:
    static constexpr const char* kFileName = "profiles.dat";

    // Appends the profile and makes it current.
    void AddProfile(std::unique_ptr<PlayerProfile> profile);
    // Null when there is none.
    PlayerProfile* GetCurrentProfile() const;
    // Deletes that profile, keeping the order of the others; the current index stays, or
    // becomes 0 when it is now past the end, or -1 with none left. True when the list is now
    // empty, so the caller asks for a new name. Does not write the file.
    bool DeleteProfile(int index);
    // The names in list order, for the profile screen's list.
    std::vector<std::string> GetNames() const;

    int GetCount() const { return static_cast<int>(mProfiles.size()); }
    PlayerProfile* GetProfile(int index) const;
    int GetCurrentIndex() const { return mCurrent; }
    void SetCurrentIndex(int index);  // clamped: 0 when out of range with profiles, -1 without

    // The file's bytes: profile count, current index (-1 without profiles), then the profiles.
    std::vector<uint8_t> ToBytes() const;
    // Appends the file's profiles and takes its current index (clamped). False, with the list
    // untouched, when the file is cut short, a count does not fit or bytes are left over.
    bool AppendFromBytes(const std::vector<uint8_t>& bytes, const HabitatRegistry& registry);

    // Loaded only when at least one profile was read; a file without profiles is Missing (the
    // player is asked for a name), one that cannot be used is Damaged and kept aside
    // (LoadSaveFile; copy tells where it went). A file read whole whose saved games did not all
    // resolve is Loaded with those games dropped, and kept aside as it was read, since the next
    // write loses them.
    SaveFileState ReadProfiles(SaveFileStore& store, const std::string& folder, const HabitatRegistry& registry,
                               DamagedFileCopy* copy = nullptr);
    // After ReadProfiles: whether it had to drop a saved game, where the file as read was kept
    // (empty when no copy could be written), and whether that copy was there before, from an
    // earlier read of the same file that no write has replaced since.
    bool DroppedSavedGames() const { return mDroppedSavedGames; }
    const std::string& DroppedGamesCopy() const { return mDroppedGamesCopy; }
    bool DroppedGamesKeptBefore() const { return mDroppedGamesKeptBefore; }
    // Replaces the file atomically; false on failure, with the previous file left as it was.
    bool WriteProfiles(SaveFileStore& store, const std::string& folder) const;

private:
    // Keeps bytes aside when a profile read from them from index first on lost its saved game.
    void KeepCopyIfGamesDropped(SaveFileStore& store, const std::string& path, const std::vector<uint8_t>& bytes,
                                int first);

    std::vector<std::unique_ptr<PlayerProfile>> mProfiles;
    int mCurrent = -1;
    bool mDroppedSavedGames = false;
    std::string mDroppedGamesCopy;
    bool mDroppedGamesKeptBefore = false;
};
