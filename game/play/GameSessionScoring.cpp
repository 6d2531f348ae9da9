// Chain resolution and scoring: what a finished chain is worth, what it collects, how it moves
// the goals and ends the level, and the floating pictures that show every score.
#include <algorithm>
#include <string>

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/GameSessionRules.h"
#include "game/play/ScorePopup.h"
#include "game/play/TutorialPages.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"

namespace {

// The shortest chain a mode counts; shorter ones are dropped unless forced.
int MinimumChainLength(const int mode)
{
    // The limit depends on the mode: a chain of two passes in MatchPairs, while MatchSame and
    // FoodChain fall to the default and need three. MatchSearch returns 0, so no length is too
    // short there, not even an empty chain.
    switch (mode) {
    case MatchPairs:
        return 2;
    case MatchSearch:
        return 0;
    default:
        return 3;
    }
}

// Compares creature pointers with that of the front tile. An empty chain would give true without
// touching the front, but ScoreChain has already returned in that case.
bool AllOfFirstCreature(const std::vector<BoardTile*>& chain)
{
    return std::all_of(chain.begin(), chain.end(),
                       [&](const BoardTile* t) { return t->mCreature == chain.front()->mCreature; });
}

}  // namespace

// Takes the board's current chain from check to removal: short chains are dropped, power items
// collected, the score paid, goals counted, a level end decided, and then the tiles leave the
// board. The order matters, because scoring and the pop-ups read the chain and its centre while it
// is still in place. A dropped chain returns before any statistic or goal has changed.
void GameSession::ResolveChain(const bool forced, const bool countGoals, const bool playerMade)
{
    if (!mBoard)
        return;
    const std::vector<BoardTile*>& chain = mBoard->GetChain();
    const int n = static_cast<int>(chain.size());

    // A lone tile is a special case outside search mode. With a food level above 0 it is dropped,
    // even when forced, unless the survivor event runs, where a single tile is a rescue. Whatever
    // passes goes to CollectPowerItem, which ignores creatures it has no reward for.
    if (n == 1 && mGameMode != MatchSearch) {
        if (chain.front()->mFoodLevel > 0 && !mSurvivorActive) {
            mBoard->ClearChain();
            return;
        }
        CollectPowerItem(chain.front());
    } else {
        if (n < MinimumChainLength(mGameMode) && !forced) {
            mBoard->ClearChain();
            return;
        }
        // Longer chains that the player did not make can hold power items in these two modes. They
        // are picked out by their negative food level and collected here, before the tiles are
        // removed.
        if (!playerMade && n > 1 && (mGameMode == FoodChain || mGameMode == MatchSame)) {
            for (BoardTile* tile : chain)
                if (tile->mFoodLevel < 0)
                    CollectPowerItem(tile);
        }
    }

    SessionStats& stats = *mStats;
    stats.biggestCombo = std::max(stats.biggestCombo, n);
    stats.speciesCollected += n;
    if (mGameMode == MatchPairs)
        ++stats.pairsMatched;

    // ScoreChain returns nothing, so a master combo is recognised by its counter having grown by
    // exactly one across the call. Code that raises masterCombos elsewhere in ScoreChain would
    // also trigger the board rebuild at the end.
    const int masterCombosBefore = stats.masterCombos;
    ScoreChain(n, playerMade);
    const bool masterCombo = stats.masterCombos == masterCombosBefore + 1;

    // Cleared even when goals are not counted, otherwise the marks of an earlier chain would start
    // the habitat flash again further down. The marks are taken before CountChainTowardGoals is
    // given the level.
    mGoalHits.reset();
    if (countGoals) {
        std::vector<bool> hits;
        mBoard->MarkGoalsHitByChain(hits, mLevel);
        // Bounded by both sizes, since a level with more goals than kGoalBits would write past the
        // end of the marks.
        for (size_t i = 0; i < hits.size() && i < kGoalBits; ++i)
            mGoalHits[i] = hits[i];
    }

    bool goalHit = false;
    // A single tile moves no goal except in search mode. That mode also counts a combo only if a
    // goal was hit, while the other modes count one for each chain that gets this far.
    if ((n > 1 || mGameMode == MatchSearch) && countGoals)
        goalHit = mBoard->CountChainTowardGoals(mLevel);
    if (mGameMode != MatchSearch || goalHit) {
        ++stats.combosCreated;
        ++stats.levelCombos;
    }

    // Shortened levels (tests only): the first chain the player scores meets every goal.
    if (mShortLevels && playerMade && !mSurvivorActive)
        mLevel.ClearGoalCounts();
    // The finished level's index must be marked before StartNextLevel is given mLevel, because on
    // success the mode is read from mLevel again as that of the next level. The rebuild flag is
    // raised beforehand and taken back when the habitat has no further level.
    if (mLevel.AllGoalsMet()) {
        stats.levelCombos = 0;
        SetElementsHintBlink(false);
        SetBackpackHintBlink(false);
        mRebuildBoardTiles = true;
        mHabitat->MarkLevelDone(mLevel.index);
        if (!mHabitat->StartNextLevel(mLevel)) {
            mRebuildBoardTiles = false;
            mState = SessionHabitatGoalsMet;
            mFrameCounter = 0;
            AddImagePopup(IMAGE_GAME_CHEER_GOALCOMPLETE, ScorePopup::MotionGrow, 400.0f, 300.0f);
        } else {
            mGameMode = mLevel.mode;
            mState = SessionGoalsMetNextLevel;
            mBoard->mKeepCellStatus = false;
        }
        PlayGameSound(SOUND_AWARD_SURVIVOR);
    } else if (!mSurvivorActive && mState != SessionSurvivorIntro) {
        // Rolled after every resolution that leaves goals open, so the random sequence of a
        // level does not depend on whether the event can start.
        RollSurvivorStart();
    }

    const PlayerProfile* profile = Profile();
    // Cheers the first counted combo of level index 0 once the first tutorial page has been seen.
    // A chain that finishes the level has reset levelCombos to 0 above, so it gets the goal
    // picture and not this one.
    if (mHabitat->GetName() == "Amazon" && profile && profile->levelIndex == 0 && stats.levelCombos == 1 && n >= 3 &&
        TutorialPages::IsSeen(*profile, StoryPageFirstTutorial)) {
        const BriscaPHX2D::Vec2 centre = mBoard->ChainCentre();
        AddImagePopup(IMAGE_GAME_RIGHTON, ScorePopup::MotionRise, centre.x, centre.y + 80.0f);
    }

    // A new level clears the whole board, so nothing has to fall. The end of the habitat takes the
    // other branch and lets the board settle like an ordinary chain.
    if (mState == SessionGoalsMetNextLevel) {
        mBoard->RemoveChainTiles();
        mBoard->SetBoardState(BoardClearingAll);
        AddImagePopup(IMAGE_GAME_CHEER_GOALCOMPLETE, ScorePopup::MotionGrow, 400.0f, 300.0f);
    } else {
        if (!mSurvivorActive) {
            // Drop distances are worked out while the chain's tiles are still on the board, then
            // the tiles go, then gravity fills the holes. Changing this order would compute the
            // fall from a board that has already changed.
            mBoard->ComputeDropDistances();
            mBoard->RemoveChainTiles();
            mBoard->ApplyGravityAndRefill();
            if (playerMade)
                ++stats.levelPlayerChains;
        } else {
            // A rescued tile leaves a hole: nothing falls and nothing new comes in.
            mBoard->RemoveChainTiles();
        }
        mBoard->SetBoardState(BoardClearing);
        if (!mSurvivorActive && goalHit)
            SessionRules::Restart(mGoalFlash);
    }
    if (!mSurvivorActive && mGoalHits.any())
        SessionRules::Restart(mHabitatFlash);

    // A chain that ended the level or started an event has changed the state by now, so no new
    // search target is placed on a board that is about to change.
    if (mGameMode == MatchSearch && mState == SessionPlaying && mLevel.GetAveragePercentDone() > 1)
        mBoard->PlaceSearchTarget();

    // Asked after removal and refill, so the answer describes the new bottom row and not the one
    // the chain was taken from.
    if (!mSurvivorActive && mBoard->BottomRowHasNoItem() && mState != SessionSurvivorIntro)
        mLevel.RollFeatureEvent(mState, mPendingFeature);

    // Comes last and needs the state to be SessionPlaying still, so a level end or survivor intro
    // started by the same chain takes precedence over the rebuild.
    if (masterCombo && mState == SessionPlaying) {
        mState = SessionMasterComboRebuild;
        mRebuildPhase = false;
    }
}

