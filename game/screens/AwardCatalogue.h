// The twenty awards: ten for finishing a habitat (award id = habitat index), ten for reaching a
// total in the player's statistics. Their texts, icons, targets and the order in which play
// detects them live here, so the awards screen, the new-award transition and the session agree.
#pragma once

#include <string>

#include "framework/graphics/Color.h"

namespace BriscaPHX2D {
struct Vec2;
}

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

class PlayerProfile;
struct SessionStats;

constexpr int kHabitatAwardCount = 10;
constexpr int kFirstStatAward = 10;

// The award's name or description from the string table; "not found" outside 0..19.
std::string AwardNameKey(int awardId);
std::string AwardDescriptionKey(int awardId);

// The award's icon, null outside 0..19 or while its group is not loaded.
Quor::Image* AwardIcon(int awardId);

// Half size: the icon at half scale centred on (x, y); full size: its top-left corner at (x, y).
// The caption goes below where the full-size icon would stand, in either case.
void DrawAwardIcon(int awardId, Quor::Graphics* g, float x, float y, bool halfSize, const Quor::Color& captionColor,
                   bool withCaption);
void DrawAwardIcon(int awardId, Quor::Graphics* g, const BriscaPHX2D::Vec2& position, bool halfSize,
                   const Quor::Color& captionColor, bool withCaption);

// A statistic award's counter in these stats and the total that earns it; false for a habitat
// award or an id outside 0..19.
bool GetStatAwardProgress(int awardId, const SessionStats& stats, int& counter, int& target);

// The first statistic award reached and not yet earned in the profile, in detection order
// (columns before rows, webs before bananas), or -1. Sets no flag: the award is earned when its
// screen opens, so until then every call finds the same one.
int FindEarnedStatAward(const SessionStats& stats, const PlayerProfile& profile);
