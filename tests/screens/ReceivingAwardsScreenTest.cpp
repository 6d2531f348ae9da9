/*
 * Walks the ceremony that follows a finished habitat by clicking its continue button page by page,
 * then checks the mode, the recorded screen calls, the music, the drawn strings, the profile and
 * the score table. ReceivingAwardsScreenTest opens the screens on a fake application's widget
 * manager and keeps them in a list, from which its destructor frees them. One test clicks the back
 * button of an awards screen; the others call OnContinue or SpawnPlaque after the third press in
 * place of its closing. PlaqueSceneTest adds a running physics world, so that the plaque can swing
 * and land.
 */
#include "game/screens/ReceivingAwardsScreen.h"

#include <algorithm>

#include "BriscaPhysicsSDK.h"
#include "framework/audio/MusicInterface.h"
#include "game/play/GamePhysicsSetup.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/MainMenu.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/content/HabitatBuilder.h"
#include "tests/physics/WorldTestSupport.h"
#include "tests/screens/InLevelScreenTest.h"

namespace {

// Records the songs started; every song loads.
class RecordingMusic : public Quor::MusicInterface {
public:
    bool LoadMusic(int songId, const std::string& file) override
    {
        log.push_back("load " + std::to_string(songId) + " " + file);
        return true;
    }
    // The two unnamed arguments are not logged, and a song not limited to one play gets no suffix,
    // so "fade in 11" also says that once was false.
    void FadeIn(int songId, int, double, bool once) override
    {
        log.push_back("fade in " + std::to_string(songId) + (once ? " once" : ""));
    }
    void StopAllMusic() override { log.push_back("stop all"); }
    std::vector<std::string> log;
};

// Habitat numbers given to Open count from 1, while the application's calls and the profile count
// from 0.
class ReceivingAwardsScreenTest : public InLevelScreenTest {
protected:
    ReceivingAwardsScreenTest()
    {
        RecordingImages images;
        BuildHabitatDatabase(HabitatSources{app.strings, images, app.habitats});
        // The destructor's body runs before the members are destroyed, so the screens it deletes
        // can still reach this music.
        app.music = &music;
        // The level-complete menu closed the session before the ceremony opened.
        app.sessionPort = nullptr;
    }
    ~ReceivingAwardsScreenTest() override
    {
        // A screen may have left the manager already, as after PlaqueSceneTest's TearDown, so it
        // is removed only if still there.
        for (ReceivingAwardsScreen* screen : opened) {
            if (app.widgetManager.HasWidget(screen))
                app.widgetManager.RemoveWidget(screen);
            // Flushed before the delete, so that whatever the removal queued is dealt with while
            // the screen still exists.
            app.Flush();
            delete screen;
        }
    }

    // The fixture keeps ownership; a test may remove the screen from the manager but must not
    // delete it.
    ReceivingAwardsScreen* Open(int habitatNumber)
    {
        auto* screen = new ReceivingAwardsScreen(habitatNumber);
        app.widgetManager.AddWidget(screen);
        opened.push_back(screen);
        return screen;
    }

    RecordingMusic music;
    std::vector<ReceivingAwardsScreen*> opened;
};

}  // namespace

