/*
 * Runs the mini-game widget without a screen, checking the habitat table, what each kind of game
 * lays out, and the states from the falling curtain through intro and play to the done button.
 * Start opens a habitat and presses its start button, which builds the first round. Frame then
 * steps the world, the entities and the widget, whereas UpdateSmooth alone advances the widget and
 * leaves the physics still. Many tests write fields such as mShots, mHit or mState to jump to the
 * situation they need. A test that plays several games deletes the widget and nulls the pointer in
 * between, because the fixture's tear-down deletes whatever it still points at.
 */
#include <algorithm>
#include <cmath>

#include "game/play/BearEntity.h"
#include "game/play/CannonEntity.h"
#include "game/play/EntityKiller.h"
#include "game/play/MiniGameCourses.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xCollectable.h"
#include "tests/play/MiniGameFixture.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xJoints.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
// Indices into the table that BuildMiniGameTable fills. Amazon is a spider game, Alaska and Arctic
// are bear games and the others named here are bouncers; 1 and 8, also spider games, have no name
// here.
constexpr int kAmazon = 0, kAlaska = 2, kArctic = 3, kEurope = 4, kDesert = 5, kAfrica = 6, kAsia = 7, kPacific = 9;

// Spiders are compared by position, not by their order in the entity list, so front() gives the
// leftmost one.
std::vector<float> SortedX(const std::vector<SpiderEntity*>& spiders)
{
    std::vector<float> xs;
    for (SpiderEntity* s : spiders)
        xs.push_back(s->absPlacement().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}
}  // namespace

TEST(MiniGameTable, TenHabitatsInOrderReplacingWhatWasThere)
{
    // The three dummy entries must vanish: were the table appended to, its size would be 13
    // instead of 10.
    std::vector<MiniGameSpec> table(3, MiniGameSpec{MiniGameNone, 0, 0});
    BuildMiniGameTable(table);
    ASSERT_EQ(table.size(), 10u);
    const int types[] = {0, 0, 1, 1, 2, 2, 2, 2, 0, 2};
    const int rounds[] = {3, 4, 3, 3, 10, 10, 10, 10, 5, 10};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(table[i].type, types[i]) << i;
        EXPECT_EQ(table[i].rounds, rounds[i]) << i;
        // Columns depend on the kind alone: 8 for spiders, 0 for bears and 1 for bouncers.
        EXPECT_EQ(table[i].columns, types[i] == 0 ? 8 : types[i] == 1 ? 0 : 1) << i;
    }
}

using MiniGameLayoutTest = MiniGameTest;

TEST_F(MiniGameLayoutTest, SpiderRowsAlternateTheirStartAndGrowByARowEachRound)
{
    Start(kAmazon);
    EXPECT_EQ(widget->mState, MiniGamePlaying);
    EXPECT_FALSE(xConfigurator::Instance()->sleepEnabled);
    EXPECT_EQ(widget->mIntroButton, nullptr);
    ASSERT_EQ(widget->CountSpiders(), 8);
    const std::vector<float> row0 = SortedX(Listed<SpiderEntity>());
    EXPECT_FLOAT_EQ(row0.front(), 250.0f);
    for (SpiderEntity* s : Listed<SpiderEntity>()) {
        // Threads of 80 to 179 px from the row top.
        EXPECT_GE(s->absPlacement().y, 80.0f);
        EXPECT_LT(s->absPlacement().y, 180.0f);
        EXPECT_EQ(s->mOwner, widget);
    }
    ASSERT_NE(widget->mSpiderCannon, nullptr);
    EXPECT_TRUE(widget->IsSpiderCannonArmed());
    EXPECT_EQ(widget->mSpiderCannon->GetPlacement(), Vec3(400, 550, 0));
    EXPECT_EQ(Listed<EntityKiller>().size(), 4u);

    const int before = static_cast<int>(session.entities.size());
    // LaySpiders adds its rows to what already hangs there and removes nothing, so two rows bring
    // 16 new spiders on top of the first 8. The new ones sit at the end of the entity list, row by
    // row.
    widget->LaySpiders(2);
    EXPECT_EQ(static_cast<int>(session.entities.size()) - before, 16);
    std::vector<SpiderEntity*> added;
    for (size_t i = static_cast<size_t>(before); i < session.entities.size(); ++i)
        added.push_back(dynamic_cast<SpiderEntity*>(session.entities[i]));
    // The first eight added repeat the starting row, so the second row begins at index 8. Its
    // leftmost spider hangs at 226, which is 24 px left of the 250 where the first row starts.
    std::vector<SpiderEntity*> row1(added.begin() + 8, added.end());
    EXPECT_FLOAT_EQ(SortedX(row1).front(), 226.0f);
    widget->LaySpiders(3);
    EXPECT_EQ(widget->CountSpiders(), 8 + 16 + 24);
}