// Pays in two stages: first by game mode, then an extra bonus for chains the player did not make.
// Inside the switch, break goes on to the second stage and return skips it, so the two are not
// interchangeable. The chain must still be on the board, because its centre places the pictures.
void GameSession::ScoreChain(const int chainLength, const bool playerMade)
{
    const int n = chainLength;
    if (n == 0 || !mBoard)
        return;
    const std::vector<BoardTile*>& chain = mBoard->GetChain();
    if (chain.empty())
        return;
    const BoardTile* first = chain.front();
    // These lone tiles get a sound and no points here. Outside search mode a power item has
    // already been paid by CollectPowerItem, and a rescued animal is paid later, when the survivor
    // tally closes.
    if (n == 1) {
        if (first->IsPowerItem()) {
            PlayGameSound(SOUND_SURPRISE_2);
            return;
        }
        if (mSurvivorActive) {
            PlayGameSound(SOUND_CAGE_RELEASE);
            return;
        }
    }
    const BriscaPHX2D::Vec2 centre = mBoard->ChainCentre();

    switch (mGameMode) {
    case MatchSame: {
        // Tested before the length limit, so a forced pair that leaves no other tile of its
        // creature still earns the 10000. The break leads on to the automatic bonus: a chain of
        // three that the player did not make gets 10000 + 5000 = 15000.
        if (mBoard->CountOtherTilesOfCreature(first) == 0 && n > 1 && !first->IsPowerItem()) {
            AddImagePopup(IMAGE_GAME_CHEER_AWESOME, ScorePopup::MotionRise, centre.x, centre.y + 100.0f);
            AddImagePopup(IMAGE_GAME_MASTERCOMBO, ScorePopup::MotionGrow, centre.x, centre.y);
            AddScore(10000);
            PlayGameSound(SOUND_COMBO_MASTER);
            ++mStats->masterCombos;
            break;
        }
        if (n < 3)
            break;
        // Three to five tiles are paid by length alone, at most 5 * 50 = 250 points, and are not
        // tested for lines.
        if (n <= 5) {
            AddBaseScore(n);
            break;
        }
        // The line tests are independent and their points add up: a chain that fills a column and
        // a row earns 2000 + 2000 = 4000, and a diagonal on top makes it 8000. The flag remembers
        // that at least one of them paid.
        bool lineBonus = false;
        if (mBoard->ChainFillsColumn()) {
            AddImagePopup(IMAGE_GAME_CHEER_BONUS_COL, ScorePopup::MotionRise, centre.x, centre.y - 40.0f);
            AddImagePopup(IMAGE_GAME_PNT_2000, ScorePopup::MotionRise, centre.x, centre.y);
            AddScore(2000);
            ++mStats->columnBonuses;
            lineBonus = true;
        }
        if (mBoard->ChainFillsRow()) {
            AddImagePopup(IMAGE_GAME_CHEER_BONUS_ROW, ScorePopup::MotionRise, centre.x, centre.y + 40.0f);
            AddImagePopup(IMAGE_GAME_PNT_2000, ScorePopup::MotionRise, centre.x, centre.y + 80.0f);
            AddScore(2000);
            ++mStats->rowBonuses;
            lineBonus = true;
        }
        if (mBoard->ChainFillsDiagonal()) {
            AddImagePopup(IMAGE_GAME_CHEER_BONUS_SLOPE, ScorePopup::MotionRise, centre.x, centre.y - 40.0f);
            AddImagePopup(IMAGE_GAME_PNT_4000, ScorePopup::MotionRise, centre.x, centre.y);
            AddScore(4000);
            lineBonus = true;
        }
        if (lineBonus) {
            // A line pays instead of the base score and of the automatic bonus.
            PlayGameSound(SOUND_COMBO_COLLECTOR);
            return;
        }
        AddBaseScore(n);
        break;
    }
    // A chain the player did not make earns no base score here and can only get the automatic
    // bonus below.
    case FoodChain:
        if (playerMade)
            AddBaseScore(n);
        break;
    case MatchPairs:
    case MatchSearch:
        PlayGameSound(SOUND_COMBO_X3);
        // Two fixed prices by length. A longer chain gets the sound but no points in this stage.
        if (n == 1) {
            AddImagePopup(IMAGE_GAME_PNT_300, ScorePopup::MotionRise, centre.x, centre.y);
            AddScore(300);
        } else if (n == 2) {
            AddImagePopup(IMAGE_GAME_PNT_550, ScorePopup::MotionRise, centre.x, centre.y);
            AddScore(550);
        }
        break;
    default:
        break;
    }

    // The automatic bonus is for chains of one creature that came about without the player. A
    // mixed chain ends here with what the switch paid.
    if (playerMade || !AllOfFirstCreature(chain))
        return;
    struct AutomaticBonus {
        Quor::Image* cheer;
        Quor::Image* label;
        int points;
    };
    // The entries are ordered by chain length, starting at two tiles, because the length picks the
    // entry.
    const AutomaticBonus bonuses[] = {
        {IMAGE_GAME_CHEER_FANTASTIC, IMAGE_GAME_COMBO_BIG, 2500},
        {IMAGE_GAME_CHEER_FABULOUS, IMAGE_GAME_COMBO_EXTRA, 5000},
        {IMAGE_GAME_CHEER_MAGNIFICENT, IMAGE_GAME_COLLECTORCOMBO, 7500},
    };
    // Keeps the index below inside the table: lengths 2 to 4 become 0 to 2, so a chain of three
    // takes the second entry and pays 5000.
    if (n < 2 || n > 4)
        return;
    const AutomaticBonus& bonus = bonuses[n - 2];
    AddImagePopup(bonus.cheer, ScorePopup::MotionGrow, centre.x, centre.y + 40.0f);
    AddImagePopup(bonus.label, ScorePopup::MotionRise, centre.x, centre.y);
    AddScore(bonus.points);
}

