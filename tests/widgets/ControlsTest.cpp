/*
 * Checks how buttons, checkboxes, scroll bars, sliders and lists turn mouse input, setter calls
 * and frame updates into listener reports, state and drawing. Input goes in through the widget
 * manager or straight into a widget's own handlers, and small listener structs keep the reports in
 * order for comparison. Time passes only by explicit RunFrameUpdate calls, so delays and fades are
 * counted in updates rather than measured by a clock. The list tests also link two lists as parent
 * and child, to see that sorting, highlight and scrolling reach both.
 */
#include <gtest/gtest.h>

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/Slider.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

// Presses and clicks share one list, so a test checks their order as well as their number. Held
// reports, which come once per update, are only counted.
struct ButtonLog : ButtonListener {
    using ButtonListener::OnButtonDown;
    // The using line above keeps the base's other overloads visible; this override would otherwise
    // hide them.
    void OnButtonDown(int id, int count) override
    {
        events.push_back("down " + std::to_string(id) + " " + std::to_string(count));
    }
    void OnButtonClick(int id) override { events.push_back("click " + std::to_string(id)); }
    void OnButtonHeld(int) override { held++; }
    std::vector<std::string> events;
    int held = 0;
};

// Keeps repeated values, so a test can tell one report from two.
struct ScrollLog : ScrollListener {
    void OnScrollMoved(int, double value) override { values.push_back(value); }
    std::vector<double> values;
};

