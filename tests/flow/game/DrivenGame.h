// The real program driven through its main loop by input pushed as SDL events: a list of steps,
// each taken once its screen is there and every fade has settled, and the checks of what a quit
// leaves saved. The game flows derive their scripts from it.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameApp.h"
#include "tests/flow/game/FlowProbes.h"

class DrivenGame : public GameApp {
public:
    struct Step {
        const char* name;
        std::function<bool()> ready;  // the screen is there and its buttons take clicks
        std::function<bool()> act;    // true once the step is done
    };

    // tag starts every line the run prints; past updateLimit updates a step was never reached
    // and the game quits rather than hang.
    DrivenGame(const char* tag, int updateLimit);

    void RunUpdate() override;

    // Runs the game from its start to its quit; false, with the step it stopped at on stderr,
    // when a step was never reached.
    bool RunSteps();

protected:
    template <typename Screen>
    bool Top()
    {
        return TopScreenIs<Screen>(GetWidgetManager());
    }
    // The main menu is on top and a player has been chosen.
    bool AtMainMenuWithPlayer();
    // The level is running and its board waits for the player.
    bool Playable();
    // The topmost visible, fully shown button with that label.
    MenuItem* Item(const char* labelId);
    // That button clicked at its centre; false when there is none yet.
    bool Press(const char* labelId);
    // The first of the labels that has a button, clicked.
    bool PressFirst(std::initializer_list<const char*> labelIds);
    // The topmost picture button without a label (an item a page offers), clicked.
    bool PressItem();
    // A chain that scores dragged over the board; false when the board offers none.
    bool DragScoringChain();

    // A step that clicks a button of a screen once that screen is on top.
    template <typename Screen>
    Step PressOn(const char* name, const char* labelId)
    {
        return {name, [this] { return Top<Screen>(); }, [this, labelId] { return Press(labelId); }};
    }
    // Steps more than one flow takes.
    Step ClickTitle();                       // the title's click-here button
    Step EnterPlayerName(const char* name);  // typed on the name entry, then Return
    Step StartAdventureWithoutTips();        // the main menu's adventure, tutorial tips off
    Step StartNewGame();                     // the select-game panel's new game
    Step CloseFirstStoryPage();              // its continue buttons and items until it closes
    // The title, the player's name, a new adventure with the tutorial tips off, the travel map
    // and the first letter: the steps that lead to the first board of a fresh home.
    std::vector<Step> IntoFirstLevel(const char* player);
    Step PlayChains(int count);  // that many chains dragged over the board, the last one scoring
    Step PauseLevel();
    Step SaveAndExit();  // from the pause menu back to the main menu
    Step Quit();         // from the main menu, no game running
    // Once the name entry has closed (Enter made the profile): the current player has that name.
    Step NameTaken(const char* name);

    // Ends the run as failed, with why on stderr; false, for a step's act to return.
    bool Fail(const char* why);
    bool mFailed = false;

    std::vector<Step> mSteps;
    size_t mStep = 0;

private:
    const char* mTag;
    int mUpdateLimit;
    int mWait = 0;
    int mChains = 0;
    int mNameWait = 0;
};

// Runs the game to its quit, lets atQuit read what the checks need, then tears the game down and
// deletes it, which leaves its files saved in saveFolder. False when a step was never reached.
template <typename Game, typename AtQuit>
bool RunToQuit(std::unique_ptr<Game> game, std::string& saveFolder, AtQuit atQuit)
{
    const bool allSteps = game->RunSteps();
    saveFolder = game->SaveFolder();
    atQuit(*game);
    game->Teardown();
    game.reset();
    return allSteps;
}
template <typename Game>
bool RunToQuit(std::unique_ptr<Game> game, std::string& saveFolder)
{
    return RunToQuit(std::move(game), saveFolder, [](Game&) {});
}

// The files a quit writes are there: the options, the high-score lists, and the profiles with the
// player. False, with the missing one on stderr, otherwise.
bool QuitSavedFiles(const char* tag, const std::string& folder, const std::string& player);
// The file's size in bytes, -1 when it cannot be read.
long SavedFileSize(const std::string& path);
