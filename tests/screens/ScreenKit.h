// The screen test kit: the real GameApp run headless (dummy drivers, the built data set, a
// temporary home for settings, save files and the instance lock, a temporary program folder
// that links to the run folder), driven one frame at a time. Input goes the real way: SDL events
// pushed to the window, pumped, queued and replayed into the widget manager, so whatever lies
// above a widget takes the click. Nothing sleeps; the loading thread is joined, not waited for.
// The bound resource variables are cleared when a kit ends.
//
//   ScreenKit kit;                  // temporary home and program folder
//   kit.WriteProfiles({"Ann"}, 0);  // save-file fixtures go in before the boot
//   kit.Boot();                     // start-up, the title screen, loading on its thread
//   kit.EnterMainMenu();            // loading, the title's hand-over, the menu faded in
//   kit.Click(kit.FindButton("BTN_OPTIONS"));
//   EXPECT_NE(kit.Find<OptionsMenu>(), nullptr);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "platform/MessageBox.h"
#include "tests/support/TempFolder.h"

class GameOptions;
class HighScoreLists;
class MenuItem;
class ProfileList;
class SessionPort;

namespace screenkit {

// The data set is built into the run folder only with the data targets; kit tests skip without.
bool DataSetBuilt();

// The application under test: the real GameApp with its outward effects recorded instead of
// reaching the desktop (links, played sounds, sessions asked for).
class KitApp : public GameApp {
public:
    KitApp(const std::string& programFolder, const std::string& runtimeFolder);

    // The game's own request (the application answers it through the base's opener).
    bool OpenUrl(const std::string& url) override { return OpenUrl(url, false); }
    // Records the address a link would open (a ".url" file's "URL=" line, read as the real
    // opener reads it; only http(s) addresses count); no browser starts.
    bool OpenUrl(const std::string& url, bool shutDownAfterwards) override;
    using GameApp::PlaySoundById;
    void PlaySoundById(int soundId) override;
    // Recorded; the real session opens only when forwardSessions is set.
    void OpenGameSession(int continueSaved, int habitatIndex) override;
    SessionPort* GetSessionPort() override;

    // The frame step's parts that the base keeps protected.
    void PumpInput() { PumpWindowMessages(); }
    Quor::DDInterface* Display() { return mDisplay.get(); }
    // Returns once the loading thread has ended (at once when it never started).
    void JoinLoading() { mLoadingThread.Join(); }

    std::vector<std::string> urlRequests;      // what the program asked to open
    std::vector<std::string> openedAddresses;  // web addresses that would have opened
    std::vector<int> sounds;
    struct SessionRequest {
        int continueSaved;
        int habitatIndex;
    };
    std::vector<SessionRequest> sessionRequests;
    bool forwardSessions = false;
    SessionPort* fakeSessionPort = nullptr;  // answered instead of the real one when set
};

// One drawn frame as the screen received it: image operations (what, where) and strings (what,
// where, colour), in drawing order.
struct DrawnImage {
    std::string op;  // Blt, BltF, StretchBlt, BltMirror, ...
    Quor::Image* image = nullptr;
    Quor::Rect rect;  // destination (BltF: x, y in rect.mX/mY, size of the source)
    Quor::Color color;
    int order = 0;      // place among the frame's drawing operations
    Quor::Rect source;  // the part of the image drawn (a cel of an animation)
    bool mirrored = false;
    bool additive = false;  // draw mode 1: its colours add to what lies below
};
struct DrawnText {
    std::string text;
    int x = 0;
    int y = 0;  // baseline
    Quor::Color color;
    int order = 0;  // drawing operations before it: images with a lower order lie under it
    // The box the font fills (empty without a font): from the ascent above the baseline, the
    // font's height tall, as wide as the font measures the text.
    Quor::Rect box;
};
struct DrawnFill {
    std::string op;  // FillRect, DrawRect
    Quor::Rect rect;
    Quor::Color color;
    int order = 0;  // place among the frame's drawing operations
};
struct DrawLog {
    std::vector<DrawnImage> images;
    std::vector<DrawnText> texts;
    std::vector<DrawnFill> fills;

    // The draws of that image, in order.
    std::vector<DrawnImage> Of(const Quor::Image* image) const;
    bool Drew(const Quor::Image* image) const { return !Of(image).empty(); }
    // Strings drawn with exactly that text.
    std::vector<DrawnText> TextsEqual(const std::string& text) const;
    bool DrewText(const std::string& text) const { return !TextsEqual(text).empty(); }
};

class ScreenKit {
public:
    ScreenKit();
    ~ScreenKit();
    ScreenKit(const ScreenKit&) = delete;
    ScreenKit& operator=(const ScreenKit&) = delete;