class ControlsTest : public ::testing::Test {
protected:
    // Widgets and listeners are locals of each test, so each test takes its widgets out of
    // the tree before they go.
    FakeServices mServices;
    // The manager is given the address of mServices, so it must stay declared after it: members
    // are destroyed in reverse order, and the manager goes first.
    std::unique_ptr<WidgetManager> mManager = MakeManager(&mServices);
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedOverIt)
{
    ButtonLog listener;
    ButtonWidget button(7, &listener);
    button.Resize(100, 100, 80, 20);
    mManager->AddWidget(&button);

    mManager->MouseMove(110, 110);
    mManager->MouseDown(110, 110, 1);
    mManager->MouseMove(300, 300);  // off
    mManager->MouseMove(120, 110);  // and back
    mManager->MouseUp(120, 110, 1);
    // Leaving and coming back with the button held gives no second "down" and does not cancel the
    // click; only the place of the release counts.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"down 7 1", "click 7"}));

    listener.events.clear();
    mManager->MouseDown(120, 110, -1);  // right button counts too
    mManager->MouseMove(300, 300);
    // Reset after the move off the button, so that only the release can set it again.
    button.mDirty = false;
    mManager->MouseUp(300, 300, -1);
    // The press was made with -1 but is logged with count 1: the sign that marks the right button
    // does not reach this listener method.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"down 7 1"}));
    EXPECT_TRUE(button.mDirty) << "redrawn even without a click";
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, ButtonHeldEveryUpdateWhileDownAndOver)
{
    ButtonLog listener;
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 50, 50);
    mManager->AddWidget(&button);
    mManager->MouseMove(10, 10);
    mManager->MouseDown(10, 10, 1);
    for (int i = 0; i < 3; i++)
        mManager->RunFrameUpdate();
    mManager->MouseMove(100, 100);
    mManager->RunFrameUpdate();
    // The fourth update runs with the mouse off the button but still pressed, and adds nothing.
    EXPECT_EQ(listener.held, 3);
    mManager->MouseUp(100, 100, 1);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, OverImageFadesInByStepsAndVanishesWithoutFadeOut)
{
    ButtonWidget button(1, nullptr);
    RecordingImage over(10, 10);
    button.mOverImage = &over;
    button.mOverAlphaFadeInSpeed = 0.1;
    button.Resize(0, 0, 50, 50);
    mManager->AddWidget(&button);
    mManager->MouseMove(10, 10);
    for (int i = 0; i < 9; i++)
        mManager->RunFrameUpdate();
    EXPECT_LT(button.mOverAlpha, 1.0);
    mManager->RunFrameUpdate();
    // Ten additions of 0.1 in doubles end just below 1.0, so this needs the tolerance of
    // EXPECT_DOUBLE_EQ; a plain EXPECT_EQ could fail.
    EXPECT_DOUBLE_EQ(button.mOverAlpha, 1.0);
    mManager->MouseMove(200, 200);
    // No update runs after the move, so the image goes at the moment the mouse leaves, not in a
    // step.
    EXPECT_EQ(button.mOverAlpha, 0.0);

    button.mOverAlphaSpeed = 0.5;  // fades out even when it never faded in
    mManager->MouseMove(10, 10);
    mManager->MouseMove(200, 200);
    // No update runs between entering and leaving, so the full alpha does not come from fade-in
    // steps. The next update takes the first 0.5 off.
    EXPECT_EQ(button.mOverAlpha, 1.0);
    mManager->RunFrameUpdate();
    EXPECT_DOUBLE_EQ(button.mOverAlpha, 0.5);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, FrameButtonDrawsBevelAndLabelInTheSystemFont)
{
    std::vector<DrawnText> text;
    mServices.mTextLog = &text;
    RecordingImage screen(800, 600);
    Graphics g(&screen);
    ButtonWidget button(1, nullptr);
    mManager->AddWidget(&button);  // fonts come from the services of the manager it is in
    button.Resize(0, 0, 60, 20);
    button.Draw(&g);
    EXPECT_TRUE(mServices.mFontsMade.empty()) << "an empty label needs no font";
    ASSERT_EQ(screen.mFills.size(), 7u);
    EXPECT_EQ(screen.mFills[0].rect, Rect(0, 0, 60, 20));
    EXPECT_EQ(screen.mFills[0].color.mRed, 212);

    button.mLabel = "OK";
    button.Draw(&g);
    ASSERT_EQ(mServices.mFontsMade.size(), 1u);
    EXPECT_EQ(mServices.mFontsMade[0].face, "Arial Unicode MS");
    EXPECT_EQ(mServices.mFontsMade[0].points, 10);
    ASSERT_EQ(text.size(), 1u);
    // x = (60 - 12) / 2, y = (20 + 10 - 10 / 6 - 1) / 2
    EXPECT_EQ(text[0].x, 24);
    EXPECT_EQ(text[0].y, 14);

    // The state is set directly, without mouse events, so only the drawing is tested here.
    button.mIsDown = button.mIsOver = true;  // pressed: the label moves by one
    button.Draw(&g);
    EXPECT_EQ(text[1].x, 25);
    EXPECT_EQ(text[1].y, 15);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, CheckboxToggles)
{
    struct Log : CheckboxListener {
        void OnCheckboxToggled(int, bool checked) override { states.push_back(checked); }
        std::vector<bool> states;
    } listener;
    Checkbox box(nullptr, nullptr, 3, &listener);
    box.Resize(0, 0, 12, 12);
    mManager->AddWidget(&box);
    mManager->MouseDown(5, 5, 1);
    mManager->MouseUp(5, 5, 1);
    box.SetChecked(false, false);
    box.SetChecked(true, true);
    // The first true comes from the click and the second from the last SetChecked. The silent
    // change to false between them is missing because its second argument is false.
    EXPECT_EQ(listener.states, (std::vector<bool>{true, true}));

    RecordingImage screen(100, 100);
    Graphics g(&screen);
    box.SetChecked(false, false);
    box.Draw(&g);
    ASSERT_EQ(screen.mFills.size(), 2u);
    EXPECT_EQ(screen.mFills[0].color.mRed, 255);
    // The box is 12 by 12 and the inner fill starts at 1 with size 10, which leaves a border of
    // one pixel on each side.
    EXPECT_EQ(screen.mFills[1].rect, Rect(1, 1, 10, 10));
    EXPECT_EQ(screen.mFills[1].color.mRed, 80);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, ScrollBarClampsAndReports)
{
    ScrollLog listener;
    ScrollbarWidget bar(&listener);
    bar.FitToRect(0, 0, 16, 116);
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    EXPECT_FALSE(bar.mDisabled);
    // Drops anything reported while the range was being set up, so that only SetValue is measured.
    listener.values.clear();
    bar.SetValue(8);
    // The highest value is maximum less page, 10 - 4 = 6, so 8 is cut to 6. The one call reports
    // twice, both times with the value already cut.
    EXPECT_EQ(listener.values, (std::vector<double>{6, 6}));
    // track 116 - 32 = 84; thumb 84 * 4 / 10 + 0.5 = 34; position (84 - 34) * 6 / 6 + 0.5 + 16 = 66
    EXPECT_EQ(bar.GetThumbSize(), 34);
    EXPECT_EQ(bar.GetThumbPosition(), 66);
    EXPECT_TRUE(bar.IsAtEnd());

    // A maximum of 3 is less than the page of 4, so there is nothing to scroll: value and thumb
    // size drop to 0 and the thumb position is the start of the track, just past the 16 pixel
    // arrow.
    bar.SetMaxValue(3);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    EXPECT_EQ(bar.GetThumbSize(), 0);
    EXPECT_EQ(bar.GetThumbPosition(), 16);
    EXPECT_EQ(bar.mValue, 0);
}

