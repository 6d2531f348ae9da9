/*
 * Spawns one or a few mini-game entities at a time and checks how they fire, walk, collide, creep
 * and disappear. An entity reports to its mOwner, here a fake host whose spawned, hits, catches
 * and endedEarly fields hold what the assertions read, so the tests set the owner before the calls
 * that should report. Most tests call notifyCollision and Update directly, which needs no real
 * contact and leaves the physics still. A few use Tick instead, so that the contact comes out of
 * the world step. Removals land in the session's queue first and take effect at a flush.
 */
#include <cmath>
#include <memory>

#include "game/play/BearEntity.h"
#include "game/play/CannonEntity.h"
#include "game/play/EntityKiller.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xCollectable.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/play/FakeMiniGameHost.h"
#include "tests/play/GameWorldFixture.h"
#include "tests/support/ImageFakes.h"
#include "xBody.h"
#include "xCollisionCategory.h"
#include "xJoints.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
// Binds the effect sheet the entities animate (3 cels of 6 updates) and the cannon picture.
class MiniGameEntityTest : public GameWorldTest {
protected:
    // The effect sheet is reached through a global pointer, so the fake has to be bound before a
    // test spawns something that animates it. The old pointer is kept for TearDown.
    void SetUp() override
    {
        GameWorldTest::SetUp();
        effect.mNumRows = 3;
        savedEffect = IMAGE_GAME_EFFECTANIM_001;
        IMAGE_GAME_EFFECTANIM_001 = &effect;
    }
    // The base tear-down runs while the fake sheet is still bound. The saved pointer must go back
    // afterwards, because effect dies with the fixture and the global would be left dangling.
    void TearDown() override
    {
        GameWorldTest::TearDown();
        IMAGE_GAME_EFFECTANIM_001 = savedEffect;
    }

    // Mode 0 is the straight cannon with launch speed 9; other modes get the slower 4.7 of the arc
    // throw. The owner is set here because the description does not carry it. A failed spawn comes
    // back as null for the test to assert on.
    CannonEntity* MakeCannon(int mode, Vec2 position)
    {
        CannonEntityDesc d;
        d.categoryName = "potato_cannon";
        d.position = position;
        d.cannonImage = &cannonPicture;
        d.thrust = 35.0f;
        d.launchSpeed = mode == 0 ? 9.0f : 4.7f;
        d.shotMode = mode;
        auto* cannon = Spawn<CannonEntity>(d);
        if (cannon != nullptr)
            cannon->mOwner = &game;
        return cannon;
    }

    // The anchor lies 100 px above the spider while the thread's rest length is 60, so the thread
    // starts out stretched by 40 px. The tests pass x and y as the spider's own position, not the
    // anchor's.
    SpiderEntity* MakeSpider(float x, float y)
    {
        SpiderEntityDesc d;
        d.size = Vec2(12, 0);
        d.mass = 170;
        d.restDelay = 50;
        d.materialName = "wood_hard";
        d.categoryName = "spider";
        d.placement = Vec3(x, y, bscDegToRad(1));
        d.anchor = Vec2(x, y - 100);
        d.threadPoint = Vec2(x, y);
        d.stiffness = 2.825f;
        d.damping = 1.15f;
        d.restLength = 60.0f;
        auto* spider = Spawn<SpiderEntity>(d);
        if (spider != nullptr)
            spider->mOwner = &game;
        return spider;
    }

    // A stand-alone body in the "ammo" category, which is what the bear, spider and target tests
    // use as a shot. It bypasses the cannon, so it does not appear in game.spawned.
    xPhysicsPrimitiveEntity* MakeShot(Vec2 at)
    {
        xPhysicsPrimitiveEntityDesc d;
        d.size = Vec2(8, 0);
        d.mass = 80;
        d.categoryName = "ammo";
        d.placement = Vec3(at, 0);
        return Spawn<xPhysicsPrimitiveEntity>(d);
    }

    RecordingImage effect{96, 288};
    RecordingImage cannonPicture{64, 48};
    Quor::Image* savedEffect = nullptr;
    FakeMiniGameHost game{app.widgetManager};
};
}  // namespace