// Each round's spiders, left to hang and creep with the cannon out from under them: no hanging
// spider springs up past its anchor, leaves the screen or is taken by a killer bar, and they
// creep down and climb back on their threads.
TEST_F(MiniGameLayoutTest, HangingSpidersStayOnTheScreenBelowTheirAnchors)
{
    Start(kAmazon);
    AimAt(736.0f);  // no spider reaches the cannon, which would end the game
    for (int rows = 1; rows <= 3; ++rows) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        if (rows > 1) {
            // The round before is over: its spiders are gone.
            for (SpiderEntity* spider : Listed<SpiderEntity>())
                session.QueueEntityRemoval(spider);
            // Queued spiders stay in the list until the flush. Without it the new rows would be
            // laid among the old ones and the count of 8 per row would be wrong.
            session.FlushEntityRemovals();
            widget->LaySpiders(rows);
        }
        const std::vector<SpiderEntity*> hanging = Listed<SpiderEntity>();
        ASSERT_EQ(static_cast<int>(hanging.size()), 8 * rows);
        float highest = 1e9f;  // the smallest distance below its anchor seen
        int climbing = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            Frame();
            // The count is checked before the saved pointers are used, because a spider taken by a
            // killer bar would leave a dangling pointer in hanging.
            ASSERT_EQ(widget->CountSpiders(), 8 * rows) << "frame " << frame;
            for (SpiderEntity* spider : hanging) {
                ASSERT_TRUE(spider->HasThread());
                const float y = spider->absPlacement().y;
                // The thread joint gives the anchor's position, and y grows downwards, so the
                // difference is how far the spider hangs below it. A value near zero or negative
                // would mean that it had sprung up to or past its anchor.
                highest = std::min(highest, y - spider->GetThread()->placementInDst().y);
                EXPECT_GE(y, 12.0f) << "frame " << frame;
                climbing += spider->mPhase == SpiderEntity::ClimbingBack ? 1 : 0;
            }
        }
        EXPECT_GT(highest, 12.0f);
        // climbing adds up spiders over frames, so its size means little. Being above zero shows
        // that at least one spider crept down and turned back, without which the checks above
        // would have covered only still ones.
        EXPECT_GT(climbing, 0);
        EXPECT_EQ(widget->mState, MiniGamePlaying);
    }
}

TEST_F(MiniGameLayoutTest, BearsStandAlongTheSlopeAndKillersSurroundTheScreen)
{
    Start(kArctic);
    ASSERT_NE(widget->mLaunchCannon, nullptr);
    EXPECT_EQ(widget->mShots, 10);
    EXPECT_EQ(widget->mLaunchCannon->GetPlacement(), Vec3(35, 260, 0));
    // Start has already put up the first round's bears. They are queued and flushed away so that
    // the list holds just the three spawned next.
    widget->RemoveBears();
    session.FlushEntityRemovals();
    widget->SpawnBears(3, true);
    const std::vector<BearEntity*> bears = Listed<BearEntity>();
    ASSERT_EQ(bears.size(), 3u);
    // Each further bear stands 150 px to the left and 30 px higher, from (670, 550) to (520, 520)
    // to (370, 490). The overlay priority drops by one per bear, from 105 to 103.
    const Vec2 at[] = {Vec2(670, 550), Vec2(520, 520), Vec2(370, 490)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Vec2(bears[i]->GetPlacement()), at[i]) << i;
        EXPECT_EQ(bears[i]->mOverlayPriority, 105 - static_cast<int>(i));
    }
    const std::vector<EntityKiller*> killers = Listed<EntityKiller>();
    ASSERT_EQ(killers.size(), 4u);
    const Vec3 placements[] = {Vec3(400, 900, 0), Vec3(400, -400, 0), Vec3(-400, 600, 0), Vec3(1200, 600, 0)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(killers[i]->GetKillerShape()->absPlacement(), placements[i]) << i;
        EXPECT_EQ(killers[i]->mOwner, widget);
    }
}

