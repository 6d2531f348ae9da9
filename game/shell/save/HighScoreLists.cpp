/*
 * Keeps a ranked score table and turns it into a headerless run of name, value and score records
 * and back. A finished profile goes through EnterPlayer to Insert, which takes its place from
 * FindRank. Loading puts in the default rows unless the file was read whole. A list starts with no
 * rows, so it must be loaded or given defaults before scores can enter it.
 */
#include "game/shell/save/HighScoreLists.h"

#include <algorithm>

#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/SaveStream.h"

// Equal scores are passed over, so an earlier entry stays ahead. In the default table a score of
// 300 gets rank 6, just below the existing 300, while 100 gets -1.
int HighScoreList::FindRank(const int32_t score) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].score < score)
            return static_cast<int>(i);
    return -1;
}

int HighScoreList::Insert(const std::string& name, const int32_t value, const int32_t score)
{
    const int rank = FindRank(score);
    if (rank < 0)
        return -1;
    // A rank of 0 or more proves there is a row to drop. Dropping it first is fine even for rank
    // 9: nine rows remain and the insert lands at the end.
    rows.pop_back();
    rows.insert(rows.begin() + rank, HighScoreEntry(name, value, score));
    return rank;
}

int HighScoreList::EnterPlayer(const PlayerProfile& profile)
{
    return Insert(profile.name, profile.finishedHabitat, profile.score);
}

void HighScoreList::SetDefaults()
{
    rows.clear();
    for (int i = 0; i < kRowCount; ++i)
        rows.emplace_back("Player 1", 13 - i, 550 - 50 * i);
}

std::vector<uint8_t> HighScoreList::ToBytes() const
{
    SaveWriter out;
    const size_t count = std::min(rows.size(), static_cast<size_t>(kRowCount));
    for (size_t i = 0; i < count; ++i) {
        out.PutString(rows[i].name);
        out.PutLong(rows[i].value);
        out.PutLong(rows[i].score);
    }
    return out.GetBytes();
}

bool HighScoreList::FromBytes(const std::vector<uint8_t>& bytes)
{
    SaveReader in(bytes);
    // Reading into a separate vector keeps the current rows when the data turns out short or has
    // bytes left over.
    std::vector<HighScoreEntry> read(kRowCount);
    for (HighScoreEntry& row : read) {
        row.name = in.GetString();
        row.value = in.GetLong();
        row.score = in.GetLong();
    }
    if (in.Failed() || !in.AtEnd())
        return false;
    rows = std::move(read);
    return true;
}

SaveFileState ReadHighScores(HighScoreList& list, SaveFileStore& store, const std::string& folder,
                             DamagedFileCopy* const copy)
{
    const SaveFileState state = LoadSaveFile(
        store, folder, HighScoreLists::kFileName,
        [&list](const std::vector<uint8_t>& bytes) { return list.FromBytes(bytes); }, copy);
    if (state != SaveFileState::Loaded)
        list.SetDefaults();
    return state;
}

bool WriteHighScores(const HighScoreList& list, SaveFileStore& store, const std::string& folder)
{
    return store.ReplaceFile(folder + HighScoreLists::kFileName, list.ToBytes());
}

SaveFileState HighScoreLists::Load(SaveFileStore& store, const std::string& folder, DamagedFileCopy* const copy)
{
    return ReadHighScores(mLists[0], store, folder, copy);
}

bool HighScoreLists::Save(SaveFileStore& store, const std::string& folder) const
{
    return WriteHighScores(mLists[0], store, folder);
}
