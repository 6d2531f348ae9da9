/*
 * Plays a habitat without a person, against the fake game services, and records what happened.
 * PlayHabitat opens a session and then repeats three steps: Act answers whatever the session is
 * waiting for, RunFrame advances the game by one frame, and Observe logs changes and looks for a
 * standstill. On an idle board, PlayBoard searches for the most useful chain and enters it as
 * mouse events, with shuffles and restarts when no move helps. The run ends on completion, a spent
 * restart budget or a failure, and its log is hashed so that runs can be compared.
 */
#include "tests/play/Autoplayer.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/MiniGameWidget.h"
#include "game/screens/AwardCatalogue.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/game/FakeGameServices.h"

namespace {

using BoardGeometry::kCells;
using BoardGeometry::kSize;

constexpr int kLongestChain = 8;  // enough for every goal; keeps the search small

// Board-local centre of a cell, where a press lands on its tile.
int CellX(int cell)
{
    return BoardGeometry::kCellPitch * BoardGeometry::Column(cell) + BoardGeometry::kTileOffsetX + 43;
}

int CellY(int cell) { return BoardGeometry::kCellPitch * BoardGeometry::Row(cell) + 43; }

// Tells whether a tile may start or extend a chain. A null tile is refused first, so callers can
// pass the result of TileAtIndex directly.
bool Usable(const BoardTile* tile)
{
    return tile && tile->GetState() == TileIdle && !tile->IsAppearing() && tile->mLock == LockNone &&
           tile->mFoodLevel >= 0 && !tile->mLost && !tile->mInfected && tile->mDropRows == 0;
}

// The shortest chain worth considering. Search scores nothing shorter, and DragBestChain uses the
// same limit to recognise that no chain was found.
int MinimumChain(int mode) { return mode == MatchPairs ? 2 : 3; }

// The board's chain rules, as the press and the drags will meet them.
bool Follows(int mode, const Habitat* habitat, const std::vector<int>& chain, const BoardTile* last,
             const BoardTile* next)
{
    // Only the last tile and the candidate are compared. A food chain must step to a strictly
    // lower food level at each link, so it cannot run upwards or stay level. A pair needs the same
    // creature in another variant, and the size check ends it at two tiles.
    switch (mode) {
    case FoodChain:
        return habitat && habitat->AreLinked(last->mCreature, next->mCreature) && last->mFoodLevel > next->mFoodLevel;
    case MatchSame:
        return next->mCreature == last->mCreature;
    case MatchPairs:
        return chain.size() < 2 && next->mCreature == last->mCreature && next->mVariant != last->mVariant;
    default:
        return false;
    }
}

// Where the chain's removal leaves the tiles now on the board: each column falls onto its
// remaining tiles; the cells refilled from above are unknown (null).
std::vector<const Creature*> AfterRemoval(const GameBoard& board, const std::vector<int>& chain)
{
    // Cells start as null, which means unknown. If the chain takes only the bottom cell of a
    // column, each tile above is entered one row lower and the top cell stays null.
    std::vector<const Creature*> cells(kCells, nullptr);
    for (int column = 0; column < kSize; ++column) {
        int target = kSize - 1;
        for (int row = kSize - 1; row >= 0; --row) {
            const int cell = BoardGeometry::Cell(column, row);
            // A removed cell does not move target, so the tiles above it close the gap. An empty
            // cell that is not in the chain still uses up its place.
            if (std::find(chain.begin(), chain.end(), cell) != chain.end())
                continue;
            const BoardTile* tile = board.TileAtIndex(cell);
            cells[static_cast<size_t>(BoardGeometry::Cell(column, target))] = tile ? tile->mCreature : nullptr;
            --target;
        }
    }
    return cells;
}

bool IsOpenGoal(const LevelInfo& level, const Creature* creature)
{
    for (const Goal& goal : level.goals)
        if (goal.creature == creature && goal.count > 0)
            return true;
    return false;
}

// How much a chain is worth to a player after the level's goals: in food-chain and same-kind
// levels only a completed bonus pattern counts, in pairs levels the pair itself.
int Worth(const GameBoard& board, int mode, const LevelInfo& level, const std::vector<int>& chain)
{
    // The scale is 2 for an open goal's creature, 1 for a completed pattern of another creature
    // and 0 for no gain. A pair consists of one creature, so its first tile is enough.
    if (mode == MatchPairs)
        return IsOpenGoal(level, board.TileAtIndex(chain[0])->mCreature) ? 2 : 0;
    const std::vector<int> pattern = board.PatternCellList();
    if (pattern.size() < 2)
        return 0;
    const std::vector<const Creature*> after = AfterRemoval(board, chain);
    const Creature* first = after[static_cast<size_t>(pattern[0])];
    // The pattern counts only if its cells all hold one known creature after the fall. A cell to
    // be refilled from above is null and makes it incomplete, since luck is not planned for.
    bool complete = first != nullptr;
    for (int cell : pattern)
        complete = complete && after[static_cast<size_t>(cell)] == first;
    if (!complete)
        return 0;
    return IsOpenGoal(level, first) ? 2 : 1;
}

// The best chain found so far. Worth starts below 0 so that the first chain of legal length is
// taken even when it gains nothing.
struct Choice {
    std::vector<int> chain;
    int worth = -1;
};

// Extends the chain depth first and records the best one in best. The chain must already hold its
// first cell, marked in used. Both are restored before returning, so the caller can go on with the
// next neighbour.
void Search(const GameBoard& board, int mode, const Habitat* habitat, const LevelInfo& level, std::vector<int>& chain,
            std::vector<bool>& used, Choice& best)
{
    if (static_cast<int>(chain.size()) >= MinimumChain(mode)) {
        const int worth = Worth(board, mode, level, chain);
        // Equal worth goes to the longer chain. With equal length too, the first one found stays,
        // so the same board gives the same choice.
        if (worth > best.worth || (worth == best.worth && chain.size() > best.chain.size())) {
            best.worth = worth;
            best.chain = chain;
        }
    }
    if (static_cast<int>(chain.size()) >= kLongestChain)
        return;
    const int cell = chain.back();
    const BoardTile* last = board.TileAtIndex(cell);
    // Looks at the eight neighbours, diagonals included. The cell itself and places outside the
    // grid are skipped before an index is computed.
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            const int column = BoardGeometry::Column(cell) + dc;
            const int row = BoardGeometry::Row(cell) + dr;
            if ((dc == 0 && dr == 0) || !BoardGeometry::InGrid(column, row))
                continue;
            const int next = BoardGeometry::Cell(column, row);
            const BoardTile* tile = board.TileAtIndex(next);
            if (used[static_cast<size_t>(next)] || !Usable(tile) || !Follows(mode, habitat, chain, last, tile))
                continue;
            // Marking the cell keeps a chain from crossing itself. The mark is undone after the
            // recursion, so other chains may use the cell.
            used[static_cast<size_t>(next)] = true;
            chain.push_back(next);
            Search(board, mode, habitat, level, chain, used, best);
            chain.pop_back();
            used[static_cast<size_t>(next)] = false;
        }
    }
}

