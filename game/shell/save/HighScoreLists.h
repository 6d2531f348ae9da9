// The ten best scores of all players on this computer, kept in "scoreslists.dat": ten records
// of name, value and score, best first, no header. Three lists are held; only the first is
// read, written, shown and changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/save/SaveFiles.h"

class PlayerProfile;

struct HighScoreEntry {
    HighScoreEntry() = default;
    HighScoreEntry(const std::string& entryName, int32_t entryValue, int32_t entryScore)
        : name(entryName), value(entryValue), score(entryScore)
    {
    }

    std::string name = "Player 1";
    int32_t value = 10;  // the profile's finished-habitat number when entered; not shown
    int32_t score = 1000;
};

class HighScoreList {
public:
    static constexpr int kRowCount = 10;

    // The index of the first row whose score is lower, -1 when there is none.
    int FindRank(int32_t score) const;
    // Enters the row before the first lower score (after equal ones); the last row drops out.
    // Returns its index, or -1, changing nothing, when the score beats no row.
    int Insert(const std::string& name, int32_t value, int32_t score);
    // The player's adventure as it ended (name, finished habitats, score), entered as Insert does.
    int EnterPlayer(const PlayerProfile& profile);

    // The ten "Player 1" rows of a first start: values 13 down to 4, scores 550 down to 100.
    void SetDefaults();

    std::vector<uint8_t> ToBytes() const;  // the first ten rows
    // False, with the rows untouched, unless the bytes are exactly ten records.
    bool FromBytes(const std::vector<uint8_t>& bytes);

    std::vector<HighScoreEntry> rows;  // best first
};

// Missing or Damaged: the default rows (a damaged file is kept as "scoreslists.dat.bad"; copy
// tells where it went).
SaveFileState ReadHighScores(HighScoreList& list, SaveFileStore& store, const std::string& folder,
                             DamagedFileCopy* copy = nullptr);
// False when the file could not be replaced; the previous one is then left as it was.
bool WriteHighScores(const HighScoreList& list, SaveFileStore& store, const std::string& folder);

class HighScoreLists {
public:
    static constexpr const char* kFileName = "scoreslists.dat";

    // Reads the first list; the result says whether to show SaveFileErrorText.
    SaveFileState Load(SaveFileStore& store, const std::string& folder, DamagedFileCopy* copy = nullptr);
    bool Save(SaveFileStore& store, const std::string& folder) const;

    HighScoreList& GetList() { return mLists[0]; }
    const HighScoreList& GetList() const { return mLists[0]; }

private:
    std::array<HighScoreList, 3> mLists;
};
