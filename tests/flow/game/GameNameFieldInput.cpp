// The name field and Alt+Enter with keys and the mouse at the X server (XTest), the whole way a
// player's input takes: the server, SDL, the event pump, the game.
//   In a fresh home: Alt+Enter at the first name entry (to full screen), then "Wren" typed: the
//   default name was still selected, so the player is "Wren". At the main menu Alt+Enter held
//   well past the keyboard's repeat delay: the window is re-created once, back to a window. Then
//   a new player: "Zed" typed, a click on the "Z" the window shows and "A" typed give "AZed"; a
//   drag across the whole name and "moss" typed give "moss", which Enter makes the player.
// Runs under an X server (run-under-xvfb.sh, run-isolated.sh).
#include <SDL.h>
#include <X11/keysym.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/CustomEditWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "tests/flow/game/DrivenGame.h"
#include "tests/flow/game/XTestInput.h"

namespace {

constexpr const char* kTag = "name field input";
constexpr uint32_t kHeldMs = 2000;  // three times Xvfb's repeat delay

// The columns of the window that show the name's letters (white on the field's dark band).
struct Letters {
    int left = -1;
    int right = -1;
};

class NameFieldGame : public DrivenGame {
public:
    NameFieldGame() : DrivenGame(kTag, 8000)
    {
        mCommandLineRead = true;  // the arguments are this program's
        mSteps = {ClickTitle()};
        AddAltEnterThenWren();
        AddHeldAltEnter();
        mSteps.push_back(PressOn<MainMenu>("change player", "BTN_CHANGE_PROFILE"));
        mSteps.push_back(PressOn<SelectProfile>("new player", "BTN_CREATENEWPROFILE"));
        AddClickAndDrag();
        mSteps.push_back({"players: done", [this] { return Top<SelectProfile>() || Top<MainMenu>(); },
                          [this] { return Top<MainMenu>() || (Press("BTN_DONE") && false); }});
        mSteps.push_back(Quit());
    }

    bool Failed() const { return mFailed || !mInput.Usable(); }

private:
    void CreateMainWindow() override
    {
        ++mWindowsMade;
        if (mLetGoDuringSwitch) {
            // A quick tap: the hand lets go while the game switches.
            mLetGoDuringSwitch = false;
            mInput.Key(XK_Return, false);
            mInput.Key(XK_Alt_L, false);
        }
        // A game switching at every repeat never gets to the step that lets go: the hand lets go
        // here then.
        if (mHeldSince != 0 && SDL_GetTicks() - mHeldSince > kHeldMs)
            LetGo();
        DrivenGame::CreateMainWindow();
    }

    // The name field of the name entry on top; null while there is none.
    CustomEditWidget* Field()
    {
        if (!Top<PlayerNameEntry>())
            return nullptr;
        for (Quor::Widget* widget : GetWidgetManager()->GetChildren()) {
            if (auto* entry = dynamic_cast<PlayerNameEntry*>(widget))
                return entry->mNameField;
        }
        return nullptr;
    }

    void PressAltEnter()
    {
        mSwitchedFrom = GetMainWindowId();
        mWindowsBefore = mWindowsMade;
        mInput.FocusWindow(mSwitchedFrom);
        mInput.Key(XK_Alt_L, true);
        mInput.Key(XK_Return, true);
    }

    // The field keeps "Explorer" selected across the switch: typing replaces it.
    void AddAltEnterThenWren()
    {
        mSteps.push_back({"alt+enter at the name entry", [this] { return Field() != nullptr; },
                          [this] {
                              if (!mInput.Usable())
                                  return Fail("no X server with the XTest extension");
                              PressAltEnter();
                              mLetGoDuringSwitch = true;
                              return true;
                          }});
        mSteps.push_back({"switched to full screen",
                          [this] { return GetMainWindowId() != mSwitchedFrom && !mIsWindowed; },
                          [this] {
                              mInput.FocusWindow(GetMainWindowId());
                              mInput.Type("Wren");
                              mInput.Tap(XK_Return);
                              return true;
                          }});
        mSteps.push_back(NameTaken("Wren"));
    }

    // Held for seconds: the keyboard repeats Enter, the mode switches once.
    void AddHeldAltEnter()
    {
        mSteps.push_back({"hold alt+enter", [this] { return AtMainMenuWithPlayer(); },
                          [this] {
                              PressAltEnter();
                              mHeldSince = SDL_GetTicks();
                              return true;
                          }});
        mSteps.push_back({"held", [this] { return SDL_GetTicks() - mHeldSince > kHeldMs; },
                          [this] {
                              LetGo();
                              return true;
                          }});
        mSteps.push_back({"let go", [this] { return SDL_GetTicks() - mLetGoAt > 300; },
                          [this] {
                              const int made = mWindowsMade - mWindowsBefore;
                              if (made != 1 || !mIsWindowed) {
                                  std::fprintf(stderr, "%s: Alt+Enter held for %u ms made %d windows, %s\n", kTag,
                                               unsigned(kHeldMs), made, mIsWindowed ? "windowed" : "full screen");
                                  return Fail("a held Alt+Enter switched more than once");
                              }
                              return true;
                          }});
    }

