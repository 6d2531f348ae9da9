/*
 * Checks what survives when a game is saved, its profiles are turned into bytes and read back, and
 * the session is opened again as continued. The usual path is SaveProgress into the profile,
 * ToBytes, Close, AppendFromBytes into a new list that replaces the application's,
 * SetCurrentIndex, and then Open with 1. Expected values are copied out before Close, because it
 * deletes the session they come from. Boards are compared after PlayToFirstBoard, once the tiles
 * have filled in and settled.
 */
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "game/play/GameSession.h"
#include "tests/play/GameSessionFixture.h"

namespace {

// A bare array of one integer type has no padding, so two of these can be compared with memcmp.
struct KeptStats {
    int32_t values[11];
};

// Gathers the counters expected to outlast a save. The per-level ones, such as levelCombos and
// levelPlayerChains, are left out. The order matters only in that both sides of a comparison use
// it.
KeptStats Kept(const SessionStats& s)
{
    return {{s.biggestCombo, s.spare, s.combosCreated, s.pairsMatched, s.speciesCollected, s.masterCombos,
             s.columnBonuses, s.rowBonuses, s.websBurnt, s.bananasWashed, s.miniGamesWon}};
}

// Returns a copy, so the counts can still be compared after the session that owned the level is
// gone.
std::vector<int> GoalCounts(const LevelInfo& level)
{
    std::vector<int> counts;
    for (const Goal& goal : level.goals)
        counts.push_back(goal.count);
    return counts;
}

}  // namespace

TEST(GameSessionSave, ALevelSavedMidwayWrittenAndReadContinuesWithTheSameBoardGoalsScoreAndStats)
{
    SessionFixture f;
    const int canyon = f.IndexOf("Grand Canyon");
    GameSession& session = f.Open(0, canyon);
    ASSERT_TRUE(f.PlayToFirstBoard());
    // Midway through the level.
    session.mScore = 12345;
    // Goals and habitat progress are moved by hand and kept in step: 2 and 1 taken off the goals
    // make the 3 added to the habitat.
    session.GetLevel().goals[0].count -= 2;
    session.GetLevel().goals[1].count -= 1;
    session.GetHabitat()->goalProgress += 3;
    SessionStats& stats = session.GetStats();
    stats.speciesCollected = 17;
    stats.combosCreated = 5;
    stats.biggestCombo = 6;
    stats.pairsMatched = 2;
    stats.masterCombos = 1;
    stats.websBurnt = 3;
    session.GetBoard()->TileAtIndex(14)->SetLock(LockBananas);

    // Board, goals and counters are copied now, since session and stats refer to objects that
    // Close deletes.
    const std::vector<std::string> board = f.BoardNames();
    const std::vector<int> goals = GoalCounts(session.GetLevel());
    const KeptStats kept = Kept(stats);
    // SaveProgress has to come before ToBytes: it moves the session's state into the profile, and
    // the bytes are made from the profiles alone.
    session.SaveProgress();
    const std::vector<uint8_t> bytes = f.app.profiles.ToBytes();
    f.Close();

    // The program ends; the next run reads the profiles file and continues.
    ProfileList reread;
    ASSERT_TRUE(reread.AppendFromBytes(bytes, f.app.habitats));
    // The list is replaced as a whole, so the current profile is chosen again before Profile() is
    // used.
    f.app.profiles = std::move(reread);
    f.app.profiles.SetCurrentIndex(0);
    ASSERT_EQ(f.Profile().adventuresStarted, 1);

    // The habitat index passed here is a fixed 0. The habitat that opens is expected to be the one
    // named in the saved profile.
    GameSession& continued = f.Open(1, 0);
    ASSERT_TRUE(continued.IsContinued());
    EXPECT_EQ(continued.GetHabitat()->name, "Grand Canyon");
    EXPECT_EQ(continued.GetScore(), 12345);
    EXPECT_EQ(continued.GetHabitat()->goalProgress, 3);
    EXPECT_EQ(GoalCounts(continued.GetLevel()), goals);
    EXPECT_EQ(continued.GetLevel().index, 0);
    EXPECT_EQ(0, std::memcmp(Kept(continued.GetStats()).values, kept.values, sizeof kept.values));
    // The saved tiles can be compared only after the map is closed and the board has filled. Until
    // then BoardNames may give empty names.
    ASSERT_TRUE(f.PlayToFirstBoard());
    EXPECT_EQ(f.BoardNames(), board);
    EXPECT_EQ(continued.GetBoard()->TileAtIndex(14)->mLock, LockBananas);
}

