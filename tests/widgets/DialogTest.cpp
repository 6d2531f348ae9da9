/*
 * Exercises Dialog through a fake service object and a real WidgetManager: its preferred height,
 * button layout, stacking, colours, dragging, blocking wait and drawing. The manager routes mouse
 * input to the dialog or its buttons, and a button's click comes back through the dialog to the
 * recording listener as a pair of dialog id and button id. The first button reports 1000 and the
 * second 1001. Dialogs here live on the stack while the manager keeps plain pointers to them, so a
 * test that adds one takes it out again before it goes out of scope.
 */
#include <gtest/gtest.h>

#include "framework/widgets/Dialog.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

struct DialogLog : DialogListener {
    void OnDialogButtonDown(int dialog, int button) override { downs.push_back({dialog, button}); }
    void OnDialogButtonClick(int dialog, int button) override
    {
        clicks.push_back({dialog, button});
        // Copies mResult at the moment of the call, so a test can tell whether the result was
        // already set when the listener heard of the click.
        resultSeen = watched ? watched->mResult : 0;
    }
    std::vector<std::pair<int, int>> downs, clicks;
    // Not owned; while it is null, a click records 0 in resultSeen.
    Dialog* watched = nullptr;
    int resultSeen = 0;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { mServices.mDialogListener = &mListener; }
    // Declared before the manager, which is given its address, so it is built first and destroyed
    // last.
    FakeServices mServices;
    DialogLog mListener;
    std::unique_ptr<WidgetManager> mManager = MakeManager(&mServices);
};

TEST_F(DialogTest, PreferredHeights)
{
    struct Case {
        int mode;
        const char* header;
        const char* footer;
        int height;
    };
    // Fonts made on demand: height 14, ascent padding 2, line spacing 14.
    const Case cases[] = {
        {0, "", "", 48},
        {1, "", "", 80},        // 48 + 24 + 8, no gap above the buttons
        {0, "Title", "", 60},   // + 14 - 2
        {0, "", "Footer", 62},  // + 14
        {3, "", "Footer", 80},  // the footer sits on the button instead
        {2, "Title", "Footer", 60 + 8 + 14 + 8 + 32},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so no height or font carries over from the one before.
        Dialog dialog(1, true, c.header, "", c.footer, c.mode);
        mManager->AddWidget(&dialog);  // fonts come from the services of the manager it is in
        EXPECT_EQ(dialog.GetPreferredHeight(400), c.height) << c.mode << c.header << c.footer;
        // The dialog dies at the end of this pass, so the manager has to let go of its pointer
        // first.
        mManager->RemoveWidget(&dialog);
    }
}

TEST_F(DialogTest, ButtonLayoutFollowsTheDialog)
{
    Dialog two(1, true, "", "", "", 1);
    // The buttons keep 24 pixels from the sides and the bottom, with 8 between them: (400 - 48 -
    // 8) / 2 = 172 wide, and 120 + 200 - 24 - 24 = 272 down. Their rectangles share the dialog's
    // coordinate space rather than starting at its corner.
    two.Resize(200, 120, 400, 200);
    EXPECT_EQ(two.mYesButton->GetRect(), Rect(224, 272, 172, 24));
    EXPECT_EQ(two.mNoButton->GetRect(), Rect(404, 272, 172, 24));
    EXPECT_EQ(two.mYesButton->mLabel, "YES");
    EXPECT_EQ(two.mNoButton->mLabel, "NO");
    two.Move(0, 0);
    EXPECT_EQ(two.mYesButton->GetRect(), Rect(24, 152, 172, 24));

    Dialog one(2, true, "", "", "Continue", 3);
    // A single button takes the whole inner width, 400 - 48 = 352, and shows the footer text as
    // its label.
    one.Resize(200, 120, 400, 200);
    EXPECT_EQ(one.mYesButton->GetRect(), Rect(224, 272, 352, 24));
    EXPECT_EQ(one.mYesButton->mLabel, "Continue");
    EXPECT_EQ(one.mNoButton, nullptr);

    Dialog okCancel(3, true, "", "", "", 2);
    EXPECT_EQ(okCancel.mNoButton->mLabel, "CANCEL");
}

TEST_F(DialogTest, ClickSetsTheResultBeforeTheListenerHears)
{
    Dialog dialog(7, true, "Quit?", "Really?", "", 1);
    mListener.watched = &dialog;
    dialog.Resize(200, 120, 400, 200);
    mManager->AddWidget(&dialog);
    // The buttons enter the manager along with the dialog; without that the clicks below could not
    // reach them.
    ASSERT_TRUE(mManager->HasWidget(dialog.mNoButton));
    mManager->PushModalLayer(&dialog);
    // (450, 280) lies inside the second button, which covers x 404 to 576 and y 272 to 296.
    mManager->MouseMove(450, 280);
    mManager->MouseDown(450, 280, 1);
    mManager->MouseUp(450, 280, 1);
    EXPECT_EQ(mListener.downs, (std::vector<std::pair<int, int>>{{7, 1001}}));
    EXPECT_EQ(mListener.clicks, (std::vector<std::pair<int, int>>{{7, 1001}}));
    EXPECT_EQ(mListener.resultSeen, 1001);

    // The layer is popped while the dialog is still in the manager, and only then is the dialog
    // removed.
    mManager->PopModalLayer(&dialog);
    mManager->RemoveWidget(&dialog);
    EXPECT_FALSE(mManager->HasWidget(dialog.mYesButton)) << "the buttons leave with the dialog";
    EXPECT_TRUE(mManager->mWidgets.empty());
}