TEST_F(MiniGameEntityTest, ArcCannonAtAngleZeroThrowsAtEightyDegreesFromAboveItsWheels)
{
    CannonEntity* cannon = MakeCannon(1, Vec2(35, 260));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->absPlacement(), Vec3(0, 0, 0));  // the box is not the base's shape
    cannon->Fire();
    ASSERT_EQ(game.spawned.size(), 1u);
    xVrennEntity* shot = game.spawned[0];
    const float a = bscDegToRad(80);
    const Vec3 start = shot->absPlacement();
    // The muzzle lies 30 px along the barrel from a pivot 18 px below the cannon's position. With
    // y growing downwards, 80 degrees gives x = 35 + 5.21 = 40.21 and y = 278 - 29.54 = 248.46.
    EXPECT_NEAR(start.x, 35 + 30 * std::cos(a), 1e-3);
    EXPECT_NEAR(start.y, 260 + 18 - 30 * std::sin(a), 1e-3);
    EXPECT_NEAR(start.angle, bscDegToRad(260), 1e-5);
    // The launch speed of 4.7 is split along the same 80 degrees, about 0.82 to the right and 4.63
    // upwards, so the shot leaves along the barrel.
    EXPECT_NEAR(shot->GetBody()->getVelocity().x, 4.7 * std::cos(a), 1e-5);
    EXPECT_NEAR(shot->GetBody()->getVelocity().y, -4.7 * std::sin(a), 1e-5);
    EXPECT_FLOAT_EQ(shot->GetBody()->getTorque(), 20.0f);
    EXPECT_EQ(CategoryOf(shot->GetShape()), "ammo");
    EXPECT_TRUE(app.widgetManager.HasWidget(shot));
    EXPECT_EQ(cannon->GetFlash().mPlayState, AnimatedWidget::Stepping);
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_CANNON_FIRE});

    // Tilted, the start angle stays 260 degrees.
    cannon->setAbsPlacement(Vec3(35, 260, bscDegToRad(30)));
    cannon->Fire();
    ASSERT_EQ(game.spawned.size(), 2u);
    EXPECT_NEAR(game.spawned[1]->absPlacement().angle, bscDegToRad(260), 1e-5);

    // Everything passes through a tilting cannon, even a hanging spider.
    SpiderEntity* spider = MakeSpider(35, 260);
    // A false return drops the contact, so the shot can leave the barrel it starts in. The same
    // hanging spider that ends the game on a straight cannon has no effect here, which is why
    // endedEarly stays 0.
    EXPECT_FALSE(cannon->notifyCollision(cannon->GetCannonShape(), shot->GetShape(), Vec2(35, 260), 1, Vec2(0, 1)));
    EXPECT_FALSE(cannon->notifyCollision(cannon->GetCannonShape(), spider->GetShape(), Vec2(35, 260), 1, Vec2(0, 1)));
    EXPECT_EQ(game.endedEarly, 0);
}

TEST_F(MiniGameEntityTest, StraightCannonShootsUpAndOnlyAHangingSpiderEndsTheGame)
{
    CannonEntity* cannon = MakeCannon(0, Vec2(400, 550));
    ASSERT_NE(cannon, nullptr);
    cannon->Fire();
    ASSERT_EQ(game.spawned.size(), 1u);
    xBody* ball = game.spawned[0]->GetBody();
    // Unlike the arc throw, the straight shot starts exactly at the cannon's position. It leaves
    // at 9 upwards and the thrust of 35 goes on pushing it the same way as a force.
    EXPECT_EQ(game.spawned[0]->absPlacement(), Vec3(400, 550, 0));
    EXPECT_EQ(ball->getVelocity(), Vec2(0, -9));
    EXPECT_EQ(ball->getForce(), Vec2(0, -35));
    EXPECT_EQ(cannon->GetFlashPosition(), Vec2(400, 520));

    SpiderEntity* hanging = MakeSpider(200, 300);
    SpiderEntity* falling = MakeSpider(300, 300);
    // A direct hit outside the world step cuts the thread at once, which turns this spider into
    // the falling case. The sound list is cleared afterwards so that the hit sound does not mix
    // with the cannon's own sound checked at the end.
    falling->notifyCollision(falling->GetShape(), game.spawned[0]->GetShape(), Vec2(300, 290), 1, Vec2(0, 1));
    ASSERT_FALSE(falling->HasThread());
    app.sounds.clear();

    // Both contacts return true, so both spiders collide physically. What decides the outcome is
    // whether the spider still has its thread: the cut one leaves success untouched, the hanging
    // one ends the game and clears it.
    EXPECT_TRUE(cannon->notifyCollision(cannon->GetCannonShape(), falling->GetShape(), Vec2(), 1, Vec2(0, -1)));
    EXPECT_EQ(game.endedEarly, 0);
    EXPECT_TRUE(game.success);

    EXPECT_TRUE(cannon->notifyCollision(cannon->GetCannonShape(), hanging->GetShape(), Vec2(), 1, Vec2(0, -1)));
    EXPECT_EQ(game.endedEarly, 1);
    EXPECT_FALSE(game.success);
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_DECOLLECTED_TILE});
}