TEST_F(MiniGameLayoutTest, EachBouncerCourseHasItsBarsAndTargets)
{
    struct Case {
        int habitat;
        int boxes;
        int bumpers;
        int targets;
        float cannonX;
    };
    const Case cases[] = {{kEurope, 4, 0, 20, 35},
                          {kDesert, 6, 0, 20, 35},
                          {kAfrica, 4, 0, 27, 35},
                          {kAsia, 21, 0, 20, 10},
                          {kPacific, 4, 2, 20, 35}};
    for (const Case& c : cases) {
        Start(c.habitat);
        int boxes = 0, bumpers = 0;
        for (xPhysicsPrimitiveEntity* e : Listed<xPhysicsPrimitiveEntity>()) {
            // The list of primitives can also hold targets and other shapes, so targets are
            // skipped by type and the rest by category. What remains are the fixed bars and
            // bumpers of the course.
            if (dynamic_cast<xCollectable*>(e) != nullptr || CategoryOf(e->GetShape()) != "solid_geometry")
                continue;
            EXPECT_EQ(e->GetBody(), nullptr);
            // A bar must have a bounce factor above zero. The outline then sorts it: four points
            // make it a box, any other number a bumper, and the parentheses pick which counter
            // goes up.
            EXPECT_GT(e->GetBounceFactor(), 0.0f);
            (e->GetOutline().size() == 4 ? boxes : bumpers) += 1;
        }
        EXPECT_EQ(boxes, c.boxes) << c.habitat;
        EXPECT_EQ(bumpers, c.bumpers) << c.habitat;
        EXPECT_EQ(widget->CountCollectables(-1), c.targets) << c.habitat;
        EXPECT_EQ(Listed<EntityKiller>().size(), 4u) << c.habitat;
        ASSERT_NE(widget->mLaunchCannon, nullptr);
        EXPECT_FLOAT_EQ(widget->mLaunchCannon->GetPlacement().x, c.cannonX);
        EXPECT_EQ(app.cursorKinds.back(), 11) << c.habitat;
        // Deleting the widget must take the course's entities with it. The check for zero live
        // entities also ensures that the next habitat's counts start from an empty world.
        app.widgetManager.RemoveWidget(widget);
        delete widget;
        widget = nullptr;
        EXPECT_EQ(LiveEntities(), 0);
    }
    // Habitat 8 is a spider game, so it has neither a course nor targets; asking for its layout
    // gives an empty list.
    EXPECT_FALSE(HasBouncerCourse(8));
    EXPECT_TRUE(BouncerTargetLayout(8).empty());
}

TEST_F(MiniGameLayoutTest, TargetLayoutsSitAroundTheCourseCentre)
{
    // The first target of each pattern and the special pieces of the face.
    auto near = [](const Vec2& got, const Vec2& want) { return bscLenV2(got - want) < 1e-3f; };
    const std::vector<Vec2> europe = BouncerTargetLayout(kEurope);
    EXPECT_TRUE(near(europe[0], Vec2(440, 310)));
    const std::vector<Vec2> desert = BouncerTargetLayout(kDesert);
    EXPECT_TRUE(near(desert[0], Vec2(480, 260)));
    EXPECT_TRUE(near(desert[10], Vec2(580, 260)));
    const std::vector<Vec2> africa = BouncerTargetLayout(kAfrica);
    // Pieces 20 and 21 mirror each other 50 px either side of x 400. Piece 22 lies on a circle of
    // radius 80 at 50 degrees, so its x is 400 + 51.42 = 451.42.
    EXPECT_TRUE(near(africa[20], Vec2(350, 220)));
    EXPECT_TRUE(near(africa[21], Vec2(450, 220)));
    EXPECT_NEAR(africa[22].x, 400 + 80 * std::cos(bscDegToRad(50)), 1e-3);
    const std::vector<Vec2> asia = BouncerTargetLayout(kAsia);
    EXPECT_TRUE(near(asia[0], Vec2(520, 325)));
}

using MiniGameFlowTest = MiniGameTest;

