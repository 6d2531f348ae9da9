/*
 * Turns fixed per-habitat numbers into the physics entities of the spider, bear and bouncer games.
 * The table functions at the top return bars, target centres and killer bars; the MiniGameWidget
 * methods below copy them into entity descriptors and pass these to SpawnCourseEntity. A game
 * begins with one of the three build methods, called from the start button, and later rounds go
 * through BuildNextRound. The build methods end with SpawnKillers, which also arms the cannon, so
 * the cannon has to exist by then.
 */
#include "game/play/MiniGameCourses.h"

#include <cmath>

#include "BriscaPhysicsSDK.h"
#include "game/play/BearEntity.h"
#include "game/play/CannonEntity.h"
#include "game/play/EntityKiller.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/SessionHost.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xCollectable.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"

using namespace BriscaPHX2D;

namespace {
using MiniGameHabitats::kAfrica;
using MiniGameHabitats::kAlaska;
using MiniGameHabitats::kAsia;
using MiniGameHabitats::kDesert;
using MiniGameHabitats::kEurope;
using MiniGameHabitats::kPacific;
constexpr int kCursorHidden = 11;
// Screen y grows downward on an 800 by 600 screen, so this point is in the middle across and 50
// pixels above the middle. The target layouts are offsets from it.
const Vec2 kCourseCentre(400.0f, 250.0f);

// The empty bar list is what makes HasBouncerCourse answer false.
const BouncerCourse kNoCourse{"", 0.0f, {}};

// Bar values run x, y, angle in degrees, width, height, radius. The first bar is thus placed at
// (142, 415), turned by 75 degrees, 370 long and 10 thick; its radius of 0 makes it a box.
const BouncerCourse kEuropeCourse{
    "rubber",
    3.6f,
    {{142, 415, 75, 370, 10, 0}, {76, 219, 27, 50, 10, 0}, {655, 415, -75, 370, 10, 0}, {726, 225, -31, 55, 10, 0}}};

const BouncerCourse kDesertCourse{"rubber",
                                  3.6f,
                                  {{75, 294, 39.6f, 190, 15, 0},
                                   {178, 396, 51.7f, 110, 15, 0},
                                   {240, 524, 70.9f, 175, 15, 0},
                                   {766, 196, 130.6f, 122, 15, 0},
                                   {700, 296, 118.1f, 120, 15, 0},
                                   {640, 472, 104.6f, 260, 15, 0}}};

const BouncerCourse kAfricaCourse{
    "rubber",
    3.6f,
    {{172, 421, 75, 370, 10, 0}, {103, 234, 27, 50, 10, 0}, {640, 415, -75, 370, 10, 0}, {709, 225, -31, 55, 10, 0}}};

const BouncerCourse kAsiaCourse{
    "rubber", 2.5f, {{36, 205, 0, 75, 10, 0},       {85, 228, 55.7f, 50, 10, 0},   {114, 264, 47.6f, 60, 10, 0},
                     {148, 295, 34.9f, 50, 10, 0},  {192, 320, 25.7f, 56, 10, 0},  {166, 336, -8.4f, 90, 10, 0},
                     {122, 376, 90, 66, 10, 0},     {144, 427, 57.3f, 70, 10, 0},  {184, 480, 47.2f, 70, 10, 0},
                     {223, 516, 32.5f, 40, 10, 0},  {266, 540, 24, 55, 10, 0},     {244, 564, 165, 100, 10, 0},
                     {759, 205, 178.5f, 80, 10, 0}, {702, 233, 123.2f, 60, 10, 0}, {671, 276, 132.8f, 40, 10, 0},
                     {618, 311, 152.5f, 95, 10, 0}, {626, 343, 10.2f, 95, 10, 0},  {672, 383, 90, 62, 10, 0},
                     {648, 442, 120.5f, 70, 10, 0}, {608, 498, 132.2f, 65, 10, 0}, {542, 546, 152.3f, 95, 10, 0}}};

// The last two entries carry a radius, 40 and 34, so BuildBouncerCourse makes circles of them and
// does not read their zero width and height.
const BouncerCourse kPacificCourse{"wood_hard",
                                   3.7f,
                                   {{172, 421, 75, 370, 10, 0},
                                    {103, 234, 27, 50, 10, 0},
                                    {640, 415, 115, 370, 10, 0},
                                    {739, 238, -31, 55, 10, 0},
                                    {250, 578, 0, 0, 0, 40},
                                    {535, 564, 0, 0, 0, 34}}};

// With y growing downward, angles turn clockwise on the screen: Polar(80, 90) is about (0, 80), a
// point below the centre.
Vec2 Polar(float radius, float degrees)
{
    const float a = bscDegToRad(degrees);
    return Vec2(radius * std::cos(a), radius * std::sin(a));
}
}  // namespace