TEST_F(MiniGameEntityTest, BearTurnsAtTheEndsOfItsWalkWithoutAStep)
{
    struct Case {
        float x;
        bool walkingLeft;
        float expectedX;
        bool expectedLeft;
    };
    // The turn is tested before the step and replaces it for that update. At exactly 320 the bear
    // turns and stays at 320; at 321 it is still inside, so it steps 1.5 to 319.5, past the end,
    // and keeps its direction until the next update.
    const Case cases[] = {
        {320, true, 320, false},
        {670, false, 670, true},
        {321, true, 319.5f, true},
        {669, false, 670.5f, false},
    };
    for (const Case& c : cases) {
        BearEntityDesc d;
        d.position = Vec2(c.x, 550);
        d.walkingSpeed = 1.5f;
        d.idleFrames = 1000;
        d.activeFrames = 1000;
        auto* bear = Spawn<BearEntity>(d);
        ASSERT_NE(bear, nullptr);
        bear->mOwner = &game;
        // The direction is forced after the spawn so that each case starts in a known state,
        // whatever the entity picked for itself.
        bear->mWalkingLeft = c.walkingLeft;
        bear->Update();
        EXPECT_FLOAT_EQ(bear->GetPlacement().x, c.expectedX) << c.x;
        EXPECT_EQ(bear->mWalkingLeft, c.expectedLeft) << c.x;
        // The mouth and the upper circle ride on the box.
        EXPECT_FLOAT_EQ(bear->GetMouth()->absPlacement().x, c.expectedX - 50) << c.x;
        EXPECT_FLOAT_EQ(bear->GetUpperCircle()->absPlacement().y, 550 - 42) << c.x;
    }
}

TEST_F(MiniGameEntityTest, BearEatsOnlyWithItsMouthOpenAndOnlyWithTheMouth)
{
    BearEntityDesc d;
    d.position = Vec2(600, 550);
    d.walkingSpeed = 1.5f;
    // A short idle time lets the mouth open within four updates, while the long active time keeps
    // it open for the rest of the test.
    d.idleFrames = 4;
    d.activeFrames = 1000;
    auto* bear = Spawn<BearEntity>(d);
    ASSERT_NE(bear, nullptr);
    bear->mOwner = &game;
    xPhysicsPrimitiveEntity* fish = MakeShot(Vec2(550, 454));

    // With the mouth closed the fish bounces off like off a solid shape, hence true and no catch.
    EXPECT_TRUE(bear->notifyCollision(bear->GetMouth(), fish->GetShape(), Vec2(550, 454), 1, Vec2(0, -1)));
    EXPECT_EQ(game.catches, 0);

    for (int i = 0; i < 4; ++i)
        bear->Update();
    ASSERT_TRUE(bear->mMouthOpen);  // after exactly idle frames updates
    EXPECT_EQ(bear->mTickCounter, 0);
    // Two contacts that must not count although the mouth is open: the fish on the upper circle,
    // and the mouth against the bear's own box, which is not ammo.
    EXPECT_TRUE(bear->notifyCollision(bear->GetUpperCircle(), fish->GetShape(), Vec2(), 1, Vec2(0, -1)));
    EXPECT_TRUE(bear->notifyCollision(bear->GetMouth(), bear->GetBodyBox(), Vec2(), 1, Vec2(0, -1)));
    EXPECT_EQ(game.catches, 0);

    // Swallowing returns false so that the fish is not pushed away, and queues it for removal
    // instead of deleting it inside the callback. The hit is reported at the contact point. The
    // bear has walked since the fish was placed, but a direct call does not need the shapes to
    // touch.
    EXPECT_FALSE(bear->notifyCollision(bear->GetMouth(), fish->GetShape(), Vec2(550, 454), 1, Vec2(0, -1)));
    EXPECT_EQ(game.catches, 1);
    ASSERT_EQ(game.hits.size(), 1u);
    EXPECT_EQ(game.hits[0], Vec2(550, 454));
    EXPECT_EQ(session.removalQueue, std::vector<xVrennEntity*>{fish});
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_FISH_EATEN});
}

