/*
 * Checks the tally that ends a survivor game: it counts lost and rescued cells one after the
 * other, waits, then gives a verdict with a sound and a button. TallyBoard marks the cells on a
 * real board and binds it to a fake session, which records how the tally was closed. Tests drive
 * the phases by calling Update themselves, so durations are exact numbers of updates. The digit
 * pictures are checked both as computed positions and as recorded drawing calls.
 */
#include "game/screens/PanicGameTally.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "tests/game/FakeSessionPort.h"
#include "tests/support/ImageFakes.h"
#include "tests/play/BoardTestSupport.h"

namespace {

// Six rows of six cells, 36 in all, which is why the rescued cells below are counted down from
// index 35.
const std::vector<std::string> kFiller(6, "F F F F F F");

// A survivor board with the given numbers of lost tiles and rescued cells, the fake session
// running it, and the verdict sounds bound to their own numbers.
class TallyBoard {
public:
    // Lost tiles are marked from the front and rescued cells from the back: 3 and 5 give 0 to 2
    // and 35 down to 31. The two groups stay apart as long as they add up to no more than 36.
    TallyBoard(int lost, int rescued) : fixture(kFiller)
    {
        for (int k = 0; k < lost; ++k)
            fixture.board->TileAtIndex(k)->mLost = true;
        for (int k = 0; k < rescued; ++k)
            fixture.board->mRescued[static_cast<size_t>(35 - k)] = true;
        session.board = fixture.board;
        fixture.app.sessionPort = &session;
        fixture.app.strings.texts = {{"BTN_DONE", "Done"}, {"BTN_CONTINUEADV", "Continue"}};
        SOUND_AWARD_CONGRATS = SOUND_AWARD_CONGRATS_ID;
        SOUND_DECOLLECTED_TILE = SOUND_DECOLLECTED_TILE_ID;
    }
    // The sound numbers are globals and would otherwise carry over into later tests.
    ~TallyBoard() { SOUND_AWARD_CONGRATS = SOUND_DECOLLECTED_TILE = 0; }

    // A tally placed as the session places it: the panel's size, centred.
    PanicGameTally* Open()
    {
        auto* tally = new PanicGameTally();
        // Centred on 800 x 600: (800 - 415) / 2 is 192 in whole pixels and (600 - 500) / 2 is 50.
        tally->Resize(192, 50, 415, 500);
        fixture.app.widgetManager.AddWidget(tally);
        return tally;
    }

    // Updates until the verdict; the number of updates it took.
    static int RunToVerdict(PanicGameTally* tally)
    {
        int updates = 0;
        // The cap ends the loop for a tally that never reaches its verdict.
        while (tally->GetPhase() != PanicGameTally::Verdict && updates < 5000) {
            tally->Update();
            ++updates;
        }
        return updates;
    }

    int CountSound(int id) const
    {
        return static_cast<int>(std::count(fixture.app.sounds.begin(), fixture.app.sounds.end(), id));
    }

    BoardFixture fixture;
    FakeSessionPort session;
};

}  // namespace

TEST(PanicGameTallyTest, TheCountsDecideTheVerdictSoundTheButtonAndTheRewardFlag)
{
    // Two different comparisons are at work. The good sound needs more rescued than lost, while
    // "Done" and the closing flag 1 need more lost than rescued; a tie falls between them.
    struct Case {
        int lost, rescued;
        int verdictSound;
        const char* label;
        const char* closed;
    };
    // A tie pays with "continue" although the verdict sounds like a failure.
    const Case cases[] = {
        {0, 0, SOUND_DECOLLECTED_TILE_ID, "Continue", "OnSurvivorTallyClosed 0"},
        {2, 2, SOUND_DECOLLECTED_TILE_ID, "Continue", "OnSurvivorTallyClosed 0"},
        {3, 5, SOUND_AWARD_CONGRATS_ID, "Continue", "OnSurvivorTallyClosed 0"},
        {5, 3, SOUND_DECOLLECTED_TILE_ID, "Done", "OnSurvivorTallyClosed 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lost " << c.lost << ", rescued " << c.rescued);
        TallyBoard board(c.lost, c.rescued);
        PanicGameTally* tally = board.Open();
        EXPECT_EQ(tally->GetLost(), c.lost);
        EXPECT_EQ(tally->GetRescued(), c.rescued);
        TallyBoard::RunToVerdict(tally);

        EXPECT_EQ(board.fixture.app.sounds.back(), c.verdictSound);
        MenuItem* button = tally->GetButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->mLabel, c.label);
        EXPECT_TRUE(board.fixture.app.widgetManager.HasWidget(button));
        EXPECT_EQ(button->mOverlayPriority, 51);
        // Centred across the panel, 40 px above the panel's height (its y is not added).
        EXPECT_EQ(button->mY, 500 - 40);
        button->MouseDown(1, 1, 1);
        // The whole list is compared, so the click must report the closing exactly once and cause
        // no other recorded session call.
        EXPECT_EQ(board.session.calls, std::vector<std::string>{c.closed});

        // Another update builds no second button.
        tally->Update();
        EXPECT_EQ(tally->GetButton(), button);
        // Taking the tally out must take its button along, and the tally is deleted only once it
        // has left the manager.
        board.fixture.app.widgetManager.RemoveWidget(tally);
        EXPECT_FALSE(board.fixture.app.widgetManager.HasWidget(button));
        delete tally;
    }
}

