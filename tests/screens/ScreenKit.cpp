/*
 * Runs the real game inside a test, in a temporary home with its own save, data and program
 * folders, and steps it frame by frame on the test's thread. A test first writes the saves it
 * wants, then calls Boot, then gets to the main menu through PassTitle or EnterMainMenu. Clicks
 * and keys are pushed as platform events, which the next Step pumps into the application.
 * CaptureFrame and Snapshot draw the widget tree into an image of their own, as a log or as
 * pixels. The destructor ends the application before it puts the working directory and the
 * environment back.
 */
#include "tests/screens/ScreenKit.h"

#include <cxxabi.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PngWriter.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/screens/TitleScreen.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "game/shell/save/SaveFiles.h"
#include "platform/EventPump.h"
#include "platform/LinkOpener.h"
#include "tests/flow/game/FlowProbes.h"
#include "tests/support/ImageFakes.h"

namespace fs = std::filesystem;

namespace screenkit {

namespace {

const char* const kRunFolder = BRAMBLEWAY_RUN_DIR;

bool EndsWithUrl(const std::string& text)
{
    // A shorter text cannot match, and for "abc" size() - 4 would wrap to a huge position, at
    // which substr throws.
    if (text.size() < 4)
        return false;
    std::string tail = text.substr(text.size() - 4);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    // "Shop.URL" counts as a match.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".url";
}

// Records every image operation of a frame; strings come from the drawing context's observer.
class FrameRecorder : public RecordingImage {
public:
    FrameRecorder() : RecordingImage(800, 600) {}
};

}  // namespace

// Without the build's macro the answer is false whatever lies on disk; with it, main.pak must also
// be there.
bool DataSetBuilt()
{
#ifdef BRAMBLEWAY_DATA_BUILT
    return fs::exists(fs::path(kRunFolder) / "main.pak");
#else
    return false;
#endif
}

// Gives the class the object really has, with its namespace, so a framework widget reads
// "Quor::EditWidget". Null gives an empty string.
std::string ClassNameOf(const Quor::Widget* widget)
{
    if (!widget)
        return std::string();
    int status = 0;
    // The demangler allocates the text, so it is copied and then freed. If it fails, the raw type
    // name is used, and freeing null does nothing.
    char* name = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*widget).name();
    std::free(name);
    return text;
}

// ---- the application

KitApp::KitApp(const std::string& programFolder, const std::string& runtimeFolder)
{
    mStartFolder = programFolder;
    mInstanceFolder = runtimeFolder;
    mCommandLineRead = true;  // the test program's arguments are not the game's
    mWantWindowed = true;
    // Boot starts the loading thread itself, once it has seen that the title screen exists.
    mAutoStartLoadingThread = false;
}

// Opens nothing: each request is logged first, and only one that leads to a web address is also
// logged as opened. A refused request therefore shows up in urlRequests alone and returns false.
bool KitApp::OpenUrl(const std::string& url, bool)
{
    urlRequests.push_back(url);
    // What the link opener would be handed: a shortcut file opens only its "URL=" address.
    const std::string address = EndsWithUrl(url) ? plat::ReadUrlFileAddress(url) : url;
    if (!plat::IsWebAddress(address))
        return false;
    openedAddresses.push_back(address);
    return true;
}

void KitApp::PlaySoundById(int soundId)
{
    sounds.push_back(soundId);
    GameApp::PlaySoundById(soundId);
}

// Unless forwardSessions is set, the request is only recorded, so a test can check it without a
// level starting.
void KitApp::OpenGameSession(int continueSaved, int habitatIndex)
{
    sessionRequests.push_back({continueSaved, habitatIndex});
    if (forwardSessions)
        GameApp::OpenGameSession(continueSaved, habitatIndex);
}

SessionPort* KitApp::GetSessionPort() { return fakeSessionPort ? fakeSessionPort : GameApp::GetSessionPort(); }

// ---- draw log

