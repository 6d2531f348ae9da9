// Names typed after Alt+Enter switched the screen mode. Every key goes through the X server
// (XTest), so it takes the whole way a player's key takes: the server, SDL, the event pump and
// the name entry. Alt and Enter are let go while the window is re-created, as a player's hand
// does: SDL releases them itself under the destroyed window's id, and the real releases reach
// no window of the game.
//   In a fresh home: Alt+Enter to full screen at the first name entry, the default name erased,
//   a name typed and Enter; then Alt+Enter back to a window, Change Player, New Player and a
//   second name the same way. Each name must become the current player's, and the profiles
//   saved at the quit hold both. Runs under an X server (run-under-xvfb.sh, run-isolated.sh).
#include <X11/keysym.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "tests/flow/game/DrivenGame.h"
#include "tests/flow/game/XTestInput.h"

namespace {

constexpr const char* kTag = "alt-enter typing";
constexpr const char* kFirstName = "fern";
constexpr const char* kSecondName = "moss";

class AltEnterTypingGame : public DrivenGame {
public:
    AltEnterTypingGame() : DrivenGame(kTag, 6000)
    {
        mCommandLineRead = true;  // the arguments are this program's
        mSteps = {ClickTitle()};
        AddSwitch("to full screen", false, [this] { return Top<PlayerNameEntry>(); });
        AddName(kFirstName);
        AddSwitch("back to a window", true, [this] { return AtMainMenuWithPlayer(); });
        mSteps.push_back(PressOn<MainMenu>("change player", "BTN_CHANGE_PROFILE"));
        mSteps.push_back(PressOn<SelectProfile>("new player", "BTN_CREATENEWPROFILE"));
        AddName(kSecondName);
        mSteps.push_back({"players: done", [this] { return Top<SelectProfile>() || Top<MainMenu>(); },
                          [this] { return Top<MainMenu>() || (Press("BTN_DONE") && false); }});
        mSteps.push_back(Quit());
    }

    bool Failed() const { return mFailed || !mKeyboard.Usable(); }

private:
    // Alt+Enter once ready; both keys are let go while the window is re-created.
    void AddSwitch(const char* to, bool windowed, std::function<bool()> ready)
    {
        mSteps.push_back({to, std::move(ready), [this] {
                              if (!mKeyboard.Usable())
                                  return Fail("no X server with the XTest extension");
                              mSwitchedFrom = GetMainWindowId();
                              mKeyboard.FocusWindow(mSwitchedFrom);
                              mKeyboard.Key(XK_Alt_L, true);
                              mKeyboard.Key(XK_Return, true);
                              mLetGoDuringSwitch = true;
                              return true;
                          }});
        mSteps.push_back({"switched",
                          [this, windowed] { return GetMainWindowId() != mSwitchedFrom && mIsWindowed == windowed; },
                          [] { return true; }});
    }

    // The hand lets go of Alt+Enter while the game switches: the releases reach the server before
    // the old window is destroyed, and SDL reads them only once it is gone.
    void CreateMainWindow() override
    {
        if (mLetGoDuringSwitch) {
            mLetGoDuringSwitch = false;
            mKeyboard.Key(XK_Return, false);
            mKeyboard.Key(XK_Alt_L, false);
        }
        DrivenGame::CreateMainWindow();
    }

    // The name typed into the name entry; it must become the current player's.
    void AddName(const char* name)
    {
        mSteps.push_back({"type the name", [this] { return Top<PlayerNameEntry>(); },
                          [this, name] {
                              mKeyboard.FocusWindow(GetMainWindowId());
                              // The field emptied, the name typed, Enter.
                              for (int i = 0; i <= PlayerNameEntry::kMaxNameLength; ++i)
                                  mKeyboard.Tap(XK_BackSpace);
                              mKeyboard.Type(name);
                              mKeyboard.Tap(XK_Return);
                              return true;
                          }});
        mSteps.push_back(NameTaken(name));
    }

    XTestInput mKeyboard;
    uint32_t mSwitchedFrom = 0;
    bool mLetGoDuringSwitch = false;
};

}  // namespace

int main()
{
    std::string folder;
    bool failed = false;
    const bool allSteps = RunToQuit(std::make_unique<AltEnterTypingGame>(), folder,
                                    [&](AltEnterTypingGame& game) { failed = game.Failed(); });
    if (!allSteps || failed || !QuitSavedFiles(kTag, folder, kFirstName) || !QuitSavedFiles(kTag, folder, kSecondName))
        return 1;
    std::printf("%s: both names typed after Alt+Enter (to full screen and back) were taken and saved\n", kTag);
    return 0;
}