    void LetGo()
    {
        mInput.Key(XK_Return, false);
        mInput.Key(XK_Alt_L, false);
        mHeldSince = 0;
        mLetGoAt = SDL_GetTicks();
    }

    // The letters' columns as the window shows them, within the field.
    Letters ShownLetters()
    {
        Letters seen;
        CustomEditWidget* const field = Field();
        if (!field)
            return seen;
        const Quor::Point at = field->GetAbsolutePosition();
        const std::vector<uint32_t> rgb = mInput.Grab(GetMainWindowId(), at.mX, at.mY, field->mWidth, field->mHeight);
        if (rgb.empty())
            return seen;
        for (int x = 1; x < field->mWidth - 1; ++x) {
            for (int y = 1; y < field->mHeight - 1; ++y) {
                const uint32_t p = rgb[size_t(y * field->mWidth + x)];
                if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200) {
                    seen.left = seen.left < 0 ? at.mX + x : seen.left;
                    seen.right = at.mX + x;
                }
            }
        }
        return seen;
    }

    // The field shows this text (and a frame or two went to the window since).
    std::function<bool()> Shows(const char* text)
    {
        return [this, text] {
            CustomEditWidget* const field = Field();
            if (!field || field->mString != text) {
                mFrames = 0;
                return false;
            }
            return ++mFrames > 10;
        };
    }

    void AddClickAndDrag()
    {
        mSteps.push_back({"type Zed", [this] { return Field() != nullptr; },
                          [this] {
                              mInput.FocusWindow(GetMainWindowId());
                              mInput.Type("Zed");
                              return true;
                          }});
        mSteps.push_back({"click on the Z", Shows("Zed"), [this] {
                              const Letters letters = ShownLetters();
                              if (letters.left < 0)
                                  return Fail("the window shows no letters in the name field");
                              const Quor::Point at = Field()->GetAbsolutePosition();
                              mInput.MoveTo(GetMainWindowId(), letters.left + 1, at.mY + Field()->mHeight / 2);
                              mInput.Button(true);
                              mInput.Button(false);
                              mInput.Type("A");
                              mWaited = 0;
                              return true;
                          }});
        mSteps.push_back({"typed before the Z",
                          [this] { return Field() && (Field()->mString.size() == 4 || ++mWaited > 100); },
                          [this] { return Expect("AZed"); }});
        mSteps.push_back({"drag across the name", Shows("AZed"), [this] {
                              const Letters letters = ShownLetters();
                              if (letters.left < 0)
                                  return Fail("the window shows no letters in the name field");
                              const int y = Field()->GetAbsolutePosition().mY + Field()->mHeight / 2;
                              mInput.MoveTo(GetMainWindowId(), letters.left - 1, y);
                              mInput.Button(true);
                              mInput.MoveTo(GetMainWindowId(), letters.right + 1, y);
                              mInput.Button(false);
                              mInput.Type("moss");
                              mInput.Tap(XK_Return);
                              return true;
                          }});
        mSteps.push_back(NameTaken("moss"));
    }

    bool Expect(const char* text)
    {
        const std::string shown = Field() ? Field()->mString : std::string("<no field>");
        if (shown != text) {
            std::fprintf(stderr, "%s: the field holds \"%s\", expected \"%s\"\n", kTag, shown.c_str(), text);
            return Fail("the click did not put the caret where it was made");
        }
        return true;
    }

    XTestInput mInput;
    uint32_t mSwitchedFrom = 0;
    uint32_t mHeldSince = 0;  // 0 while Alt+Enter is not held
    uint32_t mLetGoAt = 0;
    int mWindowsMade = 0;
    int mWindowsBefore = 0;
    int mFrames = 0;
    int mWaited = 0;
    bool mLetGoDuringSwitch = false;
};

}  // namespace

int main()
{
    std::string folder;
    bool failed = false;
    const bool allSteps =
        RunToQuit(std::make_unique<NameFieldGame>(), folder, [&](NameFieldGame& game) { failed = game.Failed(); });
    if (!allSteps || failed || !QuitSavedFiles(kTag, folder, "Wren") || !QuitSavedFiles(kTag, folder, "moss"))
        return 1;
    std::printf(
        "%s: the default name stayed selected across Alt+Enter, a held Alt+Enter switched once, and a "
        "click and a drag in the centred name put the caret and selection where they were made\n",
        kTag);
    return 0;
}
