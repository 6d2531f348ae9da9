// The survivor event: the roll that starts it, the grasshopper and poison-cloud intro, the end
// when no healthy animal is left to fall ill, the tally's reward and the end of the level.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/GameSessionRules.h"
#include "game/play/ScorePopup.h"
#include "game/play/TutorialPages.h"
#include "game/screens/PanicGameTally.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"

namespace {

// Number of updates the intro lasts before the event itself begins.
constexpr int kIntroFrames = 199;
constexpr int kRewardPerRescue = 1000;
constexpr float kRewardRowX = 515.0f;
constexpr float kRewardRowY = 280.0f;

}  // namespace

void GameSession::RollSurvivorStart()
{
    // The draw is made even where the event cannot start: it keeps the random sequence.
    const int r = static_cast<int>(GameRandom(99, GameRandomState()));
    // Starts above 60 percent, not at it. The draw must exceed 100 minus the level's chance: with
    // survivorPercent at 20 it has to be 81 or more, and a larger percentage lowers that bar.
    if (mLevel.GetAveragePercentDone() > 60 && r > 100 - mLevel.survivorPercent)
        StartSurvivorIntro();
}

// Enters the intro with both animations at their first frame. The counter has to start at 0,
// because it times the intro, fades the cloud and picks the place in the wave table.
void GameSession::StartSurvivorIntro()
{
    SessionRules::Restart(mGrasshopper);
    mGrasshopper.SetColor(Quor::Color(255, 255, 200));
    mPoisonCloud.mScale = 3.0f;
    SessionRules::Restart(mPoisonCloud);
    PlayGameSound(SOUND_SPOOKY);
    mState = SessionSurvivorIntro;
    mFrameCounter = 0;
}

void GameSession::UpdateSurvivorIntro()
{
    if (mGrasshopper.mPlayState == AnimatedWidget::Stepping)
        mGrasshopper.Update();
    if (mPoisonCloud.mPlayState == AnimatedWidget::Stepping) {
        // From animation frame 30 the cloud loses one step of opacity for every four updates. At
        // counter 100 the alpha is 255 - 25 = 230, and on the last update, at 198, it is 206, so
        // the cloud never fades out completely.
        if (mPoisonCloud.mCurrentFrame >= 30)
            mPoisonCloud.SetColor(Quor::Color(255, 255, 255, 255 - mFrameCounter / 4));
        mPoisonCloud.Update();
    }
    ++mFrameCounter;
    // The counter has just been raised, so the 199th update is the first to get past this test and
    // run the handover below.
    if (mFrameCounter < kIntroFrames)
        return;
    mFrameCounter = kIntroFrames;
    mSurvivorActive = true;
    if (mBoard)
        mBoard->ClearHighlights();
    // A tool armed before the intro has to be put away here, since ArmTool returns at once during
    // the event and its button could no longer disarm it.
    DisarmTool();
    const PlayerProfile* profile = Profile();
    GameServices* app = GetGameServices();
    // The page is shown with tips switched on and a profile that has not seen it. Without a
    // profile or the services the event starts directly.
    if (app && app->GetOptions().tutorialTips && profile && !TutorialPages::IsSeen(*profile, StoryPageSurvivor)) {
        // The page's close infects the first tile.
        Freeze();
        app->ShowStoryScreens(StoryPageSurvivor);
        if (mBoard)
            mBoard->SetBoardState(BoardFrozen);
        mState = SessionPanelsFadeIn;
        // Returning here leaves the first infection to the closing page; going on would infect a
        // tile behind it and set the state back to playing.
        return;
    }
    if (mBoard)
        mBoard->InfectRandomTile();
    mState = SessionPlaying;
}

void GameSession::DrawSurvivorIntro(Quor::Graphics* g)
{
    // The counter indexes the wave table, so a value outside it draws nothing.
    if (mState != SessionSurvivorIntro || mFrameCounter < 0 || static_cast<size_t>(mFrameCounter) >= mWaveTable.size())
        return;
    const BriscaPHX2D::Vec2 p = mWaveTable[static_cast<size_t>(mFrameCounter)];
    // Two columns of three clouds, at heights 16, 166 and 316, all drawn from the one animation.
    for (int r = 0; r < 3; ++r) {
        DrawEffectAt(g, mPoisonCloud, 166.0f, static_cast<float>(16 + 150 * r));
        DrawEffectAt(g, mPoisonCloud, 465.0f, static_cast<float>(16 + 150 * r));
    }
    g->SetColor(Quor::Color::White);
    // At most six grasshoppers, 86 apart and starting at -45, so the last is at 385 before the
    // wave. They share the wave offset and differ sideways by their own jitter value.
    for (size_t i = 0; i < mJitter.size() && i < 6; ++i)
        DrawEffectAt(g, mGrasshopper, mJitter[i] + p.x, p.y + static_cast<float>(86 * i) - 45.0f);
}