std::vector<DrawnImage> DrawLog::Of(const Quor::Image* image) const
{
    // Matches the image object itself, not its contents, and keeps the order of drawing.
    std::vector<DrawnImage> found;
    for (const DrawnImage& drawn : images) {
        if (drawn.image == image)
            found.push_back(drawn);
    }
    return found;
}

std::vector<DrawnText> DrawLog::TextsEqual(const std::string& text) const
{
    std::vector<DrawnText> found;
    for (const DrawnText& drawn : texts) {
        if (drawn.text == text)
            found.push_back(drawn);
    }
    return found;
}

// ---- the kit

ScreenKit::ScreenKit()
{
    // Without a temporary folder mHome stays empty, which Boot reports as a failure.
    if (mTemp.path().empty())
        return;
    mHome = mTemp.path().substr(0, mTemp.path().size() - 1);  // without its trailing '/'
    mProgramFolder = mHome + "/program/";
    for (const char* sub : {"config", "data", "run", "program"})
        fs::create_directories(mHome + "/" + sub);
    // The XDG standard wants the runtime folder open to its owner alone.
    fs::permissions(mHome + "/run", fs::perms::owner_all, fs::perm_options::replace);

    // The program folder links to everything the build put beside the program, so tests can add
    // publisher files of their own without touching the shared run folder.
    std::error_code error;
    // With the error code a missing run folder gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(kRunFolder, error))
        fs::create_symlink(entry.path(), fs::path(mProgramFolder) / entry.path().filename(), error);

    for (const auto& [name, sub] : {std::pair<const char*, const char*>{"XDG_CONFIG_HOME", "/config"},
                                    {"XDG_DATA_HOME", "/data"},
                                    {"XDG_RUNTIME_DIR", "/run"}}) {
        const char* old = std::getenv(name);
        // The "\x01" stands for a variable that was not set, so the destructor can unset it again
        // and still restore one that was set but empty.
        mOldEnv.emplace_back(name, old ? old : "\x01");
        ::setenv(name, (mHome + sub).c_str(), 1);
    }
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        mOldCwd = cwd;
}

// The application ends first, while its folders and environment are still in place.
ScreenKit::~ScreenKit()
{
    EndApp();
    // The observer is shared by all Graphics objects, so one left installed would outlast the kit.
    Quor::Graphics::SetTextObserver(nullptr);
    if (!mOldCwd.empty() && ::chdir(mOldCwd.c_str()) != 0)
        ADD_FAILURE() << "could not return to " << mOldCwd;
    for (const auto& [name, value] : mOldEnv) {
        if (value == "\x01")
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
}

// The loading thread has to be joined before Teardown frees what it works on. A second call finds
// no application and only unbinds again, so Quit followed by the destructor is fine.
void ScreenKit::EndApp()
{
    if (mApp) {
        mApp->RequestShutdown();  // a load still running stops at its next resource
        mApp->JoinLoading();
        mApp->Teardown();
        mApp.reset();
    }
    // The bound variables point into the resources the application freed; the next test (or
    // start) must not draw with them.
    UnbindAllResources();
}

// Leaves through the application's own Shutdown, which EndApp alone does not call. Step may
// already have run it for a requested quit, and it must not run twice.
void ScreenKit::Quit()
{
    if (mApp && !mApp->QuorAppBase::IsShuttingDown())
        mApp->Shutdown();
    EndApp();
}

// Lies under the folder XDG_DATA_HOME points to. The closing slash is needed, as file names are
// appended directly.
std::string ScreenKit::SaveFolder() const { return mHome + "/data/Kestrelsoft/Brambleway/SaveData/"; }

void ScreenKit::WriteProfiles(const std::vector<std::string>& names, int current)
{
    ProfileList list;
    for (const std::string& name : names)
        list.AddProfile(std::make_unique<PlayerProfile>(name));
    list.SetCurrentIndex(current);
    WriteProfiles(list);
}

// The save folder is made here because the program may not have run yet. A failed assertion leaves
// only this function and marks the test as failed; the caller goes on.
void ScreenKit::WriteProfiles(const ProfileList& profiles)
{
    PlatformSaveFiles store;
    ASSERT_TRUE(SetUpSaveFolder(SaveFolder()));
    ASSERT_TRUE(profiles.WriteProfiles(store, SaveFolder()));
}

void ScreenKit::WriteOptions(const GameOptions& options)
{
    PlatformSaveFiles store;
    ASSERT_TRUE(SetUpSaveFolder(SaveFolder()));
    ASSERT_TRUE(options.Write(store, SaveFolder()));
}

void ScreenKit::WriteHighScores(const HighScoreLists& scores)
{
    PlatformSaveFiles store;
    ASSERT_TRUE(SetUpSaveFolder(SaveFolder()));
    ASSERT_TRUE(scores.Save(store, SaveFolder()));
}

// Writes the bytes unchecked, so a test can leave a file that the game itself would not write.
void ScreenKit::WriteSaveFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    PlatformSaveFiles store;
    ASSERT_TRUE(SetUpSaveFolder(SaveFolder()));
    ASSERT_TRUE(store.ReplaceFile(SaveFolder() + fileName, bytes));
}

