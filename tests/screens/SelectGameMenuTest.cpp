// Starting an adventure: which buttons a profile's saved game gives, the question before a new
// adventure replaces a saved one, and what reaches the application's OpenGameSession.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/KeyCodes.h"
#include "game/screens/AreYouSureMenu.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/screens/ScreenKit.h"
#include "tests/support/ScreenOnFakes.h"

namespace {

// Habitat pictures resolve to nothing.
class NoPictures : public ImageResolver {
public:
    ImageHandle FindImage(const std::string&) const override { return ImageHandle(); }
};

// Shows a main menu for the profile "Ann" on the faked application. Tests edit the profile first
// and open the panel afterwards, because the panel's buttons depend on the saved game it finds.
struct SelectGameFixture : ScreenOnFakes<MainMenu> {
    // The width matters: the question's expected button positions are worked out from a 500 pixel
    // picture centred on the 800 pixel screen.
    RecordingImage question{500, 400};
    NoPictures pictures;
    PlayerProfile* profile = nullptr;

    SelectGameFixture()
    {
        IMAGE_GAME_TUTORIAL = &question;
        // Must come before any test body, since the tests take their habitat names from this
        // database by index.
        BuildHabitatDatabase(HabitatSources{app.strings, pictures, app.habitats});
        app.profiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
        profile = app.profiles.GetCurrentProfile();
        app.mainMenu = new MainMenu();
        Show(app.mainMenu, Quor::Rect(0, 0, 800, 600));
    }
    // The global points at a member of this fixture, so it is cleared while that member still
    // exists; otherwise it would dangle into the next test.
    ~SelectGameFixture() override { IMAGE_GAME_TUTORIAL = nullptr; }
    // A started adventure plus a known habitat is what makes the panel offer to continue. The
    // score and the award are marker values, there to show what a new game wipes and what it
    // keeps.
    void SaveGameIn(const std::string& habitat)
    {
        profile->adventuresStarted = 2;
        profile->habitatName = habitat;
        profile->score = 4200;
        profile->awards[3] = true;
    }
    // Puts the buttons straight into the idle fade state instead of stepping through the fade. The
    // continue button may be null, hence the check.
    SelectGameMenu* Open()
    {
        menu->ShowSelectGameMenu();
        SelectGameMenu* panel = menu->GetSelectGameMenu();
        for (MenuItem* item : {panel->mContinueButton, panel->mNewGameButton, panel->mBackButton})
            if (item)
                item->mFadeState = FadeIdle;
        return panel;
    }
    // A fatal assertion returns from this function alone: a missing button fails the test, but the
    // caller carries on with its next line.
    static void Press(MenuItem* item)
    {
        ASSERT_NE(item, nullptr);
        item->mFadeState = FadeIdle;
        item->MouseDown(1, 1, 1);
    }
};

TEST_F(SelectGameFixture, ASavedGameCountsOnlyInAHabitatOfThisRun)
{
    const std::string third = app.habitats.GetHabitatName(2);
    struct Case {
        int adventures;
        std::string habitat;
        bool continues;
    };
    // Continuing takes both a started adventure and a habitat name the database knows; each of the
    // other rows breaks one of the two.
    const Case cases[] = {
        {0, third, false},
        {1, third, true},
        {1, "Invalid_uninitialized", false},
        {1, "Atlantis", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adventures) + " " + c.habitat);
        profile->adventuresStarted = c.adventures;
        profile->habitatName = c.habitat;
        SelectGameMenu* panel = Open();
        // With top at 50, the first button sits at 145 and back at 470. New game takes the first
        // place when there is no continue button, and otherwise moves down to 210.
        const int top = (600 - 500) / 2;
        EXPECT_EQ(panel->mContinueButton != nullptr, c.continues);
        if (c.continues) {
            EXPECT_EQ(panel->mContinueButton->mY, top + 95);
        }
        ASSERT_NE(panel->mNewGameButton, nullptr);
        EXPECT_EQ(panel->mNewGameButton->mY, top + (c.continues ? 160 : 95));
        ASSERT_NE(panel->mBackButton, nullptr);
        EXPECT_EQ(panel->mBackButton->mY, top + 500 - 80);
        EXPECT_LT(panel->mBackButton->mFacing, 0.0f);
        // Closing the panel here lets the next case open one built from its own profile values.
        Press(panel->mBackButton);
        EXPECT_EQ(menu->GetSelectGameMenu(), nullptr);
        app.Flush();
    }
    EXPECT_TRUE(app.screenCalls.empty()) << "back starts nothing";
    EXPECT_TRUE(menu->mMenuItems[0]->mVisible) << "and brings the menu's buttons back";
}