uint64_t Fnv1a(const std::vector<std::string>& lines)
{
    uint64_t hash = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // The line end is mixed in as well, so that the lines "ab" and "a", "b" do not feed the
        // same bytes to the hash.
        hash ^= '\n';
        hash *= 1099511628211ull;
    }
    return hash;
}

// Adds up what the goals still need. Counts below zero are taken as 0, so goals of 3 and -1 give 3
// and an overfilled goal cannot hide an open one.
int OpenGoals(const LevelInfo& level)
{
    int sum = 0;
    for (const Goal& goal : level.goals)
        sum += goal.count > 0 ? goal.count : 0;
    return sum;
}

}  // namespace

Autoplayer::Autoplayer(FakeGameServices& app, Settings settings) : mApp(app), mSettings(settings) {}

// PlayHabitat leaves its session open when it returns, so the caller can still inspect it. The
// session is closed here or by the next Open.
Autoplayer::~Autoplayer() { Close(); }

void Autoplayer::Open(const std::string& habitatName, int startLevel)
{
    Close();
    // Both generators get the seed before the session is created, so runs with the same settings
    // start from the same random state.
    SeedRuntimeRand(mSettings.seed);
    GameRandomState() = mSettings.seed;
    PlayerProfile* profile = mApp.GetProfiles().GetCurrentProfile();
    Habitat* habitat = mApp.GetHabitats().GetHabitat(habitatName);
    const bool stored = startLevel > 0 && profile && habitat && startLevel < static_cast<int>(habitat->levels.size());
    // A start level of 0, a missing profile or habitat, or an index past the last level falls back
    // to a new game without an error.
    if (stored) {
        // A stored profile standing at the start of that level.
        profile->adventuresStarted = 1;
        profile->habitatName = habitatName;
        profile->level = habitat->levels[static_cast<size_t>(startLevel)];
        profile->levelIndex = startLevel;
        profile->habitatGoalProgress = 0;
    }
    mSession = new GameSession(stored ? 1 : 0, mApp.GetHabitats().GetHabitatIndex(habitatName));
    // A stored level without its board snapshot starts on a fresh one.
    if (stored)
        mSession->mRebuildBoardTiles = true;
    mSession->Resize(0, 0, 800, 600);
    mApp.GetWidgetManager()->AddWidget(mSession);
    // The hook runs once the session has its size and is in the widget manager, but before the
    // first frame.
    if (mSettings.afterOpen)
        mSettings.afterOpen(*mSession);
}