TEST_F(ControlsTest, HeldArrowStepsAtPressThenEveryUpdateAfterTwentyFive)
{
    ScrollLog listener;
    ScrollbarWidget bar(&listener);
    bar.FitToRect(0, 0, 16, 200);
    mManager->AddWidget(&bar);
    bar.SetMaxValue(1000);
    bar.SetPageSize(10);
    mManager->MouseMove(5, 195);  // on the down arrow
    mManager->MouseDown(5, 195, 1);
    // The press itself makes the first step, before any update.
    EXPECT_EQ(bar.mValue, 1);
    for (int i = 0; i < 24; i++)
        mManager->RunFrameUpdate();
    // Updates 1 to 24 are the delay. Update 25 makes the second step, and from then on each update
    // makes one.
    EXPECT_EQ(bar.mValue, 1);
    mManager->RunFrameUpdate();
    EXPECT_EQ(bar.mValue, 2);
    mManager->RunFrameUpdate();
    EXPECT_EQ(bar.mValue, 3);
    mManager->MouseUp(5, 195, 1);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, PressOnTheTrackPagesUntilTheThumbReachesTheMouse)
{
    ScrollbarWidget bar(nullptr);
    bar.FitToRect(0, 0, 16, 216);  // track 184
    mManager->AddWidget(&bar);
    bar.SetMaxValue(100);
    bar.SetPageSize(10);
    mManager->MouseMove(5, 150);
    mManager->MouseDown(5, 150, 1);
    EXPECT_EQ(bar.mValue, 10);
    std::vector<int> stepsAt;
    // The limit of 60 ends the loop even if the bar never leaves its paging mode; the checks below
    // then fail instead of the test hanging.
    for (int update = 1; update <= 60 && bar.mUpdateMode != 0; update++) {
        const double before = bar.mValue;
        mManager->RunFrameUpdate();
        if (bar.mValue != before)
            stepsAt.push_back(update);
    }
    // The thumb is 184 * 10 / 100 + 0.5 = 18 pixels long. At value 60 it starts at 166 * 60 / 90 +
    // 0.5 + 16 = 127 and ends before 150; at 70 it starts at 145 and covers the mouse, so paging
    // stops there.
    EXPECT_EQ(stepsAt, (std::vector<int>{25, 30, 35, 40, 45, 50}));  // value 10 to 70
    EXPECT_EQ(bar.CompareToThumb(5, 150), 0);
    EXPECT_EQ(bar.mUpdateMode, 0);
    mManager->MouseUp(5, 150, 1);
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, SliderTrackClickJumpsSilentlyUntilRelease)
{
    struct Log : SliderListener {
        void OnSliderMoved(int, double v) override { values.push_back(v); }
        std::vector<double> values;
    } listener;
    RecordingImage thumb(10, 10);
    Slider slider(nullptr, &thumb, 2, &listener);
    slider.Resize(0, 0, 110, 10);
    mManager->AddWidget(&slider);
    mManager->MouseDown(55, 5, 1);
    // The thumb is centred on the mouse: (55 - 5) / (110 - 10) = 0.5.
    EXPECT_DOUBLE_EQ(slider.mVal, 0.5);
    EXPECT_TRUE(listener.values.empty());
    mManager->MouseUp(55, 5, 1);
    EXPECT_EQ(listener.values, (std::vector<double>{0.5}));

    // Drag the thumb (now at 50..59) by its middle to the right end.
    listener.values.clear();
    mManager->MouseDown(55, 5, 1);
    EXPECT_TRUE(slider.mDragging);
    mManager->MouseMove(300, 5);
    mManager->MouseUp(300, 5, 1);
    // Position 300 is far past the end and is cut to 1.0. The move and the release each report it;
    // the press on the thumb reports nothing, as the value was still 0.5 then.
    EXPECT_EQ(listener.values, (std::vector<double>{1.0, 1.0}));
    mManager->RemoveAllWidgets();
}

TEST_F(ControlsTest, SliderTrackTooNarrowForThreeCellsDrawsNoTrack)
{
    // Its cell size is 0: counting the middle cells would divide by zero.
    RecordingImage narrow(2, 6), flat(6, 2);
    RecordingImage screen(800, 600);
    Graphics g(&screen);
    Slider slider(&narrow, nullptr, 1, nullptr);
    slider.Resize(0, 0, 100, 10);
    slider.Draw(&g);
    // Standing upright, the slider takes the cell from the track's height, so this image is wide
    // enough but only 2 high.
    slider.mHorizontal = false;
    slider.mTrackImage = &flat;
    slider.Draw(&g);
    EXPECT_TRUE(screen.mFills.empty());
}

class ListTest : public ControlsTest {
protected:
    FakeFont mFont;
};

TEST_F(ListTest, SortedInsertionAndLookup)
{
    ListWidget list(1, &mFont, nullptr);
    list.AddLine("a", false);
    list.AddLine("c", false);
    EXPECT_EQ(list.AddLine("b", true), 1);
    // The lines are now a, a, b, c, which puts "c" at index 3 below.
    EXPECT_EQ(list.AddLine("a", true), 1) << "after the equal line";
    EXPECT_EQ(list.GetLineIndex("c"), 3);
    list.AddLine("alpha", false);
    // The lookup is case-sensitive.
    EXPECT_EQ(list.GetLineIndex("Alpha"), -1);
}

