/*
 * Carries the program from start-up to exit by opening and closing its screens and by reading and
 * writing the player's files. StartUp shows the title screen, LoadGameResources fills group "Game"
 * on the loading thread, OnGameResourcesLoaded takes over the outcome, and OnTitleScreenDone
 * builds the habitats and shows the main menu. A game session then takes the menu's place in the
 * widget tree while the menu object waits for its return. Each screen held here has one pointer,
 * null while it is closed; Close keeps it in step with tree and deletion. Save results pass
 * through Written, which decides how a failure is told.
 */
#include "game/shell/GameShell.h"

#include <cassert>

#include "framework/audio/MusicInterface.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameSession.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/HowToPlay.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/screens/SelectProfile.h"
#include "game/screens/StoryScreens.h"
#include "game/screens/TitleScreen.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatResources.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringTable.h"
#include "game/shell/save/SaveFiles.h"

namespace {

constexpr MapPoint kMapPoints[10] = {
    {248, 360}, {120, 200}, {32, 125},  {280, 85},  {428, 170},
    {500, 250}, {460, 335}, {645, 250}, {730, 410}, {750, 270},
};

// A panel the size of the picture, centred on the screen.
void PlaceCentred(Quor::Widget* panel, const Quor::Image* picture)
{
    // A 400 by 300 picture puts the panel at (200, 150); without a picture it has no size and sits
    // at (400, 300).
    const int w = picture ? picture->GetWidth() : 0;
    const int h = picture ? picture->GetHeight() : 0;
    panel->Resize((GameShell::kScreenWidth - w) / 2, (GameShell::kScreenHeight - h) / 2, w, h);
}

}  // namespace

// The screens are held by plain pointers, so destruction frees none of them; CloseAllScreens has
// to run before it.
GameShell::~GameShell() = default;

MapPoint GameShell::GetMapPosition(int index)
{
    // The caller keeps the index within 0..9; the assert checks it only in builds without NDEBUG.
    assert(index >= 0 && index < 10);
    return kMapPoints[index];
}

// Looks for the lowest index whose name is not "empty": with 0 and 1 empty and 2 filled it returns
// 2. The result is -1 when the search finds none, so test it before using it as an index.
int GameShell::GetFirstHabitatIndex() const
{
    for (int i = 0; i <= 10; ++i) {
        if (mHabitats.GetHabitatName(i) != "empty")
            return i;
    }
    return -1;
}

const StringLookup& GameShell::GetStrings() { return StringTable::Instance(); }

bool GameShell::LoadStringTable(std::string& error)
{
    // Loads into the same instance that GetStrings hands out, so the texts are there for every
    // caller as soon as this succeeds. The error is set only on failure.
    StringTable& table = StringTable::Instance();
    if (table.Load(kStringsFile))
        return true;
    error = table.GetLoadError();
    return false;
}

const std::string& GameShell::SaveFolder()
{
    // The folder is looked up once and then kept; an empty answer is not remembered, so the next
    // call searches again.
    if (mSaveFolder.empty())
        mSaveFolder = FindSaveFolder();
    return mSaveFolder;
}

// Returns the result unchanged, so callers can wrap a write in it. The write has already run as
// the argument, which is why LastWriteFailure below speaks of this very file.
bool GameShell::Written(const bool written, const char* const fileName)
{
    // Without a usable save folder every write fails, and the player was told so at start.
    if (written || !mSaveFolderUsable)
        return written;
    const std::string text = SaveFileWriteErrorText(SaveFolder() + fileName, GetSaveFiles().LastWriteFailure());
    // At exit the texts are joined with a line break between them, so two failed files make one
    // message of two entries. In play each failure is shown at once.
    if (mSavingAtExit)
        mExitFailures += (mExitFailures.empty() ? "" : "\n") + text;
    else
        ShowSaveFailure(text, false);
    return written;
}

bool GameShell::WriteProfiles()
{
    return Written(mProfiles.WriteProfiles(GetSaveFiles(), SaveFolder()), ProfileList::kFileName);
}

bool GameShell::WriteHighScores()
{
    return Written(mHighScores.Save(GetSaveFiles(), SaveFolder()), HighScoreLists::kFileName);
}