// Does nothing without a session, so Open and the destructor can call it at any time. The widget
// leaves the manager before its deletion is queued.
void Autoplayer::Close()
{
    if (!mSession)
        return;
    mApp.GetWidgetManager()->RemoveWidget(mSession);
    mApp.DeferDelete(mSession);
    mSession = nullptr;
    mApp.Flush();
}

void Autoplayer::RunFrame()
{
    mApp.GetWidgetManager()->RunFrameUpdateSmooth(1.0f);
    mApp.Flush();
    ++mFrame;
}

Autoplayer::Result Autoplayer::PlayHabitat(const std::string& habitatName, int startLevel)
{
    Result result;
    // Resets what an earlier run left behind, so one Autoplayer can play several habitats in turn.
    mFrame = 0;
    mRestartsThisLevel = 0;
    mChainsWithoutProgress = 0;
    // With -1 Observe takes the first level it sees as the starting point and does not count it as
    // a level finished.
    mLastLevelIndex = -1;
    mLastSignature.clear();
    mLastChangeFrame = 0;
    mLoggedState = mLoggedScore = mLoggedLevel = mLoggedGoals = -1;
    mApp.storyPages.clear();
    mApp.storyOpen = false;
    Open(habitatName, startLevel);
    Log(result, "open " + habitatName + " at level " + std::to_string(startLevel));

    // If Act returns false, the loop ends without another frame. A failure set by Observe ends it
    // at the next test.
    while (result.failure.empty()) {
        if (!Act(result))
            break;
        RunFrame();
        Observe(result);
        if (mFrame >= mSettings.maxFrames)
            result.failure = "frame limit reached";
    }
    result.frames = mFrame;
    result.logHash = Fnv1a(result.log);
    return result;
}

// Answers at most one thing per frame and returns false when the run is over. An open story page
// comes first, then the survivor tally, and only then the session state.
bool Autoplayer::Act(Result& result)
{
    GameSession& s = *mSession;
    if (mApp.storyOpen && !mApp.storyPages.empty()) {
        CloseStoryPage(mApp.storyPages.back());
        return true;
    }
    if (s.mSurvivorTally) {
        Log(result, "survivor tally closed");
        s.OnSurvivorTallyClosed(0);
        return true;
    }
    switch (s.GetSessionState()) {
    case SessionMapShown:
        s.SetSessionState(SessionMapClosed);  // the map's done button
        return true;
    case SessionNewAwardShown:
        MarkNewAward(result);
        s.CloseNewAwardTransition();
        return true;
    case SessionGameOver:
        ++result.gameOvers;
        Log(result, "game over");
        s.CloseGameOverMenu();
        // Back into the level to try it again, as the pause menu's restart would.
        s.SetSessionState(SessionPlaying);
        s.Unfreeze();
        RestartOrStop(result, "game over");
        // RestartOrStop sets lost once the restarts for this level are used up. Otherwise the
        // level begins again.
        return !result.lost;
    case SessionMiniGameRunning:
        if (s.mMiniGame) {
            // The mini-game needs a physics world to play; its result is what the level needs.
            Log(result, "mini-game skipped to its result");
            s.mMiniGame->SkipToFinish();
            s.mMiniGame->OnDoneClicked();
        }
        return true;
    case SessionLevelCompleteShown:
        result.completed = true;
        Log(result, "level complete");
        return false;
    case SessionPlaying:
        PlayBoard(result);
        return !result.lost;
    // Other states need no input. Frames simply pass, and the watchdog in Observe ends the run if
    // the session stays stuck.
    default:
        return true;
    }
}

