// A new adventure played through all ten habitats in one run of the real program, from the first
// map to the credits. Levels are shortened (a level ends with the first chain the player scores),
// but every mini-game is played for real by a scripted player that aims and fires the cannon with
// the mouse. Each habitat's end checks the mini-game's score against its hits, the completion
// bonus where and when it is paid, the level report's bonus lines and the score carried on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/play/BearEntity.h"
#include "game/play/CannonEntity.h"
#include "game/play/SpiderEntity.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/DegreesToRadians.h"
#include "tests/flow/game/HabitatWalk.h"
#include "xConfigurator.h"

namespace {

using namespace habitatwalk;

constexpr int kPointsPerHit = 100;
constexpr int kCompletionBonus = 100000;
constexpr int kBonusFrame = 101;  // the Success frame that pays the bonus
// Frames a whole mini-game may take: the longest, five rounds of spiders, needs a fraction.
constexpr int kMiniGameCap = 40000;

// What the scripted player saw of one mini-game.
struct MiniGameRun {
    bool done = false;
    int hits = -1;  // hits counted by the player, -1 where it cannot tell
    int scoreBeforeBonus = 0;
    int scoreAfterBonus = 0;
    int paidAtFrame = -1;        // the Success frame at which the session score changed
    int spidersAboveScreen = 0;  // spiders seen above the screen still on their threads
    int targetsLeft = 0;         // bouncer targets never hit
};

// Aims and fires the cannon through mouse input only, as a player does:
// - spiders: the cannon under the lowest spider still on its thread, a shot every few frames;
// - bears: a fish thrown when none is in flight, the tilt picked so its arc ends at a bear;
// - bouncer: one ball a round, each at a steeper tilt than the last.
class ScriptedShooter {
public:
    ScriptedShooter(screenkit::ScreenKit& kit, Walk& walk) : mKit(kit), mWalk(walk) {}

    MiniGameRun Play(MiniGameWidget& game)
    {
        MiniGameRun run;
        GameSession& session = *mWalk.Session();
        run.scoreBeforeBonus = session.GetScore();
        const int targets = game.mType == MiniGameBouncer ? game.CountCollectables(-1) : 0;
        int lastUnhit = targets;
        std::set<const SpiderEntity*> above;
        for (int frame = 0; frame < kMiniGameCap && game.mState != MiniGameDone; ++frame) {
            if (game.mState == MiniGamePlaying) {
                if (game.mType == MiniGameSpiders)
                    ShootSpider(game, frame, above);
                else if (game.mType == MiniGameBears)
                    ThrowFish(game);
                else if (game.mType == MiniGameBouncer)
                    FireBall(game);
            }
            // The targets stand until the result panel clears the course.
            if (game.mType == MiniGameBouncer && game.mState != MiniGameFinishing)
                lastUnhit = game.CountCollectables(-1);
            const int scoreBefore = session.GetScore();
            const bool inSuccess = game.mState == MiniGameSuccess;
            mKit.Step();
            if (run.paidAtFrame < 0 && session.GetScore() != scoreBefore)
                run.paidAtFrame = inSuccess ? game.mFrameCounter : 0;
        }
        run.done = game.mState == MiniGameDone;
        run.scoreAfterBonus = session.GetScore();
        run.spidersAboveScreen = static_cast<int>(above.size());
        run.targetsLeft = lastUnhit;
        if (game.mType == MiniGameBears)
            run.hits = game.mCatches;
        else if (game.mType == MiniGameBouncer)
            run.hits = targets - lastUnhit;
        else if (game.mSuccess)
            run.hits = game.mColumns * game.mRounds * (game.mRounds + 1) / 2;  // every spider laid
        return run;
    }

private:
    void ClickAt(int x, int y)
    {
        const uint32_t window = mKit.App().GetMainWindowId();
        plat::PushMouseMoveEvent(window, x, y);
        plat::PushMouseButtonEvent(window, x, y, 1, true);
        plat::PushMouseButtonEvent(window, x, y, 1, false);
    }

    std::vector<xVrennEntity*> Entities() { return mWalk.Session()->GetEntities(); }

    void ShootSpider(MiniGameWidget& game, int frame, std::set<const SpiderEntity*>& above)
    {
        const SpiderEntity* lowest = nullptr;
        float lowestY = -1e9f;
        for (xVrennEntity* entity : Entities()) {
            const auto* spider = dynamic_cast<const SpiderEntity*>(entity);
            if (!spider)
                continue;
            const float y = const_cast<SpiderEntity*>(spider)->absPlacement().y;
            if (spider->HasThread() && y < 0.0f)
                above.insert(spider);
            if (spider->HasThread() && y > lowestY) {
                lowestY = y;
                lowest = spider;
            }
        }
        if (lowest && frame % 4 == 0 && game.IsSpiderCannonArmed()) {
            const float x = const_cast<SpiderEntity*>(lowest)->absPlacement().x;
            ClickAt(static_cast<int>(std::clamp(x, 64.0f, 736.0f)), 300);
        }
    }