bool GameShell::ReadProfiles()
{
    // Saved levels name their habitats and creatures; they resolve only once those are built.
    assert(mHabitats.GetHabitatCount() > 0);
    DamagedFileCopy copy;
    const SaveFileState state = mProfiles.ReadProfiles(GetSaveFiles(), SaveFolder(), mHabitats, &copy);
    // The reports come after the read has finished: first the state of the whole file, then games
    // dropped from it. Only Loaded counts as success, so any other state returns false.
    mProfilesRead = true;
    ReportSaveFileState(state, ProfileList::kFileName, copy);
    ReportDroppedSavedGames();
    return state == SaveFileState::Loaded;
}

void GameShell::ReportDroppedSavedGames()
{
    // Until the next write the same file is read at every start; the player was told the first time.
    if (!mProfiles.DroppedSavedGames() || mProfiles.DroppedGamesKeptBefore())
        return;
    const StringLookup& strings = GetStrings();
    std::string text = strings.GetString("LABEL_SAVEDGAMEDROPPED");
    // The path is added only when a copy exists; otherwise the notice says just that a saved game
    // was dropped.
    if (!mProfiles.DroppedGamesCopy().empty())
        text += "\n\n" + strings.GetString("LABEL_SAVEDGAMEKEPT") + "\n" + mProfiles.DroppedGamesCopy();
    ShowNotice(text);
}

void GameShell::RemoveStaleSaveTemporaries()
{
    // The leading :: picks the free function; without it the name would mean this member, which
    // takes no arguments.
    if (!SaveFolder().empty())
        ::RemoveStaleSaveTemporaries(SaveFolder(),
                                     {ProfileList::kFileName, GameOptions::kFileName, HighScoreLists::kFileName});
}

void GameShell::ReportSaveFileState(SaveFileState state, const char* fileName, const DamagedFileCopy& copy)
{
    // A damaged file that was kept at an earlier start and not replaced since (the player left
    // before anything rewrote it) was reported then: once is enough.
    if (state != SaveFileState::Damaged || copy.keptBefore)
        return;
    std::string text = SaveFileErrorText(fileName);
    if (copy.path.empty())
        text += "\n\nNo copy of it could be kept in " + SaveFolder() +
                " (at most five are kept, .bad to .bad.5); the next save replaces it.";
    ShowPopup(text);
}

void GameShell::SetCustomCursorImages()
{
    SetCursorImage(0, IMAGE_CUSTOM_POINTER);
    SetCursorImage(1, IMAGE_CUSTOM_HAND);
    SetCursorImage(2, IMAGE_CUSTOM_DRAGGING);
    SetCursorImage(3, IMAGE_CUSTOM_TEXT);
}

// Trouble with the save folder or a damaged file only brings up a message and the start goes on. A
// missing manifest, group or text table is fatal: EndWithError is told and false returned, since a
// test host comes back from that call.
bool GameShell::StartUp()
{
    mSaveFolderUsable = PrepareSaveFolder(SaveFolder());
    if (!mSaveFolderUsable)
        ShowPopup("No full access to Data folder, no save game will be available !");

    DamagedFileCopy copy;
    const SaveFileState optionsState = mOptions.Read(GetSaveFiles(), SaveFolder(), &copy);
    ReportSaveFileState(optionsState, GameOptions::kFileName, copy);
    // The options' volumes play from the first start on, also before there is a file: they are
    // what the Options sliders show.
    SetMusicVolume(mOptions.musicVolume);
    SetSfxVolume(mOptions.soundVolume);
    const SaveFileState scoresState = mHighScores.Load(GetSaveFiles(), SaveFolder(), &copy);
    ReportSaveFileState(scoresState, HighScoreLists::kFileName, copy);

    if (!ReadResourceManifest(kManifestFile)) {
        EndWithError(GetResourceError());
        return false;
    }
    if (!LoadAndBindGroup("Init")) {
        EndWithError(GetResourceError());
        return false;
    }
    std::string stringsError;
    if (!LoadStringTable(stringsError)) {
        // Without its texts every screen would show error ids: stop here, and say why.
        EndWithError(stringsError.empty() ? std::string("Resource file not found: ") + kStringsFile : stringsError);
        return false;
    }
    // Follows group "Init", so that the first cursor pictures are in place before the custom
    // cursors are switched on.
    SetCustomCursorImages();
    UseCustomCursors(true);
    if (!LoadAndBindGroup("TitleScreen")) {
        EndWithError(GetResourceError());
        return false;
    }
    mTitleScreen = new TitleScreen();
    mTitleScreen->Resize(0, 0, kScreenWidth, kScreenHeight);
    GetWidgetManager()->AddWidget(mTitleScreen);
    // LoadGameResources adds one for each resource it loads, so the total is counted from the same
    // group.
    SetLoadingTotal(CountGroupResources("Game"));
    return true;
}

