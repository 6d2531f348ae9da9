/*
 * Flies feature carriers in the real physics world over a fake board and checks when they lock a
 * tile, how they end and when they are not spawned at all. SpawnFeatureCarrier checks for the
 * needed tool and picks a target tile; Fly then steps the world and the carrier together until the
 * carrier is done. On the way the carrier writes the lock to the board, and at its end it changes
 * the session state and queues its own removal, which happens at FlushEntityRemovals. The last
 * test spawns one from a descriptor with a landing listener and no board.
 */
#include <cmath>
#include <map>
#include <memory>

#include "game/play/FeatureBoard.h"
#include "game/play/FeatureCarrier.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/play/GameWorldFixture.h"
#include "xBody.h"

using namespace BriscaPHX2D;

namespace {
// A board of stand-in tiles: addresses the carrier never dereferences, with the place, lock,
// state and creature each test gives them.
class FakeFeatureBoard : public FeatureBoard {
public:
    // The defaults describe a tile the carrier accepts: a creature, unlocked, idle and on the
    // board. A test spoils one property to make it unfit.
    struct Tile {
        Vec2 centre;
        int lock = LockNone;
        int state = TileIdle;
        int foodLevel = 1;
        bool onBoard = true;
    };

    BoardTile* Put(int cell, Tile tile)
    {
        // The handle is the address of this cell's byte in slots, so it is unique per cell and
        // serves purely as a key. Putting a tile into the same cell again replaces its record
        // under the same handle.
        BoardTile* handle = reinterpret_cast<BoardTile*>(&slots[cell]);
        tiles[handle] = tile;
        cells[cell] = handle;
        return handle;
    }
    // Throws for a handle that was never put, so a wrong pointer fails the test at once. IsOnBoard
    // uses find instead, because there an unknown tile is a valid question with the answer false.
    Tile& Of(const BoardTile* tile) { return tiles.at(tile); }

    int CountTorchItems() const override { return torches; }
    int CountWaterItems() const override { return waters; }
    BoardTile* TileAtIndex(int cell) const override
    {
        // Counts every lookup, empty cells included, which shows how many cells the spawn tried
        // before it accepted one or gave up.
        ++draws;
        const auto it = cells.find(cell);
        return it != cells.end() ? it->second : nullptr;
    }
    bool IsOnBoard(const BoardTile* tile) const override
    {
        const auto it = tiles.find(tile);
        return it != tiles.end() && it->second.onBoard;
    }
    Vec2 Centre(const BoardTile* tile) const override { return tiles.at(tile).centre; }
    int Lock(const BoardTile* tile) const override { return tiles.at(tile).lock; }
    int State(const BoardTile* tile) const override { return tiles.at(tile).state; }
    int FoodLevel(const BoardTile* tile) const override { return tiles.at(tile).foodLevel; }
    void SetLockImage(BoardTile* tile, Quor::Image* image) override
    {
        tiles.at(tile).lock = LockSpiderWeb;
        lockImages.push_back(image);
    }

    int torches = 1;
    int waters = 1;
    mutable int draws = 0;
    std::vector<Quor::Image*> lockImages;

private:
    char slots[BoardGeometry::kCells] = {};
    std::map<int, BoardTile*> cells;
    std::map<const BoardTile*, Tile> tiles;
};

class FeatureCarrierTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        // A fixed seed makes the choice of target the same in every run.
        GameRandomState() = 12345;
        // The carrier's end changes the session only from this state, so each flight has to start
        // in it.
        session.state = SessionFeatureInFlight;
    }

    // Fills every cell, so that any draw finds a tile.
    void FillBoard(Vec2 centre, FakeFeatureBoard::Tile tile = {})
    {
        // All cells get the same centre, so the flight path is known whichever cell is drawn.
        for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
            tile.centre = centre;
            board.Put(cell, tile);
        }
    }

    // Updates at the session's half step until the carrier is done; the tick of each event.
    struct Flight {
        // -1 means the event never happened, which differs from any tick because ticks count from
        // 1.
        int lockedAt = -1;
        int endedAt = -1;
        float lockDistance = 0;
    };
    Flight Fly(FeatureCarrier* carrier, int limit = 600)
    {
        Flight f;
        for (int t = 1; t <= limit && !carrier->IsDone(); ++t) {
            // The world moves first and the carrier then reacts to its new place, so a tick is one
            // half step plus one Update.
            g_ptrSDK->updateF(0.5f);
            carrier->Update();
            if (f.lockedAt < 0 && carrier->GetLandedTick() > 0) {
                f.lockedAt = t;
                // Measured in the same tick in which the landing is first seen, and along x only,
                // before the swing carries the carrier on.
                f.lockDistance = std::fabs(carrier->absPlacement().x - board.Centre(carrier->GetTargetTile()).x);
            }
            if (carrier->IsDone())
                f.endedAt = t;
        }
        return f;
    }

    FakeFeatureBoard board;
};