void Autoplayer::MarkNewAward(Result& result)
{
    // The awards screen the transition opens marks the award earned.
    PlayerProfile* profile = mApp.GetProfiles().GetCurrentProfile();
    // Without a profile the index becomes -1, which the range check below rejects, so the profile
    // is not touched when null.
    const int award = profile ? FindEarnedStatAward(mSession->GetStats(), *profile) : -1;
    if (award >= 0 && award < kAwardCount) {
        profile->awards[static_cast<size_t>(award)] = true;
        Log(result, "award " + std::to_string(award));
    }
}

void Autoplayer::CloseStoryPage(int page)
{
    // What the page's continue button hands back to the session.
    GameSession& s = *mSession;
    // The page number was passed by value, so hiding the screens first cannot change which branch
    // is taken below.
    mApp.HideStoryScreens();
    GameBoard* board = s.GetBoard();
    if (page == 0) {
        s.CreateControls();
        s.SetSessionState(SessionNewBoard);
    } else if (page == 2) {
        s.SetSessionState(SessionStartMiniGame);
    } else if (page == 3 || page == 4) {
        s.SetSessionState(SessionPlaying);
        if (board)
            board->SetBoardState(BoardIdle);
    } else {
        s.SetSessionState(SessionPlaying);
        if (board)
            board->SetBoardState(BoardClearing);
        s.RefreshBonusPattern();
        if (page == 21 && board)
            board->InfectRandomTile();
    }
    // PlayBoard makes no move while the session is frozen, so play would stop here without this
    // call. It comes last, when the session and board states are set.
    s.Unfreeze();
}

void Autoplayer::PlayBoard(Result& result)
{
    GameSession& s = *mSession;
    GameBoard* board = s.GetBoard();
    // Waits while the board is moving or something covers it. Returning early costs nothing, as
    // the frame still runs and the board is looked at again after it.
    if (s.IsFrozen() || !board || board->GetBoardState() != BoardIdle || !board->IsSettled() || s.mPauseMenu ||
        s.mFoodWebScreen)
        return;
    if (s.IsSurvivorActive()) {
        RescueAnAnimal();
        return;
    }
    if (s.GetGameMode() == MatchSearch) {
        if (ClickSearchTarget())
            ++result.chains;
        else
            RestartOrStop(result, "no search target");
        return;
    }
    // Counts chains dragged since the open goals or the level last changed; Observe sets it back
    // to 0. With a limit of 20, the twentieth chain without progress leads to a restart at the
    // next idle board.
    if (mChainsWithoutProgress >= mSettings.chainsWithoutProgress) {
        RestartOrStop(result, "no goal progress");
        return;
    }
    if (DragBestChain()) {
        ++result.chains;
        ++mChainsWithoutProgress;
        return;
    }
    PlayerProfile* profile = mApp.GetProfiles().GetCurrentProfile();
    if (profile && profile->shuffleStock >= 3) {
        const int before = profile->shuffleStock;
        s.OnShuffleClicked();
        // The click may have no effect, so the stock tells whether a shuffle took place. If it is
        // unchanged, the level is restarted below instead of clicking again each frame.
        if (profile->shuffleStock != before) {
            Log(result, "shuffle");
            return;
        }
    }
    RestartOrStop(result, "no legal chain");
}

bool Autoplayer::DragBestChain()
{
    GameSession& s = *mSession;
    GameBoard& board = *s.GetBoard();
    const int mode = s.GetGameMode();
    // One choice is shared by the searches from each starting cell, so the result is the best
    // chain on the whole board.
    Choice choice;
    for (int cell = 0; cell < kCells; ++cell) {
        if (!Usable(board.TileAtIndex(cell)))
            continue;
        std::vector<int> chain{cell};
        std::vector<bool> used(kCells, false);
        used[static_cast<size_t>(cell)] = true;
        Search(board, mode, s.GetHabitat(), s.GetLevel(), chain, used, choice);
    }
    const std::vector<int>& best = choice.chain;
    // If no chain was found, best is empty. This test also protects the access to best[0] below.
    if (static_cast<int>(best.size()) < MinimumChain(mode))
        return false;
    // The chain is entered as a player would: a press on the first tile, a drag to each further
    // one and a release on the last. The board therefore applies its own rules to it.
    board.MouseDown(CellX(best[0]), CellY(best[0]), 0, 1);
    for (size_t i = 1; i < best.size(); ++i)
        board.MouseDrag(CellX(best[i]), CellY(best[i]));
    board.MouseUp(CellX(best.back()), CellY(best.back()), 1);
    return true;
}