TEST_F(ReceivingAwardsScreenTest, PressesLeadThroughDialogueLetterAndAwardsToTheNextHabitatOrTheEnd)
{
    // c: the continue button; a: the back button of the awards screen the ceremony opened.
    struct Step {
        char action;
        // What GetMode returns after the step. 2 is AwardsShown, and 3 occurs only in the steps of
        // habitat 10.
        int mode;
        std::vector<std::string> calls;  // screen calls the step adds
    };
    struct Case {
        // Counts from 1. The calls count from 0, so habitat 6 shows awards 5 and then opens the
        // session of index 6, the seventh habitat.
        int habitat;
        std::vector<Step> steps;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {1,
         {{'c', 0, none},
          {'c', 1, none},
          {'c', 2, {"ShowAwardsScreen 0"}},
          {'a', 2, {"HideAwardsScreen", "HideReceivingAwardsScreen", "OpenGameSession 0 1"}}}},
        // The Desert's letter has a second page, so its awards come one press later.
        {6,
         {{'c', 0, none},
          {'c', 1, none},
          {'c', 1, none},
          {'c', 2, {"ShowAwardsScreen 5"}},
          {'a', 2, {"HideAwardsScreen", "HideReceivingAwardsScreen", "OpenGameSession 0 6"}}}},
        // The last habitat's award brings the plaque scene; its next press ends the game.
        {10,
         {{'c', 0, none},
          {'c', 1, none},
          {'c', 2, {"ShowAwardsScreen 9"}},
          {'a', 3, {"HideAwardsScreen"}},
          {'c', 3, {"HideReceivingAwardsScreen", "ReturnToMainMenu", "ShowCreditsMenu"}}}},
        // Beyond the registered habitats there is no next game.
        {11,
         {{'c', 0, none},
          {'c', 1, none},
          {'c', 2, {"ShowAwardsScreen 10"}},
          {'a', 2, {"HideAwardsScreen", "HideReceivingAwardsScreen", "ReturnToMainMenu"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "habitat " << c.habitat);
        app.screenCalls.clear();
        ReceivingAwardsScreen* screen = Open(c.habitat);
        // Each case points the application at its own ceremony before the awards screen's back
        // button is clicked.
        app.receivingAwards = screen;
        int step = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++step);
            // Marks the end of the log so that a step is compared with its own calls alone: the
            // last step of habitat 1 sees its three new entries, not the ShowAwardsScreen before
            // them.
            const size_t before = app.screenCalls.size();
            if (s.action == 'c') {
                Click(screen->GetContinueButton());
            } else {
                // The ceremony's request is only checked as a log entry, so the test builds the
                // awards screen itself, from the index counted from 0.
                auto* awards = new AwardsScreen(c.habitat - 1);
                awards->Resize(0, 0, 800, 600);
                app.widgetManager.AddWidget(awards);
                Click(awards->mBackButton);
                app.widgetManager.RemoveWidget(awards);
                app.Flush();
                delete awards;
            }
            EXPECT_EQ(screen->GetMode(), s.mode);
            EXPECT_EQ(
                std::vector<std::string>(app.screenCalls.begin() + static_cast<long>(before), app.screenCalls.end()),
                s.calls);
        }
        // The screen stays in the opened list until the fixture ends, but the next case must not
        // start with the application pointing at it.
        app.receivingAwards = nullptr;
    }
}

// Three presses bring habitat 2 to its awards, and OnContinue then opens the game of index 2, the
// third habitat. That index is also the one whose name the profile must hold.
TEST_F(ReceivingAwardsScreenTest, TheNextHabitatsGameStartsFromTheCarriedScore)
{
    app.carriedScore = 4200;
    ReceivingAwardsScreen* screen = Open(2);
    for (int i = 0; i < 3; ++i)
        Click(screen->GetContinueButton());
    // The fixture leaves this null, as no session exists during the ceremony; it is set just
    // before the call that hands the score over.
    app.sessionPort = &session;  // the session the next habitat opens
    screen->OnContinue();
    EXPECT_EQ(session.score, 4200);
    // The next habitat is where Continue picks the adventure up.
    EXPECT_EQ(Profile().habitatName, app.habitats.GetHabitatName(2));
}

// The press count staying at 3 shows that the click is dropped before it is counted, not merely
// that it opens nothing.
TEST_F(ReceivingAwardsScreenTest, AClickOnContinueUnderTheAwardsScreenDoesNothing)
{
    ReceivingAwardsScreen* screen = Open(3);
    for (int i = 0; i < 3; ++i)
        Click(screen->GetContinueButton());
    ASSERT_EQ(screen->GetMode(), ReceivingAwardsScreen::AwardsShown);
    const std::vector<std::string> calls = app.screenCalls;
    Click(screen->GetContinueButton());
    EXPECT_EQ(screen->GetPresses(), 3);
    EXPECT_EQ(app.screenCalls, calls);
}

TEST_F(ReceivingAwardsScreenTest, AfterTheLastHabitatTheProfileHasNothingLeftToContinueAndIsWritten)
{
    ReceivingAwardsScreen* screen = Open(10);
    for (int i = 0; i < 3; ++i)
        Click(screen->GetContinueButton());
    // Stands in for the awards screen's closing, which takes the tenth habitat to the plaque scene
    // and not to a next game.
    screen->SpawnPlaque();
    // A press before the plaque lands still ends the game.
    Click(screen->GetContinueButton());
    // This name marks a profile without a habitat to continue; 9 below is the index of the tenth
    // habitat. The single write shows that the earlier presses saved nothing.
    EXPECT_EQ(Profile().habitatName, "Invalid_uninitialized");
    EXPECT_EQ(Profile().finishedHabitat, 9);
    EXPECT_EQ(app.profileWrites, 1);
}

TEST_F(ReceivingAwardsScreenTest, TheAdventuresEndEntersItsScoreAndShowsItsRowOverTheMainMenu)
{
    auto* mainMenu = new MainMenu();
    mainMenu->Resize(0, 0, 800, 600);
    app.widgetManager.AddWidget(mainMenu);
    app.mainMenu = mainMenu;
    struct Case {
        int habitat;  // 10: after the plaque; 11: beyond the registered habitats
        int score;
        int row;  // -1: beats no row
    };
    // The default rows run from 550 down to 100. 273482 beats them all and takes row 0, 101 beats
    // only the last and takes row 9, and 100 merely equals the last, which is not enough to enter.
    for (const Case c : {Case{10, 273482, 0}, Case{11, 101, 9}, Case{10, 100, -1}}) {
        SCOPED_TRACE(testing::Message() << "habitat " << c.habitat << ", score " << c.score);
        app.highScores.GetList().SetDefaults();  // scores 550 down to 100
        // Closes the table the previous case opened; otherwise the last case, which expects none,
        // would find it.
        mainMenu->CloseHighScores();
        app.Flush();
        app.carriedScore = c.score;     // the adventure's score, which the ceremony keeps
        Profile().finishedHabitat = 9;  // the tenth habitat's index, as its report leaves it
        const int writes = app.highScoreWrites;
        ReceivingAwardsScreen* screen = Open(c.habitat);
        for (int i = 0; i < 3; ++i)
            Click(screen->GetContinueButton());
        // The awards screen closes: the plaque, whose landing the last press need not wait for.
        if (c.habitat == 10) {
            screen->SpawnPlaque();
            Click(screen->GetContinueButton());
        } else {
            screen->OnContinue();
        }

        // The table is written once per ending, even when the score enters no row.
        EXPECT_EQ(app.highScoreWrites, writes + 1);
        const std::vector<HighScoreEntry>& rows = app.highScores.GetList().rows;
        HighScoresDisplayWidget* table = mainMenu->GetHighScores();
        if (c.row < 0) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(rows.back().score, 100);
            continue;
        }
        EXPECT_EQ(rows[size_t(c.row)].name, "tester");
        EXPECT_EQ(rows[size_t(c.row)].value, 9);
        EXPECT_EQ(rows[size_t(c.row)].score, c.score);
        // The -2 matches no expected row, so a missing table fails the comparison instead of being
        // read through null.
        EXPECT_EQ(table ? table->mHighlightedRow : -2, c.row);
    }
    mainMenu->CloseHighScores();
    app.widgetManager.RemoveWidget(mainMenu);
    app.mainMenu = nullptr;
    // The application's pointer is cleared first, and the menu is then freed by the flush that
    // follows.
    app.DeferDelete(mainMenu);
    app.Flush();
}