    // ---- before the boot: fixtures
    const std::string& Home() const { return mHome; }
    const std::string& ProgramFolder() const { return mProgramFolder; }
    // Where the application keeps "profiles.dat", "options.dat" and "scoreslists.dat".
    std::string SaveFolder() const;
    // Profiles named in order, current one by index (-1: none), written by the profile writer.
    void WriteProfiles(const std::vector<std::string>& names, int current);
    // A whole list as built by the caller (saved games and all).
    void WriteProfiles(const ProfileList& profiles);
    void WriteOptions(const GameOptions& options);
    void WriteHighScores(const HighScoreLists& scores);
    // Any bytes as a save file (damaged and empty files).
    void WriteSaveFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
    // A file in the program folder ("website.url", ...).
    void WriteProgramFile(const std::string& path, const std::string& text);
    // A plain PNG picture of that size in the program folder ("fsdata//logo_na.png", ...).
    void WriteProgramPicture(const std::string& path, int width, int height);

    // ---- the application
    // Start-up (data set, strings, title screen) and the loading thread. The test fails and the
    // application is gone when start-up did not come through.
    void Boot();
    // The application quits as a player's quit ends it (its saves and settings written) and is
    // gone; a later Boot starts it again in the same home.
    void Quit();
    KitApp& App() { return *mApp; }
    Quor::WidgetManager& Widgets() { return *mApp->GetWidgetManager(); }

    // ---- driving
    // One frame: queued input replayed, one update, one smooth update of the given steps, the
    // redraw; deferred deletions run between the parts as in the main loop.
    void Step(float steps = 1.0f);
    void Steps(int frames, float steps = 1.0f);
    // Off: frames skip the redraw (long waits where nothing is looked at; about 15 ms a frame
    // saved). The draw log draws on its own either way.
    void SetDrawing(bool on) { mDrawing = on; }
    // Steps until the condition holds; false when the frame cap came first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000);
    // Joins the loading thread and steps once, so that loading is handed over.
    void FinishLoading();
    // Loading, the click-here button, the logo and any splash pictures, up to the main menu.
    bool PassTitle();
    // The same end without the title's own sequence (its tests are the title's): once loaded, the
    // title is put at its end and hands over.
    bool EnterMainMenu();
    // A player "Ann" booted to the main menu, then a new game of the first habitat opened as the
    // adventure button opens it (its map comes next); frames skip the redraw. False when the main
    // menu did not come.
    bool OpenFirstGameAsAnn();
    // One frame, then until every visible button has faded in and every screen is fully shown.
    bool Settle(int maxFrames = 600);

    // ---- input through the real path (pushed to the window, replayed by the next Step)
    void MouseMove(int x, int y);
    // A press and release of the left button at (x, y); the frame is stepped.
    void ClickAt(int x, int y);
    // At the centre of the widget's rectangle (screen coordinates): whatever lies above it there
    // takes the click. False for a null widget.
    bool Click(const Quor::Widget* widget);
    // Windows-1252 text as typed characters; the frame is stepped.
    void Type(const std::string& text);
    // A key press and release (Quor key codes); the frame is stepped.
    void Key(int keyCode);

    // ---- probes
    // The top-level widgets of that type, in tree order (bottom first).
    template <typename T>
    std::vector<T*> FindAll()
    {
        std::vector<T*> found;
        for (Quor::Widget* widget : TopWidgets()) {
            if (T* typed = dynamic_cast<T*>(widget))
                found.push_back(typed);
        }
        return found;
    }
    template <typename T>
    T* Find()
    {
        const std::vector<T*> all = FindAll<T>();
        return all.empty() ? nullptr : all.back();
    }
    std::vector<Quor::Widget*> TopWidgets();
    // The class names of the open screens (top-level widgets that are not buttons or stock
    // controls), bottom first.
    std::vector<std::string> OpenScreens();
    bool IsOpen(const std::string& className);
    // The visible button whose label is the string-table text of that id (the topmost one).
    MenuItem* FindButton(const std::string& labelId);
    // The string table's text of an id.
    std::string Text(const std::string& id);
    // Draws the whole tree into a recorder once and hands back what it received.
    DrawLog CaptureFrame();
    // Draws the whole tree into a fresh 800 x 600 picture: the frame as a player sees it.
    std::vector<uint32_t> Snapshot();
    // Message boxes shown (error popups included), in order.
    const std::vector<plat::MessageBoxCall>& Popups() const { return mBoxes.Calls(); }

private:
    // The application gone without its quit's saves, and the resources it bound let go.
    void EndApp();
    // Every widget drawn once into the target instead of the screen.
    void DrawWholeTreeInto(Quor::Image& target);

    testsupport::TempFolder mTemp;  // the home; removed last
    std::string mHome;
    std::string mProgramFolder;
    std::string mOldCwd;
    std::vector<std::pair<std::string, std::string>> mOldEnv;
    plat::ScopedMessageBoxScript mBoxes;
    std::unique_ptr<KitApp> mApp;
    bool mDrawing = true;
};

// The class name of a widget as OpenScreens reports it.
std::string ClassNameOf(const Quor::Widget* widget);

// A program run to its main menu with one player, "Ann", for the test to go on from there
// (TEST_F through an alias named for the screen); skipped without the data set.
class AtTheMainMenu : public ::testing::Test {
protected:
    void SetUp() override;
    ScreenKit kit;
};

}  // namespace screenkit