TEST_F(MiniGameFlowTest, TheCurtainLandsBeforeTheIntroAndTheIntroIgnoresTheMouse)
{
    Open(kEurope);
    int frames = 0;
    while (widget->mState == MiniGameOpening && frames < 1000) {
        // Sampled before each update: as long as the state is still Opening, at least one strip
        // must be above 600. The widget therefore leaves the state in the same update in which the
        // last strip lands.
        const bool allLanded = std::all_of(widget->mCurtain.begin(), widget->mCurtain.end(),
                                           [](const CurtainStrip& s) { return s.position.y >= 600; });
        EXPECT_FALSE(allLanded);
        // Clicks reach the firing code but there is no cannon yet.
        Click();
        widget->UpdateSmooth(1.0f);
        ++frames;
    }
    ASSERT_EQ(widget->mState, MiniGameIntro);
    EXPECT_GT(frames, 160);
    ASSERT_NE(widget->mIntroButton, nullptr);
    EXPECT_TRUE(app.widgetManager.HasWidget(widget->mIntroButton));
    EXPECT_EQ(widget->mFrameCounter, 0);
    Click();
    // The click during the intro cost no shot; all ten are still there for the first round.
    EXPECT_EQ(widget->mShots, 10);
    widget->mIntroButton->mAction();
    EXPECT_EQ(widget->mState, MiniGamePlaying);
    // The start button is put on the deferred list rather than deleted on the spot, since its own
    // action is still running at that moment.
    EXPECT_EQ(app.deferred.size(), 1u);
}

TEST_F(MiniGameFlowTest, SuccessBonusDependsOnTheKind)
{
    struct Case {
        const char* what;
        int habitat;
        int catches;
        bool hitAllTargets;
        bool bonus;
        int finishingFrame;
    };
    // A bear game pays the bonus only for a full 60 catches, so 59 earn nothing. A bouncer with
    // targets left gives up its success state after 6 updates, while the other cases stay for 201,
    // including the bear game without a bonus.
    const Case cases[] = {
        {"spiders", kAmazon, 0, false, true, 201},
        {"bears, every fish", kAlaska, 60, false, true, 201},
        {"bears, one fish missed", kAlaska, 59, false, false, 201},
        {"bouncer, all targets", kEurope, 0, true, true, 201},
        {"bouncer, targets left", kEurope, 0, false, false, 6},
    };
    for (const Case& c : cases) {
        // Popups, statistics and sounds pile up in the shared fakes, so they are emptied for each
        // case; otherwise one case's bonus would be counted in the next.
        session.popups.clear();
        session.stats = SessionStats();
        app.sounds.clear();
        Start(c.habitat);
        widget->mCatches = c.catches;
        if (c.hitAllTargets)
            for (xCollectable* t : Listed<xCollectable>())
                t->mHit = true;
        // Jumps straight to the success state as if the last round had just ended. The counter has
        // to restart at 0, because the expected frame numbers are counted from there.
        widget->mFinished = widget->mSuccess = true;
        widget->mState = MiniGameSuccess;
        widget->mFrameCounter = 0;
        int frame = 0;
        while (widget->mState == MiniGameSuccess && frame < 300) {
            widget->UpdateSmooth(1.0f);
            ++frame;
        }
        EXPECT_EQ(frame, c.finishingFrame) << c.what;
        const bool bonus = !session.popups.empty() && session.popups.back().amount == 100000;
        EXPECT_EQ(bonus, c.bonus) << c.what;
        EXPECT_EQ(session.stats.miniGamesWon, c.bonus ? 1 : 0) << c.what;
        EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), SOUND_AWARD_SURVIVOR), c.bonus ? 1 : 0) << c.what;
        // Leaving the success state is not yet the end: one more update clears the entities, adds
        // the done button and puts the cursor back to kind 0.
        widget->UpdateSmooth(1.0f);
        EXPECT_EQ(widget->mState, MiniGameDone) << c.what;
        EXPECT_EQ(LiveEntities(), 0) << c.what;
        EXPECT_EQ(widget->mMenuItems.size(), 1u) << c.what;
        EXPECT_EQ(app.cursorKinds.back(), 0) << c.what;
        app.widgetManager.RemoveWidget(widget);
        delete widget;
        widget = nullptr;
        app.Flush();
    }
}