    // The mouse x whose tilt throws the fish nearest to (x, y), by the cannon's flight formula.
    int AimAt(const CannonEntity& cannon, float x, float y)
    {
        const BriscaPHX2D::Vec3 p = cannon.GetPlacement();
        const float g = BriscaPHX2D::xConfigurator::Instance()->gravity.y;
        const float d = x - p.x;
        int best = static_cast<int>(p.x) + 1;
        float bestMiss = 1e9f;
        for (int mouseX = static_cast<int>(p.x) + 1; mouseX <= 800; ++mouseX) {
            const float tilt = std::clamp((static_cast<float>(mouseX) - 128.0f) / 6.8f, 0.0f, 80.0f);
            const float a = DegreesToRadians(80.0f - tilt);
            const float h = cannon.GetLaunchSpeed() * std::cos(a);
            const float arcY = p.y - (d * std::tan(a) - d * d * g / (2.0f * h * h));
            if (std::fabs(arcY - y) < bestMiss) {
                bestMiss = std::fabs(arcY - y);
                best = mouseX;
            }
        }
        return best;
    }

    void ThrowFish(MiniGameWidget& game)
    {
        if (game.mShots <= 0 || game.AnyAmmoInFlight() || !game.mLaunchCannon)
            return;
        for (xVrennEntity* entity : Entities()) {
            if (auto* bear = dynamic_cast<BearEntity*>(entity)) {
                const BriscaPHX2D::Vec3 at = bear->GetPlacement();
                const int mouseX = AimAt(*game.mLaunchCannon, at.x, at.y - 40.0f);
                // The tilt follows the move; the release fires at it.
                plat::PushMouseMoveEvent(mKit.App().GetMainWindowId(), mouseX, 300);
                mKit.Step();
                ClickAt(mouseX, 300);
                return;
            }
        }
    }

    void FireBall(MiniGameWidget& game)
    {
        if (game.mShots <= 0 || game.AnyAmmoInFlight() || !game.mLaunchCannon)
            return;
        const int mouseX = 150 + 60 * (10 - game.mShots);
        plat::PushMouseMoveEvent(mKit.App().GetMainWindowId(), mouseX, 300);
        mKit.Step();
        ClickAt(mouseX, 300);
    }

