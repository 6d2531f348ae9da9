/*
 * Swings a golden animal on a rope across the screen, either to lock a board tile or to bring in a
 * plaque. SpawnFeatureCarrier picks a random free tile, hangs the body level with its anchor and
 * registers the carrier with the widget manager and the session; whenever it gives up, it sets the
 * session back to playing. Gravity and the rope then do the moving, while Update watches the
 * body's position for the moment to act. With a target tile the flight ends through EndEvent,
 * without one through the plaque listener, and mDone stops Update in both cases.
 */
#include "game/play/FeatureCarrier.h"

#include <algorithm>
#include <cmath>

#include "BriscaPhysicsSDK.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform2D.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/FeatureBoard.h"
#include "game/play/PlayTypes.h"
#include "game/play/SessionHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "xBody.h"
#include "xConstraintSet.h"
#include "xJoints.h"

using namespace BriscaPHX2D;

xEntity* FeatureCarrierDesc::createEntity() { return new FeatureCarrier(); }

FeatureCarrier::~FeatureCarrier()
{
    // The rope holds on to mBody, so it is released and deleted before the base class is torn
    // down.
    if (mRope != nullptr) {
        mRope->release();
        delete mRope;
        mRope = nullptr;
    }
}

void FeatureCarrier::notifyCreated(xEntityDesc* descriptor)
{
    // The base call comes first because it makes mBody, which the rope is tied to. Without a body
    // there is no rope, and Update only counts ticks.
    xPhysicsPrimitiveEntity::notifyCreated(descriptor);
    auto* d = dynamic_cast<FeatureCarrierDesc*>(descriptor);
    if (d == nullptr || mBody == nullptr)
        return;
    xBallSocketDesc rope;
    rope.bodySrc = mBody;
    // With no second body the rope hangs from a fixed point in the world, the anchor.
    rope.bodyDst = nullptr;
    rope.owner = this;
    rope.placement = Vec3(d->anchor.x, d->anchor.y, 0.0f);
    // Close to the largest float, so in practice no swing can tear the rope.
    rope.releaseForce = 1e38f;
    mRope = rope.createJoint();
    mBody->setForce(Vec2(0.0f, 5.0f));
    mBody->setVelocity(Vec2(0.0f, 5.0f));

    mSwingScaleFactor = d->swingScaleFactor;
    mSwingScale = d->swingScaleFactor;
    mCarriedImage = d->carriedImage;
    mShadowImage = d->shadowImage;
    mLockImage = d->lockImage;
    mTargetTile = d->targetTile;
    mBoard = d->board;
    mKind = d->kind;
    mSide = d->side;
    mLandingPoint = d->landingPoint;
    mPlaqueListener = d->plaqueListener;
}

void FeatureCarrier::EndEvent()
{
    // Chains that ran during the flight may have moved the level on (even ended it): the event
    // hands back only the state it is still responsible for.
    if (SessionHost* session = GetSessionHost())
        if (session->GetSessionState() == SessionFeatureInFlight)
            session->SetSessionState(SessionFlushEntityRemovals);
    QueueRemoval(this);
    // Update returns at once from here on, so the event is not ended a second time while the
    // removal is pending.
    mDone = true;
}