struct Landing : PlaqueLandingListener {
    void OnPlaqueLanded() override { ++calls; }
    int calls = 0;
};
}  // namespace

// Follows a whole successful event: swing sound, scene and entity list at the start, the lock in
// mid-flight, then the state change and removal.
TEST_F(FeatureCarrierTest, LocksTheTileWhenOverItAndEndsTheEventTwentyOneUpdatesLater)
{
    FillBoard(Vec2(300, 300));
    int kind = LockSpiderWeb;
    FeatureCarrier* carrier = SpawnFeatureCarrier(board, kind);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(app.sounds, std::vector<int>{SOUND_SWING});
    EXPECT_TRUE(app.widgetManager.HasWidget(carrier));
    EXPECT_EQ(session.entities, std::vector<xVrennEntity*>{carrier});

    const Flight f = Fly(carrier);
    ASSERT_GT(f.lockedAt, 0);
    EXPECT_LT(f.lockDistance, 20.0f);
    EXPECT_EQ(board.lockImages, std::vector<Quor::Image*>{IMAGE_GAME_SPIDERWEB});
    EXPECT_EQ(f.endedAt - f.lockedAt, 21);
    EXPECT_EQ(session.state, SessionFlushEntityRemovals);
    // At its end the carrier only queues itself. It stays alive until the flush, which is why its
    // fields can still be read after the flight.
    EXPECT_EQ(session.removalQueue, std::vector<xVrennEntity*>{carrier});
    session.FlushEntityRemovals();
    EXPECT_EQ(LiveEntities(), 0);
}

TEST_F(FeatureCarrierTest, ATileThatCannotTakeTheLockEndsTheEventAtUpdate361)
{
    struct Case {
        const char* what;
        bool lockedElsewhere;
        bool leavesTheBoard;
    };
    const Case cases[] = {{"locked by something else", true, false}, {"gone from the board", false, true}};
    for (const Case& c : cases) {
        // Refilling puts back the lock and the board flag that the previous case spoilt.
        FillBoard(Vec2(300, 300));
        int kind = LockBananas;
        FeatureCarrier* carrier = SpawnFeatureCarrier(board, kind);
        ASSERT_NE(carrier, nullptr) << c.what;
        // The target is spoilt after the spawn, since a tile with a cage on it would not have been
        // picked. The carrier therefore has to check the tile again when it arrives.
        if (c.lockedElsewhere)
            board.Of(carrier->GetTargetTile()).lock = LockCage;
        if (c.leavesTheBoard)
            board.Of(carrier->GetTargetTile()).onBoard = false;
        // The previous case ended in SessionFlushEntityRemovals, so the state is set back before
        // the next flight.
        session.state = SessionFeatureInFlight;
        const Flight f = Fly(carrier);
        EXPECT_EQ(f.lockedAt, -1) << c.what;
        EXPECT_EQ(f.endedAt, 361) << c.what;
        EXPECT_TRUE(board.lockImages.empty()) << c.what;
        EXPECT_EQ(session.state, SessionFlushEntityRemovals) << c.what;
        session.FlushEntityRemovals();
    }
}

TEST_F(FeatureCarrierTest, AnEventOvertakenByTheLevelOnlyRemovesItself)
{
    FillBoard(Vec2(300, 300));
    int kind = LockSpiderWeb;
    FeatureCarrier* carrier = SpawnFeatureCarrier(board, kind);
    ASSERT_NE(carrier, nullptr);
    // A chain that completed the level's goals while the carrier flew.
    session.state = SessionGoalsMetNextLevel;
    // The carrier must notice at its end that the state is no longer its own and leave it alone;
    // overwriting it would lose the completed level. Its removal is still queued.
    Fly(carrier);
    EXPECT_TRUE(carrier->IsDone());
    EXPECT_EQ(session.state, SessionGoalsMetNextLevel);
    EXPECT_EQ(session.removalQueue, std::vector<xVrennEntity*>{carrier});
}

TEST_F(FeatureCarrierTest, StartsSwungUpAtOnePlusItsFactorAndApproachesFromTheRightAt515)
{
    struct Case {
        int kind;
        float centreX;
        float scale;
        float startX;
        float angleDegrees;
        int side;
    };
    // The start lies 500 px to the side of the target and 500 px above it: 600 - 500 = 100 from
    // the left, 515 + 500 = 1015 from the right, and 400 - 500 = -100 for y. A centre of exactly
    // 515 already counts as right. The scales are 1 + 4 for the web and 1 + 2 for bananas.
    const Case cases[] = {
        {LockSpiderWeb, 600, 5.0f, 100, 90, 0},
        {LockBananas, 515, 3.0f, 1015, -90, 1},
        {LockBananas, 300, 3.0f, 800, -90, 1},
    };
    for (const Case& c : cases) {
        FillBoard(Vec2(c.centreX, 400));
        int kind = c.kind;
        FeatureCarrier* carrier = SpawnFeatureCarrier(board, kind);
        ASSERT_NE(carrier, nullptr);
        // Read before the first Update, so this is the spawn placement. The swing scale below is
        // read after one Update.
        const Vec3 start = carrier->absPlacement();
        EXPECT_FLOAT_EQ(start.x, c.startX) << c.centreX;
        EXPECT_FLOAT_EQ(start.y, -100.0f) << c.centreX;
        EXPECT_NEAR(start.angle, bscDegToRad(c.angleDegrees), 1e-6) << c.centreX;
        EXPECT_EQ(carrier->GetSide(), c.side) << c.centreX;
        EXPECT_EQ(carrier->GetKind(), c.kind);
        carrier->Update();
        EXPECT_NEAR(carrier->GetSwingScale(), c.scale, 1e-5) << c.centreX;
    }
}