    screenkit::ScreenKit& mKit;
    Walk& mWalk;
};

// The ceremony's continue presses until its awards screen opens; how many it took, -1 when it
// never opened.
int ContinueToAwards(Walk& walk)
{
    if (!walk.Until([&] { return walk.Top<ReceivingAwardsScreen>(); }))
        return -1;
    for (int press = 1; press <= 5; ++press) {
        if (!walk.Press("BTN_CONTINUE"))
            return -1;
        if (walk.Until([&] { return walk.Top<AwardsScreen>(); }, 5))
            return press;
    }
    return -1;
}

TEST(AdventureWalk, ANewAdventureThroughAllTenHabitatsWithEveryMiniGamePlayed)
{
    SKIP_WITHOUT_DATA();
    screenkit::ScreenKit kit;
    BootWithANewPlayer(kit);
    Walk walk(kit);
    ScriptedShooter shooter(kit, walk);
    PlaySessions(kit, true);
    ASSERT_TRUE(kit.EnterMainMenu());
    Reseed();
    ASSERT_TRUE(ChooseAdventure(walk, "BTN_STARTNEWGAME"));

    int carried = 0;
    int miniGamesWon = 0;
    for (int habitatIndex = 0; habitatIndex < kHabitats; ++habitatIndex) {
        SCOPED_TRACE("habitat " + std::to_string(habitatIndex));
        HabitatRegistry& habitats = kit.App().GetHabitats();
        const Habitat* habitat = habitats.GetHabitat(habitats.GetHabitatName(habitatIndex));
        ASSERT_NE(habitat, nullptr);

        // The map: the first habitat shows its flag, every later one is flown to.
        ASSERT_TRUE(walk.Until([&] { return walk.Top<GameMap>() && kit.Find<GameMap>()->mArrived; }));
        EXPECT_EQ(kit.Find<GameMap>()->mHabitatIndex, habitatIndex);
        EXPECT_EQ(kit.Find<GameMap>()->mTravelling, habitatIndex > 0);
        EXPECT_EQ(walk.Session()->GetScore(), carried);
        ASSERT_TRUE(walk.Press("BTN_DONE"));
        if (habitatIndex == kAmazon) {
            ASSERT_EQ(walk.ReadStoryPage(), 0);
        }

        // Every level in order, one chain each, then the habitat's story.
        std::vector<int> everyLevel;
        for (const LevelInfo& level : habitat->levels)
            everyLevel.push_back(level.index);
        EXPECT_EQ(walk.PlayLevels(), everyLevel);
        ASSERT_EQ(walk.Session()->GetSessionState(), SessionHabitatGoalsMet);
        ASSERT_EQ(walk.ReadStoryPage(), 2);

        // The mini-game, played.
        ASSERT_TRUE(walk.Until([&] { return walk.Top<MiniGameWidget>(); }));
        MiniGameWidget& game = *kit.Find<MiniGameWidget>();
        game.mSkipPlay = false;
        ASSERT_TRUE(walk.Press("BTN_START"));
        const MiniGameRun run = shooter.Play(game);
        ASSERT_TRUE(run.done);
        const bool wholeGame = game.mSuccess;
        const bool bonus =
            wholeGame && (game.mType == MiniGameSpiders || (game.mType == MiniGameBears && game.mCatches == 60) ||
                          (game.mType == MiniGameBouncer && run.targetsLeft == 0));
        const int miniScore = game.mScore;
        EXPECT_EQ(miniScore % kPointsPerHit, 0);
        if (run.hits >= 0) {
            EXPECT_EQ(miniScore, kPointsPerHit * run.hits);
        }
        EXPECT_EQ(run.spidersAboveScreen, 0);
        // The bonus goes to the session score at the Success frame that pays it; hits go only to
        // the mini-game's own score.
        EXPECT_EQ(run.paidAtFrame, bonus ? kBonusFrame : -1);
        EXPECT_EQ(run.scoreAfterBonus - run.scoreBeforeBonus, bonus ? kCompletionBonus : 0);
        miniGamesWon += bonus ? 1 : 0;
        EXPECT_EQ(walk.Session()->GetStats().miniGamesWon, miniGamesWon);

        // Its done button hands the score to the session: into the stats and, once, the score.
        ASSERT_TRUE(walk.Press("BTN_DONE"));
        ASSERT_TRUE(walk.Until([&] { return walk.Top<LevelCompleteMenu>(); }));
        const SessionStats stats = walk.Session()->GetStats();
        EXPECT_EQ(stats.miniGameScore, miniScore);
        const int afterMiniGame = walk.Session()->GetScore();
        EXPECT_EQ(afterMiniGame, run.scoreAfterBonus + miniScore);

        // The report adds its four lines, the mini-game's counted twice in all.
        ASSERT_TRUE(walk.Press("BTN_DONE"));
        ASSERT_TRUE(walk.Until([&] { return walk.Session() == nullptr; }, 10));
        carried = kit.App().GetCarriedScore();
        EXPECT_EQ(carried, afterMiniGame + stats.speciesCollected + 5 * stats.combosCreated + 50 * stats.biggestCombo +
                               2 * miniScore);

        // The ceremony and its award.
        // The Desert's letter has a second page.
        ASSERT_EQ(ContinueToAwards(walk), habitatIndex == MiniGameHabitats::kDesert ? 4 : 3);
        const PlayerProfile& ann = *kit.App().GetProfiles().GetCurrentProfile();
        EXPECT_TRUE(ann.awards[static_cast<size_t>(habitatIndex)]);
        EXPECT_EQ(ann.finishedHabitat, habitatIndex + 1);
        ASSERT_TRUE(walk.Press("BTN_BACK"));
    }

    // After the tenth: the plaque swings in, then the main menu with the credits.
    ReceivingAwardsScreen* ceremony = kit.Find<ReceivingAwardsScreen>();
    ASSERT_NE(ceremony, nullptr);
    ASSERT_TRUE(walk.Until([&] { return ceremony->HasPlaqueLanded(); }));
    ASSERT_TRUE(walk.Press("BTN_CONTINUE"));
    ASSERT_TRUE(walk.Until([&] { return walk.Top<CreditsMenu>(); }, 10));
    const std::unique_ptr<PlayerProfile> stored = StoredProfile(kit);
    ASSERT_NE(stored, nullptr);
    for (int award = 0; award < kHabitats; ++award)
        EXPECT_TRUE(stored->awards[static_cast<size_t>(award)]) << "award " << award;
    EXPECT_EQ(stored->stats.miniGamesWon, miniGamesWon);
    EXPECT_FALSE(SelectGameMenu::HasSavedGame(stored.get(), kit.App().GetHabitats()));
}

}  // namespace