TEST_F(MiniGameEntityTest, ShotSpiderScoresOnceBelowTheHitAndFallsWithoutItsThread)
{
    SpiderEntity* spider = MakeSpider(400, 200);
    xPhysicsPrimitiveEntity* shot = MakeShot(Vec2(400, 230));
    ASSERT_TRUE(spider && shot);
    ASSERT_TRUE(spider->HasThread());
    EXPECT_TRUE(spider->notifyCollision(spider->GetShape(), shot->GetShape(), Vec2(400, 210), 1, Vec2(0, 1)));
    EXPECT_FALSE(spider->HasThread());
    // The second contact still collides, but with the thread gone it adds neither a hit nor a
    // sound. The one hit is shown at y 240, below both the spider at 200 and the contact at 210.
    EXPECT_TRUE(spider->notifyCollision(spider->GetShape(), shot->GetShape(), Vec2(400, 212), 1, Vec2(0, 1)));
    ASSERT_EQ(game.hits.size(), 1u);
    EXPECT_EQ(game.hits[0], Vec2(400, 240));
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_SPIDER_HIT});

    // Cut, it falls and shrinks to half its picture; the collision circle stops below 8.
    const float y0 = spider->absPlacement().y;
    Tick(30);
    EXPECT_GT(spider->absPlacement().y, y0);
    EXPECT_NEAR(spider->mScale, 0.5f, 0.026f);
    auto* circle = dynamic_cast<xPrimitiveCircle*>(dynamic_cast<xPrimitiveShape*>(spider->GetShape())->getEnvelope());
    ASSERT_NE(circle, nullptr);
    EXPECT_LT(circle->radius, 8.0f);
}

TEST_F(MiniGameEntityTest, ShotSpiderInTheWorldStepLosesItsThreadAfterTheStep)
{
    SpiderEntity* spider = MakeSpider(400, 200);
    // A shot fired up into it from below.
    CannonEntity* cannon = MakeCannon(0, Vec2(400, 260));
    cannon->Fire();
    // Here the contact is raised inside the world step, and the thread must be gone by the time
    // Tick returns. The limit of 20 ticks keeps a miss from looping forever.
    for (int i = 0; i < 20 && spider->HasThread(); ++i)
        Tick();
    EXPECT_FALSE(spider->HasThread());
    EXPECT_EQ(game.hits.size(), 1u);
}

TEST_F(MiniGameEntityTest, SpiderNeverCreepsBeforeTwoHundredFiftyUpdates)
{
    struct Case {
        int period;
        int firstCreep;  // tick on which it starts creeping
    };
    // Creeping starts on the first multiple of the period that is not below 250. A period of 80
    // passes over 80, 160 and 240 and starts at 320, while 240 just misses and has to wait for
    // 480.
    const Case cases[] = {{80, 320}, {160, 320}, {240, 480}, {800, 800}};
    for (const Case& c : cases) {
        SpiderEntity* spider = MakeSpider(400, 100);
        spider->mPeriod = c.period;
        int started = -1;
        for (int t = 1; t <= 900 && started < 0; ++t) {
            spider->Update();
            if (spider->mPhase == SpiderEntity::CreepingDown)
                started = t;
        }
        EXPECT_EQ(started, c.firstCreep) << c.period;
    }

    // Not while the cannon is unarmed.
    SpiderEntity* idle = MakeSpider(500, 100);
    idle->mPeriod = 80;
    game.armed = false;
    // 400 updates are well past the 320 at which an armed game would start this period. The
    // counter stays at 0 as well, so time spent unarmed is not saved up towards the first creep.
    for (int t = 0; t < 400; ++t)
        idle->Update();
    EXPECT_EQ(idle->mPhase, SpiderEntity::Waiting);
    EXPECT_EQ(idle->mTickCounter, 0);
}