TEST_F(FeatureCarrierTest, TheEventIsDroppedWithoutItsToolOrAFreeCreatureTile)
{
    struct Case {
        const char* what;
        int kind;
        int torches, waters;  // on the board
        int torchStock, waterStock;
        bool freeTile;
        bool spawns;
        int draws;
    };
    // A web needs a torch and bananas need water, on the board or in stock; plenty of the other
    // tool does not help. Without the tool no cell is looked up at all, and with no fit tile the
    // search stops after 37 lookups.
    const Case cases[] = {
        {"web without torch", LockSpiderWeb, 0, 3, 0, 5, true, false, 0},
        {"bananas without water", LockBananas, 3, 0, 5, 0, true, false, 0},
        {"web with a torch in stock", LockSpiderWeb, 0, 0, 1, 0, true, true, 1},
        {"no free creature tile", LockBananas, 0, 1, 0, 0, false, false, 37},
    };
    for (const Case& c : cases) {
        // A new board drops the old tiles and sets the lookup count back to 0.
        board = FakeFeatureBoard();
        board.torches = c.torches;
        board.waters = c.waters;
        // The stock lives in the current profile, so one is created in the first case that finds
        // none and is then reused with new numbers.
        if (app.profiles.GetCurrentProfile() == nullptr) {
            app.profiles.AddProfile(std::make_unique<PlayerProfile>("Tester"));
            app.profiles.SetCurrentIndex(0);
        }
        app.profiles.GetCurrentProfile()->torchStock = c.torchStock;
        app.profiles.GetCurrentProfile()->waterStock = c.waterStock;
        FakeFeatureBoard::Tile busy;
        busy.state = TileSliding;
        FakeFeatureBoard::Tile item;
        item.foodLevel = -1;
        FakeFeatureBoard::Tile locked;
        locked.lock = LockCage;
        for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
            // Cells 0, 1, 2 become sliding, item and caged, and so on in turn, so the search meets
            // all three grounds for refusal and none of them may be accepted.
            FakeFeatureBoard::Tile t = cell % 3 == 0 ? busy : cell % 3 == 1 ? item : locked;
            if (c.freeTile)
                t = FakeFeatureBoard::Tile();
            t.centre = Vec2(300, 300);
            board.Put(cell, t);
        }
        session.state = SessionFeatureInFlight;
        int kind = c.kind;
        FeatureCarrier* carrier = SpawnFeatureCarrier(board, kind);
        EXPECT_EQ(carrier != nullptr, c.spawns) << c.what;
        EXPECT_EQ(board.draws, c.draws) << c.what;
        // A dropped event must hand the session back to play, or it would wait for a carrier that
        // does not exist.
        EXPECT_EQ(session.state, c.spawns ? SessionFeatureInFlight : SessionPlaying) << c.what;
        if (carrier != nullptr)
            session.QueueEntityRemoval(carrier);
        session.FlushEntityRemovals();
    }
}

TEST_F(FeatureCarrierTest, ThePlaqueTellsItsScreenOnceAndStays)
{
    Landing screen;
    FeatureCarrierDesc d;
    d.size = Vec2(12, 0);
    d.mass = 330;
    d.categoryName = "feature_carrier";
    // As in a flight from the left, the start is level with the anchor and 500 px beside it: 600 -
    // 500 = 100.
    d.placement = Vec3(100, 100, bscDegToRad(90));
    d.anchor = Vec2(600, 100);
    d.landingPoint = Vec2(590, 500);
    d.plaqueListener = &screen;
    auto* plaque = Spawn<FeatureCarrier>(d);
    ASSERT_NE(plaque, nullptr);
    // Runs all 600 ticks and does not stop when the plaque is done, so a second call to the
    // listener would be counted. The empty queue shows that a plaque does not remove itself.
    for (int t = 0; t < 600; ++t) {
        g_ptrSDK->updateF(1.0f);
        plaque->Update();
    }
    EXPECT_EQ(screen.calls, 1);
    EXPECT_TRUE(plaque->IsDone());
    EXPECT_TRUE(session.removalQueue.empty());
}
