// The rules the field tips and help pages teach, held against the rules the game plays by: on a
// level where the player's own chains do not count toward the goals, no text the player reads
// there says they do, and the first tip names what does (the gold frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StringTableCheck.h"
#include "game/play/TutorialPages.h"
#include "game/play/TutorialTriggers.h"
#include "game/shell/content/HabitatTable.h"
#include "tests/support/FileText.h"

namespace rules_text {

const std::map<std::string, std::string>& RuleTexts()
{
    static const std::map<std::string, std::string> texts = strings_check::TextsById(
        testsupport::ReadFileText(std::filesystem::path(BRAMBLEWAY_SOURCE_DIR) / "data" / "strings.xml"));
    return texts;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether a sentence of the text says that a chain counts toward the goals (and does not say
// the opposite, or that the frame is what counts).
bool SaysChainsCount(const std::string& text)
{
    const std::string lower = Lower(text);
    size_t start = 0;
    while (start < lower.size()) {
        const size_t end = std::min(lower.find_first_of(".!?;", start), lower.size());
        const std::string sentence = lower.substr(start, end - start);
        const bool denies = sentence.find("never") != std::string::npos || sentence.find("not") != std::string::npos ||
                            sentence.find("frame") != std::string::npos;
        if (sentence.find("chain") != std::string::npos && sentence.find("count") != std::string::npos && !denies)
            return true;
        start = end + 1;
    }
    return false;
}

// The modes of the levels on which each field tip can open: every level of every habitat, asked
// at the moments the triggers look at (before, after and well after the first chain, with and
// without items on the board). The rescue page opens on any level with the survivor event.
std::map<int, std::set<GameMode>> ModesByTip()
{
    std::map<int, std::set<GameMode>> modes;
    for (int h = 0; h < kHabitatCount; ++h) {
        const HabitatTable& table = HabitatTableAt(h);
        for (const LevelRow& level : table.levels) {
            for (int chains = 0; chains <= 2; ++chains) {
                for (int items = 0; items <= 1; ++items) {
                    TutorialFacts facts;
                    facts.habitatName = table.name;
                    facts.sessionLevelIndex = facts.profileLevelIndex = level.level;
                    facts.levelPlayerChains = facts.levelCombos = chains;
                    facts.averagePercentDone = chains > 1 ? 5 : 0;
                    facts.waterItems = facts.shuffleItems = facts.hunters = facts.powerItems = items;
                    if (const int page = TutorialTriggers::FirstHoldingPage(facts))
                        modes[page].insert(level.mode);
                }
            }
            if (level.survivor > 0)
                modes[StoryPageSurvivor].insert(level.mode);
        }
    }
    return modes;
}

}  // namespace rules_text

TEST(RulesTexts, NoTipSaysAChainCountsTowardGoalsWhereItDoesNot)
{
    const std::map<int, std::set<GameMode>> modes = rules_text::ModesByTip();
    ASSERT_FALSE(modes.empty());
    for (const auto& [page, pageModes] : modes) {
        const TutorialPage* tip = TutorialPages::Find(page);
        ASSERT_NE(tip, nullptr) << page;
        const std::string& text = rules_text::RuleTexts().at(tip->textId);
        for (GameMode mode : pageModes) {
            if (!PlayerChainsCountTowardGoals(mode)) {
                EXPECT_FALSE(rules_text::SaysChainsCount(text)) << tip->textId << " opens on a level of mode " << mode;
            }
        }
    }
}

TEST(RulesTexts, HelpPagesOfFrameLevelsNeverSayAChainCounts)
{
    // The help texts about food chain and same kind levels, and the general pages about goals.
    for (const char* id :
         {"LBL_HELP_SAMPLING_FOODCHAIN", "LBL_HELP_SAMPLING_MATCHSAME", "HTP_PAGE_BASIC", "HTP_PAGE_JANESFILES_1",
          "HTP_PAGE_MATCHSAME", "HTP_PAGE_MATCHSAME_0", "HTP_PAGE_FOODCHAIN", "HTP_PAGE_FOODCHAIN_0",
          "HTP_PAGE_FOODCHAIN_1", "HTP_PAGE_BONUSMOVES", "STORY_STRING_CONTAINERS", "STORY_STRING_DIARY"}) {
        ASSERT_TRUE(rules_text::RuleTexts().count(id)) << id;
        EXPECT_FALSE(rules_text::SaysChainsCount(rules_text::RuleTexts().at(id))) << id;
    }
}

TEST(RulesTexts, TheFirstTipOfANewGameNamesWhatFillsTheGoals)
{
    // What a new player reads first, on the first level, before any chain.
    TutorialFacts facts;
    facts.habitatName = HabitatTableAt(0).name;
    facts.sessionLevelIndex = facts.profileLevelIndex = 0;
    const TutorialPage* tip = TutorialPages::Find(TutorialTriggers::FirstHoldingPage(facts));
    ASSERT_NE(tip, nullptr);
    const GameMode mode = HabitatTableAt(0).levels.at(0).mode;
    ASSERT_TRUE(HasBonusFrame(mode));
    ASSERT_FALSE(PlayerChainsCountTowardGoals(mode));
    const std::string text = rules_text::Lower(rules_text::RuleTexts().at(tip->textId));
    EXPECT_NE(text.find("frame"), std::string::npos) << text;
    EXPECT_NE(text.find("goal"), std::string::npos) << text;
}

TEST(RulesTexts, TheCheckCatchesTheOldClaim)
{
    struct Case {
        const char* text;
        bool claims;
    };
    for (const Case& c : {
             Case{"Only the animals in your diary count toward the goals, but every one of them in a finished chain "
                  "counts.",
                  true},
             Case{"Each goal animal in a finished chain counts once.", true},
             Case{"Your chains never count toward the goals: only the gold frame does.", false},
             Case{"Chains earn points, but they do not fill your goals.", false},
             Case{"When every tile in the frame shows one animal, each counts toward its goal.", false},
         }) {
        EXPECT_EQ(rules_text::SaysChainsCount(c.text), c.claims) << c.text;
    }
}

namespace rules_text {

// Whether a sentence (or a clause after a semicolon) of the text says that a pair or a find
// counts toward the goals without saying that it counts only while its animal is still needed:
// a pair or find of an animal whose goal is reached, or that has none, counts nothing.
bool SaysEveryPairOrFindCounts(const std::string& text)
{
    const std::string lower = Lower(text);
    size_t start = 0;
    while (start < lower.size()) {
        const size_t end = std::min(lower.find_first_of(".!?;", start), lower.size());
        const std::string clause = lower.substr(start, end - start);
        const bool about = clause.find("pair") != std::string::npos || clause.find("find") != std::string::npos;
        const bool bounded = clause.find("need") != std::string::npos || clause.find("until") != std::string::npos ||
                             clause.find("while") != std::string::npos;
        if (about && clause.find("count") != std::string::npos && !bounded)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace rules_text

TEST(RulesTexts, PairsAndSearchTextsCountOnlyAnimalsStillNeeded)
{
    for (const char* id :
         {"LBL_HELP_SAMPLING_MATCHPAIRS", "LBL_HELP_SAMPLING_FINDINFECTED", "HTP_PAGE_JANESFILES_1",
          "HTP_PAGE_MATCHPAIRS", "HTP_PAGE_FINDINFECTED", "TUTORIAL_MATCHPAIRS", "TUTORIAL_FINDINFECTED"}) {
        ASSERT_TRUE(rules_text::RuleTexts().count(id)) << id;
        EXPECT_FALSE(rules_text::SaysEveryPairOrFindCounts(rules_text::RuleTexts().at(id))) << id;
    }
}

TEST(RulesTexts, TheFindCheckCatchesTheOldClaims)
{
    struct Case {
        const char* text;
        bool claims;
    };
    for (const Case& c : {
             Case{"Search: find the animal that pulses and click it. Each find counts toward the goals.", true},
             Case{"Every find counts toward its animal's goal.", true},
             Case{"Only the frame counts them; on pairs and search levels each pair or find counts.", true},
             Case{"A find counts toward its goal while your diary still needs that animal.", false},
             Case{"Every pair counts once toward its animal's goal, until that goal is reached.", false},
             Case{"Each find is worth 300 points, and a new animal starts to pulse.", false},
         }) {
        EXPECT_EQ(rules_text::SaysEveryPairOrFindCounts(c.text), c.claims) << c.text;
    }
}

TEST(RulesTexts, TheFoodWebStandsEveryEaterAboveWhatItEats)
{
    // The food web's help says each animal eats only from the rows below its own; the rows are
    // the food levels of the habitat's table.
    ASSERT_NE(rules_text::RuleTexts().at("HELP_FOODWEB").find("eats only from the rows below its own"),
              std::string::npos);
    for (int h = 0; h < kHabitatCount; ++h) {
        const HabitatTable& table = HabitatTableAt(h);
        std::map<std::string, int> level;
        for (const CreatureRow& creature : table.creatures)
            level[std::string(creature.nameId).substr(5)] = creature.foodLevel;
        for (const LinkRow& link : table.links) {
            ASSERT_TRUE(level.count(link.eater) && level.count(link.eaten)) << table.name << ": " << link.eater;
            EXPECT_GT(level[link.eater], level[link.eaten])
                << table.name << ": " << link.eater << " eats " << link.eaten;
        }
    }
}