void GameShell::LoadGameResources()
{
    // LoadNextInGroup returns false both at the end of the group and on an error, so
    // GroupLoadFailed has to tell the two apart after the loop. Binding is tried only when loading
    // went well.
    BeginGroupLoad("Game");
    while (LoadNextInGroup()) {
        AddLoadingDone();
        if (IsShuttingDown()) {
            mGameLoadEnded.store(true, std::memory_order_release);
            return;
        }
    }
    if (GroupLoadFailed() || !BindGroup("Game")) {
        mGameLoadError = GetResourceError();
        mGameLoadFailed.store(true, std::memory_order_relaxed);
    }
    // The release store comes last: a thread that sees it with an acquire load also sees the error
    // text and the failure flag written before it. Moving it up would let the main thread read the
    // string while it is being written.
    mGameLoadEnded.store(true, std::memory_order_release);
}

bool GameShell::OnGameResourcesLoaded()
{
    if (!mGameLoadEnded.load(std::memory_order_acquire))
        return true;  // stopped before it began: nothing to report
    // A relaxed read is enough here, because the acquire load above has already ordered it after
    // the loading thread's writes.
    if (mGameLoadFailed.load(std::memory_order_relaxed)) {
        // Later screens would draw from unbound resources: end as a start-up failure does.
        EndWithError(mGameLoadError);
        return false;
    }
    mGameResourcesReady = true;
    // Marks the title screen for redrawing now that the resources are ready; it may already be
    // gone.
    if (mTitleScreen)
        mTitleScreen->MarkDirty();
    return true;
}

void GameShell::OnTitleScreenDone()
{
    // Cleared first, so that CloseAllScreens cannot delete the same screen a second time.
    mTitleScreen = nullptr;  // the title screen removed and deferred itself
    DeleteResourceGroup("TitleScreen");
    // The habitats are built once, and before the main menu appears; ReadProfiles asserts that
    // they exist. A filled registry is left as it is.
    if (mHabitats.GetHabitatCount() == 0)
        BuildHabitatDatabase(HabitatSources{GetStrings(), GetHabitatResources(), mHabitats});
    ShowMainMenu();
    SetCustomCursorImages();
}

void GameShell::PlayTitleMusic()
{
    Quor::MusicInterface* music = GetMusic();
    if (!music)
        return;
    music->StopAllMusic();
    if (!music->LoadMusic(0, kTitleMusic))
        return;
    // The fade-out needs the old song's id, so mCurrentSong changes only afterwards. The early
    // return above leaves it untouched when the title song did not load.
    music->FadeOut(mCurrentSong, true, 0.7);
    mCurrentSong = 0;
    music->FadeIn(0, 0, 0.7, false);
}

void GameShell::ShowMainMenu()
{
    if (!LoadAndBindGroup("Main_Menu")) {
        EndWithError(GetResourceError());
        return;
    }
    mMainMenu = new MainMenu();
    mMainMenu->Resize(0, 0, kScreenWidth, kScreenHeight);
    GetWidgetManager()->AddWidget(mMainMenu);
    PlayTitleMusic();
}

// Takes the pointer by reference to set it to null, so a second close does nothing and the open
// tests see the screen as gone. Deletion goes through DeferDelete because the call may come from
// the screen's own handler, which still has to return.
template <typename Screen>
void GameShell::Close(Screen*& screen)
{
    if (!screen)
        return;
    Quor::WidgetManager* manager = GetWidgetManager();
    // A screen can exist outside the tree, as the main menu does during a game, so membership is
    // asked first.
    if (manager->HasWidget(screen))
        manager->RemoveWidget(screen);
    DeferDelete(screen);
    screen = nullptr;
}

void GameShell::HideMainMenu()
{
    if (!mMainMenu)
        return;
    Close(mMainMenu);
    DeleteResourceGroup("Main_Menu");
}

// Takes the menu out of the tree and frees its pictures but keeps the object, so GetMainMenu still
// answers during a game. HideMainMenu, in contrast, gives up the object too.
void GameShell::SetMainMenuAside()
{
    if (!mMainMenu)
        return;
    mMainMenu->mMode = MainMenu::SetAside;
    Quor::WidgetManager* manager = GetWidgetManager();
    if (manager->HasWidget(mMainMenu))
        manager->RemoveWidget(mMainMenu);
    DeleteResourceGroup("Main_Menu");
}

