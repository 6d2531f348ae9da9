// The level flow: the per-frame state machine, starting and restarting levels, the travel map,
// the habitat's end and its mini-game.
#include <algorithm>
#include <memory>

#include "framework/audio/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/BoardFeatureAccess.h"
#include "game/play/FeatureCarrier.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/AwardCatalogue.h"
#include "game/screens/GameMap.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

constexpr const char* kFirstHabitat = "Amazon";
constexpr int kSongMiniGame = 15;
constexpr const char* kMiniGameMusic = "music/minigame.ogg";
constexpr int kHabitatEndDelay = 100;  // frames between the last level and the habitat story
constexpr int kRestartPenalty = -200000;

}  // namespace

void GameSession::UpdateSmooth(float frames)
{
    UpdateScorePopups(frames);
    for (AnimatedWidget* flash : {&mGoalFlash, &mHabitatFlash, &mWaterFlash, &mTorchFlash, &mShuffleFlash})
        if (flash->mPlayState != AnimatedWidget::Finished)
            flash->Update();
    UpdatePulse(mElementsBlink, &GameSession::SetElementsHintBlink);
    UpdatePulse(mBackpackBlink, &GameSession::SetBackpackHintBlink);
    // The panels fade in under the story page that froze the session.
    if (mState == SessionPanelsFadeIn)
        FadePanelsIn();

    if (mFrozen) {
        // The world keeps the step it had: nothing moves while frozen.
        if (mResumeCountdown == 1)
            mResumeCountdown = 2;
        else if (mResumeCountdown == 2)
            Unfreeze();
        return;
    }

    GameServices* app = GetGameServices();
    app->SetPhysicsStep(mState == SessionFeatureInFlight ? frames * 0.5f : frames);

    switch (mState) {
    case SessionOpenMap:
        ShowTravelMap();
        mFrameCounter = 0;
        mState = SessionMapShown;
        // The first habitat fades its panels in with the first story page.
        if (!mHabitat || mHabitat->name != kFirstHabitat)
            mPanelAlpha = mInventoryAlpha = mProgressAlpha = 255;
        break;
    case SessionMapShown:
        ++mFrameCounter;
        // A map closed from outside (its screen gone) lets the level start as its done button does.
        if (!mTravelMap)
            mState = SessionMapClosed;
        break;
    case SessionMapClosed:
        CloseTravelMap();
        mState = SessionStartLevel;
        mMapClosed = true;
        break;
    case SessionStartLevel:
        StartLevel();
        break;
    case SessionPanelsFadeIn:  // faded above; the page's close sets the next state
        break;
    case SessionPlaying:
        UpdatePlaying();
        break;
    case SessionSurvivorIntro:
        UpdateSurvivorIntro();
        break;
    case SessionWebBurstEffect:
        UpdateWebBurst();
        break;
    case SessionFeatureAwaitIdle:
        if (mBoard && mBoard->GetBoardState() == BoardIdle) {
            mState = SessionFeatureInFlight;
            SpawnFeatureCarrier(mPendingFeature);
        }
        break;
    case SessionFlushEntityRemovals:
        FlushEntityRemovals();
        mState = SessionPlaying;
        break;
    case SessionGoalsMetNextLevel:
        // The level ended (or restarted) on a mouse-up outside Playing: the tubes show it now.
        RefreshHabitatProgress();
        mFrameCounter = 0;
        if (mBoard && (mBoard->GetBoardState() == BoardClearingAll || mBoard->GetBoardState() == BoardFadingOut))
            break;
        mStats->levelPlayerChains = 0;
        mState = SessionNewBoard;
        app->SetCursorKind(0);
        // The finished level's plates must not reach the next level's saved board: a continued
        // game would show them and pay their bonus early or never. A restart keeps them.
        if (mBoard && !mBoard->mKeepCellStatus) {
            mBoard->ResetCellStatus();
            mBoard->mPlateBonusGiven.fill(false);
        }
        SaveProgress();
        app->WriteProfiles();
        if (mBoard)
            mBoard->mPatternKind = PatternNone;
        break;
    case SessionNewBoard:
        mPanelAlpha = mInventoryAlpha = mProgressAlpha = 255;
        mFrameCounter = 0;
        mState = SessionNewBoardSettling;
        CreateElementsButton();
        CreateBackpackButton();
        app->PlaySoundById(SOUND_ANIMAL_APPEAR);
        if (mBoard) {
            if (mRebuildBoardTiles) {
                mBoard->mRestore = false;
                mBoard->RebuildTiles();
                mRebuildBoardTiles = false;
            }
            mBoard->SetBoardState(BoardFilling);
        }
        break;
    case SessionNewBoardSettling:
        if (mBoard && mBoard->GetBoardState() == BoardIdle && mBoard->IsSettled()) {
            mState = mHabitatEndPending ? SessionHabitatGoalsMet : SessionPlaying;
            // The progress bar shows the finished habitat; play would have refreshed it.
            if (mHabitatEndPending)
                RefreshHabitatProgress();
            mHabitatEndPending = false;
            mFrameCounter = 0;
        }
        break;
    case SessionHabitatGoalsMet:
        // The last chain's goals count too: the tubes are full from the first frame after it.
        RefreshHabitatProgress();
        ++mFrameCounter;
        if (mFrameCounter > kHabitatEndDelay) {
            Freeze();
            app->ShowStoryScreens(2);
            if (mBoard)
                mBoard->SetBoardState(BoardFrozen);
            mState = SessionPanelsFadeIn;
        }
        break;
    case SessionStartMiniGame:
        StartMiniGame();
        mState = SessionMiniGameRunning;
        break;
    case SessionMasterComboRebuild:
        if (mBoard && mBoard->GetBoardState() == BoardIdle && mBoard->IsSettled()) {
            if (!mRebuildPhase) {
                RebuildBoard();
                mBoard->PopInAllTiles();
                mRebuildPhase = true;
            } else {
                mState = SessionPlaying;
                RefreshBonusPattern();
                mRebuildPhase = false;
            }
        }
        break;
    default:  // MiniGameRunning, LevelCompleteShown, GameOver, NewAwardShown: screens drive these
        break;
    }
}

