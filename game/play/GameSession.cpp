#include "game/play/GameSession.h"

#include <algorithm>
#include <cmath>

#include "BriscaPhysicsSDK.h"
#include "framework/audio/MusicInterface.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/BoardFeatureAccess.h"
#include "game/play/GameBoard.h"
#include "game/play/GamePhysicsSetup.h"
#include "game/play/xVrennEntity.h"
#include "game/screens/FoodWebInfoScreen.h"
#include "game/screens/GameMap.h"
#include "game/screens/GameOverMenu.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/NewAwardTransition.h"
#include "game/screens/PanicGameTally.h"
#include "game/screens/PauseMenu.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/GameServices.h"
#include "game/shell/MenuItem.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

constexpr int kSongSuccess = 14;
constexpr const char* kSuccessMusic = "music/success.ogg";

// The profile reader keeps the habitat and level index of a saved game whose level or board no
// longer resolves, but drops the level record and the board themselves.
bool SavedLevelAndBoardStored(const PlayerProfile& profile)
{
    return profile.level.index >= 0 &&
           std::none_of(profile.board.begin(), profile.board.end(),
                        [](const SavedTile& cell) { return cell.creatureName == SavedTile::kNeverSaved; });
}

// No level of the habitat comes after this one.
bool IsHabitatsLastLevel(const Habitat& habitat, int levelIndex)
{
    return std::none_of(habitat.levels.begin(), habitat.levels.end(),
                        [levelIndex](const LevelInfo& level) { return level.index > levelIndex; });
}

// The goal progress of a habitat whose levels before this one were all played to their goals.
int ProgressBeforeLevel(const Habitat& habitat, int levelIndex)
{
    int progress = 0;
    for (const LevelInfo& level : habitat.levels) {
        if (level.index >= levelIndex)
            continue;
        for (const Goal& goal : level.goals)
            if (goal.count >= 0)
                progress += goal.count;
    }
    return progress;
}

}  // namespace

