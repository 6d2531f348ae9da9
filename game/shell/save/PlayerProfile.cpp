/*
 * Holds a player's progress and moves it between the running game and the save stream. SaveBoard
 * copies the live board into the profile, and Write then stores everything as one unmarked
 * sequence that Read must take back in the same order. Read separates two kinds of trouble: a
 * stream that cannot be read yields no profile, while a readable one whose saved game does not fit
 * the current habitats keeps the player's score, statistics and awards and loses only that game.
 * Range checks happen after reading, in SavedGameResolves, so values straight from ReadSavedGame
 * are not yet fit for use as indices.
 */
#include "game/shell/save/PlayerProfile.h"

#include <algorithm>

#include "game/play/GameBoard.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/SaveStream.h"

namespace {

constexpr int kLastPatternKind = 8;
constexpr int kLastGameMode = MatchSearch;
constexpr int kLastTileLock = 2;
// The lowest cell status accepted from a file, one below the -1 that Reset fills in.
constexpr int kClearedCell = -2;

bool InRange(const int value, const int low, const int high) { return value >= low && value <= high; }

// The two marker names stand for cells without a tile; any other name must belong to this habitat.
bool CellNameResolves(const Habitat& habitat, const std::string& name)
{
    return name == SavedTile::kNoTile || name == SavedTile::kNeverSaved || habitat.FindCreatureByName(name) != nullptr;
}

bool LevelResolves(const LevelInfo& level)
{
    for (const Goal& goal : level.goals)
        if (!goal.creature)
            return false;
    // Relies on FoodChain being the first and MatchSearch the last game mode in the enumeration. A
    // plate kind of -1 is accepted too.
    return InRange(level.mode, FoodChain, kLastGameMode) && InRange(level.plateKind, -1, kPlateKindCount - 1);
}

// Checks every stored number that has a limited range, and stops at the first that is out of it.
bool BoardResolves(const PlayerProfile& profile, const Habitat& habitat)
{
    for (const SavedTile& tile : profile.board) {
        if (!CellNameResolves(habitat, tile.creatureName))
            return false;
        // An empty cell keeps whatever its other fields held before; only tiles are restored.
        const bool holdsTile = tile.creatureName != SavedTile::kNoTile && tile.creatureName != SavedTile::kNeverSaved;
        if (holdsTile && (!InRange(tile.variant, 0, 1) || !InRange(tile.lock, -1, kLastTileLock)))
            return false;
    }
    if (!InRange(profile.bonusPatternKind, -1, kLastPatternKind) ||
        !InRange(profile.bonusPatternAnchor, -1, kBoardCells - 1))
        return false;
    // Unlike the anchor, a scattered cell has no -1 value: each must be a real board cell.
    for (const int32_t cell : profile.scatteredCells)
        if (!InRange(cell, 0, kBoardCells - 1))
            return false;
    for (const int32_t status : profile.cellStatuses)
        if (!InRange(status, kClearedCell, kPlateKindCount - 1))
            return false;
    return true;
}

// The six totals, which survive a new adventure.
void CopyTotals(const SessionStats& from, SessionStats& to)
{
    to.masterCombos = from.masterCombos;
    to.columnBonuses = from.columnBonuses;
    to.rowBonuses = from.rowBonuses;
    to.websBurnt = from.websBurnt;
    to.bananasWashed = from.bananasWashed;
    to.miniGamesWon = from.miniGamesWon;
}

}  // namespace

// Kinds 6, 7 and 8 have 2, 3 and 4 scattered cells; any other kind has none.
int ScatteredCellCount(const int bonusPatternKind)
{
    return bonusPatternKind >= 6 && bonusPatternKind <= kLastPatternKind ? bonusPatternKind - 4 : 0;
}

// The order of this list is the file format. ReadSessionStats repeats it through pointers, so a
// new or moved value must change in both.
void WriteSessionStats(SaveWriter& out, const SessionStats& stats)
{
    for (const int32_t value : {stats.biggestCombo, stats.spare, stats.combosCreated, stats.pairsMatched,
                                stats.speciesCollected, stats.masterCombos, stats.columnBonuses, stats.rowBonuses,
                                stats.websBurnt, stats.bananasWashed, stats.miniGamesWon})
        out.PutLong(value);
}

void ReadSessionStats(SaveReader& in, SessionStats& stats)
{
    for (int32_t* const value : {&stats.biggestCombo, &stats.spare, &stats.combosCreated, &stats.pairsMatched,
                                 &stats.speciesCollected, &stats.masterCombos, &stats.columnBonuses, &stats.rowBonuses,
                                 &stats.websBurnt, &stats.bananasWashed, &stats.miniGamesWon})
        *value = in.GetLong();
}

PlayerProfile::PlayerProfile(const std::string& profileName) : name(profileName) { Reset(true); }

