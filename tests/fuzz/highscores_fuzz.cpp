// Any "scoreslists.dat" must read without harm; ten rows read, and they write back to bytes
// that read the same. Inserting keeps ten rows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/shell/save/HighScoreLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HighScoreList list;
    if (!list.FromBytes(std::vector<uint8_t>(data, data + size)))
        return 0;
    if (list.rows.size() != HighScoreList::kRowCount)
        std::abort();
    const std::vector<uint8_t> written = list.ToBytes();
    HighScoreList again;
    if (!again.FromBytes(written) || again.ToBytes() != written)
        std::abort();
    // A file's rows need not be in order; Insert still answers as FindRank does.
    const int32_t score = list.rows[HighScoreList::kRowCount - 1].score;
    const int expected = list.FindRank(score);
    const int rank = list.Insert("New", 1, score);
    if (rank != expected || list.rows.size() != HighScoreList::kRowCount ||
        (rank >= 0 && list.rows[static_cast<size_t>(rank)].score != score))
        std::abort();
    return 0;
}
