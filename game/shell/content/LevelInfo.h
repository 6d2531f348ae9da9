// One level of a habitat as a value record: its matching rule, goals, features and settings.
// The habitat keeps the tables' records; a running level plays on its own copy.
#pragma once

#include <string>
#include <vector>

class Creature;
class HabitatRegistry;
class SaveReader;
class SaveWriter;

// The matching rule of a level.
enum GameMode { FoodChain = 0, MatchSame = 1, MatchPairs = 2, MatchSearch = 3 };

// Whether a chain the player makes counts toward the level's goals: a pair or a find does. On
// food chain and same kind levels chains only score; the goals move when the bonus frame fills
// with one creature and its tiles resolve as a chain of their own.
inline bool PlayerChainsCountTowardGoals(GameMode mode) { return mode == MatchPairs || mode == MatchSearch; }
// Whether the level places the bonus frame.
inline bool HasBonusFrame(GameMode mode) { return mode == FoodChain || mode == MatchSame; }

// Random feature events of a level.
enum FeatureKind { FeatureGoldenSpider = 0, FeatureGoldenMonkey = 1 };

// A count of 0 or more is still to be collected; -1 only lets the creature onto the board.
constexpr int kOnBoardOnly = -1;

struct Goal {
    Creature* creature = nullptr;  // may be null (a saved goal whose creature is gone)
    int count = 0;
};

class LevelInfo {
public:
    void AddGoal(Creature* creature, int count);
    void AddFeature(int kind, int percent);

    int GetGoalCount() const { return static_cast<int>(goals.size()); }
    Goal GetGoal(int i) const;
    // -1 (not counted) where no initial count was taken for goal i.
    int GetInitialCount(int i) const;

    // Lowers the first counted goal of the creature; false when there is none or it is at 0.
    bool DecrementGoal(const Creature* creature);
    bool AllGoalsMet() const;
    // Meets every counted goal; entries only on the board (-1) stay out of the goals.
    void ClearGoalCounts();
    void MarkGoalCreatures() const;
    void SnapshotInitialCounts();

    int GetAveragePercentDone() const;
    int GetCollectedTotal() const;

    // Only while the session is playing (state 5): may start a feature event (state 8).
    void RollFeatureEvent(int& sessionState, int& outKind) const;

    // The record as the profiles file keeps it. Read replaces this record; goal creatures are
    // looked up by name in the habitat and stay null when not found. False when the data ran
    // out or a count did not fit.
    void Write(SaveWriter& out) const;
    bool Read(SaveReader& in, const std::string& habitatName, const HabitatRegistry& registry);

    std::vector<int> featureKinds;
    std::vector<int> featurePercents;  // same positions as featureKinds
    int mode = FoodChain;
    bool available = false;
    int reservedA = -1;
    int reservedB = 0;
    int index = -1;
    int toolSetting = -1;  // negative: no torch or water tools in this level
    int plateKind = -1;    // -1 none, 0 copper, 1 silver, 2 golden
    int survivorPercent = 0;
    int patternLimit = 1;
    std::vector<int> initialCounts;  // same positions as goals
    std::vector<Goal> goals;
};

constexpr int kSessionPlaying = 5;
constexpr int kSessionFeatureEvent = 8;
