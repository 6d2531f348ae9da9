/*
 * Drives the game from inside its own main loop: after the base update, RunUpdate tries the
 * current entry of mSteps and moves mStep on once its act returns true. The step factories pair a
 * ready test with an act that mostly pushes mouse, text or key input, so the game handles it as it
 * would a player's. Derived games fill mSteps before calling RunSteps, whose result depends on how
 * far mStep got. The two free functions at the end look at the files left on disk.
 */
#include "tests/flow/game/DrivenGame.h"

#include <cstdint>
#include <cstdio>

#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"

// The tag is kept as a pointer, so the string must outlive the game.
DrivenGame::DrivenGame(const char* tag, int updateLimit) : mTag(tag), mUpdateLimit(updateLimit)
{
    mWantWindowed = true;
}

void DrivenGame::RunUpdate()
{
    // The game updates first, so the tests below see its newest state. mWait keeps counting while
    // screens fade, so a long fade is not followed by another full wait.
    GameApp::RunUpdate();
    if (mUpdateCount > mUpdateLimit) {  // a step never reached: give up rather than hang
        RequestShutdown();
        return;
    }
    // Between steps the fades settle and whatever the last step pushed is handled.
    if (mStep >= mSteps.size() || ++mWait < 30 || !ScreensSettled(GetWidgetManager()))
        return;
    const Step& step = mSteps[mStep];
    if (!step.ready())
        return;
    // Cleared before act, so a failed act is retried no sooner than the 30th update from here.
    // While ready is false the count stays at 30 or more, and ready is asked again on the next
    // settled update.
    mWait = 0;
    if (step.act()) {
        std::fprintf(stderr, "%s: %s\n", mTag, step.name);
        ++mStep;
    }
}

bool DrivenGame::RunSteps()
{
    Init();
    Start();
    // True means all steps were done, not how the game came to quit. Otherwise mStep is below the
    // size and safely indexes the step to report.
    if (mStep == mSteps.size())
        return true;
    std::fprintf(stderr, "%s: stopped at step %zu (%s)\n", mTag, mStep, mSteps[mStep].name);
    return false;
}

bool DrivenGame::AtMainMenuWithPlayer() { return Top<MainMenu>() && GetProfiles().GetCurrentProfile(); }

bool DrivenGame::Playable()
{
    GameSession* session = GetGameSession();
    GameBoard* board = session ? session->GetBoard() : nullptr;
    return session && board && session->GetSessionState() == SessionPlaying && !session->IsFrozen() &&
           board->GetBoardState() == BoardIdle && board->IsSettled() && !IsStoryScreenOpen();
}

MenuItem* DrivenGame::Item(const char* labelId)
{
    return TopIdleButton(GetWidgetManager(), GetStrings().GetString(labelId));
}

// Without a matching button this returns false, which as an act's result makes RunUpdate try the
// step again later.
bool DrivenGame::Press(const char* labelId) { return PushClickOn(GetMainWindowId(), Item(labelId)); }

bool DrivenGame::PressFirst(std::initializer_list<const char*> labelIds)
{
    for (const char* id : labelIds)
        if (Press(id))
            return true;
    return false;
}

bool DrivenGame::PressItem()
{
    return PushClickOn(GetMainWindowId(), TopIdleButton(GetWidgetManager(), std::string()));
}

bool DrivenGame::DragScoringChain()
{
    // The session is used without a null check, so call this only once Playable() holds.
    GameSession* session = GetGameSession();
    const std::vector<int> chain = FindScoringChain(*session);
    if (chain.empty())
        return false;
    const uint32_t window = GetMainWindowId();
    plat::PushMouseMoveEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]));
    plat::PushMouseButtonEvent(window, CellScreenX(chain[0]), CellScreenY(chain[0]), 1, true);
    // A chain of one cell, as in a search level, skips this loop and becomes a plain press and
    // release.
    for (size_t i = 1; i < chain.size(); ++i)
        plat::PushMouseMoveEvent(window, CellScreenX(chain[i]), CellScreenY(chain[i]));
    plat::PushMouseButtonEvent(window, CellScreenX(chain.back()), CellScreenY(chain.back()), 1, false);
    return true;
}

DrivenGame::Step DrivenGame::ClickTitle()
{
    // Ready at once: until the button can be clicked, Press fails and the step repeats.
    return {"title", [] { return true; }, [this] { return Press("BTN_CLICK_HERE"); }};
}