TEST_F(SelectGameFixture, NewOverASavedGameAsksFirstNoKeepsItYesStartsOverInTheFirstHabitat)
{
    // A saved habitat other than the first, so that index 0 in the later call can't have come from
    // the save.
    SaveGameIn(app.habitats.GetHabitatName(4));
    SelectGameMenu* panel = Open();
    Press(panel->mNewGameButton);
    AreYouSureMenu* question = panel->mQuestion;
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(app.widgetManager.HasWidget(question));
    EXPECT_EQ(question->GetRect(), Quor::Rect(0, 0, 800, 600));
    ASSERT_EQ(question->mMenuItems.size(), 2u);
    // The picture's left edge is (800 - 500) / 2 = 150, which puts yes at 360 and no at 170.
    EXPECT_EQ(question->mMenuItems[0]->GetRect().mX, (800 - 500) / 2 + 210);  // yes
    EXPECT_EQ(question->mMenuItems[1]->GetRect().mX, (800 - 500) / 2 + 20);   // no, facing back
    EXPECT_TRUE(app.screenCalls.empty());

    // Answering no must leave the same panel open and the profile untouched, so the second round
    // below starts from the same saved game.
    Press(question->mMenuItems[1]);
    EXPECT_EQ(panel->mQuestion, nullptr);
    EXPECT_FALSE(app.widgetManager.HasWidget(question));
    EXPECT_EQ(menu->GetSelectGameMenu(), panel);
    EXPECT_EQ(profile->adventuresStarted, 2);
    EXPECT_EQ(profile->score, 4200);
    EXPECT_TRUE(app.screenCalls.empty());
    app.Flush();

    Press(panel->mNewGameButton);
    ASSERT_NE(panel->mQuestion, nullptr);
    Press(panel->mQuestion->mMenuItems[0]);
    EXPECT_EQ(menu->GetSelectGameMenu(), nullptr);
    // The recorded call holds the continue flag, then the habitat index.
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"OpenGameSession 0 0"});
    EXPECT_EQ(profile->adventuresStarted, 0);
    EXPECT_EQ(profile->score, 0);
    EXPECT_TRUE(profile->awards[3]) << "awards stay";
}

TEST_F(SelectGameFixture, ContinueOpensTheSavedHabitatAndANewGameWithoutOneAsksNothing)
{
    SaveGameIn(app.habitats.GetHabitatName(6));
    Press(Open()->mContinueButton);
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"OpenGameSession 1 6"});
    EXPECT_EQ(profile->score, 4200);
    EXPECT_EQ(menu->GetSelectGameMenu(), nullptr);
    app.Flush();

    app.screenCalls.clear();
    // Zeroing the count is enough to drop the saved game, though the habitat name stays set; the
    // new game button then opens the session at once.
    profile->adventuresStarted = 0;
    Press(Open()->mNewGameButton);
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"OpenGameSession 0 0"});
}

