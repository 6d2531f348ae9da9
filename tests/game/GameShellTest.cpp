/*
 * Drives a game shell from start-up through its menus to the saves at exit, with files, sound and
 * resources replaced by recording fakes. A test sets the fakes' switches, such as failingGroups,
 * folderUsable or saves.failWrites, calls the shell, and then reads back log, popups, saves.files
 * and the widget tree. The main path is StartUp, which opens the title, then LoadGameResources and
 * OnGameResourcesLoaded, after which the next frame swaps the title for the main menu. Widgets
 * handed over for deletion wait in a deferred list until Flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/screens/MainMenu.h"
#include "game/screens/SelectProfile.h"
#include "game/screens/TitleScreen.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/StringTable.h"
#include "game/shell/save/GameOptions.h"
#include "tests/game/ScreenFakes.h"
#include "tests/game/TestGameShell.h"

namespace {

bool Has(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Position of the first entry, or -1.
int IndexOf(const std::vector<std::string>& log, const std::string& entry)
{
    const auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

// A widget that stores a new physics step during its per-frame update, as a running level does.
class StepWriter : public Quor::Widget {
public:
    // A frame of 2 steps stores 0.04. The value goes through the global services, which is how it
    // reaches the shell under test.
    void UpdateSmooth(float steps) override { GetGameServices()->SetPhysicsStep(steps * 0.02f); }
};

}  // namespace

TEST(GameShell, StartUpRunsItsStepsAndOpensTheTitle)
{
    // Declared before the shell, so it is destroyed after the shell and the screens opened from
    // it.
    BoundScreenResources bound;
    TestGameShell shell;
    // Neither of these two faults is fatal: each adds one popup, in the order the faults are met,
    // and StartUp still returns true.
    shell.folderUsable = false;
    shell.saves.unreadable.insert("save/options.dat");
    ASSERT_TRUE(shell.StartUp());
    EXPECT_EQ(shell.fatalErrors, 0);
    EXPECT_EQ(shell.popups, (std::vector<std::string>{
                                "No full access to Data folder, no save game will be available !\n\n"
                                "save/ cannot be written.",
                                "Could not read contents of options.dat\n\nsave/options.dat could not be "
                                "read.\nIt was moved to save/options.dat.bad; the game starts that file afresh."}));
    EXPECT_LT(IndexOf(shell.log, "manifest properties/resources_full.xml"), IndexOf(shell.log, "load Init"));
    EXPECT_LT(IndexOf(shell.log, "load Init"), IndexOf(shell.log, "strings"));
    EXPECT_LT(IndexOf(shell.log, "strings"), IndexOf(shell.log, "cursor 0"));
    EXPECT_LT(IndexOf(shell.log, "cursor 3"), IndexOf(shell.log, "load TitleScreen"));
    ASSERT_NE(shell.GetTitleScreen(), nullptr);
    EXPECT_TRUE(shell.widgetManager.HasWidget(shell.GetTitleScreen()));
    EXPECT_EQ(shell.GetTitleScreen()->GetRect(), Quor::Rect(0, 0, 800, 600));
    EXPECT_EQ(shell.loadingTotal, 5);
}

TEST(GameShell, StartUpFailuresEndWithAMessageAndWriteNothing)
{
    struct Case {
        const char* what;
        bool manifest, strings;
        const char* failingGroup;
        std::string message;
    };
    // Each row breaks one step of StartUp, in the order in which the steps run, and leaves the
    // steps before it working.
    const Case cases[] = {
        {"manifest", false, true, "", "Failed to load group"},
        {"Init group", true, true, "Init", "Failed to load group"},
        {"strings file", true, false, "", "Resource file not found: properties/strings.xml"},
        {"title group", true, true, "TitleScreen", "Failed to load group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGameShell shell;
        shell.manifestReads = c.manifest;
        shell.stringsLoad = c.strings;
        if (*c.failingGroup)
            shell.failingGroups.insert(c.failingGroup);
        EXPECT_FALSE(shell.StartUp());
        EXPECT_EQ(shell.fatalErrors, 1);
        ASSERT_FALSE(shell.popups.empty());
        EXPECT_EQ(shell.popups.back(), c.message);
        EXPECT_EQ(shell.GetTitleScreen(), nullptr);
        // A failed start leaves the save files untouched, so nothing half set up replaces what the
        // player had.
        EXPECT_EQ(shell.saves.writes, 0);
    }
}

TEST(GameShell, LoadingCountsEachResourceStopsAtShutdownAndEndsOnABindFailure)
{
    {
        TestGameShell shell;
        shell.LoadGameResources();
        EXPECT_EQ(shell.loadingDone, 5);
        EXPECT_TRUE(Has(shell.log, "bind Game"));
        EXPECT_TRUE(shell.OnGameResourcesLoaded());
        EXPECT_EQ(shell.fatalErrors, 0);
    }
    {
        TestGameShell shell;
        // Stopping after two of the five resources models a shutdown during loading. The group is
        // not bound, yet OnGameResourcesLoaded returns true, because leaving early is not a load
        // failure.
        shell.stopAfter = 2;
        shell.LoadGameResources();
        EXPECT_EQ(shell.loadingDone, 2);
        EXPECT_FALSE(Has(shell.log, "bind Game"));
        EXPECT_TRUE(shell.OnGameResourcesLoaded());
    }
    // A failed load and a failed bind take the same route: LoadGameResources records the failure
    // without a message, and OnGameResourcesLoaded then shows it, counts one fatal error and
    // returns false.
    for (const bool loadFails : {true, false}) {
        TestGameShell shell;
        if (loadFails)
            shell.failingGroups.insert("Game");
        else
            shell.bindFails = true;
        shell.resourceError = "Image resource not found: IMAGE_X";
        shell.LoadGameResources();
        EXPECT_TRUE(shell.popups.empty());  // nothing shown from the loading thread
        EXPECT_FALSE(shell.OnGameResourcesLoaded());
        EXPECT_EQ(shell.fatalErrors, 1);
        EXPECT_EQ(shell.popups, std::vector<std::string>{"Image resource not found: IMAGE_X"});
        EXPECT_EQ(shell.saves.writes, 0);
    }
}

TEST(GameShell, TitleHandsOverToTheMainMenuOnlyOnceTheGameResourcesAreIn)
{
    for (const bool loadFails : {false, true}) {
        SCOPED_TRACE(loadFails);
        BoundScreenResources bound;
        TestGameShell shell;
        if (loadFails)
            shell.failingGroups.insert("Game");
        ASSERT_TRUE(shell.StartUp());
        TitleScreen* title = shell.GetTitleScreen();
        title->mState = TitleScreen::Done;  // the sequence itself is the title's own test
        // Every file counted but the group not yet bound and handed over: the title waits.
        shell.loadingProgress = 1.0;
        shell.widgetManager.RunFrameUpdateSmooth(1.0f);
        EXPECT_EQ(shell.GetMainMenu(), nullptr);
        // The index is -1 here and 0 after the handover: the habitats are filled in between, not
        // by StartUp.
        EXPECT_EQ(shell.GetFirstHabitatIndex(), -1);

        shell.LoadGameResources();
        EXPECT_EQ(shell.OnGameResourcesLoaded(), !loadFails);
        shell.widgetManager.RunFrameUpdateSmooth(1.0f);
        if (loadFails) {
            // The failure path ends the program; nothing may draw from the unbound group.
            EXPECT_EQ(shell.fatalErrors, 1);
            EXPECT_EQ(shell.GetTitleScreen(), title);
            EXPECT_EQ(shell.GetMainMenu(), nullptr);
            continue;
        }
        EXPECT_EQ(shell.GetTitleScreen(), nullptr);
        EXPECT_FALSE(shell.widgetManager.HasWidget(title));
        // The handover happens inside a frame update, so the title is queued for deletion rather
        // than deleted on the spot. The count of one rules out queuing it twice, which would
        // delete it twice.
        EXPECT_TRUE(std::count(shell.deferred.begin(), shell.deferred.end(), title) == 1);
        EXPECT_TRUE(Has(shell.log, "delete TitleScreen"));
        EXPECT_EQ(shell.GetFirstHabitatIndex(), 0);
        EXPECT_EQ(shell.GetHabitats().GetHabitatCount(), 10);
        ASSERT_NE(shell.GetMainMenu(), nullptr);
        EXPECT_TRUE(shell.widgetManager.HasWidget(shell.GetMainMenu()));
        EXPECT_TRUE(Has(shell.log, "load Main_Menu"));
        shell.Flush();
    }
}

TEST(GameShell, HabitatQueriesAndMapPoints)
{
    TestGameShell shell;
    NoHabitatPictures pictures;
    BuildHabitatDatabase(HabitatSources{shell.GetStrings(), pictures, shell.GetHabitats()});
    const HabitatRegistry& habitats = shell.GetHabitats();
    const std::string first = habitats.GetHabitatName(0);
    std::string shouted = first;
    std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::toupper);
    struct Case {
        std::string name;
        int index;
    };
    // The lookup is case-sensitive, so the upper-case spelling of a known name gives -1 just as an
    // unknown name does.
    for (const Case& c : {Case{first, 0}, Case{habitats.GetHabitatName(9), 9}, Case{shouted, -1}, Case{"Atlantis", -1}})
        EXPECT_EQ(habitats.GetHabitatIndex(c.name), c.index) << c.name;
    // An index past the tenth habitat gives the placeholder name "empty" instead of reading
    // outside the list.
    EXPECT_EQ(habitats.GetHabitatName(11), "empty");
    EXPECT_EQ(shell.GetFirstHabitatIndex(), 0);

    struct Point {
        int index;
        float x, y;
    };
    for (const Point p : {Point{0, 248, 360}, Point{2, 32, 125}, Point{9, 750, 270}}) {
        EXPECT_EQ(GameShell::GetMapPosition(p.index).x, p.x);
        EXPECT_EQ(GameShell::GetMapPosition(p.index).y, p.y);
    }
}

TEST(GameShell, OpenAndCloseGuards)
{
    BoundScreenResources bound;
    TestGameShell shell;
    // The child count stands for what is open: a second Show must not add a widget, and a second
    // Hide must not remove another one.
    const size_t before = shell.widgetManager.GetChildren().size();

    shell.ShowHowToPlay();
    const size_t withOne = shell.widgetManager.GetChildren().size();
    shell.ShowHowToPlay();
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), withOne);
    shell.HideHowToPlay();
    shell.HideHowToPlay();
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), before);

    shell.ShowSelectProfile();
    shell.ShowPlayerNameEntry();
    const size_t withEntry = shell.widgetManager.GetChildren().size();
    shell.ShowPlayerNameEntry();
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), withEntry);
    const Quor::Widget* profilePanel = nullptr;
    // The panel is found by its type among the children, because the test needs its mDisabled
    // flag. The name entry disables the profile panel while it is open, and closing the entry has
    // to enable it again or the panel would stay dead to the player.
    for (const Quor::Widget* w : shell.widgetManager.GetChildren())
        if (dynamic_cast<const SelectProfile*>(w))
            profilePanel = w;
    ASSERT_NE(profilePanel, nullptr);
    EXPECT_TRUE(profilePanel->mDisabled);
    shell.HidePlayerNameEntry();
    EXPECT_FALSE(profilePanel->mDisabled);
    shell.HideSelectProfile();
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), before);

    // Closing what is not open does nothing, except that leaving the profiles writes them.
    const int writes = shell.saves.writes;
    shell.HideSelectProfile();
    EXPECT_EQ(shell.saves.writes, writes + 1);
    EXPECT_TRUE(shell.saves.files.count("save/profiles.dat"));
    shell.HideStoryScreens();
    shell.HideAwardsScreen();
    shell.HideReceivingAwardsScreen();
    shell.HideCreditsMenu();
    shell.HideOptionsMenu();
    shell.HideMainMenu();
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), before);

    shell.ShowOptionsMenu();
    ASSERT_NE(shell.GetOptionsMenu(), nullptr);
    // Centred in the 800 by 600 window: (800 - 415) / 2 is 192 after integer division, and (600 -
    // 500) / 2 is 50.
    EXPECT_EQ(shell.GetOptionsMenu()->GetRect(), Quor::Rect((800 - 415) / 2, (600 - 500) / 2, 415, 500));
    shell.ShowStoryScreens(3);
    EXPECT_TRUE(shell.IsStoryScreenOpen());
    shell.HideStoryScreens();
    EXPECT_FALSE(shell.IsStoryScreenOpen());
    shell.Flush();
}

TEST(GameShell, CreditsFromOptionsComeBackToTheOptions)
{
    BoundScreenResources bound;
    TestGameShell shell;
    shell.ShowOptionsMenu();
    OptionsMenu* options = shell.GetOptionsMenu();
    options->OnCredits();
    // OnCredits takes the panel out of the tree without deleting it. The same object must survive
    // the Flush below, since the credits' back button puts it back.
    EXPECT_FALSE(shell.widgetManager.HasWidget(options));
    shell.Flush();
    // The credits' back button.
    Quor::Widget* back = nullptr;
    for (Quor::Widget* w : shell.widgetManager.GetChildren())
        back = w;  // the button is added after the screen
    ASSERT_NE(back, nullptr);
    back->MouseDown(1, 1, 1);
    EXPECT_TRUE(shell.widgetManager.HasWidget(options));
    EXPECT_NE(options->mFullScreenBox, nullptr);
    EXPECT_EQ(shell.GetOptionsMenu(), options);
    shell.HideOptionsMenu();
    shell.Flush();

    // Rolled without an options panel (after the last habitat): back simply closes them.
    const size_t before = shell.widgetManager.GetChildren().size();
    shell.ShowCreditsMenu();
    shell.widgetManager.GetChildren().back()->MouseDown(1, 1, 1);
    EXPECT_EQ(shell.widgetManager.GetChildren().size(), before);
    shell.Flush();
}

TEST(GameShell, MainMenuAsideAndBack)
{
    BoundScreenResources bound;
    TestGameShell shell;
    shell.ShowMainMenu();
    MainMenu* menu = shell.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->mMenuItems.empty());
    // After SetMainMenuAside this pointer serves for its address alone; the test does not read
    // through it again.
    MenuItem* oldItem = menu->mMenuItems[0];

    shell.SetMainMenuAside();
    EXPECT_EQ(menu->mMode, MainMenu::SetAside);
    EXPECT_FALSE(shell.widgetManager.HasWidget(menu));
    EXPECT_FALSE(shell.widgetManager.HasWidget(oldItem));
    // The menu's resource group is released while the menu object lives on, so ReturnToMainMenu
    // has to load the group again before the menu is shown.
    EXPECT_TRUE(Has(shell.log, "delete Main_Menu"));
    EXPECT_EQ(shell.GetMainMenu(), menu);  // kept alive
    shell.Flush();

    // Clearing both logs makes front() the first action of the return and back() its last music
    // call.
    shell.log.clear();
    shell.music.log.clear();
    shell.ReturnToMainMenu();
    EXPECT_EQ(menu->mMode, MainMenu::InTree);
    EXPECT_TRUE(shell.widgetManager.HasWidget(menu));
    EXPECT_EQ(shell.log.front(), "load Main_Menu");
    EXPECT_EQ(menu->mMenuItems.size(), 7u);
    EXPECT_EQ(menu->mMenuItems[0]->mFadeState, FadingIn);
    EXPECT_EQ(shell.music.log.back(), "fade in 0 looping");
}

TEST(GameShell, TitleMusicFadesInOnlyWhenItLoads)
{
    TestGameShell shell;
    shell.music.loadSucceeds = false;
    // The load is tried before the fades. When it fails, no fade is issued and the current song
    // stays -1.
    shell.PlayTitleMusic();
    EXPECT_EQ(shell.music.log, (std::vector<std::string>{"stop all", "load 0 music/title.ogg"}));
    EXPECT_EQ(shell.GetCurrentSong(), -1);

    shell.music.loadSucceeds = true;
    shell.music.log.clear();
    shell.PlayTitleMusic();
    EXPECT_EQ(shell.music.log,
              (std::vector<std::string>{"stop all", "load 0 music/title.ogg", "fade out -1", "fade in 0 looping"}));
    EXPECT_EQ(shell.GetCurrentSong(), 0);
}

TEST(GameShell, EachFrameStepsTheWorldByTheStepStoredTheFrameBefore)
{
    TestGameShell shell;
    StepWriter writer;
    shell.widgetManager.AddWidget(&writer);
    // The world is stepped before the widgets update, so each frame uses the value stored by the
    // one before. The first frame uses the shell's starting step, 0.01, and then stores 1 * 0.02 =
    // 0.02. The second steps by 0.02 and stores 2 * 0.02 = 0.04, which the third frame uses.
    shell.RunFrame(1.0f);
    shell.RunFrame(2.0f);
    shell.RunFrame(1.0f);
    ASSERT_EQ(shell.worldSteps.size(), 3u);
    EXPECT_FLOAT_EQ(shell.worldSteps[0], 0.01f);
    EXPECT_FLOAT_EQ(shell.worldSteps[1], 0.02f);
    EXPECT_FLOAT_EQ(shell.worldSteps[2], 0.04f);

    shell.updatesRunning = false;  // minimised
    shell.RunFrame(1.0f);
    EXPECT_EQ(shell.worldSteps.size(), 3u);
    // The writer is declared after the shell and so is destroyed first. It has to leave the widget
    // tree before that, or the tree would hold a dangling pointer.
    shell.widgetManager.RemoveWidget(&writer);
}

TEST(GameShell, ExitSavesOptionsAndScoresThenTheExitLinkAndLauncherWhenPresent)
{
    {
        TestGameShell shell;
        shell.GetHighScores().Load(shell.saves, shell.SaveFolder());  // as start-up does
        shell.SaveAtExit();
        ASSERT_TRUE(shell.saves.files.count("save/options.dat"));
        // Exact sizes guard the file layout: a field added to or dropped from either format
        // changes them.
        EXPECT_EQ(shell.saves.files["save/options.dat"].size(), 18u);
        EXPECT_EQ(shell.saves.files["save/scoreslists.dat"].size(), 180u);
        EXPECT_TRUE(shell.log.empty());  // nothing opened or started
    }
    TestGameShell shell;
    // With both files present the link is opened first and the program started second. The two
    // writes match the two save files, options and scores.
    shell.programFiles = {"play.url", "fscommand//qarlo.exe"};
    shell.SaveAtExit();
    EXPECT_EQ(shell.log, (std::vector<std::string>{"exit link play.url", "exit program fscommand//qarlo.exe"}));
    EXPECT_EQ(shell.saves.writes, 2);
}

TEST(GameShell, AlreadySavedLastsOnlyUntilTheNextGameOpens)
{
    TestGameShell shell;
    EXPECT_FALSE(shell.IsAlreadySaved());
    // The flag stays up until OnGameOpened lowers it. Carried over, it would make the next game
    // count as saved before it was.
    shell.MarkAlreadySaved();
    EXPECT_TRUE(shell.IsAlreadySaved());
    shell.OnGameOpened();
    EXPECT_FALSE(shell.IsAlreadySaved());
}

// A saved game this version cannot continue: the player hears of it once, with where the file as
// it was is kept, and the copy outlives the rewrite that drops the game.
TEST(GameShell, ASavedGameThatCannotBeContinuedIsKeptAndToldOnce)
{
    TestGameShell shell;
    NoHabitatPictures pictures;
    BuildHabitatDatabase(HabitatSources{shell.GetStrings(), pictures, shell.GetHabitats()});
    // The file is written by a separate ProfileList, so the shell under test first meets the saved
    // game when ReadProfiles loads it.
    ProfileList written;
    auto profile = std::make_unique<PlayerProfile>("Ann");
    profile->adventuresStarted = 1;
    profile->habitatName = shell.GetHabitats().GetHabitatName(0);
    profile->board[0].creatureName = "Okapi";
    written.AddProfile(std::move(profile));
    ASSERT_TRUE(written.WriteProfiles(shell.saves, shell.SaveFolder()));
    // These are the bytes the .bad copy has to match later, even after profiles.dat itself has
    // been rewritten.
    const std::vector<uint8_t> original = shell.saves.files["save/profiles.dat"];

    ASSERT_TRUE(shell.ReadProfiles());
    ASSERT_EQ(shell.popups.size(), 1u);
    EXPECT_NE(shell.popups[0].find("LABEL_SAVEDGAMEDROPPED"), std::string::npos) << shell.popups[0];
    EXPECT_NE(shell.popups[0].find("save/profiles.dat.bad"), std::string::npos) << shell.popups[0];

    // The next runs, before and after the file is rewritten without the game, say nothing more.
    for (const bool rewritten : {false, true}) {
        // The first pass reads the original file next to its .bad copy, the second a file
        // rewritten without the game. In both, adventuresStarted is still 1, so dropping the game
        // does not cost the player the profile.
        SCOPED_TRACE(rewritten);
        if (rewritten) {
            ASSERT_TRUE(shell.WriteProfiles());
        }
        // A new shell given the files of the old one stands for the next run of the program.
        TestGameShell next;
        next.saves.files = shell.saves.files;
        BuildHabitatDatabase(HabitatSources{next.GetStrings(), pictures, next.GetHabitats()});
        ASSERT_TRUE(next.ReadProfiles());
        EXPECT_TRUE(next.popups.empty());
        EXPECT_EQ(next.GetProfiles().GetCurrentProfile()->adventuresStarted, 1);
        EXPECT_EQ(next.saves.files["save/profiles.dat.bad"], original);
    }
}

// A damaged profiles.dat is told at the start that finds it; a player who leaves before anything
// rewrites it is not told again at the next start, unless the file is damaged anew. When no copy
// can be kept, the message says that the next save replaces the file.
TEST(GameShell, ADamagedProfilesFileIsToldOnceUntilItChanges)
{
    NoHabitatPictures pictures;
    std::map<std::string, std::vector<uint8_t>> disk = {{"save/profiles.dat", {1, 2, 3}}};
    // One call is one run of the program: a new shell receives the disk, reads the profiles and
    // hands the disk back, so copies made in one run are there for the next. ReadProfiles returns
    // false each time, even in a run that shows no popup.
    const auto start = [&](const char* what) {
        SCOPED_TRACE(what);
        TestGameShell shell;
        shell.saves.files = disk;
        BuildHabitatDatabase(HabitatSources{shell.GetStrings(), pictures, shell.GetHabitats()});
        EXPECT_FALSE(shell.ReadProfiles());
        disk = shell.saves.files;
        return shell.popups;
    };
    const auto keptAs = [](const std::string& copy) {
        return std::vector<std::string>{
            "Could not read contents of profiles.dat\n\nsave/profiles.dat is damaged.\n"
            "A copy of it is kept as " +
            copy + "; the game starts that file afresh."};
    };
    // The first run stores {1, 2, 3} as .bad. The second finds the same bytes again and shows
    // nothing, while {4, 5} differs from that copy and so gets .bad.2 and a new message.
    EXPECT_EQ(start("first start"), keptAs("save/profiles.dat.bad"));
    EXPECT_EQ(disk["save/profiles.dat.bad"], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(start("the next start, nothing written in between").empty());

    disk["save/profiles.dat"] = {4, 5};
    EXPECT_EQ(start("damaged anew"), keptAs("save/profiles.dat.bad.2"));

    for (const char* slot : {".bad", ".bad.2", ".bad.3", ".bad.4", ".bad.5"})
        disk[std::string("save/profiles.dat") + slot] = {9};
    // {6} matches none of the five copies, and their names are used up. The older copies win:
    // .bad.5 still holds {9} afterwards.
    disk["save/profiles.dat"] = {6};
    const std::vector<std::string> full = start("every copy's name taken");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0],
              "Could not read contents of profiles.dat\n\nsave/profiles.dat is damaged.\nNo copy of it could be "
              "kept in save/ (at most five are kept, .bad to .bad.5); the next save replaces it.");
    EXPECT_EQ(disk["save/profiles.dat.bad.5"], std::vector<uint8_t>{9});
}

// What the player is told at start about a save file or the save folder says which one, why,
// and where the file went.
TEST(GameShell, SaveFileMessagesNameThePathTheReasonAndWhereTheFileWasKept)
{
    BoundScreenResources bound;
    // A damaged file can still be read, so it is copied; one that cannot be read is moved instead.
    // The system's reason, when there is one, follows a colon, as in "could not be read:
    // Permission denied."
    const struct {
        const char* what;
        std::function<void(TestGameShell&)> make;
        std::string told;
    } cases[] = {
        {"damaged",
         [](TestGameShell& shell) {
             shell.saves.files["save/scoreslists.dat"] = {1, 2, 3};
         },
         "Could not read contents of scoreslists.dat\n\nsave/scoreslists.dat is damaged.\nA copy of it is kept as "
         "save/scoreslists.dat.bad; the game starts that file afresh."},
        {"unreadable",
         [](TestGameShell& shell) {
             shell.saves.unreadable.insert("save/scoreslists.dat");
             shell.saves.readFailure = "Permission denied";
         },
         "Could not read contents of scoreslists.dat\n\nsave/scoreslists.dat could not be read: Permission "
         "denied.\nIt was moved to save/scoreslists.dat.bad; the game starts that file afresh."},
        {"folder without access",
         [](TestGameShell& shell) {
             shell.folderUsable = false;
             shell.folderFailure = "Permission denied";
         },
         "No full access to Data folder, no save game will be available !\n\nsave/ cannot be written: Permission "
         "denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestGameShell shell;
        c.make(shell);
        ASSERT_TRUE(shell.StartUp());
        EXPECT_EQ(shell.popups, std::vector<std::string>{c.told});
    }
}

// A save that fails is told with the file and the system's reason: in play at once, at exit in
// one message for every file that failed, and the exit counts as failed. Not when the save folder
// was refused at start, which the player was told then.
TEST(GameShell, SavesThatFailAreToldWithTheFileAndTheReason)
{
    BoundScreenResources bound;
    {
        TestGameShell shell;
        // Of the two files written in play, this one already exists, which is why its message ends
        // with "The previous save is kept." and the one for the scores does not.
        shell.saves.files["save/profiles.dat"] = {0};
        shell.saves.failWrites = true;
        shell.saves.failReason = "No space left on device";
        EXPECT_FALSE(shell.WriteProfiles());
        EXPECT_FALSE(shell.WriteHighScores());
        // Failures in play leave the exit flag down; the failing SaveAtExit below raises it.
        EXPECT_FALSE(shell.ExitSaveFailed());
        shell.SaveAtExit();
        EXPECT_TRUE(shell.ExitSaveFailed());
        EXPECT_EQ(shell.saveFailures,
                  (std::vector<std::string>{
                      "in play: Could not save save/profiles.dat: No space left on device. The previous save is kept.",
                      "in play: Could not save save/scoreslists.dat: No space left on device.",
                      "at exit: Could not save save/options.dat: No space left on device.\n"
                      "Could not save save/scoreslists.dat: No space left on device."}));
        EXPECT_TRUE(shell.popups.empty());
    }
    TestGameShell shell;
    shell.folderUsable = false;
    ASSERT_TRUE(shell.StartUp());
    // StartUp has met the refused folder before this point. WriteProfiles still returns false to
    // its caller, although the player hears nothing more.
    shell.saves.failWrites = true;
    EXPECT_FALSE(shell.WriteProfiles());
    shell.SaveAtExit();
    EXPECT_TRUE(shell.saveFailures.empty());
    EXPECT_FALSE(shell.ExitSaveFailed());
}
