/*
 * Opens awards screens over fake services and checks what opening marks in the profile, where the
 * progress numbers come from, how icons and tooltips are drawn and who gets control back. The
 * fixture binds images and fonts, adds a profile and attaches screens on request; a screen brings
 * its back button and cells into the widget tree and takes them out when it leaves. Removed
 * children wait in the deferred list until the flush. The closing test goes through the running
 * program instead of the fakes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/AwardCatalogue.h"
#include "game/screens/AwardInfo.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "tests/game/FakeGameServices.h"
#include "tests/game/FakeSessionPort.h"
#include "tests/game/ScreenFakes.h"
#include "tests/screens/AwardIcons.h"
#include "tests/screens/ScreenKit.h"

namespace {

// Members are destroyed after the destructor body, in reverse order, so the screens are gone
// before the services, icons and fonts they use.
struct AwardsFixture : ::testing::Test {
    AwardsFixture()
    {
        app.profiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
        app.strings.texts["LBL_AWARDS_STATUS"] = "Status";
        app.strings.texts["LBL_AWARDS_STATUS_NOT_EARNED"] = "Not yet";
        app.strings.texts["LBL_AWARD_COMBOFREAK"] = "Freak";
    }
    // Dereferences the current profile, so it must not be called once that profile has been
    // deleted.
    PlayerProfile& Profile() { return *app.profiles.GetCurrentProfile(); }
    // Attaches the screen as the application does, with its back button and cells.
    AwardsScreen* Open(int awardId)
    {
        auto* screen = new AwardsScreen(awardId);
        screen->Resize(0, 0, 800, 600);
        app.widgetManager.AddWidget(screen);
        // The fixture owns the screen from here on; a test may remove it from the tree but must
        // not delete it.
        opened.push_back(screen);
        return screen;
    }
    ~AwardsFixture() override
    {
        // Removal comes before deletion so that the screen can still hand over its button and
        // cells; the flush afterwards clears what was queued.
        for (AwardsScreen* screen : opened) {
            app.widgetManager.RemoveWidget(screen);
            delete screen;
        }
        app.Flush();
    }

    BoundScreenResources bound;
    BoundAwardIcons icons;
    FakeGameServices app;
    FakeSessionPort session;
    std::vector<AwardsScreen*> opened;
};

// The colour the icon of an award was drawn in.
Quor::Color IconColor(AwardsScreen& screen, BoundAwardIcons& icons, int award)
{
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    screen.DrawOverlay(&g);
    for (const DrawCall& call : dest.mCalls)
        if (call.source == &icons.icons[award])
            return call.color;
    // The ASSERT macros need a void function, so a missing icon is recorded as a failure and a
    // default colour is returned.
    ADD_FAILURE() << "award " << award << " not drawn";
    return {};
}

}  // namespace

TEST_F(AwardsFixture, OpeningForAnAwardEarnsItAndOnlyIt)
{
    struct Case {
        int opened;
        int marked;  // -1: none
    };
    // A stat award, the lowest habitat award, plain browsing, and the first id past the end, which
    // is treated like browsing.
    for (const Case& c : {Case{12, 12}, Case{0, 0}, Case{-1, -1}, Case{20, -1}}) {
        SCOPED_TRACE(c.opened);
        // One profile serves all cases, so the mark left by the previous one has to go.
        Profile().awards = {};
        // Never attached to the tree: the constructor alone does the marking.
        AwardsScreen screen(c.opened);
        // With -1 expected no id matches, so every award must still be unearned.
        for (int id = 0; id < kAwardCount; ++id)
            EXPECT_EQ(Profile().awards[id], id == c.marked) << id;
        EXPECT_EQ(screen.GetNewAward(), c.marked);
    }

    app.profiles.DeleteProfile(0);  // no current profile: nothing to mark, nothing breaks
    AwardsScreen screen(3);
    EXPECT_EQ(screen.mAwardCells.size(), static_cast<size_t>(kAwardCount));
}

TEST_F(AwardsFixture, ProgressComesFromThePlayWhenANewAwardIsShownElseFromTheProfile)
{
    Profile().stats.combosCreated = 120;
    Profile().stats.miniGamesWon = 1;
    // Session and profile hold different numbers, so each value betrays its source.
    session.stats.combosCreated = 640;
    session.stats.miniGamesWon = 3;
    struct Case {
        int opened;
        bool sessionRuns;
        int combos, miniGames;
    };
    // Only a new award together with a running session reads the session (640 and 3). Browsing
    // during play, or a new award without a session, falls back to the profile (120 and 1).
    for (const Case& c : {Case{10, true, 640, 3}, Case{-1, true, 120, 1}, Case{10, false, 120, 1}}) {
        SCOPED_TRACE(std::to_string(c.opened) + (c.sessionRuns ? " with a session" : " without"));
        app.sessionPort = c.sessionRuns ? &session : nullptr;
        AwardsScreen screen(c.opened);
        const auto& cells = screen.mAwardCells;
        EXPECT_EQ(cells[10]->mProgressValue, c.combos);
        EXPECT_EQ(cells[10]->mProgressTarget, 500);
        // Awards 10 and 11 share the combo counter and differ in target. The value is not capped:
        // 640 stands against a target of 500.
        EXPECT_EQ(cells[11]->mProgressValue, c.combos);
        EXPECT_EQ(cells[11]->mProgressTarget, 2000);
        EXPECT_EQ(cells[19]->mProgressValue, c.miniGames);
        EXPECT_EQ(cells[19]->mProgressTarget, 3);
        EXPECT_EQ(cells[4]->mProgressTarget, -1);  // a habitat award has none
    }
}

TEST_F(AwardsFixture, CellsStandOnTheirIconsAndGoWithTheScreen)
{
    AwardsScreen* screen = Open(-1);
    ASSERT_NE(screen->mBackButton, nullptr);
    EXPECT_EQ(screen->mBackButton->mX, 60);
    EXPECT_EQ(screen->mBackButton->mY, 540);
    EXPECT_LE(screen->mBackButton->mFacing, 0.0f);
    struct Case {
        int award;
        int x, y;              // the cell
        float panelX, panelY;  // its tooltip
    };
    // The tooltip normally stands 97 right of its cell and 50 below its top, as 88 + 97 = 185. In
    // the last column it moves to 153 left, since 621 + 97 plus the 240 wide paper would pass the
    // 800 wide screen. In the lower rows it stands 75 above: 420 - 75 = 345 for award 13.
    for (const Case& c : {Case{0, 88, 30, 185, 80}, Case{4, 621, 30, 468, 80}, Case{5, 88, 150, 185, 200},
                          Case{7, 88, 390, 185, 315}, Case{13, 363, 420, 460, 345}, Case{19, 621, 390, 468, 315}}) {
        SCOPED_TRACE(c.award);
        AwardInfo* cell = screen->mAwardCells[c.award];
        EXPECT_TRUE(app.widgetManager.HasWidget(cell));
        EXPECT_EQ(cell->mX, c.x);
        EXPECT_EQ(cell->mY, c.y);
        EXPECT_EQ(cell->mWidth, 90);
        EXPECT_EQ(cell->mHeight, 80);
        EXPECT_FLOAT_EQ(cell->mPanelX, c.panelX);
        EXPECT_FLOAT_EQ(cell->mPanelY, c.panelY);
    }

    // A copy, because the screen empties its own list on leaving the tree.
    const std::vector<AwardInfo*> cells = screen->mAwardCells;
    // The fixture's destructor removes this screen once more, so a second removal has to do no
    // harm.
    app.widgetManager.RemoveWidget(screen);
    for (AwardInfo* cell : cells)
        EXPECT_FALSE(app.widgetManager.HasWidget(cell));
    EXPECT_TRUE(screen->mAwardCells.empty());
    EXPECT_EQ(app.deferred.size(), cells.size() + 1);  // the cells and the back button
}

TEST_F(AwardsFixture, TheNewAwardPulsesThreeTimesThenStaysWhite)
{
    AwardsScreen* screen = Open(16);
    // Marked after the screen was opened and still drawn white below, so the icons follow the
    // profile at drawing time.
    Profile().awards[3] = true;
    EXPECT_EQ(IconColor(*screen, icons, 16), Quor::Color(255, 255, 255, 255));
    EXPECT_EQ(IconColor(*screen, icons, 3), Quor::Color(255, 255, 255, 255));
    EXPECT_EQ(IconColor(*screen, icons, 4), Quor::Color(64, 64, 64, 255));  // not earned: grey

    // 32 frames down to nothing, 32 up again: three dips take 160 frames, whatever the steps.
    screen->UpdateSmooth(5.0f);
    EXPECT_EQ(IconColor(*screen, icons, 16), Quor::Color(255, 255, 255, 247));
    for (int frame = 2; frame <= 32; ++frame)
        screen->UpdateSmooth(1.0f);
    EXPECT_EQ(screen->mPulseCount, 1);
    // 32 steps of 8 make 256, one more than 255, so alpha has to stop at 0 and not wrap round.
    EXPECT_EQ(IconColor(*screen, icons, 16).mAlpha, 0);
    for (int frame = 33; frame < 160; ++frame)
        screen->UpdateSmooth(1.0f);
    EXPECT_EQ(screen->mPulseCount, 2);
    // Frame 159 is 31 steps into the third dip: 255 - 31 * 8 = 7. A dip is counted at its lowest
    // point, so the count is still 2.
    EXPECT_EQ(IconColor(*screen, icons, 16).mAlpha, 7);
    screen->UpdateSmooth(1.0f);
    EXPECT_EQ(screen->mPulseCount, 3);
    // The third low point ends the pulse at once: the icon jumps back to full white instead of
    // rising again.
    EXPECT_EQ(IconColor(*screen, icons, 16), Quor::Color(255, 255, 255, 255));

    // The first screen has already earned award 16, so it is white here, and without a new award
    // it stays so.
    AwardsScreen* browsing = Open(-1);  // nothing pulses
    browsing->UpdateSmooth(1.0f);
    EXPECT_EQ(IconColor(*browsing, icons, 16), Quor::Color(255, 255, 255, 255));
}

TEST_F(AwardsFixture, TooltipTellsTheStatusAndTicksWhatIsReached)
{
    struct Case {
        const char* what;
        int award;
        int value, target;
        bool earned;
        std::string status;
        bool tick;
    };
    // A target of -1 means there is no counter. Those rows guard against a plain value >= target
    // test, which -1 and -1 would pass, giving an unearned habitat award a tick. With a counter,
    // reaching the target is enough for the tick, and the numbers disappear; the progress text
    // ends in a space.
    const Case cases[] = {
        {"habitat not earned", 2, -1, -1, false, "Not yet", false},
        {"habitat earned", 2, -1, -1, true, "Status", true},
        {"on the way", 10, 499, 500, false, "Status : 499 / 500 ", false},
        {"reached, not yet earned", 10, 500, 500, false, "Status", true},
        {"beyond, earned", 10, 900, 500, true, "Status", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, because rows share award ids and the cell takes the earned state
        // from the profile.
        Profile().awards[c.award] = c.earned;
        AwardInfo cell(c.award, "Name", "Text", 185, 80, c.value, c.target);
        EXPECT_EQ(cell.StatusText(), c.status);
        EXPECT_EQ(cell.ShowsTick(), c.tick);
    }
}

TEST_F(AwardsFixture, TooltipShowsOnlyUnderTheMouseAtItsPanelPoint)
{
    AwardsScreen* screen = Open(-1);
    AwardInfo* cell = screen->mAwardCells[10];  // at (223, 414), paper at (320, 339)
    // Above the target of 500 while the profile still lacks the award, so the tick and the plain
    // status come from the counter.
    cell->mProgressValue = 600;

    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    g.Translate(cell->mX, cell->mY);  // as the manager draws the cell
    cell->DrawOverlay(&g);
    EXPECT_TRUE(dest.mCalls.empty());

    cell->mIsOver = true;
    cell->DrawOverlay(&g);
    ASSERT_EQ(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].source, &icons.paper);
    // Scaled by 1.2 from its corner (the scaled half width lands a hair short of 120).
    EXPECT_NEAR(dest.mCalls[0].rect.mX, 320, 1);
    EXPECT_EQ(dest.mCalls[0].rect.mY, 339);
    // The 200 x 150 paper times 1.2 gives 240 x 180.
    EXPECT_EQ(dest.mCalls[0].rect.mWidth, 240);
    EXPECT_EQ(dest.mCalls[0].rect.mHeight, 180);
    EXPECT_EQ(dest.mCalls[1].source, &icons.tick);
    // The 32 x 32 tick is halved to 16 x 16 about its centre, so its corner is 395 - 8 = 387 and
    // 499 - 8 = 491.
    EXPECT_EQ(dest.mCalls[1].rect, Quor::Rect(387, 491, 16, 16));  // half size about (395, 499)

    const auto& drawn = icons.story.mDrawn;
    // Only the first and last lines are checked exactly; how many the description takes between
    // them is left open.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn.front().text, "Freak");
    EXPECT_EQ(drawn.front().x, 335 - 223);  // the font is handed the cell's own coordinates
    EXPECT_EQ(drawn.front().color, Quor::Color(0, 0, 200));
    EXPECT_EQ(drawn.back().text, "Status");
    EXPECT_EQ(drawn.back().color, Quor::Color(0, 150, 0));
}

TEST_F(AwardsFixture, BackHandsControlToWhoeverOpenedTheScreen)
{
    struct Case {
        const char* what;
        int award;
        bool sessionRuns;
        bool ceremonyOpen;
        std::vector<std::string> sessionCalls;
        int ceremonyPresses;  // after the hand-back
        int ceremonyMode;
    };
    // A session is told to close the transition only when a new award was shown and no ceremony is
    // open. An open ceremony goes first: award 3 presses it on by one, while award 9 switches it
    // to the plaque scene without a press.
    const Case cases[] = {
        {"new award in play", 14, true, false, {"CloseNewAwardTransition"}, 0, ReceivingAwardsScreen::Dialogue},
        {"browsing from the menu", -1, false, false, {}, 0, ReceivingAwardsScreen::Dialogue},
        {"browsing, a session set aside", -1, true, false, {}, 0, ReceivingAwardsScreen::Dialogue},
        // The ceremony goes on, and play is not resumed under it.
        {"habitat award at the ceremony", 3, true, true, {}, 1, ReceivingAwardsScreen::Dialogue},
        {"last habitat's award", 9, false, true, {}, 0, ReceivingAwardsScreen::PlaqueScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes keep their records from case to case, and the expected lists hold one case
        // only.
        session.calls.clear();
        app.screenCalls.clear();
        app.sessionPort = c.sessionRuns ? &session : nullptr;
        ReceivingAwardsScreen ceremony(10);
        app.receivingAwards = c.ceremonyOpen ? &ceremony : nullptr;
        AwardsScreen* screen = Open(c.award);
        // The action runs on the press itself. Calling the button directly also avoids hit testing
        // among the screens still open from earlier cases.
        screen->mBackButton->MouseDown(1, 1, 1);
        EXPECT_EQ(session.calls, c.sessionCalls);
        EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"HideAwardsScreen"}));
        EXPECT_EQ(ceremony.GetPresses(), c.ceremonyPresses);
        EXPECT_EQ(ceremony.GetMode(), c.ceremonyMode);
        // The ceremony is a local of this pass, so the pointer must be cleared before it goes out
        // of scope.
        app.receivingAwards = nullptr;
    }
}

TEST_F(AwardsFixture, NothingUnderTheScreenCanBeClicked)
{
    int clicks = 0;
    auto* under = new MenuItem();
    under->Resize(300, 300, 100, 40);
    under->mAction = [&clicks] { ++clicks; };
    app.widgetManager.AddWidget(under);
    app.widgetManager.MouseMove(320, 310);
    app.widgetManager.MouseDown(320, 310, 1);
    app.widgetManager.MouseUp(320, 310, 1);
    // Proves that the item can be clicked at all; otherwise the unchanged count further down would
    // mean nothing.
    ASSERT_EQ(clicks, 1);

    Open(-1);
    app.widgetManager.MouseMove(321, 311);
    app.widgetManager.MouseDown(321, 311, 1);
    app.widgetManager.MouseUp(321, 311, 1);
    EXPECT_EQ(clicks, 1);

    // This item is not in the fixture's list, so the test removes and deletes it, while the
    // counter its action refers to still exists.
    app.widgetManager.RemoveWidget(under);
    delete under;
}

// Builds its own objects instead of using the fixture, because here the tree has to outlive the
// application.
TEST(AwardsScreen, LeavingTheTreeAfterTheApplicationIsGoneFreesItsCells)
{
    BoundScreenResources bound;
    Quor::WidgetManager manager;  // outlives the application, as the base's own tree does at exit
    auto app = std::make_unique<FakeGameServices>();
    auto* screen = new AwardsScreen(-1);
    manager.AddWidget(screen);
    const size_t attached = manager.GetChildren().size();
    EXPECT_EQ(attached, 1u + 1u + kAwardCount);  // the screen, its back button and the cells
    // The services go while the screen is still attached, so the removal below runs without them.
    app.reset();

    manager.RemoveWidget(screen);  // no application to defer to: deleted at once
    EXPECT_TRUE(screen->mAwardCells.empty());
    EXPECT_TRUE(manager.GetChildren().empty());  // its button and cells went with it
    // Removal freed the button and cells but not the screen, which still belongs to the caller.
    delete screen;
}

// ---- in the program

using AwardsScreenInTheProgram = screenkit::AtTheMainMenu;

TEST_F(AwardsScreenInTheProgram, BrowsingMarksNothingANewAwardIsEarnedAndTooltipsFollowTheMouse)
{
    PlayerProfile* profile = kit.App().GetProfiles().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);

    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_VIEWMYAWARDS")));
    AwardsScreen* screen = kit.Find<AwardsScreen>();
    ASSERT_NE(screen, nullptr);
    // Opening from the menu names no award, so nothing may be marked.
    for (int id = 0; id < kAwardCount; ++id)
        EXPECT_FALSE(profile->awards[id]) << id;
    EXPECT_FALSE(kit.CaptureFrame().Drew(IMAGE_AWARD_PAPER));
    const AwardInfo* cell = screen->mAwardCells[10];
    // The middle of the 90 x 80 cell.
    kit.MouseMove(cell->mX + 45, cell->mY + 40);
    kit.Step();
    EXPECT_TRUE(kit.CaptureFrame().Drew(IMAGE_AWARD_PAPER));
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    kit.Step();
    EXPECT_FALSE(kit.IsOpen("AwardsScreen"));

    // The screen and cell pointers above belong to the first opening and must not be used from
    // here on.
    kit.App().ShowAwardsScreen(12);
    kit.Step();
    EXPECT_TRUE(profile->awards[12]);
    ASSERT_TRUE(kit.Click(kit.FindButton("BTN_BACK")));
    kit.Step();
    EXPECT_FALSE(kit.IsOpen("AwardsScreen"));
    // Finding the options button shows that the main menu is back.
    EXPECT_NE(kit.FindButton("BTN_OPTIONS"), nullptr);
}