TEST_F(ReceivingAwardsScreenTest, AQuitDuringTheLastCeremonyStillEntersTheScore)
{
    // The program ends on a page of the ceremony: only after the last habitat is the adventure
    // over, so only then does its score go into the table.
    for (const int habitat : {9, 10}) {
        SCOPED_TRACE(testing::Message() << "habitat " << habitat);
        app.highScores.GetList().SetDefaults();  // scores 550 down to 100
        app.carriedScore = 273482;
        ReceivingAwardsScreen* screen = Open(habitat);
        Click(screen->GetContinueButton());
        // Called after a single press, so the score has to be entered without the rest of the
        // pages being seen.
        screen->KeepAwardAtExit();
        const HighScoreEntry& best = app.highScores.GetList().rows.front();
        // After habitat 9 the best row is still the default 550; after habitat 10 it is the
        // carried score. The award is kept in both cases, at index 8 or 9.
        EXPECT_EQ(best.score, habitat == 10 ? 273482 : 550);
        EXPECT_TRUE(Profile().awards[size_t(habitat - 1)]);
    }
}

// The first press only turns to the answer and leaves the music alone; the second brings the
// letter and with it the other song.
TEST_F(ReceivingAwardsScreenTest, TheFlightSongPlaysFromTheStartAndTheSuccessSongOnceWithTheLetter)
{
    ReceivingAwardsScreen* screen = Open(4);
    EXPECT_EQ(music.log, (std::vector<std::string>{"stop all", "load 11 music/fly_orchestra.ogg", "fade in 11"}));
    EXPECT_EQ(app.currentSong, 11);
    music.log.clear();
    Click(screen->GetContinueButton());
    EXPECT_TRUE(music.log.empty());
    Click(screen->GetContinueButton());
    EXPECT_EQ(music.log, (std::vector<std::string>{"stop all", "load 14 music/success.ogg", "fade in 14 once"}));
    EXPECT_EQ(app.currentSong, 14);
}

