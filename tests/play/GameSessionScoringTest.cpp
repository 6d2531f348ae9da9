/*
 * Plays chains, power items and bonuses through a session built on a hand-laid board and checks
 * score, popups, counters, goals and the next state. Most tests are tables: a case names its
 * board, mode and play, and a fresh SessionRulesFixture runs it, so nothing carries over between
 * cases. Chains enter either as the player's, through Chain, or as the board's own, through
 * AutomaticChain or a bonus pattern, and the two are scored differently. The popup tests further
 * down drive ScorePopup and ScoreDigits directly and follow a popup frame by frame until it
 * expires.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/play/TutorialPages.h"
#include "game/screens/NewAwardTransition.h"
#include "tests/support/ImageFakes.h"
#include "tests/play/SessionRulesFixture.h"

namespace {

using Rows = std::vector<std::string>;
using Names = std::vector<std::string>;

// One played chain and everything it should leave behind. The popups are listed in the order they
// were added, so a number is spelled sign first and then digit by digit.
struct ScoringCase {
    const char* name;
    int mode;
    Rows rows;
    // Goal creature, as its board letter, and the count still to collect.
    std::vector<std::pair<char, int>> goals;
    std::function<void(SessionRulesFixture&)> play;
    int score;
    Names popups;
    int combos;                  // combos created
    int playerChains;            // level player chains
    // A pointer to member, so a single check in the loop can read a different counter for each
    // case.
    int SessionStats::*counter;  // one more counter the case moves
    int counterValue;
    int goalLeft;  // count left of the first goal
    int nextState;
};

}  // namespace

TEST(SessionScoring, ChainsScoreByModeLengthAndMaker)
{
    // Cells are (column, row) pairs, so this gives the first n cells of the top row.
    const auto row0 = [](int n) {
        std::vector<std::pair<int, int>> path;
        for (int c = 0; c < n; ++c)
            path.push_back({c, 0});
        return path;
    };
    // Plain MatchSame chains pay 50 a creature: 150 for three, 250 for five. A spare Z is left on
    // the board in most MatchSame cases, because taking the last one of a kind turns the chain
    // into a master combo. The goal there is H, which none of those chains holds, so its count
    // stays at 5.
    const ScoringCase cases[] = {
        {"MatchSame five",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}, {3, 0, "Z"}, {4, 0, "Z"}, {5, 5, "Z"}}),
         {{'H', 5}},
         [&](SessionRulesFixture& f) { f.Chain(row0(5)); },
         250,
         {"BIG_PLUS", "BIG_2", "BIG_5", "BIG_0"},
         1,
         1,
         &SessionStats::biggestCombo,
         5,
         5,
         SessionPlaying},
        {"MatchSame full column pays the line only",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {0, 1, "Z"}, {0, 2, "Z"}, {0, 3, "Z"}, {0, 4, "Z"}, {0, 5, "Z"}, {5, 5, "Z"}}),
         {{'H', 5}},
         [](SessionRulesFixture& f) {
             // Six creatures would make 300 at 50 each, but a full line pays its 2000 instead of
             // that and not on top of it.
             f.Chain({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
         },
         2000,
         {"CHEER_BONUS_COL", "PNT_2000"},
         1,
         1,
         &SessionStats::columnBonuses,
         1,
         5,
         SessionPlaying},
        {"MatchSame full row pays the line only",
         MatchSame,
         BoardWith({{0, 2, "Z"}, {1, 2, "Z"}, {2, 2, "Z"}, {3, 2, "Z"}, {4, 2, "Z"}, {5, 2, "Z"}, {5, 5, "Z"}}),
         {{'H', 5}},
         [](SessionRulesFixture& f) {
             f.Chain({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
         },
         2000,
         {"CHEER_BONUS_ROW", "PNT_2000"},
         1,
         1,
         &SessionStats::rowBonuses,
         1,
         5,
         SessionPlaying},
        {"MatchSame full diagonal",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {1, 1, "Z"}, {2, 2, "Z"}, {3, 3, "Z"}, {4, 4, "Z"}, {5, 5, "Z"}, {5, 0, "Z"}}),
         {{'H', 5}},
         [](SessionRulesFixture& f) {
             // The spare Z sits at (5, 0) because the diagonal uses up (5, 5). The column counter
             // must stay 0: a diagonal pays its own bonus and is not counted as a column.
             f.Chain({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
         },
         4000,
         {"CHEER_BONUS_SLOPE", "PNT_4000"},
         1,
         1,
         &SessionStats::columnBonuses,
         0,
         5,
         SessionPlaying},
        {"MatchSame taking the last of a creature is a master combo",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}}),
         {{'H', 5}},
         [&](SessionRulesFixture& f) { f.Chain(row0(3)); },
         10000,
         {"CHEER_AWESOME", "MASTERCOMBO"},
         1,
         1,
         &SessionStats::masterCombos,
         1,
         5,
         SessionMasterComboRebuild},
        {"MatchSame automatic three equal: base and bonus",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}, {5, 5, "Z"}}),
         {{'H', 5}},
         [](SessionRulesFixture& f) {
             // The board's own chain pays the base 150 plus a 5000 bonus, 5150 in all. It counts
             // as a combo but not as a player chain.
             f.AutomaticChain({0, 1, 2});
         },
         5150,
         {"BIG_PLUS", "BIG_1", "BIG_5", "BIG_0", "CHEER_FABULOUS", "COMBO_EXTRA"},
         1,
         0,
         &SessionStats::speciesCollected,
         3,
         5,
         SessionPlaying},
        {"FoodChain automatic three equal: bonus only, goals move",
         FoodChain,
         BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}}),
         {{'Z', 5}},
         [](SessionRulesFixture& f) {
             // The pattern is laid over the three Z in the top row, and RefreshBonusPattern then
             // has to find and resolve it, so both fields are set first. The base 150 is not paid
             // here, and the goal drops from 5 to 2.
             f.board->mPatternKind = PatternThreeAcross;
             f.board->mPatternAnchor = 0;
             f.session->RefreshBonusPattern();
         },
         5000,
         {"CHEER_FABULOUS", "COMBO_EXTRA"},
         1,
         0,
         &SessionStats::speciesCollected,
         3,
         2,
         SessionPlaying},
        {"FoodChain player chain leaves the goals alone",
         FoodChain,
         BoardWith({{0, 0, "L"}, {0, 1, "Z"}, {0, 2, "G"}}),
         {{'Z', 5}},
         [](SessionRulesFixture& f) {
             // The chain contains a Z, yet the goal for Z stays at 5: in FoodChain the player's
             // chains score while the board's own chains, as in the case above, move the goals.
             f.Chain({{0, 0}, {0, 1}, {0, 2}});
         },
         150,
         {"BIG_PLUS", "BIG_1", "BIG_5", "BIG_0"},
         1,
         1,
         &SessionStats::speciesCollected,
         3,
         5,
         SessionPlaying},
        {"MatchPairs pair",
         MatchPairs,
         BoardWith({{0, 0, "Z"}, {1, 0, "Zf"}}),
         {{'Z', 3}},
         [](SessionRulesFixture& f) {
             // A pair counts once towards the goal, 3 to 2, although two tiles are taken.
             f.Chain({{0, 0}, {1, 0}});
         },
         550,
         {"PNT_550"},
         1,
         1,
         &SessionStats::pairsMatched,
         1,
         2,
         SessionPlaying},
        {"MatchSearch find of a goal counts a combo",
         MatchSearch,
         BoardWith({{2, 2, "Z"}}),
         {{'Z', 3}},
         [](SessionRulesFixture& f) {
             // The mark is set before the chain, because in MatchSearch a single tile is a find
             // only when it is the target.
             f.board->TileAt(2, 2)->mSearchTarget = true;
             f.Chain({{2, 2}});
         },
         300,
         {"PNT_300"},
         1,
         1,
         &SessionStats::speciesCollected,
         1,
         2,
         SessionPlaying},
        {"MatchSearch find of no goal counts no combo",
         MatchSearch,
         BoardWith({{2, 2, "G"}}),
         {{'Z', 3}},
         [](SessionRulesFixture& f) {
             // G is a target but no goal: the find still pays 300 and counts as a player chain,
             // while the combo count and the goal stay as they were.
             f.board->TileAt(2, 2)->mSearchTarget = true;
             f.Chain({{2, 2}});
         },
         300,
         {"PNT_300"},
         0,
         1,
         &SessionStats::speciesCollected,
         1,
         3,
         SessionPlaying},
        {"first Amazon level cheers the first combo once page 5 was read",
         MatchSame,
         BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}, {5, 5, "Z"}}),
         {{'H', 5}},
         [&](SessionRulesFixture& f) {
             // The page has to be marked as read before the chain. The five-creature case above
             // does not mark it and ends without the RIGHTON popup.
             TutorialPages::MarkSeen(*f.profile, StoryPageFirstTutorial);
             f.Chain(row0(3));
         },
         150,
         {"BIG_PLUS", "BIG_1", "BIG_5", "BIG_0", "RIGHTON"},
         1,
         1,
         &SessionStats::levelCombos,
         1,
         5,
         SessionPlaying},
    };
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRulesFixture f(c.rows, c.mode, c.goals);
        c.play(f);
        EXPECT_EQ(f.session->mScore, c.score);
        EXPECT_EQ(f.PopupNames(), c.popups);
        EXPECT_EQ(f.session->mStats->combosCreated, c.combos);
        EXPECT_EQ(f.session->mStats->levelPlayerChains, c.playerChains);
        EXPECT_EQ(f.session->mStats->*c.counter, c.counterValue);
        EXPECT_EQ(f.GoalCount(0), c.goalLeft);
        EXPECT_EQ(f.session->mState, c.nextState);
        // Resolving must also empty the chain, or the next one would start with tiles from this
        // one.
        EXPECT_TRUE(f.board->GetChain().empty());
    }
}

TEST(SessionScoring, ChainsTooShortOrSingleCreaturesAreDropped)
{
    // MatchSame and FoodChain both drop two creatures, and MatchPairs drops one. The FoodChain
    // case uses a Z and a G, so it is the length that fails and not a repeated kind.
    const struct {
        int mode;
        std::vector<std::pair<int, int>> path;
    } cases[] = {
        {MatchSame, {{0, 0}, {1, 0}}},
        {MatchSame, {{0, 0}}},
        {FoodChain, {{0, 1}, {0, 2}}},
        {MatchPairs, {{0, 0}}},
    };
    for (const auto& c : cases) {
        SessionRulesFixture f(BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {0, 1, "Z"}, {0, 2, "G"}}), c.mode);
        f.Chain(c.path);
        EXPECT_EQ(f.session->mScore, 0) << c.mode;
        EXPECT_TRUE(f.session->mPopups.empty()) << c.mode;
        EXPECT_EQ(f.session->mStats->speciesCollected, 0) << c.mode;
        // A dropped chain must not start a clearing: the board stays idle and the tile keeps its
        // place.
        EXPECT_EQ(f.board->GetBoardState(), BoardIdle) << c.mode;
        EXPECT_NE(f.board->TileAt(0, 0), nullptr);
    }
}

TEST(SessionScoring, PowerItemsPayAndStockByName)
{
    // The first three stock one full use, three pieces, of their own tool. X pays more and leaves
    // the torch stock at 0.
    const struct {
        const char* token;
        int score;
        const char* popup;
        int PlayerProfile::*stock;
        int stockAfter;
    } cases[] = {
        {"T", 500, "PNT_500", &PlayerProfile::torchStock, 3},
        {"W", 500, "PNT_500", &PlayerProfile::waterStock, 3},
        {"S", 500, "PNT_500", &PlayerProfile::shuffleStock, 3},
        {"X", 900, "PNT_900", &PlayerProfile::torchStock, 0},
    };
    for (const auto& c : cases) {
        // A negative tool setting keeps the stock at 0 but must not change the score, the popup or
        // the combo count.
        for (const int toolSetting : {0, -1}) {
            SCOPED_TRACE(std::string(c.token) + " tool setting " + std::to_string(toolSetting));
            SessionRulesFixture f(BoardWith({{2, 5, c.token}}), FoodChain);
            f.session->mLevel.toolSetting = toolSetting;
            // A power item reaching the bottom row resolves on its own.
            f.board->TryAddToChain(f.board->TileAt(2, 5), FoodChain);
            f.session->ResolveChain(false, false, false);
            EXPECT_EQ(f.session->mScore, c.score);
            EXPECT_EQ(f.PopupNames(), Names{c.popup});
            EXPECT_EQ(f.profile->*c.stock, toolSetting < 0 ? 0 : c.stockAfter);
            EXPECT_EQ(f.session->mStats->combosCreated, 1);
            // An emptied cell passes, and so does one refilled with something other than the
            // torch. Null is tested first because mCreature could not be read through it.
            EXPECT_EQ(f.board->TileAt(2, 5) == nullptr || f.board->TileAt(2, 5)->mCreature != f.habitat.torch, true);
        }
    }
}

TEST(SessionScoring, MeetingTheGoalsMovesToTheNextLevelOrEndsTheHabitat)
{
    for (const bool lastLevel : {false, true}) {
        SCOPED_TRACE(lastLevel ? "last level" : "a level follows");
        SessionRulesFixture f(BoardWith({{0, 0, "Z"}, {1, 0, "Zf"}}), MatchPairs, {{'Z', 1}});
        // With level 1 already done, nothing is left to follow level 0, so meeting its goal ends
        // the habitat.
        if (lastLevel)
            f.habitat.MarkLevelDone(1);
        // Starts from a value other than 0, so the reset expected in the last-level branch can be
        // seen.
        f.session->mFrameCounter = 40;
        f.session->SetElementsHintBlink(true);
        f.Chain({{0, 0}, {1, 0}});
        // A chain has just scored, so 0 here means the level's own combo counter was cleared when
        // the level ended.
        EXPECT_EQ(f.session->mStats->levelCombos, 0);
        EXPECT_FALSE(f.habitat.levels[0].available);
        EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_AWARD_SURVIVOR_ID), 1);
        EXPECT_EQ(f.PopupNames().back(), "CHEER_GOALCOMPLETE");
        if (lastLevel) {
            EXPECT_EQ(f.session->mState, SessionHabitatGoalsMet);
            EXPECT_EQ(f.session->mFrameCounter, 0);
            EXPECT_FALSE(f.session->mRebuildBoardTiles);
            EXPECT_EQ(f.board->GetBoardState(), BoardClearing);
        } else {
            EXPECT_EQ(f.session->mState, SessionGoalsMetNextLevel);
            EXPECT_EQ(f.session->mLevel.index, 1);
            EXPECT_TRUE(f.session->mRebuildBoardTiles);
            EXPECT_FALSE(f.board->mKeepCellStatus);
            // Going on to another level clears the whole board and drops the cell statuses, while
            // the end of the habitat above uses the ordinary clearing state.
            EXPECT_EQ(f.board->GetBoardState(), BoardClearingAll);
        }
    }
}

// The chain that meets a level's goals ends Playing on its mouse-up; the habitat's tubes show its
// goals on the next frame all the same, whether a level follows or the habitat ends.
TEST(SessionScoring, TheTubesShowTheGoalsOfTheChainThatEndsALevel)
{
    for (const bool lastLevel : {false, true}) {
        SCOPED_TRACE(lastLevel ? "last level" : "a level follows");
        SessionRulesFixture f(BoardWith({{0, 0, "Z"}, {1, 0, "Zf"}}), MatchPairs, {{'Z', 1}});
        if (lastLevel)
            f.habitat.MarkLevelDone(1);
        // One frame before the chain brings the shown ratio up to date, which gives a settled
        // value to compare with.
        f.session->UpdateSmooth(1.0f);
        const float before = f.session->mHabitatProgressRatio;
        f.Chain({{0, 0}, {1, 0}});
        f.session->UpdateSmooth(1.0f);
        // Makes sure the chain really moved the habitat's progress. Without this, the equality
        // below would also hold if nothing had happened.
        EXPECT_GT(f.habitat.GetProgressRatio(), before);
        EXPECT_FLOAT_EQ(f.session->mHabitatProgressRatio, f.habitat.GetProgressRatio());
    }
}

// Shortened levels end a level with the first chain the player scores, in every mode; a chain
// that is dropped, or the board's own chain, leaves the goals open. Normal play is unchanged.
TEST(SessionScoring, WithShortLevelsTheFirstScoredChainOfThePlayerMeetsTheGoals)
{
    const struct {
        const char* what;
        bool shortLevels;
        int mode;
        std::function<void(SessionRulesFixture&)> play;
        int nextState;
    } cases[] = {
        {"same kind, scored", true, MatchSame,
         [](SessionRulesFixture& f) {
             f.Chain({{0, 0}, {1, 0}, {2, 0}});
         },
         SessionGoalsMetNextLevel},
        {"food chain, scored", true, FoodChain,
         [](SessionRulesFixture& f) {
             f.Chain({{0, 1}, {0, 2}, {0, 3}});
         },
         SessionGoalsMetNextLevel},
        {"too short, dropped", true, MatchSame,
         [](SessionRulesFixture& f) {
             f.Chain({{0, 0}, {1, 0}});
         },
         SessionPlaying},
        {"the board's own chain", true, MatchSame,
         [](SessionRulesFixture& f) {
             f.AutomaticChain({0, 1, 2});
         },
         SessionPlaying},
        {"normal play", false, MatchSame,
         [](SessionRulesFixture& f) {
             f.Chain({{0, 0}, {1, 0}, {2, 0}});
         },
         SessionPlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the chains played here holds H or M, so ordinary counting cannot meet the goals
        // and only the short-level rule can end the level. The spare Z at (5, 5) keeps the
        // MatchSame chains from becoming a master combo.
        SessionRulesFixture f(
            BoardWith({{0, 0, "Z"}, {1, 0, "Z"}, {2, 0, "Z"}, {5, 5, "Z"}, {0, 1, "L"}, {0, 2, "Z"}, {0, 3, "G"}}),
            c.mode, {{'H', 5}, {'M', 3}});
        f.session->mShortLevels = c.shortLevels;
        c.play(f);
        EXPECT_EQ(f.session->mState, c.nextState);
        // Level 0 stays current while play goes on, and a met goal has already moved the session
        // to level 1.
        EXPECT_EQ(f.session->mLevel.index, c.nextState == SessionPlaying ? 0 : 1);
    }
}

TEST(SessionScoring, ThePlateBonusOfAKindIsPaidOnce)
{
    SessionRulesFixture f(BoardWith({}), FoodChain);
    f.session->mLevel.plateKind = 1;
    f.board->ResetCellStatus();
    // Gives every cell but the last the status of a cleared plate, so the first check sits one
    // cell short of the bonus.
    for (int cell = 0; cell < BoardGeometry::kCells - 1; ++cell)
        f.board->mCellStatus[static_cast<size_t>(cell)] = -2;
    f.session->CheckPlateBonus();
    EXPECT_EQ(f.session->mScore, 0) << "a plate is left";

    f.board->mCellStatus[BoardGeometry::kCells - 1] = -2;
    // Called twice on purpose. The flag in mPlateBonusGiven, indexed by the plate kind, has to
    // stop the second payment, or the score would be 50000 with two popups and two sounds.
    f.session->CheckPlateBonus();
    f.session->CheckPlateBonus();
    EXPECT_EQ(f.session->mScore, 25000);
    EXPECT_EQ(f.PopupNames(), Names{"PLATE_SILVER_BONUS"});
    EXPECT_TRUE(f.board->mPlateBonusGiven[1]);
    EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_COMBO_MASTER_ID), 1);
}

TEST(SessionScoring, AddPopupSpellsTheAmountAndScoresIt)
{
    SessionRulesFixture f(BoardWith({}), FoodChain);
    f.session->mScore = 150000;
    // The score may go below zero: 150000 - 200000 = -50000. The row spells the amount and not the
    // new score, and each picture in it is a popup of its own.
    f.session->AddPopup(BriscaPHX2D::Vec2(400.0f, 300.0f), -200000);
    EXPECT_EQ(f.session->mScore, -50000);
    EXPECT_EQ(f.PopupNames(), (Names{"BIG_MINUS", "BIG_2", "BIG_0", "BIG_0", "BIG_0", "BIG_0", "BIG_0"}));
}

TEST(ScorePopup, NumberRowsPlaceTheSignAndEachPlace)
{
    BoundSessionPictures pictures;
    // 250 in three places about x 100: sign at 100 + 32 - 5 x 16, digits 32 apart from 100 + 32 - 48.
    const auto row = ScoreDigits::NumberRow(100.0f, 50.0f, 250, 3);
    ASSERT_EQ(row.size(), 4u);
    const Names names = {"BIG_PLUS", "BIG_2", "BIG_5", "BIG_0"};
    const float xs[] = {52.0f, 84.0f, 116.0f, 148.0f};
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(pictures.NameOf(row[i].image), names[i]) << i;
        EXPECT_FLOAT_EQ(row[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(row[i].y, 50.0f);
    }
    // Short numbers show leading zeros.
    const auto padded = ScoreDigits::NumberRow(0.0f, 0.0f, 7, 4);
    EXPECT_EQ(pictures.NameOf(padded[1].image), "BIG_0");
    EXPECT_EQ(pictures.NameOf(padded[4].image), "BIG_7");
    // Values outside 0 to 9 give null instead of reading past the digit pictures.
    EXPECT_EQ(ScoreDigits::DigitImage(10), nullptr);
    EXPECT_EQ(ScoreDigits::DigitImage(-1), nullptr);

    // The number of places does not simply follow the size of the number. 1000 gives 4 in both
    // rows, 10000 gives 3 in the chain row but 5 in the survivor row, and 100000 gives 3 in both.
    const struct {
        int points, chain, survivor;
    } places[] = {{0, 3, 3}, {150, 3, 3}, {999, 3, 3}, {1000, 4, 4}, {9999, 4, 4}, {10000, 3, 5}, {100000, 3, 3}};
    for (const auto& p : places) {
        EXPECT_EQ(ScoreDigits::ChainRowDigits(p.points), p.chain) << p.points;
        EXPECT_EQ(ScoreDigits::SurvivorRowDigits(p.points), p.survivor) << p.points;
    }
}

TEST(ScorePopup, KindsMoveFadeAndExpireOverTheirLife)
{
    // Declared before the popups that point to it, so it outlives them.
    BareImage image(80, 30);
    ScorePopup rise(&image, ScorePopup::MotionRise, 100.0f, 200.0f);
    ScorePopup grow(&image, ScorePopup::MotionGrow, 100.0f, 200.0f);
    ScorePopup keep(&image, ScorePopup::MotionKeep, 100.0f, 200.0f);
    for (int frame = 1; frame <= 51; ++frame) {
        rise.Advance();
        grow.Advance();
        keep.Advance();
    }
    // Fading starts once the life is below 50: the 52nd frame is the first to fade.
    EXPECT_EQ(rise.alpha, 255);
    EXPECT_TRUE(rise.Advance());
    // Each fading frame takes 5 off the alpha, and the rise is one pixel a frame, so y is 200 - 52
    // = 148 here.
    EXPECT_EQ(rise.alpha, 250);
    EXPECT_FLOAT_EQ(rise.y, 200.0f - 52.0f);
    for (int frame = 53; frame <= 100; ++frame)
        EXPECT_TRUE(rise.Advance());
    EXPECT_FLOAT_EQ(rise.y, 100.0f);
    // Frames 52 to 100 fade: 255 - 49 * 5 = 10. The popup thus expires just before it would be
    // fully transparent.
    EXPECT_EQ(rise.alpha, 10);  // 49 fading frames
    EXPECT_FALSE(rise.Advance()) << "life below 0 after 101 frames";

    // The other two stopped after 51 frames, so this is their 52nd, the first one that can fade.
    // Grow fades without moving, and keep does not fade at all.
    grow.Advance();
    keep.Advance();
    EXPECT_FLOAT_EQ(grow.y, 200.0f);
    EXPECT_EQ(grow.alpha, 250);
    EXPECT_EQ(keep.alpha, 255);
}

TEST(ScorePopup, SessionListDropsExpiredPopupsAndDrawsTheRest)
{
    SessionRulesFixture f(BoardWith({}), FoodChain);
    f.session->AddImagePopup(IMAGE_GAME_PNT_300, ScorePopup::MotionRise, 100.0f, 100.0f);
    // Sixty calls move the popup 60 pixels, from 100 to 40. If the length passed in counted, it
    // would have moved 180.
    for (int i = 0; i < 60; ++i)
        f.session->UpdateScorePopups(3.0f);  // frames, whatever their length
    // Added 60 frames after the first popup, so that later only the older one has run out.
    f.session->AddImagePopup(IMAGE_GAME_CHEER_SHOOT, ScorePopup::MotionGrow, 400.0f, 300.0f);
    ASSERT_EQ(f.session->mPopups.size(), 2u);
    EXPECT_FLOAT_EQ(f.session->mPopups[0]->y, 40.0f);

    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    f.session->DrawScorePopups(&g);
    ASSERT_EQ(screen.mCalls.size(), 2u);
    EXPECT_EQ(screen.mCalls[0].source, IMAGE_GAME_PNT_300);
    EXPECT_DOUBLE_EQ(screen.mCalls[0].x1, 60.0);    // centred: 100 - 80 / 2
    EXPECT_DOUBLE_EQ(screen.mCalls[0].y1, 25.0);    // 40 - 30 / 2
    // Nine fading frames at 5 each: 255 - 45 = 210.
    EXPECT_EQ(screen.mCalls[0].color.mAlpha, 210);  // faded in frames 52 to 60
    EXPECT_EQ(screen.mCalls[0].color.mBlue, 200);
    EXPECT_EQ(screen.mCalls[1].source, IMAGE_GAME_CHEER_SHOOT);

    // 60 + 41 makes 101 frames for the first popup, the one on which it expires. The second has
    // lived only 41 and stays.
    for (int i = 0; i < 41; ++i)
        f.session->UpdateScorePopups(1.0f);
    ASSERT_EQ(f.session->mPopups.size(), 1u);
    EXPECT_EQ(f.session->mPopups[0]->image, IMAGE_GAME_CHEER_SHOOT);
}

TEST(SessionScoring, ASearchMissResolvesAnEmptyChainWithItsRandomDraw)
{
    SessionRulesFixture f(BoardWith({{2, 2, "Z"}}), MatchSearch, {{'Z', 3}});
    f.board->TileAt(2, 2)->mSearchTarget = true;
    // A local copy of the seed is advanced by exactly one roll to get the state expected
    // afterwards. Any further draw by the session would leave the global state somewhere else.
    unsigned expected = 4321;
    GameRandom(99, expected);
    // Seeded after the fixture is built and right before the chain, so draws made while setting up
    // cannot disturb the comparison.
    GameRandomState() = 4321;
    f.Chain({{4, 4}});  // not the target
    EXPECT_EQ(GameRandomState(), expected) << "one survivor roll, nothing else drawn";
    EXPECT_EQ(f.session->mScore, 0);
    EXPECT_TRUE(f.session->mPopups.empty());
    EXPECT_EQ(f.session->mStats->combosCreated, 0);
    // The miss still counts as a player chain and sends the board into clearing, although nothing
    // was collected and no combo is made.
    EXPECT_EQ(f.session->mStats->levelPlayerChains, 1);
    EXPECT_EQ(f.GoalCount(0), 3);
    EXPECT_EQ(f.board->GetBoardState(), BoardClearing);
}

// The fiftieth full row, carried over from the profile's totals, earns its award once the board
// has settled; the forty-ninth does not.
TEST(SessionScoring, TheFiftiethRowBonusEarnsItsAward)
{
    // The row played adds one to the carried total: 48 becomes 49 and earns nothing, 49 becomes 50
    // and reaches the award.
    for (const int before : {48, 49}) {
        SCOPED_TRACE(before);
        SessionRulesFixture f(
            BoardWith({{0, 2, "Z"}, {1, 2, "Z"}, {2, 2, "Z"}, {3, 2, "Z"}, {4, 2, "Z"}, {5, 2, "Z"}, {5, 5, "Z"}}),
            MatchSame);
        f.profile->stats.rowBonuses = before;
        // The session counts in its own copy of the statistics, so the total set in the profile is
        // copied over before the chain is played.
        f.profile->CopyStatsTo(*f.session->mStats, true);
        f.Chain({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
        EXPECT_EQ(f.session->mStats->rowBonuses, before + 1);
        // The award waits for the board to come to rest, so the board is settled before
        // UpdatePlaying gets its chance to show it.
        f.Settle();
        f.session->UpdatePlaying();
        if (before + 1 < 50) {
            EXPECT_EQ(f.session->mState, SessionPlaying);
            EXPECT_EQ(f.session->mNewAwardTransition, nullptr);
            continue;
        }
        EXPECT_EQ(f.session->mState, SessionNewAwardShown);
        ASSERT_NE(f.session->mNewAwardTransition, nullptr);
        EXPECT_EQ(f.session->mNewAwardTransition->GetAwardId(), 15);
    }
}