bool HasBouncerCourse(int habitatIndex) { return !BouncerCourseOf(habitatIndex).bars.empty(); }

const BouncerCourse& BouncerCourseOf(int habitatIndex)
{
    switch (habitatIndex) {
    case kEurope:
        return kEuropeCourse;
    case kDesert:
        return kDesertCourse;
    case kAfrica:
        return kAfricaCourse;
    case kAsia:
        return kAsiaCourse;
    case kPacific:
        return kPacificCourse;
    default:
        return kNoCourse;
    }
}

// Gives 27 targets for Africa and 20 for the other course habitats. Round ends depend on them:
// RoundOver holds as soon as no target is left unhit.
std::vector<Vec2> BouncerTargetLayout(int habitatIndex)
{
    std::vector<Vec2> at;
    const Vec2 c = kCourseCentre;
    switch (habitatIndex) {
    case kEurope:  // a spiral
        // Ten targets make a turn, and the radius grows from 40 to about 200 over nearly two
        // turns. Target 10 has radius 124.5 and angle 360, which puts it at (524.5, 310).
        for (int i = 0; i < 20; ++i) {
            const Vec2 p = Polar(40.0f + 8.45f * static_cast<float>(i), 36.0f * static_cast<float>(i));
            at.push_back(c + Vec2(p.x, p.y + 60.0f));
        }
        break;
    case kDesert:  // two rings
        // The outer ring starts at 360 degrees and so repeats the inner ring's directions: targets
        // 0 and 10 lie at (480, 260) and (580, 260).
        for (int i = 0; i < 20; ++i) {
            const Vec2 p = Polar(i < 10 ? 80.0f : 180.0f, 36.0f * static_cast<float>(i));
            at.push_back(c + Vec2(p.x, p.y + 10.0f));
        }
        break;
    case kAfrica:  // a face: ring, eyes, mouth
        for (int i = 0; i < 20; ++i) {
            const Vec2 p = Polar(160.0f, 18.0f * static_cast<float>(i));
            at.push_back(c + Vec2(p.x, p.y + 20.0f));
        }
        at.push_back(c + Vec2(-50.0f, -30.0f));
        at.push_back(c + Vec2(50.0f, -30.0f));
        // The offsets of -20 and +20 cancel, so the mouth curves around (400, 250) at radius 80.
        // Its angles run from 50 to 130 degrees, with the middle target lowest at (400, 330).
        for (int i = 0; i < 5; ++i) {
            const Vec2 p = Polar(80.0f, 50.0f + 20.0f * static_cast<float>(i));
            at.push_back(c + Vec2(0.0f, -20.0f) + Vec2(p.x, p.y + 20.0f));
        }
        break;
    case kAsia:
    case kPacific: {  // a flower of four or six leaves
        const float leaves = habitatIndex == kAsia ? 4.0f : 6.0f;
        const float shift = habitatIndex == kAsia ? 75.0f : 50.0f;
        for (int i = 0; i < 20; ++i) {
            const float a = 18.0f * static_cast<float>(i);
            // The sine goes through one full wave per leaf, so the radius swings between 80 and
            // 160. With four leaves, target 1 at 18 degrees takes the sine of 72 degrees and gets
            // a radius of about 158.
            const float r = 120.0f + 40.0f * std::sin(leaves * bscDegToRad(a));
            const Vec2 p = Polar(r, a);
            at.push_back(c + Vec2(p.x, p.y + shift));
        }
        break;
    }
    default:
        break;
    }
    return at;
}

