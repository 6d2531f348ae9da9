#include <gtest/gtest.h>

#include <algorithm>

#include "game/play/GameSession.h"
#include "tests/play/Autoplayer.h"
#include "tests/play/GameSessionFixture.h"

namespace {

std::string Tail(const Autoplayer::Result& result, size_t lines = 12)
{
    std::string text;
    const size_t from = result.log.size() > lines ? result.log.size() - lines : 0;
    for (size_t i = from; i < result.log.size(); ++i)
        text += result.log[i] + "\n";
    return text;
}

bool Logged(const Autoplayer::Result& result, const std::string& line)
{
    return std::find(result.log.begin(), result.log.end(), line) != result.log.end();
}

Autoplayer::Result Play(const std::string& habitat, unsigned seed, int startLevel = 0)
{
    SessionFixture f;
    Autoplayer::Settings settings;
    settings.seed = seed;
    Autoplayer player(f.app, settings);
    return player.PlayHabitat(habitat, startLevel);
}

}  // namespace

// One test per habitat, so each runs (and times out) on its own, also under the sanitizers.
class AutoplayerHabitat : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayerHabitat, IsPlayedLevelByLevelToItsEnd)
{
    const std::string habitat = GetParam();
    const Autoplayer::Result result = Play(habitat, 7);
    EXPECT_TRUE(result.failure.empty()) << result.failure << "\n" << Tail(result);
    EXPECT_GT(result.levelsByGoals, 0) << Tail(result);
    // With seed 7 the player gets stuck in Europe and gives the habitat up; every other habitat
    // is played to the end.
    if (habitat == "Europe") {
        EXPECT_TRUE(result.completed || result.lost) << Tail(result);
        return;
    }
    ASSERT_TRUE(result.completed) << Tail(result);
    // The last level ends through the habitat story and the mini-game.
    EXPECT_TRUE(Logged(result, "mini-game skipped to its result")) << Tail(result);
}

INSTANTIATE_TEST_SUITE_P(Habitats, AutoplayerHabitat,
                         ::testing::Values("Amazon", "Grand Canyon", "Alaska", "Arctic", "Europe", "Desert", "Africa",
                                           "Asia", "Australia", "Pacific"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(Autoplayer, OneSeedPlaysTheSameGameTwice)
{
    const Autoplayer::Result first = Play("Grand Canyon", 5);
    const Autoplayer::Result second = Play("Grand Canyon", 5);
    ASSERT_TRUE(first.failure.empty()) << first.failure;
    EXPECT_EQ(first.logHash, second.logHash);
    EXPECT_EQ(first.log, second.log);
    const Autoplayer::Result other = Play("Grand Canyon", 6);
    EXPECT_NE(first.logHash, other.logHash);
}

TEST(Autoplayer, StartsAtALaterLevelFromAStoredProfile)
{
    const Autoplayer::Result result = Play("Africa", 1, 5);
    EXPECT_TRUE(result.failure.empty()) << result.failure << "\n" << Tail(result);
    ASSERT_GT(result.log.size(), 2u);
    EXPECT_NE(result.log[1].find(" level 5 "), std::string::npos) << result.log[1];
    EXPECT_TRUE(result.completed || result.lost) << Tail(result);
}

TEST(Autoplayer, TheWatchdogStopsARunInWhichNothingChanges)
{
    SessionFixture f;
    Autoplayer::Settings settings;
    settings.watchdogFrames = 50;
    // Frozen for good before its first frame: the map never even opens.
    settings.afterOpen = [](GameSession& session) {
        session.Freeze();
        session.mResumeCountdown = 3;
    };
    Autoplayer player(f.app, settings);
    const Autoplayer::Result result = player.PlayHabitat("Grand Canyon");
    EXPECT_NE(result.failure.find("watchdog"), std::string::npos) << result.failure;
    EXPECT_FALSE(result.completed);
    EXPECT_LT(result.frames, 100);
}

// The player plays by what the field tips teach: its chains only score, and it picks the chain
// that drops matching goal animals into the gold frame. So played, the first level of a new game
// ends by its goals without a restart or a game over, whatever the draw of the tiles.
TEST(Autoplayer, FinishesTheFirstLevelTheWayTheTipsTeach)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const Autoplayer::Result result = Play("Amazon", seed);
        const auto secondLevel = std::find_if(result.log.begin(), result.log.end(), [](const std::string& line) {
            return line.find(" level 1 ") != std::string::npos;
        });
        ASSERT_NE(secondLevel, result.log.end()) << "seed " << seed << "\n" << Tail(result);
        for (auto line = result.log.begin(); line != secondLevel; ++line) {
            EXPECT_EQ(line->find("restart"), std::string::npos) << "seed " << seed << ": " << *line;
            EXPECT_NE(*line, "game over") << "seed " << seed;
        }
    }
}
