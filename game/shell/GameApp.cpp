/*
 * Joins the framework's application base to the game shell: the base's hooks start, load, save and
 * close the game, and the shell's requests for resources, messages and physics are passed on to
 * the base or the platform. The constructor sets the window up and publishes the object as the
 * game services; Init then brings up the base before the shell's StartUp. Resources load on the
 * loading thread and are handed over in OnLoadingDone. OnShutdown saves, and Teardown later frees
 * screens, physics and resources in that order.
 */
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "BriscaPhysicsSDK.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/ProgramIcon.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/EventPump.h"
#include "platform/LinkOpener.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLauncher.h"

GameApp::GameApp() : mMadeAt(plat::TickCount())
{
    mFullCompanyName = "Kestrelsoft LLC";
    mCompanyName = "Kestrelsoft";
    mProductName = "Brambleway";
    mProductVersion = "";
    mRegKey = "Lanternbay\\Kestrelsoft\\Fennrow\\BWEN";
    mTitle = mProductName + " " + mProductVersion;
    mWidth = kScreenWidth;
    mHeight = kScreenHeight;
    mColorDepth = 32;
    mAutoTest3D = true;
    mVSyncUpdates = true;
    mWaitForVSync = true;
    mWantWindowed = false;
    GameRandomState() = static_cast<unsigned int>(std::time(nullptr));
    BriscaPHX2D::bscCreateBriscaSDK();
    // From here on GetGameServices() returns this object, so it comes after the settings and the
    // physics world are in place.
    SetGameServices(this);
}

GameApp::~GameApp()
{
    // Widgets destroyed after this find no services, and a BasicMenu then deletes its buttons
    // directly.
    if (GetGameServices() == this)
        SetGameServices(nullptr);
}

void GameApp::Init()
{
    // The base goes first: the widget manager and the resource manager used below come from it.
    QuorAppBase::Init();
    std::vector<uint32_t> icon;
    if (LoadProgramIcon(kWindowIconResource, 16, icon))
        SetWindowIcon(icon, 16, 16);
    // A demo replays the same deals: the game's generator follows the recorded seed then.
    if (mRecordingDemo || mPlayingDemo)
        GameRandomState() = mRandSeed;
    Quor::WidgetManager* manager = QuorAppBase::GetWidgetManager();
    // Turns dirty marking and updates on and clipping off, leaving the other flags as they were.
    manager->mWidgetFlags = (manager->mWidgetFlags | Quor::WF_MARK_DIRTY | Quor::WF_UPDATE) & ~Quor::WF_CLIP;
    // A habitat resource failure is fatal: the callback shows the manager's error text and ends
    // the program.
    mHabitatResources =
        std::make_unique<ManagerHabitatResources>(*GetResourceManager(), [this] { EndWithError(GetResourceError()); });
    // Another running copy could be in the middle of writing its temporaries, so only a sole
    // instance clears them; a playback leaves the disk alone.
    if (IsSoleInstance() && !mPlayingDemo)
        RemoveStaleSaveTemporaries();
    // Stays false if start-up fails or ends in EndWithError, and OnShutdown then writes nothing.
    mStartedUp = StartUp();
}

// Runs on the loading thread; the results are handed over separately, in OnLoadingDone.
void GameApp::LoadingThreadBody() { LoadGameResources(); }

void GameApp::OnLoadingDone()
{
    OnGameResourcesLoaded();
    // Taken after the hand-over, so the logged time to the title includes it.
    mTitleReadyAt = plat::TickCount();
}

void GameApp::RunPartialUpdate(float steps) { RunFrame(steps); }

void GameApp::OnShutdown()
{
    // A fatal error during start-up ends without writing save files over what was not loaded.
    if (mStartedUp)
        SaveAtExit();
}

void GameApp::BeforeDisplayInit()
{
    OptionsMenu* options = GetOptionsMenu();
    // The options screen may not exist at this moment. Its box means full screen, hence the
    // inverted flag.
    if (options && options->mFullScreenBox)
        options->mFullScreenBox->SetChecked(!mIsWindowed, false);
}

void GameApp::Teardown()
{
    // Closing screens may only queue their deletion, so the queue is emptied next, while the
    // physics world and the images that screens point to still exist.
    CloseAllScreens();
    ProcessDeferredDeletes();
    BriscaPHX2D::bscDestroyBriscaSDK();
    if (Quor::ResourceManager* resources = GetResourceManager())
        resources->DeleteGroup("");
}