const std::vector<KillerBar>& KillerBars()
{
    static const std::vector<KillerBar> bars = {
        {Vec3(400, 900, 0), Vec2(2800, 200)},
        {Vec3(400, -400, 0), Vec2(2800, 200)},
        {Vec3(-400, 600, 0), Vec2(500, 2000)},
        {Vec3(1200, 600, 0), Vec2(500, 2000)},
    };
    return bars;
}

// SpawnEntity ignores null, and a dynamic_cast of null gives null, so callers need only check the
// result of their cast.
xVrennEntity* MiniGameWidget::SpawnCourseEntity(xEntityDesc& desc)
{
    xVrennEntity* entity = CreateGameEntity(desc);
    SpawnEntity(entity);
    return entity;
}

// Has to run after the cannon is spawned, since a cannon pointer that is still null is not armed.
// The spider game sets mSpiderCannon and the other two set mLaunchCannon.
void MiniGameWidget::SpawnKillers()
{
    for (const KillerBar& bar : KillerBars()) {
        EntityKillerDesc d;
        d.placement = bar.placement;
        d.shapeKind = 1;
        d.size = bar.size;
        if (auto* killer = dynamic_cast<EntityKiller*>(SpawnCourseEntity(d)))
            killer->mOwner = this;
    }
    if (mSpiderCannon != nullptr)
        mSpiderCannon->mArmed = true;
    if (mLaunchCannon != nullptr)
        mLaunchCannon->mArmed = true;
}

// Round 1 has a single row of spiders; the cannon built here stays for the later rounds.
void MiniGameWidget::BuildSpiderRound()
{
    LaySpiders(1);
    CannonEntityDesc d;
    d.categoryName = "potato_cannon";
    d.position = Vec2(400.0f, 550.0f);
    d.cannonImage = IMAGE_MINI_GAME_CANNON;
    d.ammoImage = IMAGE_MINI_GAME_POTATO;
    d.thrust = 35.0f;
    d.launchSpeed = 9.0f;
    d.shotMode = 0;
    mSpiderCannon = dynamic_cast<CannonEntity*>(SpawnCourseEntity(d));
    if (mSpiderCannon != nullptr)
        mSpiderCannon->mOwner = this;
    SpawnKillers();
}

void MiniGameWidget::LaySpiders(int rows)
{
    const int c = mColumns;
    // Centres columns that are 50 pixels apart. Eight columns span 350, so x0 is 225.
    const int x0 = (800 - 50 * (c - 1)) / 2;
    for (int i = 0; i < rows; ++i) {
        const int yr = 60 * i;
        // Neighbouring rows are staggered: even rows start 25 pixels further right and narrow to
        // 49 pixels between columns, while odd rows widen to 51. With eight columns, row 0 runs
        // from x 250 to 593 and row 1 from 226 to 583.
        const int xs = i % 2 == 0 ? x0 + 25 : x0;
        const int s = i % 2 == 1 ? 1 : -1;
        for (int j = 0; j < c; ++j) {
            const int thread = 80 + RuntimeRand() % 100;
            const float x = static_cast<float>(xs + 50 * j + s * j + i);
            SpiderEntityDesc d;
            d.dynamic = 1;
            d.bodyKind = 0;
            d.shapeKind = 0;
            d.size = Vec2(12.0f, 0.0f);
            d.mass = 170.0f;
            d.restDelay = 50.0f;
            d.materialName = "wood_hard";
            d.categoryName = "spider";
            d.image = IMAGE_MINI_GAME_SPIDER;
            d.placement = Vec3(x, static_cast<float>(yr + thread), bscDegToRad(1.0f));
            // In row 1 with a thread value of 100, the anchor is at y 80 and the spider at y 160,
            // so the 80 pixels between them equal the rest length set below.
            d.anchor = Vec2(x, static_cast<float>(yr + 20));
            d.threadPoint = Vec2(x, static_cast<float>(yr + thread));
            d.stiffness = 2.825f;
            d.damping = 1.15f;
            // The thread rests at the length the spider is laid at. A shorter rest length
            // springs the spider up past its anchor, off the screen and into the top killer bar.
            d.restLength = static_cast<float>(thread - 20);
            if (auto* spider = dynamic_cast<SpiderEntity*>(SpawnCourseEntity(d)))
                spider->mOwner = this;
        }
    }
    if (SessionHost* session = GetSessionHost())
        session->AddShootCheer(Vec2(400.0f, 300.0f));
    // Shots may still be in the air when the last spider of a round goes, and they are not meant
    // to carry over into the new rows.
    RemoveSpentAmmo();
}