void FeatureCarrier::Update()
{
    if (mDone)
        return;
    ++mTickCounter;
    if (mBody == nullptr)
        return;
    const Vec3 p = mBody->absPlacement();
    // Makes the carrier look as if it swoops down from above the board. At 90 or -90 degrees,
    // where a flight starts, the sine is 0 and a factor of 4 gives scale 5; at the bottom of the
    // swing the angle is 0, the sine 1 and the scale 1.
    mSwingScale = (1.0f - std::sin(bscDegToRad(90.0f) + p.angle)) * mSwingScaleFactor + 1.0f;

    if (mTargetTile != nullptr) {
        // Centre and Lock may be asked only about a tile on the board, so this test guards both
        // calls below.
        const bool onBoard = mBoard != nullptr && mBoard->IsOnBoard(mTargetTile);
        if (onBoard && std::fabs(p.x - mBoard->Centre(mTargetTile).x) < 20.0f &&
            mBoard->Lock(mTargetTile) == LockNone) {
            // Once the lock is on, the LockNone test fails on later ticks and the branch below
            // counts the wait from mLandedTick.
            mBoard->SetLockImage(mTargetTile, mLockImage);
            mLandedTick = mTickCounter;
        } else if (mLandedTick > 0 && std::abs(mTickCounter - mLandedTick) > kLandedWait) {
            EndEvent();
        }
        // The tile may have left the board or been locked by something else in the meantime, so no
        // lock was ever placed. This limit keeps the session from waiting on the flight for ever.
        if (!mDone && mLandedTick < 0 && mTickCounter > kGiveUpTick)
            EndEvent();
        return;
    }

    // A plaque flight counts as landed once the body is more than 5 px right of the landing point:
    // with that at x 400, 405 is not enough but 406 is. The session state is not touched here.
    if (p.x - mLandingPoint.x > 5.0f) {
        mDone = true;
        if (mPlaqueListener != nullptr)
            mPlaqueListener->OnPlaqueLanded();
    }
}

void FeatureCarrier::Draw(Quor::Graphics*) { QueueOverlay(200); }

void FeatureCarrier::DrawOverlay(Quor::Graphics* g)
{
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    const Vec3 p = absPlacement();
    float groundY = mLandingPoint.y;
    // The shadow lies at the tile's height under the carrier. If the tile has gone, it falls back
    // to the carrier's own height.
    if (mTargetTile != nullptr)
        groundY = mBoard != nullptr && mBoard->IsOnBoard(mTargetTile) ? mBoard->Centre(mTargetTile).y : p.y;

    if (mRope != nullptr && mBody != nullptr) {
        const Vec3 b = mBody->absPlacement();
        const Vec3 a = mRope->placementInDst();
        const bool farSide = (b.x > kFadeLine && mSide == 0) || (b.x < kFadeLine && mSide == 1);
        // Past the fade line, seen from the side it came from, the carrier fades by 5 per draw,
        // from 255 to 0 in 51 draws; before the line it comes back by 15. The same alpha also
        // serves the picture and, halved, the shadows.
        mRopeAlpha = farSide ? std::max(mRopeAlpha - 5, 0) : std::min(mRopeAlpha + 15, 255);
        g->SetColor(Quor::Color(0, 0, 0, mRopeAlpha >> 1));
        g->DrawLineAA(static_cast<int>(p.x), static_cast<int>(groundY), static_cast<int>(a.x), static_cast<int>(a.y));
        // A bright line one pixel to the left of a darker one gives the rope two tones.
        g->SetColor(Quor::Color(255, 230, 64, mRopeAlpha));
        g->DrawLineAA(static_cast<int>(b.x - 1), static_cast<int>(b.y), static_cast<int>(a.x - 1),
                      static_cast<int>(a.y));
        g->SetColor(Quor::Color(128, 115, 32, mRopeAlpha));
        g->DrawLineAA(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(a.x), static_cast<int>(a.y));
    }
    Quor::Transform2D transform;
    transform.RotateRad(-p.angle);
    transform.Scale(mSwingScale, mSwingScale);
    if (mShadowImage != nullptr) {
        g->SetLinearBlend(true);
        g->SetTintImages(true);
        g->SetColor(Quor::Color(0, 0, 0, mRopeAlpha >> 1));
        g->DrawImageTransformF(mShadowImage, transform, p.x, groundY);
    }
    if (mCarriedImage != nullptr) {
        g->SetLinearBlend(true);
        g->SetTintImages(true);
        g->SetColor(Quor::Color(255, 255, 255, mRopeAlpha));
        g->DrawImageTransformF(mCarriedImage, transform, p.x, p.y);
    }
}

