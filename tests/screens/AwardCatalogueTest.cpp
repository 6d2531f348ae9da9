/*
 * Checks the free functions that find, name, measure and draw awards, with no awards screen around
 * them. The stat tests pair a hand-filled SessionStats with a PlayerProfile: the search answers
 * with the first award whose counter has reached its target and which the profile does not hold
 * yet, or with -1. It changes nothing itself, so a caller has to mark each find before asking
 * again. Text and icon lookups take little more than an id, so the fakes that supply strings,
 * images and fonts have to be alive before the calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/AwardCatalogue.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/ScreenFakes.h"
#include "tests/screens/AwardIcons.h"

TEST(AwardCatalogue, EachStatAwardIsFoundFromItsTargetOn)
{
    struct Case {
        int award;
        std::function<void(SessionStats&, int)> set;
        int target;
        std::vector<int> held;  // the lower awards on the same counter, already earned
    };
    const auto combos = [](SessionStats& s, int v) { s.combosCreated = v; };
    const auto masters = [](SessionStats& s, int v) { s.masterCombos = v; };
    const Case cases[] = {
        {10, combos, 500, {}},
        {11, combos, 2000, {10}},
        {12, masters, 5, {}},
        {13, masters, 15, {12}},
        {14, masters, 30, {12, 13}},
        {16, [](SessionStats& s, int v) { s.columnBonuses = v; }, 50, {}},
        {15, [](SessionStats& s, int v) { s.rowBonuses = v; }, 50, {}},
        {18, [](SessionStats& s, int v) { s.websBurnt = v; }, 100, {}},
        {17, [](SessionStats& s, int v) { s.bananasWashed = v; }, 100, {}},
        {19, [](SessionStats& s, int v) { s.miniGamesWon = v; }, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.award);
        PlayerProfile profile("Ann");
        // Without the lower awards held, 2000 combos would answer 10, because the search meets the
        // 500 target first.
        for (int id : c.held)
            profile.awards[id] = true;
        SessionStats stats;
        // One short of the target, then exactly on it: for award 10, 499 finds nothing and 500
        // finds it, so the target itself counts as reached.
        c.set(stats, c.target - 1);
        EXPECT_EQ(FindEarnedStatAward(stats, profile), -1);
        c.set(stats, c.target);
        EXPECT_EQ(FindEarnedStatAward(stats, profile), c.award);
        EXPECT_FALSE(profile.awards[c.award]);  // finding earns nothing

        // Both start at 0, which no target in the table equals, so a match shows that the call
        // wrote them.
        int counter = 0, target = 0;
        ASSERT_TRUE(GetStatAwardProgress(c.award, stats, counter, target));
        EXPECT_EQ(counter, c.target);
        EXPECT_EQ(target, c.target);
    }
}

TEST(AwardCatalogue, EarnedAwardsAreSkippedOneRunAfterAnother)
{
    PlayerProfile profile("Ann");
    SessionStats stats;
    // Each counter stands at the highest target on it, so all ten stat awards are due at once.
    stats.combosCreated = 2000;
    stats.masterCombos = 30;
    stats.columnBonuses = 50;
    stats.rowBonuses = 50;
    stats.websBurnt = 100;
    stats.bananasWashed = 100;
    stats.miniGamesWon = 3;

    // Each award in turn, as the awards screen marks it earned: columns before rows, webs before bananas.
    std::vector<int> found;
    for (int award = FindEarnedStatAward(stats, profile); award != -1; award = FindEarnedStatAward(stats, profile)) {
        // The loop ends only because each find is marked as held. If one award kept coming back,
        // this bound would stop the test at the eleventh round.
        ASSERT_LT(found.size(), 10u);
        found.push_back(award);
        profile.awards[award] = true;
    }
    EXPECT_EQ(found, (std::vector<int>{10, 11, 12, 13, 14, 16, 15, 18, 17, 19}));

    // A habitat award held changes nothing; a higher target needs its own counter.
    PlayerProfile holder("Bo");
    holder.awards[0] = true;
    holder.awards[10] = true;
    SessionStats some;
    // 1999 is past the 500 of award 10, which is held, and one short of award 11.
    some.combosCreated = 1999;
    EXPECT_EQ(FindEarnedStatAward(some, holder), -1);
    some.combosCreated = 2000;
    EXPECT_EQ(FindEarnedStatAward(some, holder), 11);
}

TEST(AwardCatalogue, TextsComeFromTheStringTableAndOutsideIdsAreNotFound)
{
    FakeGameServices app;
    app.strings.texts["LBL_AWARD_AMAZON"] = "Amazon Explorer";
    app.strings.texts["DESC_AWARD_HABITAT"] = "Finish a habitat";
    app.strings.texts["LBL_AWARD_MINIGAMEMASTER"] = "Master";
    app.strings.texts["DESC_AWARD_MINIGAMEMASTER"] = "Win three";

    // Despite their names, both functions return the text looked up in the table, not the key.
    EXPECT_EQ(AwardNameKey(0), "Amazon Explorer");
    EXPECT_EQ(AwardDescriptionKey(9), "Finish a habitat");
    EXPECT_EQ(AwardNameKey(19), "Master");
    EXPECT_EQ(AwardDescriptionKey(19), "Win three");
    // The ids on either side of the valid range 0 to 19; -1 is also what the search returns when
    // it finds nothing.
    for (int id : {-1, 20}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(AwardNameKey(id), "not found");
        EXPECT_EQ(AwardDescriptionKey(id), "not found");
        EXPECT_EQ(AwardIcon(id), nullptr);
        int counter = 0, target = 0;
        EXPECT_FALSE(GetStatAwardProgress(id, SessionStats{}, counter, target));
    }
    int counter = 0, target = 0;
    EXPECT_FALSE(GetStatAwardProgress(3, SessionStats{}, counter, target));  // habitat awards have none
}

TEST(AwardCatalogue, IconsFullSizeTopLeftHalfSizeCentredCaptionFromFullSize)
{
    BoundScreenResources bound;
    BoundAwardIcons icons;
    FakeGameServices app;
    app.strings.texts["LBL_AWARD_ASIA"] = "Asia";  // 40 wide in the fixed font
    const Quor::Color caption(10, 20, 30, 255);

    EXPECT_EQ(AwardIcon(7), &icons.icons[7]);
    for (bool half : {false, true}) {
        SCOPED_TRACE(half);
        // The label font is shared by both passes, so the caption of the first would be counted in
        // the second.
        bound.labels.mDrawn.clear();
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        DrawAwardIcon(7, &g, 100.0f, 200.0f, half, caption, true);

        ASSERT_EQ(dest.mCalls.size(), 1u);
        EXPECT_EQ(dest.mCalls[0].source, &icons.icons[7]);
        if (half) {
            // Scaled by a half about the position: it covers 42 x 40 centred there.
            EXPECT_EQ(dest.mCalls[0].op, "StretchBlt");
            // The position is the centre here: 100 - 42 / 2 = 79 and 200 - 40 / 2 = 180.
            EXPECT_EQ(dest.mCalls[0].rect, Quor::Rect(79, 180, 42, 40));
        } else {
            EXPECT_EQ(dest.mCalls[0].op, "BltF");
            EXPECT_DOUBLE_EQ(dest.mCalls[0].x1, 100.0);
            EXPECT_DOUBLE_EQ(dest.mCalls[0].y1, 200.0);
        }
        EXPECT_FALSE(g.mLinearBlend);  // put back for whatever draws next
        ASSERT_EQ(bound.labels.mDrawn.size(), 1u);
        EXPECT_EQ(bound.labels.mDrawn[0].text, "Asia");
        // The same in both passes: the middle of a full-size icon, 100 + 84 / 2 = 142, less half
        // the 40 wide text gives 122.
        EXPECT_EQ(bound.labels.mDrawn[0].x, 100 + 42 - 20);
        EXPECT_EQ(bound.labels.mDrawn[0].y, 200 + 80 + 15);
        EXPECT_EQ(bound.labels.mDrawn[0].color, caption);
    }

    bound.labels.mDrawn.clear();
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    // The last argument switches only the caption off; the icon is still drawn.
    DrawAwardIcon(7, &g, 0.0f, 0.0f, false, caption, false);
    EXPECT_EQ(dest.mCalls.size(), 1u);
    EXPECT_TRUE(bound.labels.mDrawn.empty());
}
