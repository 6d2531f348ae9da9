/*
 * Maps award ids to texts, icons and statistic targets through two constant tables. kAwards is
 * indexed by id, while kStatAwards is searched from the front, so its order decides which award is
 * found first. The text and icon lookups check the id range before touching a table or a resource
 * id. FindEarnedStatAward only reads the profile, and the caller has to set the flag before the
 * search moves on to another award.
 */
#include "game/screens/AwardCatalogue.h"

#include "bscMath.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"

namespace {

constexpr const char* kNotFound = "not found";

struct AwardEntry {
    const char* nameId;
    const char* descriptionId;
};

// By award id; the icons follow the same order in the bound resources.
constexpr AwardEntry kAwards[kAwardCount] = {
    {"LBL_AWARD_AMAZON", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_GRANDCANYON", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_ALASKA", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_ARCTIC", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_EUROPE", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_DESERT", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_AFRICA", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_ASIA", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_AUSTRALIA", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_PACIFIC", "DESC_AWARD_HABITAT"},
    {"LBL_AWARD_COMBOFREAK", "DESC_AWARD_COMBOFREAK"},
    {"LBL_AWARD_COMBOKINGPIN", "DESC_AWARD_COMBOKINGPIN"},
    {"LBL_AWARD_COLLECTOR_ROOKIE", "DESC_AWARD_COLLECTOR_ROOKIE"},
    {"LBL_AWARD_COLLECTOR_PRO", "DESC_AWARD_COLLECTOR_PRO"},
    {"LBL_AWARD_COLLECTOR_EXPERT", "DESC_AWARD_COLLECTOR_EXPERT"},
    {"LBL_AWARD_GREATWALL", "DESC_AWARD_GREATWALL"},
    {"LBL_AWARD_SKYSCRAPER", "DESC_AWARD_SKYSCRAPER"},
    {"LBL_AWARD_BANANASPLITTER", "DESC_AWARD_BANANASPLITTER"},
    {"LBL_AWARD_ARACHNOBUSTER", "DESC_AWARD_ARACHNOBUSTER"},
    {"LBL_AWARD_MINIGAMEMASTER", "DESC_AWARD_MINIGAMEMASTER"},
};

// AwardIcon adds the award id to the first icon's resource id, so the icons need consecutive ids.
// With twenty awards the last must be 19 after the first. The check covers only the two ends, so
// the order in between has to be kept by hand.
static_assert(IMAGE_AWARD_MINIGAME_ID - IMAGE_AWARD_AMAZON_ID == kAwardCount - 1,
              "award icons are bound in award order");

// The counter is a pointer to a SessionStats member, so one table serves whichever stats object
// the caller passes, be it the profile's or a running session's.
struct StatAward {
    int awardId;
    int32_t SessionStats::*counter;
    int target;
};

// Detection order: a run of awards on one counter comes lowest target first.
constexpr StatAward kStatAwards[] = {
    {10, &SessionStats::combosCreated, 500}, {11, &SessionStats::combosCreated, 2000},
    {12, &SessionStats::masterCombos, 5},    {13, &SessionStats::masterCombos, 15},
    {14, &SessionStats::masterCombos, 30},   {16, &SessionStats::columnBonuses, 50},
    {15, &SessionStats::rowBonuses, 50},     {18, &SessionStats::websBurnt, 100},
    {17, &SessionStats::bananasWashed, 100}, {19, &SessionStats::miniGamesWon, 3},
};

bool IsAward(int awardId) { return awardId >= 0 && awardId < kAwardCount; }

// Without game services the id itself is returned, so callers still get a printable string.
std::string LookUp(const char* id)
{
    GameServices* services = GetGameServices();
    return services ? services->GetStrings().GetString(id) : std::string(id);
}

}  // namespace

std::string AwardNameKey(int awardId) { return IsAward(awardId) ? LookUp(kAwards[awardId].nameId) : kNotFound; }

std::string AwardDescriptionKey(int awardId)
{
    return IsAward(awardId) ? LookUp(kAwards[awardId].descriptionId) : kNotFound;
}

Quor::Image* AwardIcon(int awardId)
{
    if (!IsAward(awardId))
        return nullptr;
    return reinterpret_cast<Quor::Image*>(GetResourceById(static_cast<ResourceId>(IMAGE_AWARD_AMAZON_ID + awardId)));
}

void DrawAwardIcon(int awardId, Quor::Graphics* g, float x, float y, bool halfSize, const Quor::Color& captionColor,
                   bool withCaption)
{
    Quor::Image* icon = AwardIcon(awardId);
    // Without an icon the caption is skipped too, since its place is derived from the icon's size.
    if (!icon)
        return;
    if (halfSize) {
        Quor::Transform2D half;
        half.Scale(0.5f, 0.5f);
        // The blend mode belongs to the shared graphics object, so the earlier setting is put back
        // after the scaled draw.
        const bool wasLinear = g->mLinearBlend;
        g->SetLinearBlend(true);
        g->DrawImageTransformF(icon, half, x, y);
        g->SetLinearBlend(wasLinear);
    } else {
        g->DrawImageF(icon, x, y);
    }
    Quor::Font* font = FONT_IN_GAME_LABELS;
    if (!withCaption || !font)
        return;
    const std::string caption = AwardNameKey(awardId);
    const int width = font->StringWidth(caption);
    g->SetFont(font);
    g->SetColor(captionColor);
    // Centres the caption under the full-size icon. With x = 100, an icon 80 wide and a caption 50
    // wide, the text starts at 100 + 40 - 25 = 115.
    g->DrawTaggedString(caption, static_cast<int>(x + icon->GetWidth() / 2) - width / 2,
                        static_cast<int>(y + icon->GetHeight() + 15), width, 0);
}

void DrawAwardIcon(int awardId, Quor::Graphics* g, const BriscaPHX2D::Vec2& position, bool halfSize,
                   const Quor::Color& captionColor, bool withCaption)
{
    DrawAwardIcon(awardId, g, position.x, position.y, halfSize, captionColor, withCaption);
}

bool GetStatAwardProgress(int awardId, const SessionStats& stats, int& counter, int& target)
{
    for (const StatAward& award : kStatAwards) {
        if (award.awardId == awardId) {
            counter = stats.*award.counter;
            target = award.target;
            return true;
        }
    }
    // counter and target are left untouched here. AwardsScreen relies on that: it presets both to
    // -1, which AwardInfo reads as an award without progress.
    return false;
}

int FindEarnedStatAward(const SessionStats& stats, const PlayerProfile& profile)
{
    for (const StatAward& award : kStatAwards) {
        // With 2100 combos created and neither combo award earned, this returns 10. Once 10 is
        // flagged in the profile, the same stats give 11, because its target of 2000 is reached as
        // well.
        if (stats.*award.counter >= award.target && !profile.awards[award.awardId])
            return award.awardId;
    }
    return -1;
}