void GameShell::BringBackMainMenu()
{
    if (!mMainMenu)
        return;
    // The pictures were freed when the menu was set aside, so they are loaded again before it
    // returns to the tree, where it would be drawn.
    if (!LoadAndBindGroup("Main_Menu")) {
        EndWithError(GetResourceError());
        return;
    }
    mMainMenu->mMode = MainMenu::InTree;
    GetWidgetManager()->AddWidget(mMainMenu);
}

void GameShell::ReturnToMainMenu()
{
    if (!mMainMenu)
        return;
    BringBackMainMenu();
    mMainMenu->ResetOnShow();
    PlayTitleMusic();
}

void GameShell::ShowOptionsMenu()
{
    mOptionsMenu = new OptionsMenu();
    PlaceCentred(mOptionsMenu, IMAGE_GAME_SUBMENU);
    // The pause menu steps aside while the options are open over the game.
    Quor::WidgetManager* manager = GetWidgetManager();
    // The pause menu is only taken out of the tree, not deleted, and the session keeps its
    // pointer. IsPauseMenuOpen therefore stays true behind the options, and HideOptionsMenu can
    // put the same widget back.
    if (mGameSession && mGameSession->mPauseMenu && manager->HasWidget(mGameSession->mPauseMenu))
        manager->RemoveWidget(mGameSession->mPauseMenu);
    manager->AddWidget(mOptionsMenu);
}

void GameShell::HideOptionsMenu()
{
    Close(mOptionsMenu);
    Quor::WidgetManager* manager = GetWidgetManager();
    // The menu is added only if it is not in the tree, which also covers a close with no options
    // open.
    if (mGameSession && mGameSession->mPauseMenu && !manager->HasWidget(mGameSession->mPauseMenu))
        manager->AddWidget(mGameSession->mPauseMenu);
}

// --- the running game ---

void GameShell::OpenGameSession(int continueSaved, int habitatIndex)
{
    if (Quor::MusicInterface* music = GetMusic())
        music->StopAllMusic();
    // One game at a time: a second open replaces the first instead of leaking it.
    CloseGameSession();
    mGameSession = new GameSession(continueSaved, habitatIndex);
    // Set before the session joins the tree, so that its first update there already sees the
    // setting.
    mGameSession->mShortLevels = mShortLevels;
    mGameSession->Resize(0, 0, kScreenWidth, kScreenHeight);
    GetWidgetManager()->AddWidget(mGameSession);
    SetMainMenuAside();
    // Clears mAlreadySaved: a save-and-exit of an earlier game must not keep this one from being
    // saved at exit.
    OnGameOpened();
}

void GameShell::CloseGameSession() { Close(mGameSession); }

// Defined here because the conversion to SessionPort needs the full GameSession type; a null
// session gives a null port.
SessionPort* GameShell::GetSessionPort() { return mGameSession; }

bool GameShell::IsPauseMenuOpen() const { return mGameSession && mGameSession->mPauseMenu; }

void GameShell::OnWindowActivated()
{
    if (mGameSession)
        mGameSession->Unfreeze();
}

void GameShell::OnWindowDeactivated()
{
    if (mGameSession)
        mGameSession->OnPauseClicked();
}

bool GameShell::LoadHabitatResources(const std::string& habitatName)
{
    Habitat* habitat = mHabitats.GetHabitat(habitatName);
    // An unknown name returns false without asking the loader for anything; unloading one does
    // nothing.
    return habitat && habitat->LoadResources(GetHabitatResources());
}

void GameShell::UnloadHabitatResources(const std::string& habitatName)
{
    if (Habitat* habitat = mHabitats.GetHabitat(habitatName))
        habitat->UnloadResources(GetHabitatResources());
}

void GameShell::ShowCreditsMenu()
{
    mCreditsMenu = new CreditsMenu();
    mCreditsMenu->Resize(0, 0, kScreenWidth, kScreenHeight);
    GetWidgetManager()->AddWidget(mCreditsMenu);
}

void GameShell::HideCreditsMenu() { Close(mCreditsMenu); }

void GameShell::ShowHowToPlay()
{
    if (mHowToPlay)
        return;
    mHowToPlay = new HowToPlay();
    GetWidgetManager()->AddWidget(mHowToPlay);
}

void GameShell::HideHowToPlay() { Close(mHowToPlay); }

void GameShell::ShowPlayerNameEntry()
{
    if (mPlayerNameEntry)
        return;
    mPlayerNameEntry = new PlayerNameEntry();
    // The profile panel stays open beneath the name entry, so it is disabled until
    // HidePlayerNameEntry enables it again. The name entry also works without that panel.
    if (mSelectProfile)
        mSelectProfile->SetDisabled(true);
    GetWidgetManager()->AddWidget(mPlayerNameEntry);
}