void GameSession::FadePanelsIn()
{
    if (mFadePanelIn)
        mPanelAlpha = std::min(255, mPanelAlpha + 2);
    if (mFadeProgressIn)
        mProgressAlpha = std::min(255, mProgressAlpha + 2);
    if (mFadeInventoryIn)
        mInventoryAlpha = std::min(255, mInventoryAlpha + 2);
}

void GameSession::UpdatePlaying()
{
    GameServices* app = GetGameServices();
    ++mFrameCounter;
    mNoMoveLeft = false;
    if (!mSurvivorActive && !mSurvivorTally && mBoard)
        mNoMoveLeft = mBoard->NoMoveLeft();
    RefreshHabitatProgress();
    if (mSurvivorActive && NoInfectableTileLeft() && mBoard && mBoard->GetBoardState() == BoardIdle) {
        mSurvivorActive = false;
        ShowSurvivorTally();
    }
    // Closing the tally ends the level; an award or a page opened under it would leave the
    // level waiting for a state the tally can no longer change.
    if (mSurvivorTally)
        return;

    const bool settled = mBoard && mBoard->IsSettled();
    if (settled) {
        PlayerProfile* profile = Profile();
        const int award = profile ? FindEarnedStatAward(*mStats, *profile) : -1;
        if (award != -1) {
            Freeze();
            mState = SessionNewAwardShown;
            ShowNewAwardTransition(award);
            return;
        }
    }
    if (app->GetOptions().tutorialTips && settled && !mPauseMenu && !mFoodWebScreen && !mNoMoveLeft)
        TestTutorialTriggers();
    // A page opened by a trigger changes the state; the no-move test waits for its close.
    if (mState != SessionPlaying)
        return;
    if (mNoMoveLeft) {
        Freeze();
        mResumeCountdown = 3;
        if (mBoard)
            mBoard->SetDisabled(true);
        mState = SessionGameOver;
        // Saved before the menu opens: its done button resets the adventure.
        SaveProgress();
        app->WriteProfiles();
        ShowGameOverMenu();
    }
}

void GameSession::RefreshHabitatProgress()
{
    if (mHabitat)
        mHabitatProgressRatio = mHabitat->GetProgressRatio();
}

void GameSession::ShowTravelMap()
{
    const bool travelling = mContinueSaved == 0 && mHabitatIndex > 0;
    mTravelMap = new GameMap(mContinueSaved, travelling, mHabitatIndex);
    AddChild(mTravelMap, 0, 0, kScreenWidth, kScreenHeight);
}