TEST(GameSessionSave, TheStoredBoardHoldsEveryCellThePatternAndThePlates)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Africa"));
    ASSERT_TRUE(f.PlayToFirstBoard());
    GameBoard& board = *session.GetBoard();
    board.mPatternKind = PatternScattered3;
    board.mPatternAnchor = -1;
    // A scattered pattern is described by its list of cells and not by an anchor, so the list
    // itself has to reach the profile, in order.
    board.mPatternCells = {2, 9, 30};
    board.mCellStatus[5] = -2;
    board.mPlateBonusGiven[1] = true;
    // The rescue is kept on the board by cell and the search mark on the tile, yet both must end
    // up in the same saved cell, number 8.
    board.mRescued[8] = true;
    board.TileAtIndex(8)->mSearchTarget = true;

    // SaveBoard is called directly, without bytes or a second session, so a failure here points at
    // the copying into the profile.
    f.Profile().SaveBoard(board);
    const PlayerProfile& p = f.Profile();
    // Reads every tile and its creature without a null check, which relies on PlayToFirstBoard
    // having left a full, settled board.
    for (int k = 0; k < BoardGeometry::kCells; ++k)
        EXPECT_EQ(p.board[static_cast<size_t>(k)].creatureName, board.TileAtIndex(k)->mCreature->name) << k;
    EXPECT_TRUE(p.board[8].rescued);
    EXPECT_TRUE(p.board[8].searchTarget);
    EXPECT_EQ(p.bonusPatternKind, PatternScattered3);
    EXPECT_EQ(p.scatteredCells, (std::vector<int32_t>{2, 9, 30}));
    EXPECT_EQ(p.cellStatuses[5], -2);
    // The neighbour of the changed cell shows that a status is stored for its own cell and does
    // not spill over.
    EXPECT_EQ(p.cellStatuses[6], 0);
    EXPECT_TRUE(p.plateBonusGiven[1]);
}