GameSession::GameSession(int continueSaved, int habitatIndex)
    : mContinueSaved(continueSaved), mHabitatIndex(habitatIndex)
{
    // Tables of the survivor intro and the web burst. The jitter takes six draws of the shared
    // generator, which later draws depend on.
    mWaveTable.reserve(200);
    for (int i = 0; i < 200; ++i)
        mWaveTable.push_back({4.0f * static_cast<float>(i), std::sin(DegreesToRadians(3.0f * static_cast<float>(i)))});
    for (int i = 0; i < 6; ++i)
        mJitter.push_back(static_cast<float>(RuntimeRand() % 1000 - 500) / 10.0f);
    mFarRing.reserve(360);
    for (int d = 0; d < 360; ++d)
        mFarRing.push_back({600.0f * std::cos(DegreesToRadians(static_cast<float>(d))),
                            600.0f * std::sin(DegreesToRadians(static_cast<float>(d)))});
    for (AnimatedWidget& fireball : mFireballs)
        fireball.SetUpFromImage(IMAGE_GAME_FIREBALL_EFFECT);
    mGoalHits.reset();

    GameServices* app = GetGameServices();
    HabitatRegistry& habitats = app->GetHabitats();
    PlayerProfile* profile = app->GetProfiles().GetCurrentProfile();
    // Only a started adventure whose habitat still exists can be continued; otherwise the
    // player gets a new game in the habitat asked for.
    if (mContinueSaved == 1 &&
        (!profile || profile->adventuresStarted == 0 || !habitats.GetHabitat(profile->habitatName)))
        mContinueSaved = 0;
    if (mContinueSaved != 1)
        mContinueSaved = 0;

    std::string habitatName;
    if (mContinueSaved == 0) {
        habitatName = habitats.GetHabitatName(habitatIndex);
        if (profile)
            ++profile->adventuresStarted;
    } else {
        habitatName = profile->habitatName;
    }

    mHabitat = habitats.GetHabitat(habitatName);
    bool savedLevelRestarted = false;
    if (mHabitat) {
        // The map and the mini-game follow the habitat played, also when it was continued.
        mHabitatIndex = habitats.GetHabitatIndex(habitatName);
        mHabitat->goalProgress = 0;
        mHabitat->ResetLevels();
        if (mContinueSaved == 0) {
            mHabitat->StartNextLevel(mLevel);
        } else if (!SavedLevelAndBoardStored(*profile)) {
            // Nothing of the level to rebuild: it starts again on a fresh board, as a restart
            // would, with the adventure's score, stocks and awards.
            mHabitat->RestoreProgress(profile->levelIndex);
            mHabitat->StartNextLevel(mLevel);
            profile->levelIndex = mLevel.index;
            savedLevelRestarted = true;
            mPanelAlpha = mInventoryAlpha = mProgressAlpha = 255;
        } else {
            mRestoreSavedBoard = true;
            // The survivor game is not resumed, so its rescued marks go with it: a later event
            // in this level would otherwise pay them a second time.
            for (SavedTile& cell : profile->board)
                cell.rescued = false;
            mLevel = profile->level;
            mHabitat->RestoreProgress(mLevel.index);
            mHabitat->ClearInPlayMarks();
            mLevel.MarkGoalCreatures();
            mPanelAlpha = mInventoryAlpha = mProgressAlpha = 255;
            // Saved after the habitat's last level was won (its story page or mini-game was
            // open): the habitat's end comes back, not a level whose first chain would end it.
            if (mLevel.AllGoalsMet() && IsHabitatsLastLevel(*mHabitat, mLevel.index)) {
                mHabitat->MarkLevelDone(mLevel.index);
                mHabitatEndPending = true;
            }
        }
    }

    mGameMode = mLevel.mode;
    mStats = new SessionStats();
    if (profile) {
        if (mContinueSaved == 1) {
            profile->CopyStatsTo(*mStats, false);
            // A restarted level counts none of what its dropped record had collected.
            if (mHabitat)
                mHabitat->goalProgress +=
                    savedLevelRestarted ? ProgressBeforeLevel(*mHabitat, mLevel.index) : profile->habitatGoalProgress;
            mScore = profile->score;
        } else {
            profile->CopyStatsTo(*mStats, true);
            profile->levelIndex = mLevel.index;
        }
    }

    BuildMiniGameTable(mMiniGameTable);
    if (Quor::MusicInterface* music = app->GetMusic())
        music->StopAllMusic();

    mGoalFlash.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    mGrasshopper.SetUpFromImage(IMAGE_GAME_GRASSHOPPER);
    mPoisonCloud.SetUpFromImage(IMAGE_GAME_POSION_CLOUD);
    for (AnimatedWidget* flash : {&mHabitatFlash, &mTorchFlash, &mWaterFlash, &mShuffleFlash})
        flash->SetUpFromImage(IMAGE_GAME_EFFECTANIM_002);

    ConfigureGamePhysics();
    if (mHabitat)
        app->LoadHabitatResources(mHabitat->name);

    SetSessionHost(this);
}

GameSession::~GameSession()
{
    GameServices* app = GetGameServices();
    // The score runs on into the next habitat's game.
    if (app)
        app->SetCarriedScore(mScore);
    DeleteScorePopups();
    delete mStats;
    mStats = nullptr;
    DestroyAllEntities();
    if (app && mHabitat)
        app->UnloadHabitatResources(mHabitat->name);
    if (GetSessionHost() == this)
        SetSessionHost(nullptr);
}

// --- tree ---

void GameSession::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    Quor::Widget::OnAttached(manager);
}

void GameSession::OnDetached(Quor::WidgetManager* manager)
{
    Quor::Widget* const children[] = {
        mBoard,         mPauseButton,    mFoodWebButton,      mFoodWebScreen, mTorchButton,   mWaterButton,
        mShuffleButton, mElementsButton, mBackpackButton,     mPauseMenu,     mSurvivorTally, mLevelCompleteMenu,
        mGameOverMenu,  mMiniGame,       mNewAwardTransition, mTravelMap,
    };
    for (Quor::Widget* child : children)
        RemoveChild(child);
    mBoard = nullptr;
    mPauseButton = mFoodWebButton = mTorchButton = mWaterButton = mShuffleButton = nullptr;
    mElementsButton = mBackpackButton = nullptr;
    mFoodWebScreen = nullptr;
    mPauseMenu = nullptr;
    mSurvivorTally = nullptr;
    mLevelCompleteMenu = nullptr;
    mGameOverMenu = nullptr;
    mMiniGame = nullptr;
    mNewAwardTransition = nullptr;
    mTravelMap = nullptr;
    DestroyAllEntities();
    Quor::Widget::OnDetached(manager);
}