void GameSession::CloseTravelMap()
{
    RemoveChild(mTravelMap);
    mTravelMap = nullptr;
}

void GameSession::StartLevel()
{
    GameServices* app = GetGameServices();
    if (Quor::MusicInterface* music = app->GetMusic()) {
        music->StopAllMusic();
        if (mHabitat && music->LoadMusic(mHabitat->number, mHabitat->musicFile)) {
            app->SetCurrentSong(mHabitat->number);
            music->FadeIn(mHabitat->number, 0, 0.7, false);
        }
    }

    mBoard = new GameBoard(mHabitat, mRestoreSavedBoard);
    mBoard->Resize(0, 0, BoardGeometry::kBoardPixels, BoardGeometry::kBoardPixels);
    mBoard->Move(BoardGeometry::kBoardX, BoardGeometry::kBoardY);
    if (mManager)
        mManager->AddWidget(mBoard);

    PlayerProfile* profile = Profile();
    const bool veryFirstLevel =
        mHabitat && mHabitat->name == kFirstHabitat && profile && profile->levelIndex == 0 && mContinueSaved != 1;
    if (veryFirstLevel) {
        // The first story page opens over the empty board; its close creates the controls.
        Freeze();
        app->ShowStoryScreens(0);
        mBoard->SetBoardState(BoardFrozen);
        mPanelAlpha = mInventoryAlpha = mProgressAlpha = 0;
        mState = SessionPanelsFadeIn;
    } else {
        mPanelAlpha = mInventoryAlpha = mProgressAlpha = 255;
        mState = SessionNewBoard;
        CreateControls();
    }
}

void GameSession::StartMiniGame()
{
    GameServices* app = GetGameServices();
    DestroyAllEntities();
    if (Quor::MusicInterface* music = app->GetMusic()) {
        music->StopAllMusic();
        if (music->LoadMusic(kSongMiniGame, kMiniGameMusic)) {
            app->SetCurrentSong(kSongMiniGame);
            music->FadeIn(kSongMiniGame, 0, 0.7, false);
        }
    }
    MiniGameSpec course{MiniGameNone, 0, 0};
    if (mHabitatIndex >= 0 && mHabitatIndex < static_cast<int>(mMiniGameTable.size()))
        course = mMiniGameTable[static_cast<size_t>(mHabitatIndex)];
    mScoreBeforeMiniGame = mScore;
    mStatsBeforeMiniGame = std::make_unique<SessionStats>(*mStats);
    mMiniGame = new MiniGameWidget(course.type, course.rounds, course.columns);
    mMiniGame->mSkipPlay = mShortLevels;
    AddChild(mMiniGame, 0, 0, kScreenWidth, kScreenHeight);
}

void GameSession::RestartLevel()
{
    const int collected = mLevel.GetCollectedTotal();
    if (mHabitat) {
        LevelInfo fresh;
        if (mHabitat->StartNextLevel(fresh))
            mLevel = fresh;
        mHabitat->goalProgress -= collected;
    }
    mState = SessionGoalsMetNextLevel;
    mRebuildBoardTiles = true;
    if (mBoard) {
        // The plates under the cells survive a restart.
        mBoard->mKeepCellStatus = true;
        mBoard->RemoveChainTiles();
        mBoard->SetBoardState(BoardClearingAll);
    }
    GetGameServices()->PlaySoundById(SOUND_DECOLLECTED_TILE);
    AddPopup({400.0f, 300.0f}, kRestartPenalty);
    if (mScore < 0)
        mScore = 0;
}

void GameSession::RebuildBoard()
{
    if (mGameOverMenu || mPauseMenu || mLevelCompleteMenu || !mBoard)
        return;
    mBoard->RebuildTiles();
    mBoard->SetDisabled(false);
    mLevelFinished = false;
}

void GameSession::SpawnFeatureCarrier(int kind)
{
    if (!mBoard) {
        mState = SessionPlaying;
        return;
    }
    // The carrier keeps asking the board through this view while it flies.
    if (!mFeatureAccess || mFeatureAccessBoard != mBoard) {
        mFeatureAccess = std::make_unique<BoardFeatureAccess>(*mBoard);
        mFeatureAccessBoard = mBoard;
    }
    // A dropped event sets the state back to Playing itself.
    ::SpawnFeatureCarrier(*mFeatureAccess, kind);
}