// Pays 50 points a tile, so four tiles give 200. The board is used without a check, so callers
// must have made sure that it exists and still holds the chain.
void GameSession::AddBaseScore(const int chainLength)
{
    PlayGameSound(SOUND_SURPRISE_COLLECT);
    const int points = chainLength * 50;
    const BriscaPHX2D::Vec2 centre = mBoard->ChainCentre();
    AddNumberRow(centre.x, centre.y, points, ScoreDigits::ChainRowDigits(points));
    AddScore(points);
}

// Chooses the reward by the creature's name: torch, water and shuffle give 500 points and a use of
// that tool, a hunter gives 900 points and no use. The points are paid even when the tool's own
// method adds nothing, as it does while tools are off for the level. Any other name returns
// without a reward, which lets ResolveChain pass ordinary tiles in.
void GameSession::CollectPowerItem(BoardTile* tile)
{
    if (!tile || !tile->mCreature || !mBoard)
        return;
    const std::string name = tile->mCreature->GetName();
    Quor::Image* picture = IMAGE_GAME_PNT_500;
    int points = 500;
    if (name == "torch") {
        AddTorchUse();
    } else if (name == "water") {
        AddWaterUse();
    } else if (name == "shuffle") {
        AddShuffleUse();
    } else if (name == "hunter") {
        picture = IMAGE_GAME_PNT_900;
        points = 900;
    } else {
        return;
    }
    // The picture goes to the chain's centre and not to the tile, so several items from one chain
    // appear at the same point.
    const BriscaPHX2D::Vec2 centre = mBoard->ChainCentre();
    AddImagePopup(picture, ScorePopup::MotionRise, centre.x, centre.y);
    AddScore(points);
}