void GameSession::RemoveChild(Quor::Widget* child)
{
    if (!child)
        return;
    // A screen may be out of the tree already (the pause menu while the options are open).
    if (mManager && mManager->HasWidget(child))
        mManager->RemoveWidget(child);
    GetGameServices()->DeferDelete(child);
}

void GameSession::AddChild(Quor::Widget* child, int x, int y, int width, int height)
{
    child->Resize(x, y, width, height);
    child->Move(x, y);
    if (mManager)
        mManager->AddWidget(child);
}

void GameSession::AddCentred(Quor::Widget* child, const Quor::Image* picture)
{
    const int w = picture ? picture->GetWidth() : 0;
    const int h = picture ? picture->GetHeight() : 0;
    AddChild(child, (kScreenWidth - w) / 2, (kScreenHeight - h) / 2, w, h);
}

PlayerProfile* GameSession::Profile() const
{
    GameServices* app = GetGameServices();
    return app ? app->GetProfiles().GetCurrentProfile() : nullptr;
}

// --- freeze ---

void GameSession::Freeze()
{
    if (mFrozen || mGameOverMenu || mPauseMenu)
        return;
    mFrozen = true;
    // Held until the screen that froze the game closes: a countdown left over from an earlier
    // pause would resume play under the food web, a story page or an award one frame later.
    mResumeCountdown = 0;
    if (mState == SessionPlaying && mBoard)
        mBoard->SetDisabled(true);
}

void GameSession::Unfreeze()
{
    // Nor under a screen that froze play: regaining the window's focus must not run the board
    // hidden under the food web, a story page or an award.
    if (mPauseMenu || mLevelCompleteMenu || mGameOverMenu || mFoodWebScreen || mNewAwardTransition)
        return;
    if (GameServices* app = GetGameServices(); app && app->IsStoryScreenOpen())
        return;
    mFrozen = false;
    if (mState == SessionPlaying && mBoard)
        mBoard->SetDisabled(false);
}

void GameSession::AddScore(int amount) { mScore += amount; }

// --- entities ---

void GameSession::AddEntity(xVrennEntity* entity) { mEntities.push_back(entity); }

std::vector<xVrennEntity*> GameSession::GetEntities() const { return mEntities; }

void GameSession::QueueEntityRemoval(xVrennEntity* entity)
{
    for (xVrennEntity* queued : mRemovalQueue)
        if (queued == entity)
            return;
    mRemovalQueue.push_back(entity);
}

void GameSession::FlushEntityRemovals()
{
    if (!BriscaPHX2D::g_ptrSDK)
        return;
    for (xVrennEntity* queued : mRemovalQueue) {
        for (xVrennEntity*& slot : mEntities) {
            if (slot == queued && slot) {
                DestroyGameEntity(slot);
                slot = nullptr;
            }
        }
    }
    mRemovalQueue.clear();
}

void GameSession::DestroyAllEntities()
{
    for (xVrennEntity* entity : mEntities)
        if (entity)
            DestroyGameEntity(entity);
    mEntities.clear();
    // Nothing queued may outlive the list it pointed into.
    mRemovalQueue.clear();
}

// --- controls ---

MenuItem* GameSession::MakeHotSpot(Quor::Image* sizeOf, int x, int y, void (GameSession::*action)())
{
    auto* item = new MenuItem();
    item->mClickSound = SOUND_BUTTON_ACTION;
    item->SetAction(this, action);
    AddChild(item, x, y, sizeOf ? sizeOf->GetWidth() : 0, sizeOf ? sizeOf->GetHeight() : 0);
    return item;
}