void ScreenKit::WriteProgramFile(const std::string& path, const std::string& text)
{
    const fs::path target = fs::path(mProgramFolder) / path;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << text;
}

void ScreenKit::WriteProgramPicture(const std::string& path, int width, int height)
{
    const fs::path target = fs::path(mProgramFolder) / path;
    fs::create_directories(target.parent_path());
    std::unique_ptr<ImageLib::DecodedImage> picture(ImageLib::NewImage(width, height, false));
    ASSERT_NE(picture, nullptr);
    // Fills the picture with one opaque colour, which is easy to find again in a snapshot.
    for (int i = 0; i < width * height; ++i)
        picture->GetBits()[i] = 0xFF336699u;
    ASSERT_TRUE(ImageLib::SavePNG(target.string(), *picture));
}

// Every assertion here returns to the caller, possibly with mApp already set, so a caller that
// must know whether it worked has to ask for fatal failures.
void ScreenKit::Boot()
{
    ASSERT_FALSE(mHome.empty());
    ASSERT_EQ(mApp, nullptr) << "booted twice";
    mApp = std::make_unique<KitApp>(mProgramFolder, mHome + "/run");
    mApp->Init();
    ASSERT_TRUE(mApp->mStartupComplete) << "the application did not start";
    ASSERT_NE(mApp->GetTitleScreen(), nullptr) << "start-up ended before the title screen";
    mApp->StartLoadingThread();
}

// One turn of the application's loop; it needs a booted application. Deferred deletes run after
// each phase, so a widget closed in one phase is gone before the next can reach it.
void ScreenKit::Step(float steps)
{
    KitApp& app = *mApp;
    app.PumpInput();
    // Empties the queue, so all input pushed before this step is handled before the update.
    while (app.ReplayQueuedMessages()) {
    }
    app.ProcessDeferredDeletes();
    app.TryRunUpdate();
    app.ProcessDeferredDeletes();
    app.RunPartialUpdate(steps);
    app.ProcessDeferredDeletes();
    if (mDrawing) {
        app.RedrawScreen();
        app.ProcessDeferredDeletes();
    }
    // A quit asked for during the frame is carried out at its end, and only once.
    if (app.mShutdownRequested && !app.QuorAppBase::IsShuttingDown())
        app.Shutdown();
}

void ScreenKit::Steps(int frames, float steps)
{
    for (int i = 0; i < frames; ++i)
        Step(steps);
}

// Checks before each frame and once more after the last, so a limit of 10 means at most 10 frames
// and 11 checks. The condition is not called again after it has returned true, which lets
// PassTitle click inside it.
bool ScreenKit::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        Step();
    }
    return condition();
}

// Waits for the loading thread, then gives the application one frame to act on the finished load.
void ScreenKit::FinishLoading()
{
    mApp->JoinLoading();
    Step();
}