// One candidate is enough for false: an animal with a food level of 0 or more, unlocked, not
// infected, not lost and on a cell that is not yet rescued. Without a board the answer is true, as
// nothing is there to infect.
bool GameSession::NoInfectableTileLeft() const
{
    if (!mBoard)
        return true;
    for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
        const BoardTile* tile = mBoard->TileAtIndex(cell);
        if (tile && tile->mFoodLevel >= 0 && tile->mLock == LockNone && !tile->mInfected && !tile->mLost &&
            !mBoard->IsCellRescued(cell))
            return false;
    }
    return true;
}

void GameSession::ShowSurvivorTally()
{
    // A tally that is already open is kept, so repeated calls do not stack a second one over it.
    if (mSurvivorTally)
        return;
    mSurvivorTally = new PanicGameTally();
    AddCentred(mSurvivorTally, IMAGE_GAME_SUBMENU);
}

void GameSession::OnSurvivorTallyClosed(const int choice)
{
    // Other choices forgo the reward but still close the tally and end the level.
    if (choice == 0) {
        // The tally's count, taken when it opened; nothing is rescued while it shows.
        const int rescued = mSurvivorTally ? mSurvivorTally->GetRescued() : mBoard ? mBoard->CountRescuedCells() : 0;
        // Seven rescued animals give 7000 points.
        const int points = rescued * kRewardPerRescue;
        AddNumberRow(kRewardRowX, kRewardRowY, points, ScoreDigits::SurvivorRowDigits(points));
        AddScore(points);
        PlayGameSound(SOUND_AWARD_SURVIVOR);
    }
    // The count was read above, while the tally was still there. Clearing the pointer lets a later
    // event open a new tally, and the event is switched off before the level is ended.
    RemoveChild(mSurvivorTally);
    mSurvivorTally = nullptr;
    mSurvivorActive = false;
    if (PlayerProfile* profile = Profile())
        profile->survivor = false;
    EndLevelAfterSurvivorGame();
}

void GameSession::EndLevelAfterSurvivorGame()
{
    // From any other state the level is left alone, so a level that is already ending is not
    // finished twice.
    if (mState != SessionPlaying || !mBoard || !mHabitat)
        return;
    // The habitat receives the level's progress before the goal counts are cleared, otherwise it
    // would be given a level without them. MarkLevelDone likewise needs the old index, before
    // StartNextLevel can change mLevel.
    mHabitat->AddLevelProgress(mLevel);
    mLevel.ClearGoalCounts();
    mStats->levelCombos = 0;
    mStats->levelPlayerChains = 0;
    mRebuildBoardTiles = true;
    mHabitat->MarkLevelDone(mLevel.index);
    if (!mHabitat->StartNextLevel(mLevel)) {
        mRebuildBoardTiles = false;
        mState = SessionHabitatGoalsMet;
        mFrameCounter = 0;
    } else {
        mGameMode = mLevel.mode;
        mState = SessionGoalsMetNextLevel;
        mBoard->mKeepCellStatus = false;
        if (PlayerProfile* profile = Profile())
            profile->levelIndex = mLevel.index;
    }
    mStats->levelCombos = 0;

    // The same split as in ResolveChain: a following level clears the board completely, while a
    // finished habitat lets the remaining tiles fall and refill.
    if (mState == SessionGoalsMetNextLevel) {
        mBoard->RemoveChainTiles();
        mBoard->SetBoardState(BoardClearingAll);
    } else {
        mBoard->ComputeDropDistances();
        mBoard->RemoveChainTiles();
        mBoard->ApplyGravityAndRefill();
        mBoard->SetBoardState(BoardClearing);
        mStats->levelPlayerChains = 0;
        SessionRules::Restart(mGoalFlash);
    }
    SessionRules::Restart(mHabitatFlash);
    DisarmTool();
}