// Shows the number only. The caller has to add the points itself, as AddBaseScore and AddPopup do.
void GameSession::AddNumberRow(const float px, const float py, const int amount, const int digits)
{
    for (const ScoreDigits::RowPicture& picture : ScoreDigits::NumberRow(px, py, amount, digits))
        AddImagePopup(picture.image, ScorePopup::MotionRise, picture.x, picture.y);
}

void GameSession::AddPopup(const BriscaPHX2D::Vec2& point, const int amount)
{
    AddNumberRow(point.x, point.y, amount, ScoreDigits::CountDigits(amount));
    AddScore(amount);
}

void GameSession::AddDiamondPopup(const BriscaPHX2D::Vec2& point)
{
    // No points are added here; RewardCageRelease shows the same picture and pays its own amount.
    AddImagePopup(IMAGE_GAME_PNT_DIAMOND, ScorePopup::MotionRise, point.x, point.y);
}

void GameSession::AddShootCheer(const BriscaPHX2D::Vec2& point)
{
    AddImagePopup(IMAGE_GAME_CHEER_SHOOT, ScorePopup::MotionGrow, point.x, point.y);
}

void GameSession::AddImagePopup(Quor::Image* image, const int kind, const float x, const float y)
{
    // The list owns the new object through a plain pointer. It is freed by UpdateScorePopups when
    // its motion ends or by DeleteScorePopups, so an entry must not be erased without being
    // deleted.
    mPopups.push_back(new ScorePopup(image, kind, x, y));
}

