// The running game of one habitat: one full-screen widget under the board that lives from the
// start (or continuation) of a game in a habitat until its last level is complete or the player
// leaves. It owns the board, the in-level buttons and screens, the score, the running level, the
// game's counters, the score pop-ups, the level's physics entities and the effect animations,
// and runs the level as a state machine once per drawn frame. The board, tiles and entities see
// it as SessionHost, the screens as SessionPort; it reaches the application only through
// GameServices. Its members are spread over files by concern: the object and its screens
// (GameSession.cpp), the level flow (GameSessionFlow.cpp), drawing (GameSessionDraw.cpp), saving
// (GameSessionSave.cpp), scoring, tools, the survivor event and tutorial triggers.
#pragma once

#include <bitset>
#include <memory>
#include <vector>

#include "bscMath.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/PlayTypes.h"
#include "game/play/SessionHost.h"
#include "game/play/SessionPort.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/content/LevelInfo.h"

namespace Quor {
class Graphics;
class Image;
class WidgetManager;
}  // namespace Quor

class BoardFeatureAccess;
class BoardTile;
class FoodWebInfoScreen;
class GameBoard;
class GameMap;
class GameOverMenu;
class Habitat;
class LevelCompleteMenu;
class MenuItem;
class NewAwardTransition;
class PanicGameTally;
class PauseMenu;
class PlayerProfile;
struct ScorePopup;
class xVrennEntity;
struct SessionStats;

// The nine digits the left panel shows for a score, units last, leading zeros included.
std::vector<int> ScoreDigitsOf(int score);

class GameSession : public Quor::Widget, public Quor::ButtonListener, public SessionHost, public SessionPort {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr int kGoalBits = 32;  // more goals than a level ever has

    // A slowly pulsing rollover picture that hints at a help page.
    struct HintPulse {
        bool on = false;
        int alpha = 0;
        int step = 8;
    };

    GameSession(int continueSaved, int habitatIndex);
    ~GameSession() override;