TEST(PanicGameTallyTest, ThreeLostAndFiveRescuedTake311UpdatesAndCountEachAnimalAloud)
{
    // Each animal takes 20 updates: 3 x 20 = 60 for the lost, 5 x 20 = 100 for the rescued, then
    // 151 until the verdict, 311 together. One sound per animal makes 8.
    TallyBoard board(3, 5);
    PanicGameTally* tally = board.Open();
    for (int i = 0; i < 60; ++i)
        tally->Update();
    EXPECT_EQ(tally->GetPhase(), PanicGameTally::CountingRescued);
    EXPECT_EQ(tally->GetShownLost(), 3);
    EXPECT_EQ(TallyBoard::RunToVerdict(tally), 100 + 151);
    EXPECT_EQ(tally->GetShownRescued(), 5);
    EXPECT_EQ(board.CountSound(SOUND_NUMBER_COUNTING_ID), 8);

    board.fixture.app.widgetManager.RemoveWidget(tally);
    delete tally;

    // Nothing to count still takes one period and one counting sound per side.
    TallyBoard none(0, 0);
    const int before = none.CountSound(SOUND_NUMBER_COUNTING_ID);
    PanicGameTally* empty = none.Open();
    // A count of zero is given the same 20 updates as a count of one, so the shortest tally takes
    // 191.
    EXPECT_EQ(TallyBoard::RunToVerdict(empty), 20 + 20 + 151);
    EXPECT_EQ(none.CountSound(SOUND_NUMBER_COUNTING_ID) - before, 2);
    none.fixture.app.widgetManager.RemoveWidget(empty);
    delete empty;
}

TEST(PanicGameTallyTest, TwoDigitCountsStandCentredAndOneDigitCountsShiftRight)
{
    const auto width = [](int) { return 32; };
    // The width function stands in for the digit pictures, so the placing can be checked without
    // any image loaded.
    const auto seven = PanicGameTally::PlaceCountDigits(7, 80, width);
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0].digit, 7);
    // Gives 126, so the digit's middle is at 142. The two digits of 12 below start at 112 and 80
    // and have their middle at 112; the single digit thus stands 30 px further right.
    EXPECT_FLOAT_EQ(seven[0].x, 80 + 30 + 32 - 16);

    const auto twelve = PanicGameTally::PlaceCountDigits(12, 80, width);
    ASSERT_EQ(twelve.size(), 2u);
    EXPECT_EQ(twelve[0].digit, 2);  // units first
    EXPECT_FLOAT_EQ(twelve[0].x, 80 + 64 - 32);
    EXPECT_EQ(twelve[1].digit, 1);
    EXPECT_FLOAT_EQ(twelve[1].x, 80 + 32 - 32);
}

TEST(PanicGameTallyTest, TheCountsAreDrawnAsDigitPicturesRedUnlessMoreWereRescued)
{
    TallyBoard board(12, 7);
    std::vector<std::unique_ptr<RecordingImage>> digits;
    Quor::Image** slots[10] = {&IMAGE_GAME_BIG_0, &IMAGE_GAME_BIG_1, &IMAGE_GAME_BIG_2, &IMAGE_GAME_BIG_3,
                               &IMAGE_GAME_BIG_4, &IMAGE_GAME_BIG_5, &IMAGE_GAME_BIG_6, &IMAGE_GAME_BIG_7,
                               &IMAGE_GAME_BIG_8, &IMAGE_GAME_BIG_9};
    for (Quor::Image** slot : slots) {
        // Every digit gets an image of its own, so the recorded source tells which digit was
        // drawn.
        digits.push_back(std::make_unique<RecordingImage>(32, 40));
        *slot = digits.back().get();
    }
    PanicGameTally* tally = board.Open();
    // By this phase both counts have run to their full values, so the drawing shows 12 and 7.
    while (tally->GetPhase() != PanicGameTally::Waiting)
        tally->Update();

    RecordingImage screen(800, 600);
    Quor::Graphics g(&screen);
    tally->DrawOverlay(&g);
    std::vector<std::pair<Quor::Image*, DrawCall>> drawn;
    // Keeps only the digit drawing and passes over the other calls the tally makes.
    for (const DrawCall& call : screen.mCalls)
        if (call.op == "BltF")
            drawn.push_back({call.source, call});
    // Comes to 247, so the single 7 is expected at 247 + 30 + 16 = 293, by the same one-digit
    // shift as above.
    const int rescuedBase = 415 - 88 - 80;  // panel width - rescued picture - 80
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].first, IMAGE_GAME_BIG_2);
    EXPECT_DOUBLE_EQ(drawn[0].second.x1, 80 + 32);
    EXPECT_EQ(drawn[1].first, IMAGE_GAME_BIG_1);
    EXPECT_DOUBLE_EQ(drawn[1].second.x1, 80);
    EXPECT_EQ(drawn[2].first, IMAGE_GAME_BIG_7);
    EXPECT_DOUBLE_EQ(drawn[2].second.x1, rescuedBase + 30 + 16);
    for (const auto& d : drawn) {
        EXPECT_DOUBLE_EQ(d.second.y1, 300);
        // With 7 rescued against 12 lost, the digits of both counts are red.
        EXPECT_EQ(d.second.color, Quor::Color(255, 0, 0, 255));
    }

    // The images belong to the vector in this test, so the global slots are emptied before it
    // goes.
    for (Quor::Image** slot : slots)
        *slot = nullptr;
    board.fixture.app.widgetManager.RemoveWidget(tally);
    delete tally;
}