TEST_F(ReceivingAwardsScreenTest, EachPressShowsItsPageOfTheCallOrTheLetter)
{
    app.strings.texts = {{"STORY_AUGUST_HELLO", "hello"},
                         {"STORY_JANE_ANSWERS", "answer"},
                         {"STORY_WAPO_LETTER_PART_ONE", "dear"},
                         {"STORY_WAPO_LETTER_EUROPE_DONE", "europe"},
                         {"STORY_WAPO_LETTER_DESERT_DONE", "desert"},
                         {"STORY_WAPO_LETTER_DESERT_DONE_1", "desert1"},
                         {"STORY_WAPO_LETTER_DESERT_DONE_2", "desert2"},
                         {"STORY_JASON_BUSTED_NEWS", "busted"}};
    struct Case {
        int habitat;
        int presses;
        bool plaque;
        std::vector<std::string> texts;
    };
    // Three presses show nothing for habitat 5 but a second letter page for habitat 6, whose
    // awards come only with the fourth.
    const Case cases[] = {
        {5, 0, false, {"hello"}},          {5, 1, false, {"answer"}},
        {5, 2, false, {"dear", "europe"}}, {5, 3, false, {}},  // the awards screen covers it
        {6, 2, false, {"dear", "desert"}}, {6, 3, false, {"desert1", "desert2"}},
        {10, 3, true, {"busted"}},
    };
    for (const Case& c : cases) {
        ReceivingAwardsScreen* screen = Open(c.habitat);
        for (int i = 0; i < c.presses; ++i)
            Click(screen->GetContinueButton());
        if (c.plaque)
            screen->SpawnPlaque();
        RecordingImage target(800, 600);
        Quor::Graphics g(&target);
        // Forgets the strings drawn before, so that just this one call of DrawOverlay is compared.
        story.mDrawn.clear();
        screen->DrawOverlay(&g);
        EXPECT_EQ(TakeDrawn(story), c.texts) << "habitat " << c.habitat << ", presses " << c.presses;
    }
}