namespace {
// A lock is laid only if the player has something to remove it with: a torch for a web, water for
// any other kind. One such item on the board or in the profile's stock is enough.
bool ToolAvailable(const FeatureBoard& board, int kind)
{
    const bool web = kind == LockSpiderWeb;
    if ((web ? board.CountTorchItems() : board.CountWaterItems()) > 0)
        return true;
    GameServices* app = GetGameServices();
    PlayerProfile* profile = app != nullptr ? app->GetProfiles().GetCurrentProfile() : nullptr;
    return profile != nullptr && (web ? profile->torchStock : profile->waterStock) > 0;
}

bool Qualifies(const FeatureBoard& board, const BoardTile* tile)
{
    return tile != nullptr && board.Lock(tile) == LockNone && board.State(tile) == TileIdle &&
           board.FoodLevel(tile) >= 0;
}

void ResumePlay()
{
    if (SessionHost* session = GetSessionHost())
        session->SetSessionState(SessionPlaying);
}
}  // namespace

FeatureCarrier* SpawnFeatureCarrier(FeatureBoard& board, int& kind)
{
    if (!ToolAvailable(board, kind)) {
        ResumePlay();
        return nullptr;
    }
    BoardTile* target = nullptr;
    // Draws can hit the same cell twice, so 37 misses do not prove that no tile qualifies; the
    // event is then simply skipped.
    for (int draw = 0; draw < 37 && target == nullptr; ++draw) {
        BoardTile* tile = board.TileAtIndex(static_cast<int>(GameRandom(35, GameRandomState())));
        if (Qualifies(board, tile))
            target = tile;
    }
    if (target == nullptr) {
        ResumePlay();
        return nullptr;
    }

    const Vec2 t = board.Centre(target);
    const bool fromLeft = t.x > FeatureCarrier::kFadeLine;
    FeatureCarrierDesc d;
    d.dynamic = 1;
    d.bodyKind = 0;
    d.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
    d.size = Vec2(12.0f, 0.0f);
    d.mass = 330.0f;
    d.materialName = "wood_hard";
    d.categoryName = "feature_carrier";
    // The body starts 500 px to the side of the anchor at the same height, so the rope is 500 long
    // and the lowest point of the swing is the tile's centre. For a tile at (600, 300) approached
    // from the left, the start is (100, -200) and the anchor (600, -200).
    d.placement = fromLeft ? Vec3(t.x - 500.0f, t.y - 500.0f, bscDegToRad(90.0f))
                           : Vec3(t.x + 500.0f, t.y - 500.0f, bscDegToRad(-90.0f));
    d.anchor = Vec2(t.x, t.y - 500.0f);
    d.side = fromLeft ? 0 : 1;
    d.targetTile = target;
    d.board = &board;
    d.kind = kind;
    d.carriedImage = kind == LockSpiderWeb ? IMAGE_GAME_GOLDENSPIDER : IMAGE_GAME_GOLDENMONKEY;
    // The shadow is the same picture, which DrawOverlay tints black.
    d.shadowImage = d.carriedImage;
    d.lockImage = kind == LockSpiderWeb ? IMAGE_GAME_SPIDERWEB : IMAGE_GAME_BANANAS;
    d.swingScaleFactor = kind == LockSpiderWeb ? 4.0f : 2.0f;

    auto* carrier = dynamic_cast<FeatureCarrier*>(CreateGameEntity(d));
    if (carrier == nullptr) {
        ResumePlay();
        return nullptr;
    }
    GameServices* app = GetGameServices();
    if (app != nullptr && app->GetWidgetManager() != nullptr)
        app->GetWidgetManager()->AddWidget(carrier);
    SessionHost* session = GetSessionHost();
    if (session != nullptr)
        session->AddEntity(carrier);
    carrier->mOwner = session;
    PlayGameSound(SOUND_SWING);
    return carrier;
}