DrivenGame::Step DrivenGame::EnterPlayerName(const char* name)
{
    // The lambda holds the name's pointer, so the string must live until the step has run.
    return {"name entry", [this] { return Top<PlayerNameEntry>(); },
            [this, name] {
                const uint32_t window = GetMainWindowId();
                plat::PushTextEvent(window, name);
                plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, true);
                plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, false);
                return true;
            }};
}

DrivenGame::Step DrivenGame::NameTaken(const char* name)
{
    // An empty name keeps the panel open: then the check comes after a while.
    return {"the name taken", [this] { return !Top<PlayerNameEntry>() || ++mNameWait > 300; },
            [this, name] {
                // Reset so that a later name check in the same run gets its full wait.
                mNameWait = 0;
                const PlayerProfile* const player = GetProfiles().GetCurrentProfile();
                if (Top<PlayerNameEntry>() || !player || player->name != name) {
                    std::fprintf(stderr, "%s: typed \"%s\", the player is \"%s\"%s\n", mTag, name,
                                 player ? player->name.c_str() : "",
                                 Top<PlayerNameEntry>() ? " and the name entry is still open" : "");
                    return Fail("the typed name was not taken");
                }
                return true;
            }};
}

bool DrivenGame::Fail(const char* why)
{
    // The false returned below keeps mStep on the failing step, so RunSteps reports it.
    std::fprintf(stderr, "%s: %s\n", mTag, why);
    mFailed = true;
    RequestShutdown();
    return false;
}

DrivenGame::Step DrivenGame::StartAdventureWithoutTips()
{
    return {"start adventure", [this] { return AtMainMenuWithPlayer(); },
            [this] {
                // The pages of the first level are enough; the tips would stop play at every step.
                GetOptions().tutorialTips = false;
                return Press("BTN_START_ADVENTURE");
            }};
}

std::vector<DrivenGame::Step> DrivenGame::IntoFirstLevel(const char* player)
{
    return {
        ClickTitle(),
        EnterPlayerName(player),
        StartAdventureWithoutTips(),
        StartNewGame(),
        PressOn<GameMap>("map: done", "BTN_DONE"),
        CloseFirstStoryPage(),
    };
}

DrivenGame::Step DrivenGame::StartNewGame() { return PressOn<SelectGameMenu>("new game", "BTN_STARTNEWGAME"); }

DrivenGame::Step DrivenGame::CloseFirstStoryPage()
{
    // A running game also counts as ready, so the step can finish when no page is open.
    return {"first story page", [this] { return Top<StoryScreens>() || IsGameRunning(); },
            [this] {
                if (!IsStoryScreenOpen())
                    return true;
                if (!Press("BTN_CONTINUE"))
                    PressItem();
                // A click never ends the step; a later try must find the story closed, so several
                // pages are clicked through in turn.
                return false;
            }};
}

DrivenGame::Step DrivenGame::PlayChains(const int count)
{
    return {"play chains", [this] { return Playable(); },
            [this, count] {
                // With no chain on offer, the step ends if one was dragged before, otherwise it
                // tries again.
                if (!DragScoringChain())
                    return mChains > 0;
                ++mChains;
                // With a count of 3, two drags return false and the third ends the step if the
                // score is above zero; if not, dragging goes on. mChains is not reset between
                // steps.
                return mChains >= count && GetGameSession()->GetScore() > 0;
            }};
}

DrivenGame::Step DrivenGame::PauseLevel()
{
    return {"pause", [this] { return Playable(); }, [this] { return Press("BTN_PAUSE"); }};
}

DrivenGame::Step DrivenGame::SaveAndExit() { return PressOn<PauseMenu>("save and exit", "BTN_SAVEEXIT"); }

DrivenGame::Step DrivenGame::Quit()
{
    return {"quit", [this] { return Top<MainMenu>() && !IsGameRunning(); }, [this] { return Press("BTN_QUITGAME"); }};
}

long SavedFileSize(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // An empty file gives 0, which keeps it distinct from an unreadable one.
    return plat::ReadWholeFile(path, bytes) ? static_cast<long>(bytes.size()) : -1;
}

bool QuitSavedFiles(const char* tag, const std::string& folder, const std::string& player)
{
    // The folder must end with a separator, as the names are appended directly. Only the profiles
    // are searched, as raw bytes, for the player's name; the other two need just be readable.
    for (const char* file : {"profiles.dat", "options.dat", "scoreslists.dat"}) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(folder + file, bytes) ||
            (std::string(file) == "profiles.dat" &&
             std::string(bytes.begin(), bytes.end()).find(player) == std::string::npos)) {
            std::fprintf(stderr, "%s: %s was not saved as expected\n", tag, file);
            return false;
        }
    }
    return true;
}