bool ScreenKit::PassTitle()
{
    FinishLoading();
    // The click-here button accepts clicks once it has faded in.
    const bool clicked = RunUntil([this] {
        MenuItem* button = FindButton("BTN_CLICK_HERE");
        if (!button || button->mFadeState != FadeIdle)
            return false;
        // Click steps a frame of its own, on top of those RunUntil counts.
        Click(button);
        return true;
    });
    if (!clicked)
        return false;
    // The logo stays 550 frames; splash pictures add a few hundred more. Nothing is looked at
    // meanwhile, so nothing is drawn.
    const bool drawing = mDrawing;
    mDrawing = false;
    const bool reached = RunUntil([this] { return mApp->GetMainMenu() != nullptr; }, 3000);
    mDrawing = drawing;
    return reached && Settle();
}

// Skips the title by marking it done, so that its next updates open the main menu without the
// waiting PassTitle goes through.
bool ScreenKit::EnterMainMenu()
{
    FinishLoading();
    TitleScreen* title = mApp->GetTitleScreen();
    if (!title)
        return false;
    title->mState = TitleScreen::Done;
    return RunUntil([this] { return mApp->GetMainMenu() != nullptr; }, 10) && Settle();
}

bool ScreenKit::OpenFirstGameAsAnn()
{
    WriteProfiles({"Ann"}, 0);
    Boot();
    // Boot returns nothing, so its failed assertions are noticed only by asking the test
    // framework.
    if (!mApp || ::testing::Test::HasFatalFailure() || !EnterMainMenu())
        return false;
    // Must come before OpenGameSession, which would otherwise just record the request.
    mApp->forwardSessions = true;
    // Drawing stays off on return; a caller that wants frames drawn switches it on again.
    SetDrawing(false);
    mApp->OpenGameSession(0, 0);
    return true;
}

bool ScreenKit::Settle(int maxFrames)
{
    // At least one frame: what the last one opened gets its first update (and its buttons).
    Step();
    return RunUntil([this] { return ScreensSettled(&Widgets()); }, maxFrames);
}

// Only queues the move; unlike ClickAt it takes no step, so the move is seen in the next one.
void ScreenKit::MouseMove(int x, int y) { plat::PushMouseMoveEvent(mApp->GetMainWindowId(), x, y); }

void ScreenKit::ClickAt(int x, int y)
{
    const uint32_t window = mApp->GetMainWindowId();
    // The move goes first so that the pointer is over the spot when the button goes down. All
    // three events are handled in the one step below.
    plat::PushMouseMoveEvent(window, x, y);
    plat::PushMouseButtonEvent(window, x, y, 1, true);
    plat::PushMouseButtonEvent(window, x, y, 1, false);
    Step();
}