TEST_F(DialogTest, ButtonsStayJustInFrontOfTheDialog)
{
    ProbeWidget other("other", nullptr);
    Dialog dialog(1, false, "", "", "", 2);
    mManager->AddWidget(&dialog);
    mManager->AddWidget(&other);
    mManager->SendToBack(&other);
    // mWidgets runs from back to front. The first button goes directly after the dialog, then the
    // second goes into that same place and pushes the first one further forward.
    mManager->BringToFront(&dialog);
    // Each button is placed just in front of the dialog in turn.
    std::vector<Widget*> expected{&other, &dialog, dialog.mNoButton, dialog.mYesButton};
    EXPECT_EQ(std::vector<Widget*>(mManager->mWidgets.begin(), mManager->mWidgets.end()), expected);
    mManager->RemoveAllWidgets();
}

TEST_F(DialogTest, ColoursReachTheButtonLabels)
{
    Dialog dialog(1, false, "", "", "", 1);
    EXPECT_EQ(dialog.mYesButton->GetColor(0).mRed, 0) << "black labels by default";
    // Dialog colours 3 and 4 are passed on as colours 0 and 1 of both buttons.
    dialog.SetColor(3, Color(255, 0, 0));
    dialog.SetColor(4, Color(0, 255, 0));
    EXPECT_EQ(dialog.mYesButton->GetColor(0).mRed, 255);
    EXPECT_EQ(dialog.mNoButton->GetColor(0).mRed, 255);
    EXPECT_EQ(dialog.mNoButton->GetColor(1).mGreen, 255);
}

TEST_F(DialogTest, DraggingStopsAtTheScreenEdgeAndFollowsBackAtOnce)
{
    Dialog dialog(1, false, "", "", "", 0);
    dialog.Resize(200, 100, 400, 200);
    mManager->AddWidget(&dialog);
    mManager->MouseMove(300, 150);
    // The press is 100 pixels right of the dialog's left edge, so that is the grab offset at the
    // start.
    mManager->MouseDown(300, 150, -1);  // the right button drags too
    EXPECT_TRUE(dialog.mDragging);
    mManager->MouseMove(-500, 150);
    // 500 pixels off the left would put the dialog at -600; it is held at -8 instead.
    EXPECT_EQ(dialog.mX, -8);
    // The grab point slid to 8 pixels inside the dialog: it follows as soon as the mouse
    // comes back past the edge, not only once it returns to where it was pushed off.
    mManager->MouseMove(-490, 150);
    EXPECT_EQ(dialog.mX, -8);
    // With the grab offset now 8, the dialog goes to 10 - 8 = 2. Had the offset stayed 100, it
    // would still be stuck at -8.
    mManager->MouseMove(10, 150);
    EXPECT_EQ(dialog.mX, 2);
    mManager->MouseMove(2000, 150);
    // The right side has the same 8 pixels of overhang: 408 + 400 = 808 on an 800 wide screen.
    EXPECT_EQ(dialog.mX, 408);
    mManager->MouseUp(2000, 150, -1);
    EXPECT_FALSE(dialog.mDragging);
    EXPECT_EQ(mServices.mCursorKinds.front(), 2);
    EXPECT_EQ(mServices.mCursorKinds.back(), 0);

    mManager->MouseMove(700, 150);
    // The dialog now covers x 408 to 808, so this press does land on it; only the count of 2 keeps
    // the drag from starting.
    mManager->MouseDown(700, 150, 2);  // a double press starts nothing
    EXPECT_FALSE(dialog.mDragging);
    mManager->MouseUp(700, 150, 1);
    mManager->RemoveAllWidgets();
}

TEST_F(DialogTest, WaitForResultRunsTheLoopUntilAButtonIsClicked)
{
    Dialog dialog(4, true, "", "", "", 2);
    dialog.Resize(0, 0, 400, 200);
    mManager->AddWidget(&dialog);
    int steps = 0;
    // Called once for each turn of the wait loop; returning false ends the wait.
    mServices.mLoopStep = [&] {
        if (++steps == 3)
            dialog.OnButtonClick(1000);
        return true;
    };
    EXPECT_EQ(dialog.WaitForResult(true), 1000);
    EXPECT_EQ(steps, 3);
    // WaitForResult(true) also closes the dialog, which the services record by its id.
    EXPECT_EQ(mServices.mClosed, (std::vector<int>{4}));

    Dialog quitting(5, true, "", "", "", 2);
    mServices.mLoopStep = [] { return false; };
    // The loop ended with no button clicked, so the answer is INT_MAX, which cannot be mistaken
    // for 1000 or 1001.
    EXPECT_EQ(quitting.WaitForResult(false), INT_MAX);
    mManager->RemoveAllWidgets();
}

TEST_F(DialogTest, PlainBoxDrawsFaceOutlineAndShadow)
{
    RecordingImage screen(800, 600);
    Graphics g(&screen);
    Dialog dialog(1, false, "", "", "", 0);
    dialog.Resize(0, 0, 200, 100);
    dialog.Draw(&g);
    ASSERT_GE(screen.mFills.size(), 3u);
    // Counted from the end, so fills made earlier in the drawing do not matter.
    const size_t n = screen.mFills.size();
    EXPECT_EQ(screen.mFills[n - 3].rect, Rect(13, 13, 174, 74));
    // The box spans 12 to 188 across and 12 to 88 down, and its shadow is the same box moved by 12
    // both ways. The two strips meet at y = 88 without overlapping, so the half transparent colour
    // is not laid down twice in the corner.
    EXPECT_EQ(screen.mFills[n - 2].rect, Rect(188, 24, 12, 64));
    EXPECT_EQ(screen.mFills[n - 1].rect, Rect(24, 88, 176, 12));
    EXPECT_EQ(screen.mFills[n - 1].color.mAlpha, 128);
}

}  // namespace
}  // namespace Quor::test
