/*
 * Drives the level's report card by hand, one Update at a time, and checks its phases, sounds,
 * drawing and the hand-over when Done is pressed. The card counts four lines one after another,
 * slides a signature in, then brings the Done button with a stamp sound. Each test opens a menu
 * through the fixture and must give it back with Close. Sounds, session calls and screen calls are
 * read from the fixture's recorders, so expected values depend on the exact number of updates run
 * before.
 */
#include "game/screens/LevelCompleteMenu.h"

#include <algorithm>

#include "tests/screens/InLevelScreenTest.h"

namespace {

SessionStats Stats(int species, int combos, int biggest, int miniGame)
{
    SessionStats s;
    s.speciesCollected = species;
    s.combosCreated = combos;
    s.biggestCombo = biggest;
    s.miniGameScore = miniGame;
    return s;
}

class LevelCompleteMenuTest : public InLevelScreenTest {
protected:
    LevelCompleteMenuTest()
    {
        // Two distinct ids let the tests tell the counting sound from the stamp in app.sounds.
        // They are globals, so the destructor sets them back to 0.
        SOUND_NUMBER_COUNTING = 61;
        SOUND_STAMP_DRY = 62;
    }
    ~LevelCompleteMenuTest() override { SOUND_NUMBER_COUNTING = SOUND_STAMP_DRY = 0; }

    LevelCompleteMenu* Open(const SessionStats& stats)
    {
        auto* menu = new LevelCompleteMenu(stats);
        // Centred on an 800 x 600 screen; the button and signature positions expected below follow
        // from this size.
        menu->Resize(120, 40, 560, 520);
        app.widgetManager.AddWidget(menu);
        return menu;
    }
    void Close(LevelCompleteMenu* menu)
    {
        // A test may have taken the menu out itself, so Close removes it just when it is still
        // there, and deletes it in either case.
        if (app.widgetManager.HasWidget(menu))
            app.widgetManager.RemoveWidget(menu);
        app.Flush();
        delete menu;
    }
    int Sounds(int id) const { return static_cast<int>(std::count(app.sounds.begin(), app.sounds.end(), id)); }
};

}  // namespace