void MiniGameWidget::BuildBearRound()
{
    const bool alaska = HabitatIndex() == kAlaska;
    CannonEntityDesc d;
    d.categoryName = "potato_cannon";
    d.position = Vec2(35.0f, 260.0f);
    d.cannonImage = IMAGE_MINI_GAME_CANNON_BARREL;
    d.ammoImage = alaska ? IMAGE_MINI_GAME_FISH : IMAGE_MINI_GAME_FISH_GRAY;
    d.thrust = 12.5f;
    d.launchSpeed = 4.7f;
    d.shotMode = 1;
    mLaunchCannon = dynamic_cast<CannonEntity*>(SpawnCourseEntity(d));
    if (mLaunchCannon != nullptr)
        mLaunchCannon->mOwner = this;
    // The constructor gives bear games 3 * 0 = 0 shots. Without the ten fish granted here,
    // RoundOver would hold on the next update.
    mShots = 10;
    SpawnBears(1, !alaska);
    SpawnKillers();
}

void MiniGameWidget::SpawnBears(int count, bool white)
{
    for (int i = 0; i < count; ++i) {
        BearEntityDesc d;
        d.closedImage = white ? IMAGE_MINI_GAME_BEAR_WHITE_CLOSED : IMAGE_MINI_GAME_BEAR_CLOSED;
        d.openImage = white ? IMAGE_MINI_GAME_BEAR_WHITE_OPEN : IMAGE_MINI_GAME_BEAR_OPEN;
        d.idleFrames = 300 + (RuntimeRand() % 3000) / 10;
        d.walkingSpeed = 1.5f;
        // Each further bear is placed 150 pixels to the left, 30 higher and one overlay priority
        // lower: the third is at (370, 490) with priority 103.
        d.position = Vec2(static_cast<float>(670 - 150 * i), static_cast<float>(550 - 30 * i));
        d.activeFrames = 800 + (RuntimeRand() % 2000) / 10;
        d.categoryName = "default";
        d.overlayPriority = 105 - i;
        if (auto* bear = dynamic_cast<BearEntity*>(SpawnCourseEntity(d)))
            bear->mOwner = this;
    }
}

// Queues whatever bears are in the list at this moment, so BuildNextRound has to call it before
// SpawnBears; the other way round, the new bears would be queued too.
void MiniGameWidget::RemoveBears()
{
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            if (dynamic_cast<BearEntity*>(e) != nullptr)
                session->QueueEntityRemoval(e);
}