// Presses the first free search target in cell order. False means there is none, and PlayBoard
// then restarts the level or stops.
bool Autoplayer::ClickSearchTarget()
{
    GameBoard& board = *mSession->GetBoard();
    for (int cell = 0; cell < kCells; ++cell) {
        const BoardTile* tile = board.TileAtIndex(cell);
        if (tile && tile->mSearchTarget && tile->mLock == LockNone && tile->GetState() == TileIdle) {
            board.MouseDown(CellX(cell), CellY(cell), 0, 1);
            return true;
        }
    }
    return false;
}

bool Autoplayer::RescueAnAnimal()
{
    GameBoard& board = *mSession->GetBoard();
    // The sick ones first: they are lost when their illness runs out.
    for (int pass = 0; pass < 2; ++pass) {
        for (int cell = 0; cell < kCells; ++cell) {
            const BoardTile* tile = board.TileAtIndex(cell);
            if (!tile || tile->mLost || tile->mLock != LockNone || tile->IsHunter() || tile->mFoodLevel < 0 ||
                board.IsCellRescued(cell) || tile->GetState() != TileIdle)
                continue;
            if (pass == 0 && !tile->mInfected)
                continue;
            board.MouseDown(CellX(cell), CellY(cell), 0, 1);
            return true;
        }
    }
    return false;
}

// Restarts the level, or ends the run once the budget is spent. With two restarts per level, the
// third call sets lost, which Act turns into the end of the loop. The budget is renewed when
// Observe sees another level index.
void Autoplayer::RestartOrStop(Result& result, const char* why)
{
    if (mRestartsThisLevel >= mSettings.restartsPerLevel) {
        result.lost = true;
        Log(result, std::string("stopped: ") + why);
        return;
    }
    ++mRestartsThisLevel;
    ++result.restarts;
    mChainsWithoutProgress = 0;
    Log(result, std::string("restart: ") + why);
    mSession->RestartLevel();
}

// Runs after each frame. It counts finished levels, resets the progress counters, logs a line when
// the state, score, level or goals differ from the last one logged, and stops a run that stands
// still.
void Autoplayer::Observe(Result& result)
{
    GameSession& s = *mSession;
    const int state = s.GetSessionState();
    const int level = s.GetLevel().index;
    const int goals = OpenGoals(s.GetLevel());
    const int score = s.GetScore();
    if (level != mLastLevelIndex) {
        if (mLastLevelIndex != -1)
            ++result.levelsByGoals;
        mLastLevelIndex = level;
        mRestartsThisLevel = 0;
    }
    // Must come before the logged values are updated below, or the change in the goals would no
    // longer be seen.
    if (goals != mLoggedGoals || level != mLoggedLevel)
        mChainsWithoutProgress = 0;
    if (state != mLoggedState || score != mLoggedScore || level != mLoggedLevel || goals != mLoggedGoals) {
        std::ostringstream line;
        line << "f" << mFrame << " state " << state << " level " << level << " goals " << goals << " score " << score;
        Log(result, line.str());
        mLoggedState = state;
        mLoggedScore = score;
        mLoggedLevel = level;
        mLoggedGoals = goals;
    }

    // The signature is finer than the log line: it also holds the board state and each tile's
    // state and creature. Tiles that are still changing therefore count as activity even while the
    // score stands still.
    std::ostringstream signature;
    signature << state << ' ' << level << ' ' << goals << ' ' << score;
    if (GameBoard* board = s.GetBoard()) {
        signature << ' ' << board->GetBoardState();
        for (int k = 0; k < kCells; ++k) {
            const BoardTile* tile = board->TileAtIndex(k);
            signature << ' ' << (tile ? tile->GetState() : -1)
                      << (tile && tile->mCreature ? tile->mCreature->name : "");
        }
    }
    if (signature.str() != mLastSignature) {
        mLastSignature = signature.str();
        // The watchdog measures from the last frame on which the signature differed, so slow
        // animations pass as long as something in it changes in time.
        mLastChangeFrame = mFrame;
    } else if (mFrame - mLastChangeFrame >= mSettings.watchdogFrames) {
        std::ostringstream why;
        why << "watchdog: nothing changed for " << mSettings.watchdogFrames << " frames in state " << state
            << " (board " << (s.GetBoard() ? s.GetBoard()->GetBoardState() : -1) << ")";
        result.failure = why.str();
        Log(result, result.failure);
    }
}

// Entries go into the hash in this order, so rewording an event or adding one changes logHash.
void Autoplayer::Log(Result& result, const std::string& event) { result.log.push_back(event); }