TEST_F(LevelCompleteMenuTest, EachLineCountsInItsOwnStepsAndSoundsOnItsMultiples)
{
    struct Case {
        const char* what;
        SessionStats stats;
        int updatesToSign;  // updates until the signature phase
        int countingSounds;
    };
    // Species count in steps of 5, so 23 takes five updates (to 25) and each empty line one more.
    // In the last case the points are 100, 1000, 100 and 520, counted in 20, 10, 20 and 6 updates.
    const Case cases[] = {
        {"nothing to count: one silent update per line", Stats(0, 0, 0, 0), 4, 0},
        {"23 species pass 25 without reaching 50", Stats(23, 0, 0, 0), 5 + 3, 0},
        {"3 combos are done at 100", Stats(0, 3, 0, 0), 4, 0},
        {"every line sounds on its multiples", Stats(100, 200, 2, 260), 20 + 10 + 20 + 6, 2 + 2 + 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all cases, so sounds of the case before must go.
        app.sounds.clear();
        LevelCompleteMenu* menu = Open(c.stats);
        int updates = 0;
        // The limit turns a menu that never reaches the signature into a failed count instead of
        // an endless loop.
        while (menu->GetPhase() != LevelCompleteMenu::SigningIn && updates < 1000) {
            menu->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.updatesToSign);
        EXPECT_EQ(Sounds(61), c.countingSounds);
        // The running count may overshoot (25 for 23 points), but a finished line must show its
        // exact points.
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(menu->ShownValue(line), menu->LinePoints(line));
        Close(menu);
    }
}

TEST_F(LevelCompleteMenuTest, ALineShowsItsRunningCountThenItsPointsAndLaterLinesWait)
{
    LevelCompleteMenu* menu = Open(Stats(23, 3, 0, 0));
    // The line being counted starts at 0, while -1 marks a line whose turn has not come.
    EXPECT_EQ(menu->ShownValue(0), 0);
    EXPECT_EQ(menu->ShownValue(1), -1);
    menu->Update();
    menu->Update();
    EXPECT_EQ(menu->ShownValue(0), 10);
    // Five updates in all bring the count to 25, past the 23 points, which ends the line and
    // starts the next at 0.
    for (int i = 0; i < 3; ++i)
        menu->Update();
    EXPECT_EQ(menu->GetPhase(), LevelCompleteMenu::CountingCombos);
    EXPECT_EQ(menu->ShownValue(0), 23);
    EXPECT_EQ(menu->ShownValue(1), 0);
    EXPECT_EQ(menu->ShownValue(3), -1);
    Close(menu);
}

TEST_F(LevelCompleteMenuTest, TheSignatureSlidesFor76UpdatesThenTheDoneButtonComesWithTheStamp)
{
    LevelCompleteMenu* menu = Open(Stats(0, 0, 0, 0));
    // With nothing to count, each of the four lines takes one update.
    for (int i = 0; i < 4; ++i)
        menu->Update();
    ASSERT_EQ(menu->GetPhase(), LevelCompleteMenu::SigningIn);
    // One short of the 76, to pin the exact update on which the slide ends.
    for (int i = 0; i < 75; ++i)
        menu->Update();
    EXPECT_EQ(menu->GetPhase(), LevelCompleteMenu::SigningIn);
    menu->Update();
    EXPECT_EQ(menu->GetPhase(), LevelCompleteMenu::ShowingDone);
    // The phase changes one update before the button exists; the next update creates it and sounds
    // the stamp.
    EXPECT_EQ(menu->GetDoneButton(), nullptr);
    menu->Update();
    EXPECT_EQ(menu->GetPhase(), LevelCompleteMenu::Finished);
    MenuItem* done = menu->GetDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(app.widgetManager.HasWidget(done));
    EXPECT_EQ(done->mOverlayPriority, 110);
    // Comes to (192, 480), relative to the menu's own corner across but not down.
    EXPECT_EQ(std::make_pair(done->mX, done->mY), std::make_pair(120 + (560 - 176) / 2 - 120, 40 + 520 - 80));
    EXPECT_EQ(Sounds(62), 1);
    // Further updates must neither stamp again nor make a second button.
    for (int i = 0; i < 10; ++i)
        menu->Update();
    EXPECT_EQ(Sounds(62), 1);
    EXPECT_EQ(menu->GetDoneButton(), done);

    // Taking the menu out must take its button along; Close then finds the menu already gone and
    // just deletes it.
    app.widgetManager.RemoveWidget(menu);
    EXPECT_FALSE(app.widgetManager.HasWidget(done));
    Close(menu);
}

TEST_F(LevelCompleteMenuTest, NothingCountsBelowFullAlpha)
{
    LevelCompleteMenu* menu = Open(Stats(0, 0, 0, 0));
    // Just under 255. At full alpha four of these ten updates would have finished the counting.
    menu->mAlpha = 254.9f;
    for (int i = 0; i < 10; ++i)
        menu->Update();
    EXPECT_EQ(menu->GetPhase(), LevelCompleteMenu::CountingSpecies);
    EXPECT_EQ(menu->GetCounter(), 0);
    Close(menu);
}

TEST_F(LevelCompleteMenuTest, DonePaysTheTotalKeepsTheStatsCarriesTheScoreAndOpensTheCeremony)
{
    const SessionStats stats = Stats(23, 7, 4, 150);
    session.stats = stats;
    session.habitatIndex = 3;
    session.score = 1000;
    LevelCompleteMenu* menu = Open(stats);
    while (menu->GetPhase() != LevelCompleteMenu::Finished)
        menu->Update();
    // The rates are 1, 5, 50 and 2 points: 23 x 1, 7 x 5, 4 x 50 and 150 x 2, together 558.
    EXPECT_EQ(menu->TotalPoints(), 23 + 35 + 200 + 300);

    Click(menu->GetDoneButton());
    // The menu closes first, then each line is paid on its own, in the order of the report.
    // Session calls and screen calls are recorded apart, so their order relative to each other is
    // not checked.
    EXPECT_EQ(session.calls, (std::vector<std::string>{"CloseLevelCompleteMenu", "AddScore 23", "AddScore 35",
                                                       "AddScore 200", "AddScore 300"}));
    EXPECT_EQ(session.score, 1000 + menu->TotalPoints());
    EXPECT_EQ(app.carriedScore, 1000 + menu->TotalPoints());
    EXPECT_EQ(Profile().stats.combosCreated, 7);
    EXPECT_EQ(Profile().stats.speciesCollected, 23);
    // Habitat index 3 counts from zero, so it is kept, and passed to the ceremony, as 4.
    EXPECT_EQ(Profile().finishedHabitat, 4);
    EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"CloseGameSession", "ShowReceivingAwardsScreen 4"}));

    // Handed in once: without a session a second press does nothing.
    menu->OnDone();
    EXPECT_EQ(app.screenCalls.size(), 2u);
    Close(menu);
}