namespace {

// The plaque scene in a real physics world configured as the game configures it.
class PlaqueSceneTest : public ReceivingAwardsScreenTest {
protected:
    void SetUp() override
    {
        // The world must exist before it is configured. If it cannot be created, the assertion
        // leaves SetUp and the test body does not run.
        ASSERT_NE(BriscaPHX2D::bscCreateBriscaSDK(), nullptr);
        ConfigureGamePhysics();
        // Two different made-up ids let Sounds tell landing from swinging; TearDown sets both back
        // to 0.
        SOUND_LOCK_BANANA = 71;
        SOUND_SWING = 72;
    }
    void TearDown() override
    {
        // Removing a screen destroys a plaque that still swings, so this has to come before the
        // physics world goes. The fixture's destructor, which runs later, then only has to delete
        // the screens.
        for (ReceivingAwardsScreen* screen : opened)
            if (app.widgetManager.HasWidget(screen))
                app.widgetManager.RemoveWidget(screen);
        BriscaPHX2D::bscDestroyBriscaSDK();
        SOUND_LOCK_BANANA = SOUND_SWING = 0;
    }

    // One update and one drawn frame as the application runs them.
    void Frame()
    {
        // The world moves first, so the widgets update from the positions of this same frame.
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
        app.widgetManager.RunFrameUpdate();
        app.widgetManager.RunFrameUpdateSmooth(1.0f);
        app.Flush();
    }

    int Sounds(int id) const { return static_cast<int>(std::count(app.sounds.begin(), app.sounds.end(), id)); }

    BriscaPHX2D::SettingsGuard settingsGuard;
};

}  // namespace

TEST_F(PlaqueSceneTest, ThePlaqueLandsOnceAndGoesTheNextFrameInSlowMotion)
{
    ReceivingAwardsScreen* screen = Open(10);
    screen->SpawnPlaque();
    FeatureCarrier* plaque = screen->GetPlaque();
    ASSERT_NE(plaque, nullptr);
    EXPECT_TRUE(app.widgetManager.HasWidget(plaque));
    EXPECT_EQ(Sounds(72), 1);

    int frames = 0;
    // The smooth update is left out here because it is what takes the landed plaque away; without
    // it the landing can be seen first. The limit of 3000 ends the loop if the plaque never lands.
    while (!screen->HasPlaqueLanded() && frames < 3000) {
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
        app.widgetManager.RunFrameUpdate();
        ++frames;
    }
    ASSERT_TRUE(screen->HasPlaqueLanded());
    EXPECT_EQ(Sounds(71), 1);
    EXPECT_EQ(screen->GetPlaque(), plaque);  // still there until the next frame

    // One smooth update removes the plaque from both the screen and the manager and leaves the
    // physics step at half speed.
    app.widgetManager.RunFrameUpdateSmooth(1.0f);
    EXPECT_EQ(screen->GetPlaque(), nullptr);
    EXPECT_TRUE(ChildrenOfKind<FeatureCarrier>(app.widgetManager).empty());
    EXPECT_FLOAT_EQ(app.physicsStep, 0.5f);
    // Twenty more full frames must not play the landing sound again.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(Sounds(71), 1);
}

TEST_F(PlaqueSceneTest, APlaqueStillSwingingIsDestroyedWithTheScreen)
{
    ReceivingAwardsScreen* screen = Open(10);
    screen->SpawnPlaque();
    // Five frames leave the plaque in the air, which the assertion below confirms before the
    // screen is removed.
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_NE(screen->GetPlaque(), nullptr);
    app.widgetManager.RemoveWidget(screen);
    EXPECT_EQ(screen->GetPlaque(), nullptr);
    EXPECT_TRUE(ChildrenOfKind<FeatureCarrier>(app.widgetManager).empty());
    // Steps the world without the plaque, which would fail here if the world still used anything
    // freed with it.
    for (int i = 0; i < 5; ++i)
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
}