// Runs once per game. Later rounds are further shots at the same course and spawn no new bars or
// targets.
void MiniGameWidget::BuildBouncerCourse()
{
    const int habitat = HabitatIndex();
    CannonEntityDesc cannon;
    cannon.categoryName = "potato_cannon";
    cannon.position = habitat == kAsia ? Vec2(10.0f, 167.0f) : Vec2(35.0f, 167.0f);
    cannon.cannonImage = IMAGE_MINI_GAME_CANNON_BARREL;
    cannon.ammoImage = IMAGE_GAME_AMMO_GOLD;
    cannon.thrust = 8.5f;
    cannon.launchSpeed = 5.2f;
    cannon.shotMode = 1;

    SpawnCollectables(habitat);

    const BouncerCourse& course = BouncerCourseOf(habitat);
    for (const CourseBar& bar : course.bars) {
        xPhysicsPrimitiveEntityDesc d;
        d.dynamic = 0;
        d.materialName = course.material;
        d.categoryName = "solid_geometry";
        d.bounceFactor = course.bounceFactor;
        d.placement = Vec3(bar.x, bar.y, bscDegToRad(bar.angleDegrees));
        // The radius alone chooses the shape. The Pacific bumper at (250, 578) becomes a circle
        // with size (40, 0).
        if (bar.radius > 0.0f) {
            d.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
            d.size = Vec2(bar.radius, 0.0f);
        } else {
            d.shapeKind = xPhysicsPrimitiveEntityDesc::Box;
            d.size = Vec2(bar.width, bar.height);
        }
        SpawnCourseEntity(d);
    }

    mLaunchCannon = dynamic_cast<CannonEntity*>(SpawnCourseEntity(cannon));
    if (mLaunchCannon != nullptr)
        mLaunchCannon->mOwner = this;
    SpawnKillers();
    if (GameServices* app = GetGameServices())
        app->SetCursorKind(kCursorHidden);
}

// One descriptor serves for all targets; only the placement changes from one to the next.
void MiniGameWidget::SpawnCollectables(int habitatIndex)
{
    xCollectableDesc d;
    d.dynamic = 0;
    d.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
    d.size = Vec2(10.0f, 0.0f);
    d.categoryName = "collectable_bouncer";
    d.materialName = "wood_hard";
    switch (habitatIndex) {
    case kEurope:
        d.image = IMAGE_MINI_GAME_FLOWER1;
        d.litImage = IMAGE_MINI_GAME_FLOWER2;
        break;
    case kDesert:
    case kAsia:
        d.image = IMAGE_MINI_GAME_RUBY_OFF;
        d.litImage = IMAGE_MINI_GAME_RUBY_ON;
        break;
    case kAfrica:
        d.image = IMAGE_MINI_GAME_DIAMOND;
        d.litImage = IMAGE_MINI_GAME_DIAMOND_2;
        break;
    case kPacific:
        d.image = IMAGE_MINI_GAME_PEARL;
        d.litImage = IMAGE_MINI_GAME_PEARL2;
        break;
    // No image is set here, but the target layout of such a habitat is empty, so the loop below
    // spawns nothing.
    default:
        break;
    }
    for (const Vec2& at : BouncerTargetLayout(habitatIndex)) {
        d.placement = Vec3(at, 0.0f);
        if (auto* target = dynamic_cast<xCollectable*>(SpawnCourseEntity(d)))
            target->mOwner = this;
    }
}

// Works between shots, when the round turns. RoundOver then holds back the end of the next round
// while a target is in the Bursting state.
void MiniGameWidget::BurstHitCollectables()
{
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            if (auto* target = dynamic_cast<xCollectable*>(e);
                target != nullptr && target->mBurstState == xCollectable::HitThisShot)
                target->StartBurst();
}

// UpdateSmooth has already raised mRound, so the first call builds round 2.
void MiniGameWidget::BuildNextRound()
{
    switch (mType) {
    case MiniGameSpiders:
        LaySpiders(mRound);
        break;
    case MiniGameBears:
        RemoveBears();
        // Round 2 gives 20 fish and round 3 gives 30. With the first ten that makes the 60 of
        // kBearsPerfectCatch, so changing this factor means changing that constant.
        mShots = 10 * mRound;
        SpawnBears(mRound, HabitatIndex() != kAlaska);
        break;
    case MiniGameBouncer:
        BurstHitCollectables();
        break;
    default:
        // This sticks because UpdateSmooth sets the state to Playing before the call, not after
        // it.
        mState = MiniGameFinishing;
        break;
    }
}
