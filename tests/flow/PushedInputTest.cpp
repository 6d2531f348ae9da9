// Input pushed as SDL events travels the whole way: the event pump, the window procedure, the
// queue's replay and the widget manager, into the focused edit field.
#include <gtest/gtest.h>

#include "framework/core/QuorAppBase.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/EventPump.h"
#include "platform/VideoWindow.h"

namespace {

using namespace Quor;

TEST(PushedInput, KeysAndTextReachTheFocusedEditField)
{
    ASSERT_TRUE(plat::StartVideo());
    QuorAppBase app;
    app.mWidth = 320;
    app.mHeight = 240;
    app.mLoadingHandedOver = true;
    app.CreateMainWindow();
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EditWidget edit(1, nullptr);
    edit.Resize(10, 10, 200, 20);
    app.GetWidgetManager()->AddWidget(&edit);
    app.GetWidgetManager()->SetFocus(&edit);

    const uint32_t window = app.GetMainWindowId();
    plat::PushTextEvent(window, "ab\xE9");
    plat::PushKeyEvent(window, KEYCODE_LEFT, true);
    plat::PushKeyEvent(window, KEYCODE_LEFT, false);
    plat::PushKeyEvent(window, KEYCODE_BACK, true);
    plat::PushKeyEvent(window, KEYCODE_BACK, false);
    // A step in state 0 pumps and replays one record; the rest follow one per step.
    for (int i = 0; i < 20; i++) {
        app.mLoopState = 0;
        app.LoopStep();
    }
    EXPECT_EQ(edit.mString, "a\xE9");
    EXPECT_EQ(edit.mCursorPos, 1);
    EXPECT_FALSE(app.GetWidgetManager()->IsKeyDown(KEYCODE_BACK));
    app.GetWidgetManager()->RemoveAllWidgets();
}

}  // namespace
