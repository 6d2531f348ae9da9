/*
 * Flies a feature carrier over a real game board to check which tile it picks, what lock it leaves
 * and what happens when that tile is taken away. The fixture adds a physics world to a board of
 * known tiles, and the carrier reaches the board through the access object. Fly then steps physics
 * and carrier together until the carrier reports that it is done.
 */
#include <gtest/gtest.h>

#include "BriscaPhysicsSDK.h"
#include "game/play/BoardFeatureAccess.h"
#include "game/play/FeatureCarrier.h"
#include "game/play/GamePhysicsSetup.h"
#include "tests/physics/WorldTestSupport.h"
#include "tests/play/BoardTestSupport.h"

using namespace BriscaPHX2D;

namespace {
// The real board with a physics world for the carrier; the session halves the step meanwhile.
struct CarrierOnBoard : BoardFixture {
    CarrierOnBoard()
        : BoardFixture({"T W F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"})
    {
        EXPECT_NE(bscCreateBriscaSDK(), nullptr);
        ConfigureGamePhysics();
        session.onDestroy = [](xVrennEntity* e) { DestroyGameEntity(e); };
        session.state = SessionFeatureInFlight;
    }
    ~CarrierOnBoard()
    {
        // Entities go first, while the SDK that holds them still exists; the base destructor
        // deletes the board afterwards.
        session.DestroyAllEntities();
        bscDestroyBriscaSDK();
    }
    int Fly(FeatureCarrier* carrier, const std::function<void(int)>& during = nullptr)
    {
        // Counts updates and stops at 600, so a carrier that never finishes fails a check instead
        // of hanging the test.
        int t = 0;
        while (!carrier->IsDone() && t < 600) {
            ++t;
            g_ptrSDK->updateF(0.5f);
            carrier->Update();
            if (during)
                during(t);
        }
        return t;
    }
    SettingsGuard settings;
    BoardFeatureAccess access{*board};
};
}  // namespace

TEST(BoardFeatureAccess, TheCarrierWebsAFreeCreatureTileOfTheRealBoard)
{
    CarrierOnBoard f;
    int kind = LockSpiderWeb;
    FeatureCarrier* carrier = SpawnFeatureCarrier(f.access, kind);
    ASSERT_NE(carrier, nullptr);
    BoardTile* target = carrier->GetTargetTile();
    ASSERT_NE(target, nullptr);
    // The torch and water in the top row have food level -1, so this rules them out as targets.
    EXPECT_GE(target->mFoodLevel, 0);
    f.Fly(carrier);
    EXPECT_EQ(target->mLock, LockSpiderWeb);
    EXPECT_EQ(f.session.state, SessionFlushEntityRemovals);
    f.session.FlushEntityRemovals();
    EXPECT_EQ(g_ptrSDK->entities().size(), 0);
}

TEST(BoardFeatureAccess, ATileTakenOffTheBoardInFlightIsNeverTouched)
{
    CarrierOnBoard f;
    int kind = LockBananas;
    FeatureCarrier* carrier = SpawnFeatureCarrier(f.access, kind);
    ASSERT_NE(carrier, nullptr);
    BoardTile* target = carrier->GetTargetTile();
    int column = 0, row = 0;
    f.board->CellOfTile(target, column, row);
    // An automatic chain takes the tile away on the first update of the flight.
    f.board->ClearCellOfTile(target);
    EXPECT_FALSE(f.access.IsOnBoard(target));
    const int ended = f.Fly(carrier);
    // Well under the limit of 600, so the carrier ended the flight itself.
    EXPECT_EQ(ended, 361);
    EXPECT_EQ(target->mLock, LockNone);
    f.board->PlaceTileAt(target, column, row);
}
