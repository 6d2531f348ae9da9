/*
 * Runs one small screen with an edit field, check box, button, list and scroll bar through a whole
 * session: draw, click, type, scroll, close and delete. Input enters in window coordinates, is
 * mapped to widget space, and goes through the manager to the controls, which call the screen back
 * as their listener. The screen notes those calls in an event list that the test owns, so the list
 * can still be read once the screen has deleted itself.
 */
#include <gtest/gtest.h>

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

// A small options screen as a game would build one: it owns its controls and listens to them.
class OptionsScreen : public Widget, public ButtonListener, public CheckboxListener, public EditListener {
public:
    OptionsScreen()
    {
        // The controls are placed relative to this corner, so the edit field at (20, 20) is found
        // at (120, 120) on the screen.
        Resize(100, 100, 400, 300);
        mName.Resize(20, 20, 200, 20);
        mSound.Resize(20, 60, 12, 12);
        mOk.Resize(300, 250, 80, 24);
        mOk.mLabel = "OK";
        // List and scroll bar point at each other: the list moves the bar, and the bar reports
        // back to the list it was built with.
        mList.mScrollbar = &mBar;
        // Four lines of 14 plus 8 for the margins, which makes a page of 4 lines.
        mList.Resize(20, 100, 200, 8 + 14 * 4);
        mBar.FitToRect(220, 100, 16, 8 + 14 * 4);
        mName.mTabNext = &mOk;
        for (Widget* w : std::initializer_list<Widget*>{&mName, &mSound, &mOk, &mList, &mBar})
            AddWidget(w);
        for (const char* line : {"delta", "alpha", "echo", "bravo", "charlie", "foxtrot"})
            mList.AddLine(line, true);
    }
    ~OptionsScreen() override
    {
        // The controls are members and die after this body, so they are taken out while they still
        // exist.
        RemoveAllWidgets();
        events.push_back("deleted");
    }

    void OnButtonClick(const int id) override
    {
        events.push_back("click " + std::to_string(id));
        // Close from inside the button's own click: the screen and the button must live on
        // until the dispatch has returned.
        mParent->RemoveWidget(this);
        // Comes after the removal, so the manager has already let go of the screen when a later
        // frame update deletes it.
        DeferDelete(this);
    }
    void OnCheckboxToggled(int, const bool checked) override { events.push_back(checked ? "sound on" : "sound off"); }
    void OnEditCommitted(int, const std::string& text) override { events.push_back("name " + text); }

    std::vector<std::string>& events = *new std::vector<std::string>;  // outlives the screen
    // Declared before mList, which is given its address, so the font outlives the list.
    FakeFont mFont;
    EditWidget mName{0, this};
    Checkbox mSound{nullptr, nullptr, 1, this};
    ButtonWidget mOk{2, this};
    ListWidget mList{1, &mFont, nullptr};
    ScrollbarWidget mBar{&mList};
};

TEST(EndToEnd, MouseAndKeysDriveASmallScreen)
{
    FakeServices services;
    WidgetManager manager{&services};
    // The window is twice the widget space.
    manager.Resize(Rect(0, 0, 1600, 1200), Rect(0, 0, 800, 600));
    RecordingImage screenImage(800, 600);
    manager.mImage = &screenImage;
    // Held by a plain pointer because the screen disposes of itself when OK is clicked.
    auto* const screen = new OptionsScreen;
    std::unique_ptr<std::vector<std::string>> events(&screen->events);
    manager.AddWidget(screen);

    // The coordinates are copies, so mapping them leaves the caller's values alone. The move comes
    // first, as it would from a real mouse, so the hover is up to date before the button changes.
    auto mouse = [&](int x, int y, const int count, const bool down) {
        manager.MapMouseToWidgetSpace(x, y);
        manager.MouseMove(x, y);
        down ? manager.MouseDown(x, y, count) : manager.MouseUp(x, y, count);
    };
    auto click = [&](const int x, const int y) {
        mouse(x, y, 1, true);
        mouse(x, y, 1, false);
    };
    auto type = [&](const std::string& text) {
        for (const char c : text)
            manager.KeyChar(c);
    };

    EXPECT_TRUE(manager.DrawDirtyWidgets());
    EXPECT_FALSE(screenImage.mFills.empty());

    click(2 * 130, 2 * 130);  // the edit field, absolute (130, 130)
    EXPECT_EQ(manager.mFocusWidget, &screen->mName);
    type("Ann");
    // Takes the second 'n' away again: "Ann" becomes "An", and the next letter makes "Ana".
    manager.KeyDown(KEYCODE_BACK);
    manager.KeyUp(KEYCODE_BACK);
    type("a");
    manager.KeyDown(KEYCODE_RETURN);
    manager.KeyUp(KEYCODE_RETURN);
    EXPECT_EQ(screen->mName.mString, "Ana");

    click(2 * 125, 2 * 165);  // the check box
    EXPECT_EQ(screen->mSound.mChecked, true);

    // The list was filled sorted; hover and wheel scroll it through its scroll bar.
    EXPECT_EQ(screen->mList.mLines.front(), "alpha");
    EXPECT_EQ(screen->mList.mLines.back(), "foxtrot");
    // List top 200, margin 4, one whole line of 14, then 2 pixels into the next: index 1.
    int x = 2 * 130, y = 2 * (200 + 4 + 14 + 2);
    manager.MapMouseToWidgetSpace(x, y);
    manager.MouseMove(x, y);
    EXPECT_EQ(screen->mList.mHiliteIdx, 1);
    EXPECT_EQ(services.mCursorKinds.back(), 1) << "hand over a line";
    // The wheel goes to the widget with the focus, not to the one under the mouse.
    manager.SetFocus(&screen->mList);
    manager.MouseWheel(-1);
    EXPECT_EQ(screen->mList.mPosition, 2) << "clamped to 6 lines minus a page of 4";

    for (int i = 0; i < 3; i++)
        manager.RunFrameUpdate();
    manager.DrawDirtyWidgets();

    click(2 * 420, 2 * 360);  // OK: the screen closes itself from inside the click
    EXPECT_EQ(*events, (std::vector<std::string>{"name Ana", "sound on", "click 2"}));
    EXPECT_TRUE(manager.mWidgets.empty());
    // The focus was inside the screen, so removing the screen has to clear it as well.
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    // After this call the screen pointer is dead; only the event list may still be used.
    manager.RunFrameUpdate();
    EXPECT_EQ(events->back(), "deleted") << "deleted by the next frame update";
    manager.MouseMove(10, 10);
}

}  // namespace
}  // namespace Quor::test