// Clicks the widget's centre in screen coordinates. Null returns false, so the result of
// FindButton can be passed straight in; true says only that the events were sent, not that the
// widget reacted.
bool ScreenKit::Click(const Quor::Widget* widget)
{
    if (!widget)
        return false;
    const Quor::Point at = widget->GetAbsolutePosition();
    ClickAt(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    return true;
}

void ScreenKit::Type(const std::string& text)
{
    plat::PushTextEvent(mApp->GetMainWindowId(), text);
    Step();
}

// Sends the key going down and up but no text, so characters for an edit field go through Type.
void ScreenKit::Key(int keyCode)
{
    const uint32_t window = mApp->GetMainWindowId();
    plat::PushKeyEvent(window, keyCode, true);
    plat::PushKeyEvent(window, keyCode, false);
    Step();
}

// Returns a copy, so the manager's list may change while a caller walks through it.
std::vector<Quor::Widget*> ScreenKit::TopWidgets()
{
    const Quor::WidgetContainer::WidgetList& children = Widgets().GetChildren();
    return std::vector<Quor::Widget*>(children.begin(), children.end());
}

std::vector<std::string> ScreenKit::OpenScreens()
{
    std::vector<std::string> names;
    for (Quor::Widget* widget : TopWidgets()) {
        // Controls sit beside the screens as direct children of the manager, so they are left out
        // by type.
        if (dynamic_cast<MenuItem*>(widget) || dynamic_cast<Quor::EditWidget*>(widget) ||
            dynamic_cast<Quor::ListWidget*>(widget) || dynamic_cast<Quor::ScrollbarWidget*>(widget))
            continue;
        names.push_back(ClassNameOf(widget));
    }
    return names;
}

bool ScreenKit::IsOpen(const std::string& className)
{
    for (const std::string& name : OpenScreens()) {
        if (name == className)
            return true;
    }
    return false;
}

std::string ScreenKit::Text(const std::string& id) { return mApp->GetStrings().GetString(id); }

// Compares the label in its displayed wording and skips hidden buttons. Where several match, the
// last one found is returned; null means there is none.
MenuItem* ScreenKit::FindButton(const std::string& labelId)
{
    const std::string label = Text(labelId);
    MenuItem* found = nullptr;
    for (MenuItem* item : FindAll<MenuItem>()) {
        if (item->mVisible && item->mLabel == label)
            found = item;
    }
    return found;
}

// Lends the manager another image for one complete draw. That draw uses up the dirty marks, so
// everything is marked again for the next frame on the real screen.
void ScreenKit::DrawWholeTreeInto(Quor::Image& target)
{
    Quor::WidgetManager& widgets = Widgets();
    Quor::Image* const screen = widgets.mImage;
    widgets.mImage = &target;
    widgets.MarkAllDirty();
    widgets.DrawDirtyWidgets();
    widgets.mImage = screen;
    widgets.MarkAllDirty();
}

DrawLog ScreenKit::CaptureFrame()
{
    DrawLog log;
    FrameRecorder recorder;
    Quor::Graphics::SetTextObserver(
        [&log, &recorder](const std::string& text, int x, int y, const Quor::Color& color, Quor::Font* font) {
            // The order is the number of image calls made so far: a text drawn after calls 0 to 2
            // gets 3, so it lies over those and under call 3.
            DrawnText drawn{text, x, y, color, static_cast<int>(recorder.mCalls.size()), Quor::Rect()};
            // The y of a text is its baseline, so the box starts one ascent higher: y 100 with an
            // ascent of 20 gives a top of 80.
            if (font)
                drawn.box = Quor::Rect(x, y - font->GetAscent(), font->StringWidth(text), font->GetHeight());
            log.texts.push_back(drawn);
        });
    DrawWholeTreeInto(recorder);
    // The observer refers to log and recorder, which are local, so it must go before they do.
    Quor::Graphics::SetTextObserver(nullptr);
    int order = -1;
    for (const DrawCall& call : recorder.mCalls) {
        // Counted before the fills branch off, so fills and images share one numbering.
        ++order;
        if (call.op == "FillRect" || call.op == "DrawRect") {
            log.fills.push_back({call.op, call.rect, call.color, order});
            continue;
        }
        // The calls below carry their position as fractions, which are cut to whole pixels: 10.7
        // becomes 10. The size is that of the source part, without any rotation or scaling.
        Quor::Rect rect = call.rect;
        if (call.op == "BltF" || call.op == "BltRotated" || call.op == "BltTransformed")
            rect = Quor::Rect(static_cast<int>(call.x1), static_cast<int>(call.y1), call.src.mWidth, call.src.mHeight);
        log.images.push_back({call.op, call.source, rect, call.color, order, call.src,
                              call.op.find("Mirror") != std::string::npos, call.mode == 1});
    }
    return log;
}

std::vector<uint32_t> ScreenKit::Snapshot()
{
    // A surface of the display, which draws every operation the screen does (mirrored ones too).
    Quor::DDImage picture(mApp->Display());
    picture.CreateBlank(800, 600);
    DrawWholeTreeInto(picture);
    const uint32_t* bits = picture.GetBits();
    // If the surface gives no pixels, the result is opaque black of the same 480000 entries, so a
    // caller can index it either way.
    return bits ? std::vector<uint32_t>(bits, bits + 800 * 600) : std::vector<uint32_t>(800 * 600, 0xFF000000u);
}

void AtTheMainMenu::SetUp()
{
    // The skip returns from SetUp, so nothing is booted without the game's data.
    if (!DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    ASSERT_TRUE(kit.EnterMainMenu());
}

}  // namespace screenkit