void GameSession::CreateControls()
{
    GameServices* app = GetGameServices();
    const auto labelled = [&](const char* labelId, int y, void (GameSession::*action)()) {
        auto* item = new MenuItem();
        item->SetImage(IMAGE_GAME_BUTTON_LARGE);
        item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        item->mLabel = app->GetStrings().GetString(labelId);
        item->mLabelFont = FONT_IN_GAME_LABELS;
        item->mLabelJustify = 0;  // centred, as on every other large button
        item->SetLabelCenterY(25);
        item->SetTextColor(GetTextColor());
        item->SetTextHoverColor(GetTextHoverColor());
        item->mClickSound = SOUND_BUTTON_ACTION;
        item->mHoverSound = SOUND_BUTTON_ROLLOVER;
        item->SetAction(this, action);
        const Quor::Image* size = IMAGE_GAME_BUTTON_LARGE;
        AddChild(item, 10, y, size ? size->GetWidth() : 0, size ? size->GetHeight() : 0);
        return item;
    };
    // Created once per session: a second story page close must not stack a second set.
    if (!mPauseButton)
        mPauseButton = labelled("BTN_PAUSE", 540, &GameSession::OnPauseClicked);
    if (!mFoodWebButton)
        mFoodWebButton = labelled("BTN_FOODWEB", 500, &GameSession::OnFoodWebClicked);
    if (!mTorchButton)
        mTorchButton = MakeHotSpot(IMAGE_GAME_TORCH, 90, 347, &GameSession::OnTorchClicked);
    if (!mWaterButton)
        mWaterButton = MakeHotSpot(IMAGE_GAME_BUCKET, 160, 375, &GameSession::OnWaterClicked);
    if (!mShuffleButton)
        mShuffleButton = MakeHotSpot(IMAGE_GAME_SHUFFLECOIN, 174, 435, &GameSession::OnShuffleClicked);
}

void GameSession::CreateBackpackButton()
{
    if (mBackpackButton)
        return;
    auto* item = new MenuItem();
    item->SetOverImage(IMAGE_GAME_BACKPACK_ROLLOVER);
    item->mClickSound = SOUND_BUTTON_ACTION;
    item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    item->SetAction(this, &GameSession::OnBackpackClicked);
    AddChild(item, 0, 340, 80, 135);
    mBackpackButton = item;
}

void GameSession::CreateElementsButton()
{
    if (mElementsButton)
        return;
    auto* item = new MenuItem();
    const Quor::Image* size = IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER;
    item->SetOverImage(IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER);
    item->mClickSound = SOUND_BUTTON_ACTION;
    item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    item->SetAction(this, &GameSession::OnElementsClicked);
    AddChild(item, 133, 262, size ? size->GetWidth() : 0, size ? size->GetHeight() : 0);
    mElementsButton = item;
}

void GameSession::SetElementsHintBlink(bool on)
{
    mElementsBlink.on = on;
    mElementsBlink.alpha = 0;
}

void GameSession::SetBackpackHintBlink(bool on)
{
    mBackpackBlink.on = on;
    mBackpackBlink.alpha = 0;
}

void GameSession::UpdatePulse(HintPulse& pulse, void (GameSession::*stop)(bool))
{
    if (!pulse.on)
        return;
    pulse.alpha += pulse.step;
    if (pulse.alpha > 255) {
        pulse.alpha = 255;
        pulse.step = -pulse.step;
    } else if (pulse.alpha < 0) {
        pulse.alpha = 0;
        pulse.step = -pulse.step;
    }
    if (mFrameCounter > 1000)
        (this->*stop)(false);
}

// --- in-level screens ---

void GameSession::OnPauseClicked()
{
    // Also over the food web (still state Playing): closing the menu there leaves play frozen,
    // as Unfreeze waits for the food web to close.
    if (mState != SessionPlaying || mSurvivorActive || mPauseMenu || mLevelCompleteMenu || mGameOverMenu ||
        mSurvivorTally || !mBoard || !mBoard->IsSettled())
        return;
    DisarmTool();
    // Frozen before the menu exists: Freeze refuses while a pause menu is open.
    Freeze();
    mResumeCountdown = 0;
    auto* menu = new PauseMenu();
    menu->mOwner = this;
    mPauseMenu = menu;
    AddCentred(menu, IMAGE_GAME_SUBMENU);
    if (mPauseButton) {
        mPauseButton->mClickSound = -1;
        mPauseButton->mHoverSound = -1;
    }
    GameServices* app = GetGameServices();
    if (app->GetOptions().muteOnPause)
        app->Mute(false);
    mBoard->SetDisabled(true);
}

void GameSession::ClosePauseMenu(bool quit)
{
    GameServices* app = GetGameServices();
    if (quit) {
        // The session is closed here: nothing of it may be touched afterwards.
        app->CloseGameSession();
        app->ReturnToMainMenu();
        app->Unmute(false);
        return;
    }
    RemoveChild(mPauseMenu);
    mPauseMenu = nullptr;
    mResumeCountdown = 1;
    if (mPauseButton) {
        mPauseButton->SetImage(IMAGE_GAME_BUTTON_LARGE);
        mPauseButton->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        mPauseButton->mClickSound = SOUND_BUTTON_ACTION;
        mPauseButton->mHoverSound = SOUND_BUTTON_ROLLOVER;
    }
    if (mBoard)
        mBoard->SetDisabled(false);
    app->Unmute(false);
}