TEST_F(MiniGameEntityTest, TargetScoresOncePushesEveryTimeAndGoesOnlyAfterItsBurst)
{
    xCollectableDesc d;
    d.dynamic = 1;  // ignored: a target never has a body
    d.size = Vec2(10, 0);
    d.categoryName = "collectable_bouncer";
    d.materialName = "wood_hard";
    d.placement = Vec3(400, 300, 0);
    auto* target = Spawn<xCollectable>(d);
    ASSERT_NE(target, nullptr);
    target->mOwner = &game;
    EXPECT_EQ(target->GetBody(), nullptr);
    xPhysicsPrimitiveEntity* ball = MakeShot(Vec2(400, 280));
    const Vec2 normal(0, -1);
    // The push replaces the ball's velocity with 6.5 against the given normal, so (1, 1) becomes
    // (0, 6.5). Resetting the velocity on each pass shows that the second contact pushes too.
    // Torque is added instead, giving 2 * 0.763 because no world step runs in between.
    for (int i = 0; i < 2; ++i) {
        ball->GetBody()->setVelocity(Vec2(1, 1));
        EXPECT_TRUE(target->notifyCollision(target->GetShape(), ball->GetShape(), Vec2(400, 290), 1, normal));
        EXPECT_EQ(ball->GetBody()->getVelocity(), Vec2(0, 6.5f)) << i;
    }
    EXPECT_FLOAT_EQ(ball->GetBody()->getTorque(), 2 * 0.763f);
    ASSERT_EQ(game.hits.size(), 1u);
    EXPECT_EQ(game.hits[0], Vec2(400, 260));
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_CAGE_RELEASE});
    EXPECT_EQ(target->mBurstState, xCollectable::HitThisShot);

    // Hit, but not yet burst: it stays however long it waits.
    for (int i = 0; i < 100; ++i)
        target->Update();
    session.FlushEntityRemovals();
    EXPECT_TRUE(session.flushed.empty());

    // A hit alone leaves the target in HitThisShot; StartBurst is what begins the animation that
    // leads to removal. The cap of 100 updates ends the loop if no removal is queued.
    target->StartBurst();
    int updates = 0;
    while (session.removalQueue.empty() && updates < 100) {
        target->Update();
        ++updates;
    }
    // The whole burst (three cels of six updates) plays before the removal.
    EXPECT_GE(updates, 3 * 6);
    EXPECT_NE(target->mBurst.mPlayState, AnimatedWidget::Stepping);
    EXPECT_EQ(session.removalQueue, std::vector<xVrennEntity*>{target});
    EXPECT_EQ(target->mBurstState, xCollectable::Removing);
}

TEST_F(MiniGameEntityTest, KillerRemovesWhatTouchesItOnlyWithAnOwner)
{
    EntityKillerDesc d;
    d.placement = Vec3(400, 900, 0);
    d.size = Vec2(2800, 200);
    auto* killer = Spawn<EntityKiller>(d);
    ASSERT_NE(killer, nullptr);
    EXPECT_EQ(CategoryOf(killer->GetKillerShape()), "entity_killer");
    xPhysicsPrimitiveEntity* ball = MakeShot(Vec2(400, 795));

    // Without an owner the bar is an ordinary solid: the contact counts and nothing is queued.
    EXPECT_TRUE(killer->notifyCollision(killer->GetKillerShape(), ball->GetShape(), Vec2(), 1, Vec2(0, -1)));
    EXPECT_TRUE(session.removalQueue.empty());

    killer->mOwner = &game;
    // In the world: the ball falls onto the bar and is gone after the step.
    for (int i = 0; i < 60 && LiveEntities() == 2; ++i)
        Tick();
    EXPECT_EQ(LiveEntities(), 1);
    EXPECT_EQ(session.flushed, std::vector<xVrennEntity*>{ball});
}