TEST_F(LevelCompleteMenuTest, TheReportShowsEachLineWithPointsItsRateAndPointsThenTheTotal)
{
    KnowIds({"LABEL_SCIREPORT", "LABEL_SPECIESCOLLECTED", "LABEL_COMBOSCREATES", "LABEL_BIGGESTCOMBO",
             "LABEL_MINIGAMESCORE", "LABEL_TOTALBONUS", "LBL_SIGNATURE"});
    LevelCompleteMenu* menu = Open(Stats(23, 0, 4, 150));
    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);

    // Below full alpha only the card and its title.
    menu->mAlpha = 200.0f;
    menu->DrawOverlay(&g);
    EXPECT_EQ(TakeDrawn(resources.labels), std::vector<std::string>{"LABEL_SCIREPORT"});

    // Full alpha must come before the loop: below it Update counts nothing and the loop would
    // never end.
    menu->mAlpha = 255.0f;
    while (menu->GetPhase() != LevelCompleteMenu::Finished)
        menu->Update();
    // The total is 23 + 200 + 300 = 523.
    menu->DrawOverlay(&g);
    // The combos line has no points: it is left out.
    EXPECT_EQ(TakeDrawn(resources.labels),
              (std::vector<std::string>{"LABEL_SCIREPORT", "LABEL_SPECIESCOLLECTED", "23 x 1", "23 pts",
                                        "LABEL_BIGGESTCOMBO", "4 x 50", "200 pts", "LABEL_MINIGAMESCORE", "150 x 2",
                                        "300 pts", "LABEL_TOTALBONUS", "523 pts", "LBL_SIGNATURE"}));
    Close(menu);
}

TEST_F(LevelCompleteMenuTest, TheSlidingSignatureShowsOnlyOnTheCardsFace)
{
    RecordingImage card{560, 520}, signature{160, 60};
    Quor::Image* const oldCard = IMAGE_GAME_SCORE_CARD;
    Quor::Image* const oldSignature = IMAGE_GAME_JANE_SIGNITURE;
    // The globals point at local pictures of known size for this test, so they must be put back
    // before it ends.
    IMAGE_GAME_SCORE_CARD = &card;
    IMAGE_GAME_JANE_SIGNITURE = &signature;
    LevelCompleteMenu* menu = Open(Stats(0, 0, 0, 0));
    while (menu->GetPhase() != LevelCompleteMenu::SigningIn)
        menu->Update();
    const int rim = LevelCompleteMenu::kCardRim;
    int partly = 0;
    DrawCall last;
    // Draws before each update and once more after the last, so it sees both the start of the
    // slide and the signature at rest.
    for (int update = 0; update <= LevelCompleteMenu::kSignatureUpdates; ++update) {
        SCOPED_TRACE(update);
        // A fresh screen each time, so that a draw is examined once.
        RecordingImage screen(800, 600);
        Quor::Graphics g(&screen);
        menu->DrawOverlay(&g);
        for (const DrawCall& call : screen.mCalls) {
            if (call.source != &signature)
                continue;
            // In the card's own coordinates: x1, y1 is where the drawn part starts.
            EXPECT_GE(call.x1, rim);
            EXPECT_GE(call.y1, rim);
            EXPECT_LE(call.x1 + call.src.mWidth, 560 - rim);
            EXPECT_LE(call.y1 + call.src.mHeight, 520 - rim);
            // Counts the draws cut in width or height. Without at least one, the limits above
            // could hold simply because the signature never crossed the rim.
            partly += call.src.mWidth < 160 || call.src.mHeight < 60;
            last = call;
        }
        menu->Update();
    }
    EXPECT_GT(partly, 0) << "it comes in over the card's edge";
    // At its place the whole signature shows.
    EXPECT_EQ(last.src, Quor::Rect(0, 0, 160, 60));
    // At rest it lies at (320, 390) on the card.
    EXPECT_EQ(std::make_pair(last.x1, last.y1), std::make_pair(560.0 - 60 - 180, 520.0 - 130));
    Close(menu);
    IMAGE_GAME_SCORE_CARD = oldCard;
    IMAGE_GAME_JANE_SIGNITURE = oldSignature;
}