TEST_F(ListTest, SortPadsKeysAndReordersEveryColumn)
{
    ListWidget names(1, &mFont, nullptr), scores(2, &mFont, nullptr);
    // The link is set in both directions: the parent knows its column and the column its parent.
    names.mChildList = &scores;
    scores.mParentList = &names;
    names.mMaxNumericPlaces = 3;
    for (const char* n : {"100", "7", "12"})
        names.AddLine(n, false);
    for (int i = 0; i < 3; i++)
        scores.SetLine(i, std::string(1, char('x' + i)));
    scores.mMaxNumericPlaces = 0;
    names.mSortFromChild = false;
    names.Sort(true);
    // As plain text the order would be 100, 12, 7. Padded to three places the keys are 007, 012
    // and 100, while the stored lines keep their own text.
    EXPECT_EQ(names.mLines, (std::vector<std::string>{"7", "12", "100"}));
    // Row by row the scores were x for 100, y for 7 and z for 12, and they follow their names.
    EXPECT_EQ(scores.mLines, (std::vector<std::string>{"y", "z", "x"}));
}

TEST_F(ListTest, ListWithoutFontUsesTheFontHeightEverywhere)
{
    // The system font stands in; its height is 14.
    ListWidget list(1, nullptr, nullptr);
    mManager->AddWidget(&list);
    EXPECT_EQ(list.mItemHeight, -1);
    // The list keeps 8 pixels of its height for the frame, 4 above and 4 below, so this height
    // holds exactly five lines of 14.
    list.Resize(0, 0, 100, 8 + 14 * 5);
    EXPECT_DOUBLE_EQ(list.mPageSize, 5.0);
    for (int i = 0; i < 10; i++)
        list.AddLine("line", false);
    EXPECT_EQ(list.GetFittingHeight(), 14 * 10 + 8);
    // One pixel into the third row: (33 - 4) / 14 gives index 2.
    list.MouseMove(10, 4 + 14 * 2 + 1);
    EXPECT_EQ(list.mHiliteIdx, 2);
    mManager->RemoveAllWidgets();

    struct FlatFont : FakeFont {
        FlatFont() { mHeight = 0; }
    } flat;
    ListWidget flatList(2, &flat, nullptr);  // a zero line height counts as one pixel
    flatList.Resize(0, 0, 100, 100);
    // 100 - 8 = 92 pixels, at one pixel a line.
    EXPECT_DOUBLE_EQ(flatList.mPageSize, 92.0);
    flatList.AddLine("x", false);
    flatList.MouseMove(10, 4);
    EXPECT_EQ(flatList.mHiliteIdx, 0);

    ListWidget bare(3, nullptr, nullptr);  // detached: a real system font, whatever its height
    bare.Resize(0, 0, 100, 100);
    EXPECT_GT(bare.mPageSize, 0.0) << "never a page of 0 or less";
}

TEST_F(ListTest, TopRowsHiliteTheFirstLineAndScrollBarScrollsColumns)
{
    struct Log : ListListener {
        void OnListHighlightMoved(int, int from, int to) override { moves.push_back({from, to}); }
        void OnListLineClicked(int, int line, int count) override { clicks.push_back({line, count}); }
        std::vector<std::pair<int, int>> moves, clicks;
    } listener;
    ListWidget list(1, &mFont, &listener), column(2, &mFont, nullptr);
    list.mChildList = &column;
    column.mParentList = &list;
    list.Resize(0, 0, 100, 100);
    mManager->AddWidget(&list);
    for (int i = 0; i < 20; i++)
        list.AddLine("x", false);
    // Row 0 lies in the 4 pixels above the first line, yet it counts as that line.
    list.MouseMove(5, 0);
    EXPECT_EQ(list.mHiliteIdx, 0);
    EXPECT_EQ(column.mHiliteIdx, 0);
    list.MouseDown(5, 0, 0, 2);
    EXPECT_EQ(listener.clicks, (std::vector<std::pair<int, int>>{{0, 2}}));

    ScrollbarWidget bar(&list);
    list.mScrollbar = &bar;
    bar.FitToRect(100, 0, 16, 100);
    list.Resize(0, 0, 100, 101);
    bar.SetMaxValue(20);
    mManager->SetFocus(&list);
    list.MouseWheel(-1);
    // One wheel step of -1 moves five lines on, and the linked column takes the same position.
    EXPECT_EQ(list.mPosition, 5);
    EXPECT_EQ(column.mPosition, 5);
    list.MouseLeave();
    EXPECT_EQ(listener.moves.back(), (std::pair<int, int>{0, -1}));
    mManager->RemoveAllWidgets();
}

}  // namespace
}  // namespace Quor::test
