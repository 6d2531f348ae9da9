// The saved form of a level record inside a player profile.
#include <cstddef>

#include "game/shell/content/Creature.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/save/SaveStream.h"

namespace {
// The least space a goal can take, since an empty string still costs two bytes; Read gives it to
// GetCount. Change it together with the goal fields written below.
constexpr size_t kGoalBytes = 2 + 4 + 4;  // empty name, current count, initial count
constexpr size_t kFeatureBytes = 4 + 4;   // kind and percent
const char* const kNoCreatureName = "unknown";
}  // namespace

// Writes goals, then the fixed fields, then the optional features. Read takes the same fields in
// the same order, and nothing in the data marks them, so both must change together.
void LevelInfo::Write(SaveWriter& out) const
{
    out.PutLong(GetGoalCount());
    for (int i = 0; i < GetGoalCount(); ++i) {
        const Goal& goal = goals[static_cast<size_t>(i)];
        out.PutString(goal.creature ? goal.creature->GetName() : kNoCreatureName);
        out.PutLong(goal.count);
        out.PutLong(GetInitialCount(i));
    }
    out.PutLong(index);
    out.PutLong(reservedB);
    out.PutLong(reservedA);
    out.PutBool(available);
    out.PutLong(mode);
    out.PutLong(plateKind);
    out.PutLong(survivorPercent);
    out.PutLong(patternLimit);
    out.PutLong(toolSetting);
    // toolSetting is the last fixed field because it tells the reader whether feature lists
    // follow; at -1 the record ends here and features are not stored.
    if (toolSetting == -1)
        return;
    out.PutLong(static_cast<int>(featureKinds.size()));
    for (const int kind : featureKinds)
        out.PutLong(kind);
    // There is one percent for each kind, as the single stored count covers both lists. With three
    // kinds and two percents, the third is written as 0.
    for (size_t i = 0; i < featureKinds.size(); ++i)
        out.PutLong(i < featurePercents.size() ? featurePercents[i] : 0);
}

// Fills a local record and assigns it only on success, so a failed read leaves this level
// unchanged.
bool LevelInfo::Read(SaveReader& in, const std::string& habitatName, const HabitatRegistry& registry)
{
    LevelInfo read;
    const int goalCount = in.GetCount(kGoalBytes);
    for (int i = 0; i < goalCount && !in.Failed(); ++i) {
        const std::string name = in.GetString();
        const int count = in.GetLong();
        const int initial = in.GetLong();
        // A name the registry cannot find does not fail the read; a goal left without a creature
        // is caught later, when the profile checks its saved game.
        read.AddGoal(registry.FindCreature(habitatName, name), count);
        read.initialCounts.push_back(initial);
    }
    read.index = in.GetLong();
    read.reservedB = in.GetLong();
    read.reservedA = in.GetLong();
    read.available = in.GetBool();
    read.mode = in.GetLong();
    read.plateKind = in.GetLong();
    read.survivorPercent = in.GetLong();
    read.patternLimit = in.GetLong();
    read.toolSetting = in.GetLong();
    if (read.toolSetting != -1 && !in.Failed()) {
        const int featureCount = in.GetCount(kFeatureBytes);
        read.featureKinds.resize(static_cast<size_t>(featureCount));
        read.featurePercents.resize(static_cast<size_t>(featureCount));
        for (int& kind : read.featureKinds)
            kind = in.GetLong();
        for (int& percent : read.featurePercents)
            percent = in.GetLong();
    }
    if (in.Failed())
        return false;
    *this = read;
    return true;
}