// A reset that is not full serves a new adventure: the totals go back in after the wipe and the
// awards are not touched.
void PlayerProfile::Reset(const bool full)
{
    // Every counter starts over; only a full reset also forgets the six totals and the awards.
    const SessionStats kept = stats;
    stats = SessionStats{};
    if (full)
        awards.fill(false);
    else
        CopyTotals(kept, stats);
    habitatName = "Amazon";
    score = 0;
    // -1 is a valid level index, meaning the habitat's first level, and lies within the range
    // accepted when loading.
    levelIndex = -1;
    finishedHabitat = -1;
    adventuresStarted = 0;
    habitatGoalProgress = 0;
    torchStock = 0;
    waterStock = 0;
    shuffleStock = 0;
    survivor = false;
    tutorialSeen.fill(false);
    plateBonusGiven.fill(false);
    cellStatuses.fill(-1);
}

// Takes over the five values of the current adventure one by one and the six totals through
// CopyTotals.
void PlayerProfile::StoreStats(const SessionStats& from)
{
    stats.biggestCombo = from.biggestCombo;
    stats.spare = from.spare;
    stats.combosCreated = from.combosCreated;
    stats.pairsMatched = from.pairsMatched;
    stats.speciesCollected = from.speciesCollected;
    CopyTotals(from, stats);
}

// combosCreated goes over in both cases, although it is not one of the values CopyTotals handles.
void PlayerProfile::CopyStatsTo(SessionStats& to, const bool onlyTotals) const
{
    to.combosCreated = stats.combosCreated;
    CopyTotals(stats, to);
    if (onlyTotals)
        return;
    to.biggestCombo = stats.biggestCombo;
    to.spare = stats.spare;
    to.pairsMatched = stats.pairsMatched;
    to.speciesCollected = stats.speciesCollected;
}

// An index outside the tutorial list is ignored, which keeps the array access within bounds.
void PlayerProfile::MarkTutorialSeen(const int index)
{
    if (InRange(index, 0, kTutorialCount - 1))
        tutorialSeen[static_cast<size_t>(index)] = true;
}

void PlayerProfile::ClearTutorialSeen() { tutorialSeen.fill(false); }

// Takes a snapshot of the board; later moves do not reach the profile until this is called again.
void PlayerProfile::SaveBoard(const GameBoard& gameBoard)
{
    for (int k = 0; k < kBoardCells; ++k)
        board[static_cast<size_t>(k)] = gameBoard.SavedCell(k);
    bonusPatternKind = gameBoard.mPatternKind;
    bonusPatternAnchor = gameBoard.mPatternAnchor;
    // assign replaces the old list, so its length follows the live board; WriteSavedGame checks
    // that length against the pattern kind.
    scatteredCells.assign(gameBoard.mPatternCells.begin(), gameBoard.mPatternCells.end());
    // std::copy checks no bounds, so the profile's arrays must be at least as long as the board's.
    std::copy(gameBoard.mCellStatus.begin(), gameBoard.mCellStatus.end(), cellStatuses.begin());
    std::copy(gameBoard.mPlateBonusGiven.begin(), gameBoard.mPlateBonusGiven.end(), plateBonusGiven.begin());
}

void PlayerProfile::WriteSavedGame(SaveWriter& out) const
{
    for (const SavedTile& tile : board) {
        out.PutString(tile.creatureName);
        out.PutLong(tile.mark);
        out.PutLong(tile.variant);
        out.PutLong(tile.foodLevel);
        out.PutLong(tile.lock);
        out.PutBool(tile.rescued);
        out.PutBool(tile.infected);
        out.PutBool(tile.searchTarget);
    }
    // The reader takes exactly kind - 4 cells after a scattered kind, so exactly that many are
    // written; a list too short for its kind cannot be restored and is stored as no pattern.
    const size_t cellCount = static_cast<size_t>(ScatteredCellCount(bonusPatternKind));
    // Kind 7 needs three cells: with only two in the list, -1 is written and no cells follow.
    // Kinds without scattered cells need none and so pass.
    const bool patternFits = scatteredCells.size() >= cellCount;
    out.PutLong(patternFits ? bonusPatternKind : -1);
    if (patternFits)
        for (size_t i = 0; i < cellCount; ++i)
            out.PutLong(scatteredCells[i]);
    for (const int32_t status : cellStatuses)
        out.PutLong(status);
    for (const bool given : plateBonusGiven)
        out.PutBool(given);
    out.PutLong(bonusPatternAnchor);
}