void GameSession::OnFoodWebClicked()
{
    if (mState != SessionPlaying || mSurvivorActive || mPauseMenu || mGameOverMenu || mSurvivorTally ||
        mLevelCompleteMenu || mFoodWebScreen)
        return;
    DisarmTool();
    if (!mBoard || !mBoard->IsSettled())
        return;
    auto* screen = new FoodWebInfoScreen(mHabitat);
    screen->mAlpha = 255.0f;
    mFoodWebScreen = screen;
    AddChild(screen, 0, 0, kScreenWidth, kScreenHeight);
    mBoard->SetDisabled(true);
    mBoard->SetVisible(false);
    Freeze();
}

void GameSession::CloseFoodWebScreen()
{
    RemoveChild(mFoodWebScreen);
    mFoodWebScreen = nullptr;
    Unfreeze();
    if (mBoard) {
        mBoard->SetDisabled(false);
        mBoard->SetVisible(true);
    }
}

void GameSession::OnBackpackClicked()
{
    if (mState != SessionPlaying || !mBoard || mBoard->GetBoardState() != BoardIdle || mSurvivorTally || mPauseMenu)
        return;
    DisarmTool();
    SetBackpackHintBlink(false);
    Freeze();
    GetGameServices()->ShowStoryScreens(3);
    mBoard->SetBoardState(BoardFrozen);
    mState = SessionPanelsFadeIn;
}

void GameSession::OnElementsClicked()
{
    if (mState != SessionPlaying || !mBoard || mBoard->GetBoardState() != BoardIdle || mSurvivorTally || mPauseMenu)
        return;
    DisarmTool();
    SetElementsHintBlink(false);
    Freeze();
    GetGameServices()->ShowStoryScreens(4);
    mBoard->SetBoardState(BoardFrozen);
    mState = SessionPanelsFadeIn;
}

void GameSession::FinishLevel()
{
    if (mLevelFinished)
        return;
    Freeze();
    if (mBoard)
        mBoard->SetDisabled(true);
    mLevelFinished = true;
    ShowLevelCompleteMenu();
}

void GameSession::ShowLevelCompleteMenu()
{
    if (mLevelCompleteMenu)
        return;
    mLevelCompleteMenu = new LevelCompleteMenu(*mStats);
    AddCentred(mLevelCompleteMenu, IMAGE_GAME_SCORE_CARD);
    mState = SessionLevelCompleteShown;
}

void GameSession::CloseLevelCompleteMenu()
{
    RemoveChild(mLevelCompleteMenu);
    mLevelCompleteMenu = nullptr;
}

void GameSession::ShowGameOverMenu()
{
    Freeze();
    if (mBoard)
        mBoard->SetDisabled(true);
    mGameOverMenu = new GameOverMenu();
    AddChild(mGameOverMenu, 0, 0, kScreenWidth, kScreenHeight);
    GetGameServices()->PlaySoundById(SOUND_DECOLLECTED_TILE);
}

void GameSession::CloseGameOverMenu()
{
    RemoveChild(mGameOverMenu);
    mGameOverMenu = nullptr;
}

void GameSession::ShowNewAwardTransition(int award)
{
    if (mBoard)
        mBoard->ResetMedalBody();
    mNewAwardTransition = new NewAwardTransition(award);
    AddChild(mNewAwardTransition, 0, 0, kScreenWidth, kScreenHeight);
    if (Quor::MusicInterface* music = GetGameServices()->GetMusic()) {
        // The level's own song keeps playing under the fanfare.
        if (music->LoadMusic(kSongSuccess, kSuccessMusic))
            music->PlayMusic(kSongSuccess, 0, true);
    }
}

void GameSession::CloseNewAwardTransition()
{
    RemoveChild(mNewAwardTransition);
    mNewAwardTransition = nullptr;
    mState = SessionPlaying;
    Unfreeze();
}

void GameSession::OnMiniGameFinished()
{
    CloseMiniGame(*this, mMiniGame);
    FinishLevel();
}