TEST_F(MiniGameFlowTest, RoundEndTestsPerKind)
{
    // Bears: shots spent and nothing in flight.
    Start(kAlaska);
    widget->mShots = 1;
    AimAt(400);
    Click();
    EXPECT_EQ(widget->mShots, 0);
    // Only the widget runs here, so the fish cannot have moved or been removed, and a round with
    // no shots left must still wait for it. The loop of full frames afterwards lets it land or
    // leave the screen.
    widget->UpdateSmooth(1.0f);
    EXPECT_EQ(widget->mRound, 1);  // the fish still flies
    for (int i = 0; i < 600 && widget->mRound == 1; ++i)
        Frame();
    EXPECT_EQ(widget->mRound, 2);
    Frame();  // NextRound builds two bears and twenty fish
    EXPECT_EQ(Listed<BearEntity>().size(), 2u);
    EXPECT_EQ(widget->mShots, 20);
    // A click with no shots left does nothing.
    widget->mShots = 0;
    Click();
    EXPECT_EQ(widget->CountAmmoInFlight(), 0);
    app.widgetManager.RemoveWidget(widget);
    delete widget;
    widget = nullptr;

    // Bouncer: one shot makes one round; a second click while the ball flies does not fire.
    Start(kEurope);
    AimAt(200);
    Click();
    Click();
    EXPECT_EQ(widget->CountAmmoInFlight(), 1);
    // Two clicks took one shot from ten. In a bouncer game mShotFired blocks the second click, and
    // it must be false again after the round or the next round could not fire.
    EXPECT_EQ(widget->mShots, 9);
    widget->UpdateSmooth(1.0f);
    EXPECT_EQ(widget->mRound, 1);
    for (int i = 0; i < 2000 && widget->mRound == 1; ++i)
        Frame();
    EXPECT_EQ(widget->mRound, 2);
    EXPECT_FALSE(widget->mShotFired);

    // Hitting the last target ends the round while the ball still flies.
    Frame();  // the next round begins
    Click();
    ASSERT_TRUE(widget->AnyAmmoInFlight());
    // Marks the targets as hit without touching the ball, so the round can only end through the
    // count of targets left, not through the ball being gone.
    for (xCollectable* t : Listed<xCollectable>())
        t->mHit = true;
    widget->UpdateSmooth(1.0f);
    EXPECT_EQ(widget->mRound, 3);
}

TEST_F(MiniGameFlowTest, AimPreviewFollowsTheArcAndHidesWhileAShotFlies)
{
    Start(kEurope);
    widget->UpdateAimPreview();
    ASSERT_EQ(widget->mAimDots.size(), 6u);
    // The dots are 75 px apart in x and their y values form a parabola: the steps are -252.88,
    // 92.07 and 437.01, each about 344.94 more than the one before. The negative y is above the
    // top of the screen, and such dots are kept.
    const Vec2 expected[] = {Vec2(35, 167), Vec2(110, -85.8754f), Vec2(185, 6.19063f), Vec2(260, 443.198f)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(widget->mAimDots[i].x, expected[i].x) << i;
        EXPECT_NEAR(widget->mAimDots[i].y, expected[i].y, 0.05) << i;
    }
    // Tilting flattens the throw: a mouse at x 400 is 40 degrees of tilt.
    AimAt(400);
    EXPECT_NEAR(widget->mLaunchCannon->GetPlacement().angle, bscDegToRad(40), 1e-5);
    // Left of the cannon the mouse does not tilt it.
    AimAt(20);
    EXPECT_NEAR(widget->mLaunchCannon->GetPlacement().angle, bscDegToRad(40), 1e-5);
    // The click puts a shot in flight, so the next preview update must empty the dots rather than
    // leave the old arc standing.
    Click();
    widget->UpdateAimPreview();
    EXPECT_TRUE(widget->mAimDots.empty());

    app.widgetManager.RemoveWidget(widget);
    delete widget;
    widget = nullptr;
    Start(kAmazon);
    widget->UpdateAimPreview();
    EXPECT_TRUE(widget->mAimDots.empty());
    // The spider cannon follows the mouse inside its band only.
    AimAt(700);
    EXPECT_EQ(widget->mSpiderCannon->GetPlacement(), Vec3(700, 550, 0));
    // A mouse outside the band is ignored, not clamped: at 750 the cannon stays where it was at
    // 700 instead of moving to the band's edge.
    AimAt(750);
    EXPECT_EQ(widget->mSpiderCannon->GetPlacement(), Vec3(700, 550, 0));
}