TEST_F(SelectGameFixture, TheScanLinesAreDrawnOnceWhileTheQuestionIsOpen)
{
    app.options.scanLines = true;
    SaveGameIn(app.habitats.GetHabitatName(1));
    SelectGameMenu* panel = Open();
    // Draws the panel and, if open, the question onto a fresh screen, so counts don't add up
    // between calls. A total of one in both states means the two never both draw the lines.
    const auto scanLineDraws = [&] {
        RecordingImage screen(800, 600);
        Quor::Graphics g(&screen);
        panel->DrawOverlay(&g);
        if (panel->mQuestion)
            panel->mQuestion->DrawOverlay(&g);
        return screen.CountDrawsOf(IMAGE_GAME_SCAN_LINES);
    };
    EXPECT_EQ(scanLineDraws(), 1);
    Press(panel->mNewGameButton);
    EXPECT_EQ(scanLineDraws(), 1);
}

TEST(SelectGameInTheProgram, StartANewAdventureOverASavedOneThroughTheQuestion)
{
    if (!screenkit::DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    screenkit::ScreenKit kit;
    kit.Boot();
    ASSERT_TRUE(kit.EnterMainMenu());
    // No profile was written before booting, so the program asks for a name first; the typed one
    // becomes the current profile.
    ASSERT_TRUE(kit.RunUntil([&] { return kit.IsOpen("PlayerNameEntry"); }, 20));
    kit.Settle();
    kit.Type("Ann");
    kit.Key(Quor::KEYCODE_RETURN);
    kit.Settle();
    PlayerProfile* profile = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Set before the panel opens, as its buttons are chosen from these values.
    profile->adventuresStarted = 1;
    profile->habitatName = kit.App().GetHabitats().GetHabitatName(3);

    kit.Click(kit.FindButton("BTN_START_ADVENTURE"));
    kit.Settle();
    ASSERT_TRUE(kit.IsOpen("SelectGameMenu"));
    EXPECT_NE(kit.FindButton("BTN_CONTINUEADV"), nullptr);
    kit.Click(kit.FindButton("BTN_STARTNEWGAME"));
    kit.Settle();
    ASSERT_TRUE(kit.IsOpen("AreYouSureMenu"));
    // The question covers the panel: its buttons take no click.
    kit.Click(kit.FindButton("BTN_CONTINUEADV"));
    EXPECT_TRUE(kit.App().sessionRequests.empty());
    kit.Click(kit.FindButton("BTN_YES"));
    // Fatal, because the lines below index the first request.
    ASSERT_EQ(kit.App().sessionRequests.size(), 1u);
    EXPECT_EQ(kit.App().sessionRequests[0].continueSaved, 0);
    EXPECT_EQ(kit.App().sessionRequests[0].habitatIndex, 0);
    EXPECT_FALSE(kit.IsOpen("SelectGameMenu"));
    EXPECT_FALSE(kit.IsOpen("AreYouSureMenu"));
    EXPECT_EQ(profile->adventuresStarted, 0);
}

}  // namespace

namespace {

TEST(SelectGameInTheProgram, ANewAdventureOpensTheRealSessionAndSetsTheMenuAside)
{
    if (!screenkit::DataSetBuilt())
        GTEST_SKIP() << "the data set is not built";
    screenkit::ScreenKit kit;
    // With a profile already in place, this test goes from the main menu to the start button
    // without entering a name.
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    // Here the request has to lead to a running game as well as being recorded, which the checks
    // at the end confirm.
    kit.App().forwardSessions = true;
    ASSERT_TRUE(kit.EnterMainMenu());
    kit.Click(kit.FindButton("BTN_START_ADVENTURE"));
    kit.Settle();
    ASSERT_EQ(kit.FindButton("BTN_CONTINUEADV"), nullptr) << "a new player has nothing to continue";
    kit.Click(kit.FindButton("BTN_STARTNEWGAME"));
    kit.Steps(5);
    ASSERT_EQ(kit.App().sessionRequests.size(), 1u);
    EXPECT_TRUE(kit.App().IsGameRunning());
    EXPECT_FALSE(kit.IsOpen("MainMenu"));
    EXPECT_TRUE(kit.Popups().empty());
}

}  // namespace