void GameSession::CheckPlateBonus()
{
    if (mBoard && mBoard->CountUnclearedCells() == 0)
        AwardPlateBonus();
}

void GameSession::AwardPlateBonus()
{
    struct PlateBonus {
        Quor::Image* picture;
        int points;
    };
    // Indexed by the level's plate kind, so the order of the entries must match the numbering of
    // the kinds.
    const PlateBonus bonuses[kPlateKindCount] = {
        {IMAGE_GAME_PLATE_COPPER_BONUS, 15000},
        {IMAGE_GAME_PLATE_SILVER_BONUS, 25000},
        {IMAGE_GAME_PLATE_GOLDEN_BONUS, 50000},
    };
    const int kind = mLevel.plateKind;
    // A level whose kind lies outside the table, negative included, has no bonus. Without this
    // test both arrays would be read out of range.
    if (!mBoard || kind < 0 || kind >= kPlateKindCount)
        return;
    // A reference, so setting it below writes into the board. Each kind is therefore paid once for
    // as long as the board keeps the mark, however often CheckPlateBonus finds the cells cleared:
    // kind 1 pays 25000 and then nothing more.
    bool& given = mBoard->mPlateBonusGiven[static_cast<size_t>(kind)];
    if (given)
        return;
    AddImagePopup(bonuses[kind].picture, ScorePopup::MotionGrow, 400.0f, 300.0f);
    AddScore(bonuses[kind].points);
    given = true;
    PlayGameSound(SOUND_COMBO_MASTER);
}

void GameSession::UpdateScorePopups(float)
{
    // Pop-ups move by whole frames, however long the frame was.
    for (ScorePopup*& popup : mPopups) {
        // A pop-up whose Advance returns false is done. Its slot is set to null through the
        // reference and dropped after the loop in one pass, because erasing during the loop would
        // invalidate the iteration.
        if (popup && !popup->Advance()) {
            delete popup;
            popup = nullptr;
        }
    }
    mPopups.erase(std::remove(mPopups.begin(), mPopups.end(), nullptr), mPopups.end());
}

void GameSession::DeleteScorePopups()
{
    for (ScorePopup* popup : mPopups)
        delete popup;
    // Emptied after the deletes so that no freed pointer is left for a later update or draw.
    mPopups.clear();
}

void GameSession::DrawScorePopups(Quor::Graphics* g)
{
    for (const ScorePopup* popup : mPopups)
        if (popup)
            popup->Draw(g);
}

void GameSession::SetLastHitPoint(const BriscaPHX2D::Vec2&)
{
    // The mini-game reports where its last hit landed; nothing in the session draws it.
}