void GameApp::OnTitleScreenDone()
{
    // Taken before the shell builds the main menu, so that toMenu covers just that work: 1800 ms
    // to the title and 200 ms here are logged as 2000 ms.
    const uint32_t titleDone = plat::TickCount();
    GameShell::OnTitleScreenDone();
    if (!plat::DebugLogEnabled())
        return;
    // The title's wait for a click, its fades and the company logo's hold are the title's design,
    // not start-up work: the figure leaves them out.
    const uint32_t toTitle = plat::TickDelta(mTitleReadyAt, mMadeAt);
    const uint32_t toMenu = plat::TickDelta(plat::TickCount(), titleDone);
    plat::DebugOutput("Start to main menu: " + std::to_string(toTitle + toMenu) + " ms (" + std::to_string(toTitle) +
                      " ms to the loaded title, " + std::to_string(toMenu) + " ms to build the main menu)\n");
}

Quor::Image* GameApp::LoadProgramPicture(const std::string& path)
{
    // A file that does not exist gives null without a load being tried, which lets callers treat a
    // picture as optional.
    return FileExists(path) ? LoadImageFile(path) : nullptr;
}

void GameApp::GetMousePos(float& x, float& y) const
{
    const Quor::WidgetManager* manager = QuorAppBase::GetWidgetManager();
    x = manager ? static_cast<float>(manager->mLastMouseX) : 0.0f;
    y = manager ? static_cast<float>(manager->mLastMouseY) : 0.0f;
}

bool GameApp::ReadResourceManifest(const std::string& file) { return GetResourceManager()->ReadManifest(file); }

bool GameApp::LoadAndBindGroup(const std::string& group)
{
    Quor::ResourceManager& resources = *GetResourceManager();
    // Binding is tried only after a successful load; false means that either step failed.
    return resources.LoadGroup(group) && BindGroupResources(resources, group);
}

void GameApp::DeleteResourceGroup(const std::string& group) { GetResourceManager()->DeleteGroup(group); }

int GameApp::CountGroupResources(const std::string& group)
{
    return GetResourceManager()->GetGroupResourceCount(group);
}

// Starts the stepwise form of LoadAndBindGroup: begin the group, call LoadNextInGroup repeatedly,
// check GroupLoadFailed, then BindGroup. Loading in steps leaves room to count progress between
// resources.
void GameApp::BeginGroupLoad(const std::string& group) { GetResourceManager()->BeginGroupLoad(group); }

bool GameApp::LoadNextInGroup() { return GetResourceManager()->LoadNextInGroup(); }

bool GameApp::GroupLoadFailed() { return GetResourceManager()->HasFailed(); }

bool GameApp::BindGroup(const std::string& group) { return BindGroupResources(*GetResourceManager(), group); }

std::string GameApp::GetResourceError()
{
    const std::string text = GetResourceManager()->GetFailureText();
    // The fallback keeps the error box from being empty when the manager has no text.
    return text.empty() ? "A resource of the game could not be loaded." : text;
}

// Does not return, so callers need no path for going on after the error.
void GameApp::EndWithError(const std::string& text)
{
    ShowErrorPopup(text);
    ExitWithCode(1);
}

void GameApp::ShowNotice(const std::string& text)
{
    // Not an error box: the player's data is safe and the game goes on.
    ShowMessageBox(text, mTitle, plat::MB_OK | plat::MB_ICONINFORMATION);
}

void GameApp::ShowSaveFailure(const std::string& text, const bool atExit)
{
    if (atExit && (mDisplayGone || plat::QuitRequestedBySignal())) {
        // Nobody may be at the screen, and the quit must not wait for a box: a line each.
        size_t start = 0;
        // Prints one line per part: "a\nb" gives "a" from 0 to 1, then "b" from 2 to 3, and start
        // 4 ends the loop. An empty text still prints one line.
        while (start <= text.size()) {
            // With no newline left, find returns npos, and min turns that into the end of the
            // text.
            const size_t end = std::min(text.find('\n', start), text.size());
            std::fprintf(stderr, "%s: %s\n", mProductName.c_str(), text.substr(start, end - start).c_str());
            start = end + 1;
        }
        std::fflush(stderr);
        return;
    }
    ShowMessageBox(text, mTitle, plat::MB_OK | plat::MB_ICONWARNING);
}

void GameApp::StepPhysicsWorld(float step)
{
    // Without a physics world the step is skipped.
    if (BriscaPHX2D::g_ptrSDK)
        BriscaPHX2D::g_ptrSDK->updateF(step);
}

void GameApp::OpenExitLink(const std::string& urlFile)
{
    // Only the web address of the shortcut is opened, never the file itself.
    if (!plat::OpenUrlFile(urlFile))
        std::printf("Could not open the address in %s\n", urlFile.c_str());
}

void GameApp::StartExitProgram(const std::string& path)
{
    // A failed launch is only reported on the console; it does not hold up the exit.
    if (!plat::LaunchProgram(path))
        std::printf("ERROR: could not start %s\n", path.c_str());
}

// Valid only after Init has created the loader.
HabitatResourceLoader& GameApp::GetHabitatResources() { return *mHabitatResources; }