void GameShell::HidePlayerNameEntry()
{
    if (!mPlayerNameEntry)
        return;
    Close(mPlayerNameEntry);
    if (mSelectProfile)
        mSelectProfile->SetDisabled(false);
}

void GameShell::ShowSelectProfile()
{
    mSelectProfile = new SelectProfile();
    GetWidgetManager()->AddWidget(mSelectProfile);
}

void GameShell::HideSelectProfile()
{
    Close(mSelectProfile);
    // The file is written even when no panel was open, and a failure is shown at once through
    // Written.
    WriteProfiles();
}

void GameShell::ShowStoryScreens(int page)
{
    mStoryScreens = new StoryScreens(page);
    GetWidgetManager()->AddWidget(mStoryScreens);
}

void GameShell::HideStoryScreens() { Close(mStoryScreens); }

void GameShell::ShowAwardsScreen(int awardId)
{
    mAwardsScreen = new AwardsScreen(awardId);
    GetWidgetManager()->AddWidget(mAwardsScreen);
}

void GameShell::HideAwardsScreen() { Close(mAwardsScreen); }

void GameShell::ShowReceivingAwardsScreen(int habitatNumber)
{
    mReceivingAwards = new ReceivingAwardsScreen(habitatNumber);
    GetWidgetManager()->AddWidget(mReceivingAwards);
}

void GameShell::HideReceivingAwardsScreen() { Close(mReceivingAwards); }

void GameShell::RunFrame(float steps)
{
    // Leaves physics and widgets both standing, so neither runs ahead of the other while updates
    // are paused.
    if (!FrameUpdatesRunning())
        return;
    StepPhysicsWorld(mPhysicsStep);
    GetWidgetManager()->RunFrameUpdateSmooth(steps);
}

void GameShell::SaveAtExit()
{
    // Every file is tried; the player hears of those that failed in one message.
    mSavingAtExit = true;
    mExitFailures.clear();
    // A pause-menu save-and-exit has already written the running game (mAlreadySaved). A game
    // on its travel map and the award ceremony between two habitats are kept too: the award
    // and the finished habitat would otherwise reach the file only at the next level's end.
    if (!mAlreadySaved && mProfiles.GetCurrentProfile() && (mGameSession || mReceivingAwards)) {
        if (mGameSession)
            mGameSession->SaveProgress();
        if (mReceivingAwards)
            mReceivingAwards->KeepAwardAtExit();
        // Written after both calls above, so one write takes in what the session and the ceremony
        // have kept.
        WriteProfiles();
    }
    // Options and high scores are outside the condition: they are written without a current
    // profile and after a save-and-exit too.
    Written(mOptions.Write(GetSaveFiles(), SaveFolder()), GameOptions::kFileName);
    WriteHighScores();
    mSavingAtExit = false;
    // With an unusable save folder Written collects nothing, so no message appears here and
    // ExitSaveFailed stays false.
    if (!mExitFailures.empty()) {
        mExitSaveFailed = true;
        ShowSaveFailure(mExitFailures, true);
    }
    // Both launches wait until the files are written and failures told; each happens only if its
    // file is there.
    if (ProgramFileExists(kExitLinkFile))
        OpenExitLink(kExitLinkFile);
    if (ProgramFileExists(kExitProgram))
        StartExitProgram(kExitProgram);
}

void GameShell::CloseAllScreens()
{
    // The title screen and the name entry are deleted on the spot, so this must not be called from
    // one of their own handlers. The others go through Close, which queues them with DeferDelete.
    Quor::WidgetManager* manager = GetWidgetManager();
    if (mTitleScreen) {
        if (manager->HasWidget(mTitleScreen))
            manager->RemoveWidget(mTitleScreen);
        delete mTitleScreen;
        mTitleScreen = nullptr;
    }
    Close(mGameSession);
    if (mPlayerNameEntry) {
        if (manager->HasWidget(mPlayerNameEntry))
            manager->RemoveWidget(mPlayerNameEntry);
        delete mPlayerNameEntry;
        mPlayerNameEntry = nullptr;
    }
    Close(mSelectProfile);
    // This also reaches a menu set aside for a game, since its pointer was kept.
    Close(mMainMenu);
    Close(mAwardsScreen);
    Close(mReceivingAwards);
    Close(mStoryScreens);
    Close(mOptionsMenu);
    Close(mHowToPlay);
    Close(mCreditsMenu);
}