// The profile reader drops a saved level or board that no longer fits the habitat database and
// keeps the adventure; Continue then plays the saved level again on a full board, not an empty
// one that ends in game over at once.
TEST(GameSessionSave, AContinuedGameWhoseLevelWasDroppedOnReadingStartsThatLevelAgainOnAFullBoard)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(PlayerProfile&);
        int levelPlayed;
    };
    // The first two cases damage the contents of level 1, but index 1 still exists, so that level
    // is restarted. Index 99 names no level, so play falls back to level 0.
    const Case cases[] = {
        {"a board cell of a creature the habitat lacks",
         [](PlayerProfile& p) { p.board[20].creatureName = "NO_SUCH_CREATURE"; }, 1},
        {"a goal of a creature the habitat lacks", [](PlayerProfile& p) { p.level.goals[0].creature = nullptr; }, 1},
        {"a level index the habitat lacks", [](PlayerProfile& p) { p.levelIndex = 99; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture f;
        f.StoreSavedGame("Grand Canyon", 1);
        f.StoreUniformBoard("EAGLE");
        f.Profile().score = 4321;
        // A total this large cannot be rebuilt from the goals of earlier levels, so it shows up
        // below if it is carried over instead of recomputed.
        f.Profile().habitatGoalProgress = 500;  // much of it collected in the level that is lost
        f.Profile().awards[3] = true;
        // The damage is done after the good save is stored and before it becomes bytes, so it is
        // the reader that meets it.
        c.spoil(f.Profile());

        ProfileList reread;
        ASSERT_TRUE(reread.AppendFromBytes(f.app.profiles.ToBytes(), f.app.habitats));
        f.app.profiles = std::move(reread);
        f.app.profiles.SetCurrentIndex(0);
        // A dropped level is marked by index -1, while the adventure count stays at 1 and so still
        // allows Continue.
        ASSERT_EQ(f.Profile().level.index, -1);  // dropped
        ASSERT_EQ(f.Profile().adventuresStarted, 1);

        GameSession& session = f.Open(1, 0);
        EXPECT_TRUE(session.IsContinued());
        ASSERT_EQ(session.GetHabitat()->name, "Grand Canyon");
        const Habitat& habitat = *session.GetHabitat();
        const LevelInfo& level = habitat.levels[static_cast<size_t>(c.levelPlayed)];
        EXPECT_EQ(session.GetLevel().index, c.levelPlayed);
        EXPECT_EQ(GoalCounts(session.GetLevel()), GoalCounts(level));
        EXPECT_EQ(f.Profile().levelIndex, c.levelPlayed);
        EXPECT_EQ(session.GetScore(), 4321);
        EXPECT_TRUE(f.Profile().awards[3]);
        // The levels before count in full, the restarted one not at all.
        int before = 0;
        // Negative counts are raised to 0 so that they cannot lower the sum. With levelPlayed 0
        // the loop adds nothing and the expected progress is 0.
        for (int i = 0; i < c.levelPlayed; ++i)
            for (const int count : GoalCounts(habitat.levels[static_cast<size_t>(i)]))
                before += std::max(count, 0);
        EXPECT_EQ(session.GetHabitat()->goalProgress, before);

        ASSERT_TRUE(f.PlayToFirstBoard());
        const std::vector<std::string> board = f.BoardNames();
        EXPECT_EQ(std::count(board.begin(), board.end(), std::string()), 0);  // every cell holds a tile
        // Runs well past the first Playing frame, so that a game over that needs some frames to
        // appear would be caught.
        f.Frames(300);
        EXPECT_EQ(session.GetSessionState(), SessionPlaying);
        EXPECT_EQ(session.mGameOverMenu, nullptr);
    }
}

// A survivor game is not resumed by a continued level, and neither are its rescues: a later
// event in the level pays only the animals rescued in it.
TEST(GameSessionSave, AContinuedLevelDropsTheRescuesOfItsUnfinishedSurvivorGame)
{
    SessionFixture f;
    // A pointer and not a reference, because it is pointed at the continued session later on.
    GameSession* session = &f.Open(0, f.IndexOf("Grand Canyon"));
    f.app.sessionPort = session;
    ASSERT_TRUE(f.PlayToFirstBoard());
    // Rescues a healthy free animal by a click, as the player does during the event.
    const auto rescueOne = [&f](GameSession& s) {
        GameBoard& board = *s.GetBoard();
        for (int k = 0; k < BoardGeometry::kCells; ++k) {
            const BoardTile* tile = board.TileAtIndex(k);
            if (!tile || tile->mFoodLevel < 0 || tile->mLock != LockNone || tile->IsHunter() || board.IsCellRescued(k))
                continue;
            board.MouseDown(BoardFixture::CellX(BoardGeometry::Column(k)), BoardFixture::CellY(BoardGeometry::Row(k)),
                            0, 1);
            ASSERT_TRUE(board.IsCellRescued(k));
            ASSERT_TRUE(f.RunUntil([&board] { return board.GetBoardState() == BoardIdle; }));
            return;
        }
        FAIL() << "no animal to rescue";
    };
    session->mSurvivorActive = true;
    for (int i = 0; i < 3; ++i)
        rescueOne(*session);
    ASSERT_EQ(session->GetBoard()->CountRescuedCells(), 3);
    // The program ends during the event.
    session->SaveProgress();
    const std::vector<uint8_t> bytes = f.app.profiles.ToBytes();
    // Cleared before Close deletes the session, so the application does not keep a pointer to a
    // freed object.
    f.app.sessionPort = nullptr;
    f.Close();
    ProfileList reread;
    ASSERT_TRUE(reread.AppendFromBytes(bytes, f.app.habitats));
    f.app.profiles = std::move(reread);
    f.app.profiles.SetCurrentIndex(0);

    session = &f.Open(1, 0);
    f.app.sessionPort = session;
    ASSERT_TRUE(f.PlayToFirstBoard());
    EXPECT_FALSE(session->IsSurvivorActive());
    EXPECT_EQ(session->GetBoard()->CountRescuedCells(), 0);

    // A later event in the same level: one rescue, one reward.
    session->mSurvivorActive = true;
    rescueOne(*session);
    // Taken after the rescue, so the difference measures the tally's reward alone. If the three
    // earlier rescues had been kept, four animals would be counted here instead of one.
    const int before = session->GetScore();
    session->ShowSurvivorTally();
    session->OnSurvivorTallyClosed(0);
    EXPECT_EQ(session->GetScore() - before, 1000);
    f.app.sessionPort = nullptr;
}
