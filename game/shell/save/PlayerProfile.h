// One player's record: name, where the adventure stands, power-item stocks, kept statistics,
// the snapshot of an interrupted board, tutorial pages seen and awards earned. The profile list
// writes all profiles as one file, each in the order of PlayerProfile::Write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/content/LevelInfo.h"

class GameBoard;
class HabitatRegistry;
class SaveReader;
class SaveWriter;

constexpr int kBoardColumns = 6;
constexpr int kBoardCells = 36;  // cell index = column + 6 x row, row 0 at the top
constexpr int kAwardCount = 20;
constexpr int kTutorialCount = 18;
constexpr int kPlateKindCount = 3;  // copper, silver, golden

// The running game's counters. The profile keeps all but miniGameScore, levelCombos and
// levelPlayerChains.
struct SessionStats {
    int32_t miniGameScore = 0;
    int32_t speciesCollected = 0;
    int32_t spare = 0;  // never changed by the game, kept like the others
    int32_t combosCreated = 0;
    int32_t biggestCombo = 0;
    int32_t pairsMatched = 0;
    int32_t levelCombos = 0;
    int32_t levelPlayerChains = 0;
    int32_t masterCombos = 0;
    int32_t columnBonuses = 0;
    int32_t rowBonuses = 0;
    int32_t websBurnt = 0;
    int32_t bananasWashed = 0;
    int32_t miniGamesWon = 0;
};

// The kept counters, 11 values: the five counters, then the six totals.
void WriteSessionStats(SaveWriter& out, const SessionStats& stats);
void ReadSessionStats(SaveReader& in, SessionStats& stats);

// One cell of a stored board.
struct SavedTile {
    static constexpr const char* kNoTile = "null";      // an empty cell
    static constexpr const char* kNeverSaved = "none";  // a board never stored

    std::string creatureName = kNeverSaved;
    int32_t foodLevel = -1;
    int32_t mark = -1;
    int32_t variant = -1;  // 0 or 1 on a stored tile
    int32_t lock = -1;     // TileLock: -1 none, 0 web, 1 bananas, 2 cage
    bool rescued = false;
    bool infected = false;
    bool searchTarget = false;
};

class PlayerProfile {
public:
    // The habitat name of an adventure played to its end: nothing is left to continue.
    static constexpr const char* kNoSavedHabitat = "Invalid_uninitialized";

    explicit PlayerProfile(const std::string& name);

    // Starts the adventure over; full also clears the six totals and the awards. The stored
    // board's cells, the bonus pattern and the current level stay as they are.
    void Reset(bool full);
    void StoreStats(const SessionStats& stats);
    void CopyStatsTo(SessionStats& stats, bool onlyTotals) const;
    void MarkTutorialSeen(int index);  // 0..17; others are ignored
    void ClearTutorialSeen();

    // Takes the board's snapshot: its 36 cells row by row, the bonus pattern, the cell statuses
    // and the plate-bonus flags.
    void SaveBoard(const GameBoard& board);
    // The stored board: cells, pattern kind and scattered cells, cell statuses, plate flags, anchor.
    void WriteSavedGame(SaveWriter& out) const;
    void ReadSavedGame(SaveReader& in);

    // The whole record of the profiles file.
    void Write(SaveWriter& out) const;
    // Null when the data ran out or a count did not fit. A record whose saved game no longer
    // fits the habitat database comes back with the saved game dropped (see DropSavedGame).
    static std::unique_ptr<PlayerProfile> Read(SaveReader& in, const HabitatRegistry& registry);

    // Whether a continued game could be rebuilt from this record: every name resolves in the
    // habitat database and every value is one the board and session know.
    bool SavedGameResolves(const HabitatRegistry& registry) const;
    // Forgets what of a saved game cannot be restored: the saved level and its board always,
    // the habitat (with its goal progress and level index) when it is no longer in the
    // database, the level index when the habitat has no such level. The adventure's score,
    // stocks, finished habitat and count of adventures stay, so Continue restarts the level
    // instead of erasing the adventure.
    void DropSavedGame(const HabitatRegistry& registry);

    int32_t bonusPatternKind = -1;   // BonusPattern kind, -1 none
    int32_t bonusPatternAnchor = 0;  // -1 for the scattered kinds 6..8
    int32_t adventuresStarted = 0;   // above 0: there is a game to continue
    std::string name;
    std::string habitatName = "Amazon";
    LevelInfo level;
    int32_t levelIndex = -1;
    int32_t score = 0;
    int32_t habitatGoalProgress = 0;
    int32_t finishedHabitat = -1;  // habitat index + 1 of the last finished habitat
    int32_t torchStock = 0;
    int32_t waterStock = 0;
    int32_t shuffleStock = 0;
    bool survivor = false;  // not stored in the file
    // Not stored: Read had to drop a game the player could have continued (DropSavedGame), so
    // the file held more than this record keeps.
    bool savedGameDropped = false;
    SessionStats stats;
    std::array<SavedTile, kBoardCells> board;
    std::array<bool, kAwardCount> awards{};
    std::vector<int32_t> scatteredCells;            // kind - 4 cells for pattern kinds 6..8
    std::array<int32_t, kBoardCells> cellStatuses;  // plate kind under the cell, -2 once cleared
    std::array<bool, kPlateKindCount> plateBonusGiven{};
    std::array<bool, kTutorialCount> tutorialSeen{};
};

// The smallest record the profiles file can hold (empty strings, no goals, no features): name,
// ten values, the level record, statistics, the board, pattern kind, statuses, plate flags,
// anchor and the tutorial and award flags.
constexpr size_t kMinProfileBytes = (2 + 4 + 4 + 2 + 6 * 4) + (4 + 3 * 4 + 1 + 5 * 4) + 11 * 4 +
                                    kBoardCells * (2 + 4 * 4 + 3) + 4 + kBoardCells * 4 + kPlateKindCount + 4 +
                                    kTutorialCount + kAwardCount;

// The scattered cells stored for a bonus-pattern kind: kind - 4 for kinds 6..8, else none.
int ScatteredCellCount(int bonusPatternKind);