// Overwrites the board and pattern fields in place with no range checks; a failed stream is
// noticed by the caller.
void PlayerProfile::ReadSavedGame(SaveReader& in)
{
    for (SavedTile& tile : board) {
        tile.creatureName = in.GetString();
        tile.mark = in.GetLong();
        tile.variant = in.GetLong();
        tile.foodLevel = in.GetLong();
        tile.lock = in.GetLong();
        tile.rescued = in.GetBool();
        tile.infected = in.GetBool();
        tile.searchTarget = in.GetBool();
    }
    bonusPatternKind = in.GetLong();
    // The kind is still unchecked here, but a wild value gives a size of 0, so at most four cells
    // are ever made.
    scatteredCells.resize(static_cast<size_t>(ScatteredCellCount(bonusPatternKind)));
    for (int32_t& cell : scatteredCells)
        cell = in.GetLong();
    for (int32_t& status : cellStatuses)
        status = in.GetLong();
    for (bool& given : plateBonusGiven)
        given = in.GetBool();
    bonusPatternAnchor = in.GetLong();
}

// The level comes after habitatName because Read needs that name to look up the level's creatures.
void PlayerProfile::Write(SaveWriter& out) const
{
    out.PutString(name);
    out.PutLong(adventuresStarted);
    out.PutLong(score);
    out.PutString(habitatName);
    for (const int32_t value : {levelIndex, habitatGoalProgress, finishedHabitat, torchStock, waterStock, shuffleStock})
        out.PutLong(value);
    level.Write(out);
    WriteSessionStats(out, stats);
    WriteSavedGame(out);
    for (const bool seen : tutorialSeen)
        out.PutBool(seen);
    for (const bool earned : awards)
        out.PutBool(earned);
}

// The caller owns the result. Null means the stream failed; a saved game that no longer fits is
// dropped and the profile is still returned.
std::unique_ptr<PlayerProfile> PlayerProfile::Read(SaveReader& in, const HabitatRegistry& registry)
{
    auto profile = std::make_unique<PlayerProfile>(in.GetString());
    profile->adventuresStarted = in.GetLong();
    profile->score = in.GetLong();
    profile->habitatName = in.GetString();
    for (int32_t* const value : {&profile->levelIndex, &profile->habitatGoalProgress, &profile->finishedHabitat,
                                 &profile->torchStock, &profile->waterStock, &profile->shuffleStock})
        *value = in.GetLong();
    // If this fails, the reads below still run, but the profile is discarded before anything uses
    // them.
    const bool levelRead = !in.Failed() && profile->level.Read(in, profile->habitatName, registry);
    ReadSessionStats(in, profile->stats);
    profile->ReadSavedGame(in);
    for (bool& seen : profile->tutorialSeen)
        seen = in.GetBool();
    for (bool& earned : profile->awards)
        earned = in.GetBool();
    if (!levelRead || in.Failed())
        return nullptr;
    if (!profile->SavedGameResolves(registry)) {
        // Only a game the player could have continued is a loss; a finished adventure never
        // resolves (its habitat is the no-game mark) and loses nothing here.
        profile->savedGameDropped = profile->adventuresStarted >= 1 && profile->habitatName != kNoSavedHabitat;
        profile->DropSavedGame(registry);
    }
    return profile;
}

// A missing habitat is tested first, since both the level range and the creature names depend on
// it.
bool PlayerProfile::SavedGameResolves(const HabitatRegistry& registry) const
{
    const Habitat* const habitat = registry.GetHabitat(habitatName);
    if (!habitat)
        return false;
    // With nine levels, the accepted indices are -1 to 8.
    return InRange(levelIndex, -1, static_cast<int>(habitat->levels.size()) - 1) && LevelResolves(level) &&
           BoardResolves(*this, *habitat);
}

// Resets the game to the start of a level while keeping as much of the position as is valid. A bad
// board in a known habitat with a valid index keeps both, so play resumes at that level.
void PlayerProfile::DropSavedGame(const HabitatRegistry& registry)
{
    const PlayerProfile fresh(name);
    const Habitat* const habitat = registry.GetHabitat(habitatName);
    if (!habitat) {
        // A finished adventure keeps its mark, or the next run would offer it to continue.
        if (habitatName != kNoSavedHabitat)
            habitatName = fresh.habitatName;
        habitatGoalProgress = fresh.habitatGoalProgress;
        levelIndex = fresh.levelIndex;
    } else if (!InRange(levelIndex, -1, static_cast<int>(habitat->levels.size()) - 1)) {
        // The habitat still exists but the level does not, so the adventure goes back to the
        // habitat's first level.
        levelIndex = fresh.levelIndex;
    }
    // Everything tied to the dropped board goes together, as a pattern or cell status left over
    // would describe a board that is gone.
    level = fresh.level;
    bonusPatternKind = fresh.bonusPatternKind;
    bonusPatternAnchor = fresh.bonusPatternAnchor;
    survivor = fresh.survivor;
    board = fresh.board;
    scatteredCells = fresh.scatteredCells;
    cellStatuses = fresh.cellStatuses;
    plateBonusGiven = fresh.plateBonusGiven;
}