    // --- widget ---
    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float frames) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    // --- the object: freeze, entities, controls, in-level screens (GameSession.cpp) ---
    void Freeze();
    void Unfreeze() override;
    bool IsFrozen() const override { return mFrozen; }
    void AddScore(int amount) override;
    void AddEntity(xVrennEntity* entity) override;
    std::vector<xVrennEntity*> GetEntities() const override;
    void QueueEntityRemoval(xVrennEntity* entity) override;
    void FlushEntityRemovals() override;
    void DestroyAllEntities() override;
    void CreateControls() override;
    void CreateBackpackButton();
    void CreateElementsButton();
    void SetElementsHintBlink(bool on) override;
    void SetBackpackHintBlink(bool on) override;
    void OnPauseClicked();
    void ClosePauseMenu(bool quit) override;
    void OnFoodWebClicked();
    void CloseFoodWebScreen() override;
    void OnBackpackClicked();
    void OnElementsClicked();
    void ShowLevelCompleteMenu();
    void CloseLevelCompleteMenu() override;
    void FinishLevel();
    void ShowGameOverMenu();
    void CloseGameOverMenu() override;
    void ShowNewAwardTransition(int award);
    void CloseNewAwardTransition() override;
    void OnMiniGameFinished() override;

    // --- level flow (GameSessionFlow.cpp) ---
    void ShowTravelMap();
    void CloseTravelMap() override;
    void StartLevel();
    void StartMiniGame();
    void RestartLevel() override;
    void RebuildBoard();
    // The Playing state's step.
    void UpdatePlaying();
    // The habitat progress bar's ratio from the habitat's goals met so far.
    void RefreshHabitatProgress();
    // Raises the alphas of the panels a story page fades in.
    void FadePanelsIn();
    // Launches the rolled feature event over the idle board.
    void SpawnFeatureCarrier(int kind);

    // --- saving (GameSessionSave.cpp) ---
    void SaveProgress() override;

    // --- drawing helpers (GameSessionDraw.cpp) ---
    void DrawScore(Quor::Graphics* g);
    void DrawGoals(Quor::Graphics* g);
    void DrawHabitatProgress(Quor::Graphics* g);
    void DrawModeLabel(Quor::Graphics* g);
    void DrawToolFlashes(Quor::Graphics* g);
    void DrawScanLines(Quor::Graphics* g);
    // An effect animation outside the widget tree, drawn translated by (x, y).
    void DrawEffectAt(Quor::Graphics* g, AnimatedWidget& effect, float x, float y);

    // --- scoring (rules) ---
    void ResolveChain(bool forced, bool countGoals, bool playerMade) override;
    void ScoreChain(int chainLength, bool playerMade);
    void CollectPowerItem(BoardTile* tile);
    // The base score of a chain: n x 50 shown as a number row about the chain centre.
    void AddBaseScore(int chainLength);
    // A row of pop-ups: a sign and `digits` digit pictures about (px, py); no score.
    void AddNumberRow(float px, float py, int amount, int digits);
    void AddPopup(const BriscaPHX2D::Vec2& point, int amount) override;
    void AddDiamondPopup(const BriscaPHX2D::Vec2& point) override;
    void AddShootCheer(const BriscaPHX2D::Vec2& point) override;
    void AddImagePopup(Quor::Image* image, int kind, float x, float y) override;
    void CheckPlateBonus() override;
    void AwardPlateBonus();
    void UpdateScorePopups(float frames) override;
    void DrawScorePopups(Quor::Graphics* g) override;
    // Deletes every pop-up and empties the list (the session's end).
    void DeleteScorePopups();
    void SetLastHitPoint(const BriscaPHX2D::Vec2& point) override;

    // --- power tools (rules) ---
    void OnTorchClicked();
    void OnWaterClicked();
    void OnShuffleClicked();
    void DisarmTool() override;
    void ConsumeToolUse() override;
    void AddTorchUse();
    void AddWaterUse();
    void AddShuffleUse();
    void StartWebBurstEffect(const BriscaPHX2D::Vec2& tileTopLeft) override;
    int GetFireballFrame() const override;
    int GetFireballState() const override;
    void RewardUnlock(const BoardTile& tile) override;
    void RewardCageRelease(const BoardTile& tile) override;
    void RefreshBonusPattern() override;
    // State WebBurstEffect's step, and its darkening and fireballs.
    void UpdateWebBurst();
    void DrawWebBurst(Quor::Graphics* g);

    // --- survivor event (rules) ---
    // The start roll made by a resolved chain; starts the intro when it succeeds.
    void RollSurvivorStart();
    void StartSurvivorIntro();
    // State SurvivorIntro's step, and its clouds and grasshoppers.
    void UpdateSurvivorIntro();
    void DrawSurvivorIntro(Quor::Graphics* g);
    bool NoInfectableTileLeft() const;
    void ShowSurvivorTally();
    void OnSurvivorTallyClosed(int choice) override;
    void EndLevelAfterSurvivorGame();

    // --- tutorial triggers (rules) ---
    // Tests the triggers in order; the first that holds opens its page unless already seen.
    void TestTutorialTriggers();
    void OpenTutorialPage(int page);

    // --- SessionHost / SessionPort queries ---
    int GetGameMode() const override { return mGameMode; }
    int GetSessionState() const override { return mState; }
    void SetSessionState(int state) override { mState = state; }
    bool IsSurvivorActive() const override { return mSurvivorActive; }
    bool IsToolArmed() const override { return mToolArmed; }
    int GetArmedTool() const override { return mArmedTool; }
    LevelInfo& GetLevel() override { return mLevel; }
    SessionStats& GetStats() override { return *mStats; }
    int GetScore() const override { return mScore; }
    int GetHabitatIndex() const override { return mHabitatIndex; }
    GameBoard* GetBoard() override { return mBoard; }
    void SetFadePanelIn(bool on) override { mFadePanelIn = on; }
    void SetFadeProgressIn(bool on) override { mFadeProgressIn = on; }
    void SetFadeInventoryIn(bool on) override { mFadeInventoryIn = on; }
    bool IsPauseMenuOpen() const override { return mPauseMenu != nullptr; }
    bool IsFoodWebScreenOpen() const override { return mFoodWebScreen != nullptr; }
    Habitat* GetHabitat() const { return mHabitat; }
    int GetFrameCounter() const { return mFrameCounter; }
    int GetResumeCountdown() const { return mResumeCountdown; }
    bool IsContinued() const { return mContinueSaved == 1; }

    // Fields, public like the board's: the rules files, the screens' tests and the autoplayer
    // read and set them directly.
    Quor::WidgetManager* mManager = nullptr;
    std::vector<xVrennEntity*> mEntities;
    std::vector<xVrennEntity*> mRemovalQueue;
    bool mToolArmed = false;
    int mArmedTool = ToolNone;
    int mState = SessionOpenMap;
    int mContinueSaved = 0;
    bool mRestoreSavedBoard = false;  // the first board is the profile's stored one
    // A continued game whose habitat's last level was already won: once the board settles, the
    // habitat's end (story page, mini-game) comes instead of play.
    bool mHabitatEndPending = false;
    int mGameMode = 0;
    int mFrameCounter = 0;
    bool mNoMoveLeft = false;
    bool mRebuildBoardTiles = false;
    GameMap* mTravelMap = nullptr;
    GameBoard* mBoard = nullptr;
    MenuItem* mFoodWebButton = nullptr;
    MenuItem* mPauseButton = nullptr;
    MenuItem* mElementsButton = nullptr;
    MenuItem* mBackpackButton = nullptr;
    MenuItem* mTorchButton = nullptr;
    MenuItem* mWaterButton = nullptr;
    MenuItem* mShuffleButton = nullptr;
    PauseMenu* mPauseMenu = nullptr;
    LevelCompleteMenu* mLevelCompleteMenu = nullptr;
    GameOverMenu* mGameOverMenu = nullptr;
    MiniGameWidget* mMiniGame = nullptr;
    PanicGameTally* mSurvivorTally = nullptr;
    NewAwardTransition* mNewAwardTransition = nullptr;
    int mScore = 0;
    int mHabitatIndex = 0;
    bool mSurvivorActive = false;
    bool mFrozen = false;
    int mResumeCountdown = 2;
    bool mLevelFinished = false;
    Habitat* mHabitat = nullptr;
    FoodWebInfoScreen* mFoodWebScreen = nullptr;
    LevelInfo mLevel;
    float mHabitatProgressRatio = 0.0f;
    std::vector<ScorePopup*> mPopups;
    SessionStats* mStats = nullptr;
    // The score and statistics as the mini-game found them (null before it starts): a save while
    // it runs keeps these, so a bonus it paid is not kept and then paid again on Continue.
    int mScoreBeforeMiniGame = 0;
    std::unique_ptr<SessionStats> mStatsBeforeMiniGame;
    std::vector<MiniGameSpec> mMiniGameTable;
    AnimatedWidget mGoalFlash;
    AnimatedWidget mHabitatFlash;
    AnimatedWidget mTorchFlash;
    AnimatedWidget mWaterFlash;
    AnimatedWidget mShuffleFlash;
    AnimatedWidget mGrasshopper;
    AnimatedWidget mPoisonCloud;
    int mPanelAlpha = 0;
    int mInventoryAlpha = 0;
    int mProgressAlpha = 0;
    bool mFadePanelIn = false;
    bool mFadeProgressIn = false;
    bool mFadeInventoryIn = false;
    std::bitset<kGoalBits> mGoalHits;
    int mPendingFeature = -1;
    std::vector<BriscaPHX2D::Vec2> mWaveTable;
    std::vector<float> mJitter;
    std::vector<BriscaPHX2D::Vec2> mFarRing;
    AnimatedWidget mFireballs[5];
    std::vector<BriscaPHX2D::Vec2> mFireballPositions;
    std::vector<BriscaPHX2D::Vec2> mFireballVelocities;
    int mBurstCounter = 0;
    HintPulse mElementsBlink;
    HintPulse mBackpackBlink;
    bool mMapClosed = false;
    // Shortened levels, a setting only tests turn on (GameShell::SetShortLevels): the first chain
    // the player scores meets every goal of the level, and the mini-game ends at its start button,
    // so a whole habitat runs through its real screens in seconds.
    bool mShortLevels = false;
    bool mRebuildPhase = false;
    // The feature events' view of the current board; the carrier in flight holds on to it.
    std::unique_ptr<BoardFeatureAccess> mFeatureAccess;
    GameBoard* mFeatureAccessBoard = nullptr;

private:
    void ArmTool(ToolKind tool);  // the torch and water buttons
    // Takes a child widget out of the tree and deletes it once the frame is over; the caller
    // clears its field.
    void RemoveChild(Quor::Widget* child);
    // Places a child widget and adds it to the stored manager, beside the session.
    void AddChild(Quor::Widget* child, int x, int y, int width, int height);
    // Places a panel the size of the picture, centred on the screen, and adds it.
    void AddCentred(Quor::Widget* child, const Quor::Image* picture);
    PlayerProfile* Profile() const;
    void UpdatePulse(HintPulse& pulse, void (GameSession::*stop)(bool));
    MenuItem* MakeHotSpot(Quor::Image* sizeOf, int x, int y, void (GameSession::*action)());
};