TEST_F(MiniGameFlowTest, AHangingSpiderOnTheCannonEndsTheGameEarlyKeepingTheScore)
{
    Start(kAmazon);
    widget->mScore = 300;
    SpiderEntity* spider = Listed<SpiderEntity>().front();
    // The callback is called directly with the cannon and a spider still on its thread. It moves
    // the game to Finishing without passing through the success state, so no bonus can be paid.
    widget->mSpiderCannon->notifyCollision(widget->mSpiderCannon->GetCannonShape(), spider->GetShape(), Vec2(), 1,
                                           Vec2(0, -1));
    EXPECT_EQ(widget->mState, MiniGameFinishing);
    EXPECT_TRUE(widget->mFinished);
    EXPECT_FALSE(widget->mSuccess);
    widget->UpdateSmooth(1.0f);
    EXPECT_EQ(widget->mState, MiniGameDone);
    EXPECT_TRUE(session.popups.empty() || session.popups.back().amount != 100000);
    EXPECT_EQ(session.stats.miniGamesWon, 0);
    ASSERT_EQ(widget->mMenuItems.size(), 1u);
    // The session score is read first because the done button adds to it. That button also makes
    // the session close the game, which nulls widget, so the widget's fields cannot be read after
    // this.
    const int before = session.score;
    widget->mMenuItems[0]->mAction();  // done
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(session.stats.miniGameScore, 300);
    EXPECT_EQ(session.score, before + 300);
}

TEST_F(MiniGameFlowTest, AGameOfNoKindFinishesAtOnce)
{
    // Built by hand because the habitat table has no entry without a kind. The start button then
    // has nothing to build and must end the game as a failure instead of waiting in play.
    widget = new MiniGameWidget(MiniGameNone, 1, 0);
    app.widgetManager.AddWidget(widget);
    widget->OnStartClicked();
    EXPECT_EQ(widget->mState, MiniGameFinishing);
    EXPECT_TRUE(widget->mFinished);
    EXPECT_FALSE(widget->mSuccess);
}

// Shortened levels: each kind's start button builds no round and leads to the done button.
TEST_F(MiniGameFlowTest, WithPlaySkippedStartGoesToTheResultWithoutARound)
{
    for (const int habitat : {kAmazon, kAlaska, kEurope}) {
        SCOPED_TRACE(habitat);
        Open(habitat);
        // The flag has to be set before the start button is pressed, since that is where the game
        // decides between building a round and going to Finishing.
        widget->mSkipPlay = true;
        widget->OnStartClicked();
        EXPECT_EQ(widget->mState, MiniGameFinishing);
        EXPECT_TRUE(session.GetEntities().empty());
        // A single frame is enough to get from Finishing to the done button, the same last step as
        // after a real game.
        Frame();
        EXPECT_EQ(widget->mState, MiniGameDone);
        EXPECT_FALSE(widget->mSuccess);
        // The done button hands the result to the session, which closes the game.
        ASSERT_EQ(widget->mMenuItems.size(), 1u);
        widget->mMenuItems[0]->mAction();
        EXPECT_EQ(widget, nullptr);
        EXPECT_EQ(session.stats.miniGameScore, 0);
        app.Flush();
    }
}

TEST_F(MiniGameFlowTest, DeletedWithoutASessionItLeavesTheEntitiesToTheSessionsDetach)
{
    Start(kAmazon);
    ASSERT_GT(LiveEntities(), 0);
    // The session went first (program exit) and destroyed the entities as it left the tree.
    session.DestroyAllEntities();
    // The test's own call is wiped from the log, so the count below covers just what the widget
    // does while it is being deleted.
    session.calls.clear();
    // With no session host the widget must not ask for its entities to be destroyed. The host is
    // set again at the end, so that the fixture's tear-down finds the session in place.
    SetSessionHost(nullptr);
    app.widgetManager.RemoveWidget(widget);
    delete widget;
    widget = nullptr;
    EXPECT_EQ(session.Count("DestroyAllEntities"), 0);
    SetSessionHost(&session);
}

TEST_F(MiniGameFlowTest, LeavingDuringTheIntroTakesTheStartButtonAlong)
{
    Open(kEurope);
    // Goes to the intro directly, without waiting for the curtain to land.
    widget->ShowIntro();
    MenuItem* start = widget->mIntroButton;
    ASSERT_TRUE(app.widgetManager.HasWidget(start));
    app.widgetManager.RemoveWidget(widget);
    delete widget;
    widget = nullptr;
    EXPECT_FALSE(app.widgetManager.HasWidget(start));
    // The button must be on the deferred list exactly once: missing it would leak, and a second
    // entry would delete it twice. The pointer is only compared here, not followed.
    EXPECT_EQ(std::count(app.deferred.begin(), app.deferred.end(), start), 1);
}
