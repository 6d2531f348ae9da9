/*
 * Checks how WidgetManager routes input and orders drawing: hit tests, modal layers, mouse
 * capture, key and focus handling, overlays, coordinate mapping and deferred deletion. Probe
 * widgets write what they receive into a shared log, so a test can compare the exact order of
 * events as well as the final state. In the log b0 is the left button and b1 the right, followed
 * by the click count. The manager holds plain pointers, so widgets are taken out before their
 * owners destroy them, except those handed to DeferDelete.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/graphics/MemoryImage.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

class ManagerTest : public ::testing::Test {
protected:
    // The fixture owns the new probe and the caller only borrows it. The rectangle is relative to
    // the given parent, or to the manager when there is none.
    ProbeWidget* Add(const std::string& name, const Rect& rect, WidgetContainer* parent = nullptr)
    {
        mWidgets.push_back(std::make_unique<ProbeWidget>(name, &mLog));
        ProbeWidget* const w = mWidgets.back().get();
        w->Resize(rect);
        (parent ? parent : mManager.get())->AddWidget(w);
        return w;
    }
    // mWidgets is declared last and so is destroyed first; the manager must have dropped its
    // pointers by then.
    void TearDown() override { mManager->RemoveAllWidgets(false, true); }

    FakeServices mServices;
    std::vector<std::string> mLog;
    std::unique_ptr<WidgetManager> mManager = MakeManager(&mServices);
    std::vector<std::unique_ptr<ProbeWidget>> mWidgets;
};

TEST_F(ManagerTest, HitTestFindsTheTopmostAndHonoursInsetsAndMouseVisibility)
{
    ProbeWidget* const back = Add("back", Rect(0, 0, 300, 300));
    ProbeWidget* const front = Add("front", Rect(100, 100, 100, 100));
    ProbeWidget* const child = Add("child", Rect(10, 10, 20, 20), front);
    int lx = -1, ly = -1;
    // The local position is counted from the corner of the widget that was found: 150 - 100 = 50.
    EXPECT_EQ(mManager->FindTopWidgetAt(150, 150, &lx, &ly), front);
    EXPECT_EQ(lx, 50);
    EXPECT_EQ(ly, 50);
    // The child lies at 100 + 10 = 110 on the screen, so 115 is 5 pixels into it.
    EXPECT_EQ(mManager->FindTopWidgetAt(115, 115, &lx, &ly), child);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(mManager->FindTopWidgetAt(50, 50), back);

    // The first inset is the left one: x = 105 is only 5 pixels into the widget, short of the 10
    // needed.
    front->mMouseInsets = Insets(10, 0, 0, 0);
    EXPECT_EQ(mManager->FindTopWidgetAt(105, 150), back) << "inside the rectangle, outside the insets";
    front->mMouseVisible = false;
    EXPECT_EQ(mManager->FindTopWidgetAt(150, 150), back);
    EXPECT_EQ(mManager->FindTopWidgetAt(115, 115), child) << "children stay findable";

    child->SetDisabled(true);
    EXPECT_EQ(mManager->FindTopWidgetAt(115, 115), child);
    // A disabled widget still blocks the spot: the answer is null, not the enabled widget behind
    // it.
    EXPECT_EQ(mManager->GetWidgetAt(115, 115), nullptr);
}

TEST_F(ManagerTest, ModalLayerBlocksMouseAndFocusBelowIt)
{
    ProbeWidget* const below = Add("below", Rect(0, 0, 400, 400));
    // Lets the press below give it the focus, so that it holds hover, capture and focus when the
    // layer arrives.
    below->mWantsFocus = true;
    ProbeWidget* const modal = Add("modal", Rect(100, 100, 100, 100));
    mManager->MouseMove(10, 10);
    mManager->MouseDown(10, 10, 1);
    mLog.clear();

    mManager->PushModalLayer(modal);
    // The push sends the release that the widget would otherwise never see, since the layer now
    // keeps the mouse from it. Without it the widget would stay pressed.
    EXPECT_EQ(mLog, (std::vector<std::string>{"below:leave", "below:up 10,10 b0 c1", "below:lostfocus"}));
    EXPECT_EQ(mManager->GetWidgetAt(10, 10), nullptr);
    EXPECT_EQ(mManager->GetWidgetAt(150, 150), modal);

    mLog.clear();
    // Only the newest layer can be popped; naming another widget changes nothing.
    mManager->PopModalLayer(below);  // not the newest layer
    EXPECT_TRUE(mLog.empty());
    mManager->PopModalLayer(modal);
    EXPECT_EQ(mManager->mFocusWidget, below) << "the focus comes back";
    EXPECT_EQ(mLog, (std::vector<std::string>{"below:gotfocus"}));
    EXPECT_EQ(mManager->GetWidgetAt(10, 10), below);
}

TEST_F(ManagerTest, PoppingKeepsAFocusTakenMeanwhile)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 10, 10));
    ProbeWidget* const dialog = Add("dialog", Rect(100, 100, 100, 100));
    ProbeWidget* const field = Add("field", Rect(10, 10, 10, 10), dialog);
    mManager->SetFocus(a);
    mManager->PushModalLayer(dialog);
    // The pop restores the focus saved by the push only if nobody has taken it since; here the
    // field has, so it does not go back to a.
    mManager->SetFocus(field);
    mManager->PopModalLayer(dialog);
    EXPECT_EQ(mManager->mFocusWidget, field);
}

TEST_F(ManagerTest, CaptureKeepsBothButtonsUntilTheLastRelease)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(200, 0, 100, 100));
    mManager->MouseMove(50, 50);
    mManager->MouseDown(50, 50, 1);
    mManager->MouseMove(250, 50);  // drag over b
    // The count of -1 means the right button. It goes to a, which has held the mouse since the
    // first press, although the pointer is over b.
    mManager->MouseDown(250, 50, -1);
    mManager->MouseUp(250, 50, 1);
    // The right button is still down, so the capture outlasts the left release.
    EXPECT_EQ(mManager->mLastDownWidget, a);
    mManager->MouseUp(250, 50, -1);
    EXPECT_EQ(mManager->mLastDownWidget, nullptr);
    // The second press moves the hover first, then still goes to the capture.
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:enter", "a:down 50,50 b0 c1", "a:drag 250,50", "a:leave", "b:enter",
                                              "a:down 250,50 b1 c1", "a:up 250,50 b0 c1", "a:up 250,50 b1 c1"}));
}

TEST_F(ManagerTest, DraggingOffAndBackLeavesAndReentersOnlyTheCapture)
{
    Add("a", Rect(0, 0, 100, 100));
    Add("b", Rect(200, 0, 100, 100));
    mManager->MouseMove(50, 50);
    mManager->MouseDown(50, 50, 1);
    mManager->MouseMove(250, 50);
    mManager->MouseMove(60, 50);
    // While a holds the mouse, b hears nothing of the pointer passing over it. Each drag is
    // reported before the leave or enter that it causes.
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:enter", "a:down 50,50 b0 c1", "a:drag 250,50", "a:leave",
                                              "a:drag 60,50", "a:enter"}));
}

TEST_F(ManagerTest, ReleaseOverNothingOnlyMovesTheHover)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 100, 100));
    mManager->MouseDown(500, 500, 1);
    // The button is noted as down even though the press hit no widget.
    EXPECT_EQ(mManager->mDownButtons, 1);
    mManager->MouseUp(50, 50, 1);
    EXPECT_EQ(mManager->mDownButtons, 0);
    EXPECT_EQ(mManager->mOverWidget, a);
    // No widget took the press, so a is not sent a release it has no press for.
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:enter"}));
}

TEST_F(ManagerTest, DeactivationReleasesKeysAndKeepsTheFocusWidget)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 10, 10));
    mManager->SetFocus(a);
    mManager->KeyDown(KEYCODE_SHIFT);
    mManager->KeyDown(300);  // passed on, not recorded
    mLog.clear();
    mManager->LostFocus();
    mManager->GotFocus();
    // The release of Shift is sent before the loss of focus, while the widget still counts as
    // focused. Key 300 was not recorded, so no release is made up for it.
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:keyup 16", "a:lostfocus", "a:gotfocus"}));
    EXPECT_FALSE(mManager->IsKeyDown(KEYCODE_SHIFT));
}

TEST_F(ManagerTest, TabMovesFocusAndCtrlTabGoesToTheDefaultTabWidget)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 10, 10));
    ProbeWidget* const b = Add("b", Rect(20, 0, 10, 10));
    // The links are set by hand in both directions: Tab follows mTabNext and Shift with Tab
    // follows mTabPrev.
    a->mTabNext = b;
    b->mTabPrev = a;
    mManager->SetFocus(a);
    mManager->KeyDown(KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, b);
    mManager->KeyDown(KEYCODE_SHIFT);
    mManager->KeyDown(KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, a);
    // Shift must be up again before the Ctrl part starts, or the keys would be taken as a
    // combination of the two.
    mManager->KeyUp(KEYCODE_SHIFT);

    mLog.clear();
    mManager->KeyDown(KEYCODE_CONTROL);
    mManager->KeyChar('\t');       // no default-tab widget: nothing
    mManager->KeyUp(KEYCODE_TAB);  // Tab's release under Ctrl is not passed on
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:keydown 17"}));
    mManager->mDefaultTab = b;
    // Under Ctrl the tab character is delivered to the default tab widget, though a had the focus.
    mManager->KeyChar('\t');
    EXPECT_EQ(mLog.back(), "b:char \t");
}

TEST_F(ManagerTest, FocusGoesOnlyToWidgetsOfThisManager)
{
    ProbeWidget* const a = Add("a", Rect(0, 0, 10, 10));
    ProbeWidget stranger("stranger", &mLog);
    mManager->SetFocus(a);
    mManager->SetFocus(&stranger);
    // Asking for a widget outside this manager does not leave the focus where it was: a loses it
    // and nobody gets it.
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:gotfocus", "a:lostfocus"}));
    mManager->MouseWheel(2);  // no focus: dropped
}

TEST_F(ManagerTest, OverlaysDrawByPriorityThenQueueOrder)
{
    std::vector<std::string> order;
    struct Queuer : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        // Only asks for the overlays; the manager calls them back later, which is why no draw
        // entry appears for these three in the log.
        void Draw(Graphics*) override
        {
            for (const int p : mQueue)
                QueueOverlay(p);
        }
        std::vector<int> mQueue;
    };
    Queuer q1("q1", &mLog), q2("q2", &mLog), q3("q3", &mLog);
    q1.mQueue = {5};
    q2.mQueue = {1};
    q3.mQueue = {5};
    for (Queuer* q : {&q1, &q2, &q3})
        mManager->AddWidget(q);
    ProbeWidget* const high = Add("high", Rect(0, 0, 10, 10));
    // Overlay 1 is below 3 and so is painted first; the two at 5 wait until after the draw and
    // keep the order in which they were queued.
    high->mPriority = 3;  // flushes the lower overlay before it draws
    mManager->DrawDirtyWidgets();
    EXPECT_EQ(mLog, (std::vector<std::string>{"q2:overlay1", "high:draw", "q1:overlay5", "q3:overlay5"}));
    // The three queuers are locals, gone before TearDown could remove them.
    mManager->RemoveAllWidgets();
}

// A widget that fills its rectangle in its Draw and paints rectangles from its overlays, and
// records the clip each of them was given.
struct CoverPainter : Widget {
    struct Paint {
        int priority;
        Color color;
        Rect rect;
    };
    void Draw(Graphics* g) override
    {
        // Records the clip even when nothing is painted; a width of 0 means that this call cannot
        // change the picture.
        clips["draw"] = g->mClipRect;
        // A fill with alpha 0, the default, stands for no fill at all.
        if (fill.mAlpha > 0) {
            g->SetColor(fill);
            g->FillRect(0, 0, mWidth, mHeight);
        }
        for (const Paint& p : overlays)
            QueueOverlay(p.priority);
    }
    void DrawOverlay(Graphics* g, const int priority) override
    {
        clips["overlay" + std::to_string(priority)] = g->mClipRect;
        // The manager calls this for one priority at a time, so only the matching rectangles are
        // painted.
        for (const Paint& p : overlays)
            if (p.priority == priority) {
                g->SetColor(p.color);
                g->FillRect(p.rect.mX, p.rect.mY, p.rect.mWidth, p.rect.mHeight);
            }
    }
    Color fill = Color(0, 0, 0, 0);
    std::vector<Paint> overlays;
    // Keyed "draw" or "overlay" plus the priority. Reading a key that was not recorded adds a
    // default Rect under it.
    std::map<std::string, Rect> clips;
};

TEST(CoverTest, WhatAnOpaqueFullScreenOverlayHidesIsNotPainted)
{
    // Under a widget whose overlay paints the whole screen opaquely, the widgets drawn before
    // it paint nothing, nor do their overlays at or below its priority; overlays above it, and
    // widgets after it, still paint. The picture is the same either way.
    struct Case {
        const char* name;
        bool coverVisible;
        int coverX;  // a cover moved off the corner does not cover the screen
        bool expectHidden;
    } const cases[] = {
        {"covering", true, 0, true},
        {"cover not shown", false, 0, false},
        {"cover not over the whole screen", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pictures[2];
        // The same scene is drawn twice, without and with the cover's declaration, and the bool
        // picks the slot for the picture.
        for (const bool declared : {false, true}) {
            MemoryImage screen;
            screen.CreateBlank(20, 10);
            WidgetManager manager;
            manager.Resize(Rect(0, 0, 20, 10), Rect(0, 0, 20, 10));
            manager.mImage = &screen;
            CoverPainter back, cover, after;
            back.Resize(Rect(0, 0, 20, 10));
            back.fill = Color(200, 0, 0);
            // One overlay below the cover's priority of 55, one equal to it and one above. The
            // equal one was queued before the cover's own, so the cover paints over it.
            back.overlays = {{3, Color(0, 200, 0), Rect(0, 0, 20, 10)},
                             {55, Color(250, 250, 0), Rect(5, 5, 2, 2)},
                             {60, Color(0, 0, 200), Rect(1, 1, 3, 3)}};
            // Moved by one pixel, the cover leaves the column at x = 0 open, and the back widget
            // must still be painted there.
            cover.Resize(Rect(c.coverX, 0, 20, 10));
            cover.mVisible = c.coverVisible;
            cover.overlays = {{55, Color(255, 255, 255), Rect(0, 0, 20, 10)}};
            // This is only a promise to the manager: the widget itself has to paint the whole area
            // opaquely at that priority, as the overlay above does, or skipping what lies behind
            // would show.
            cover.mOpaqueOverlayPriority = declared ? 55 : -1;
            after.Resize(Rect(2, 2, 4, 4));
            after.fill = Color(255, 0, 255);
            for (CoverPainter* w : {&back, &cover, &after})
                manager.AddWidget(w);
            manager.DrawDirtyWidgets();
            // 20 * 10 = 200 pixels.
            pictures[declared] = std::vector<uint32_t>(screen.GetBits(), screen.GetBits() + 200);
            const bool hidden = declared && c.expectHidden;
            EXPECT_EQ(back.clips["draw"].mWidth == 0, hidden);
            EXPECT_EQ(back.clips["overlay3"].mWidth == 0, hidden);
            EXPECT_EQ(back.clips["overlay55"].mWidth == 0, hidden);
            EXPECT_GT(back.clips["overlay60"].mWidth, 0);
            EXPECT_GT(after.clips["draw"].mWidth, 0);
            // The painters are declared after the manager and so die first; it must not keep
            // pointers to them.
            manager.RemoveAllWidgets(false, true);
        }
        // Skipping hidden work may save time but must not change a single pixel.
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}

TEST_F(ManagerTest, MouseMappingScalesIntoWidgetSpace)
{
    WidgetManager unsized;
    int x = 7, y = 9;
    unsized.MapMouseToWidgetSpace(x, y);  // no source size yet: left alone
    EXPECT_EQ(x, 7);
    mManager->Resize(Rect(0, 0, 1600, 1200), Rect(40, 0, 800, 600));
    // The size reaches to the right edge of the target rectangle, offset included: 40 + 800.
    EXPECT_EQ(mManager->mWidth, 880);
    x = 801;
    y = 599;
    mManager->MapMouseToWidgetSpace(x, y);
    // 801 * 800 / 1600 is 400.5, cut to 400, plus the offset of 40. In the same way 599 halves to
    // 299.5 and gives 299.
    EXPECT_EQ(x, 440);
    EXPECT_EQ(y, 299);
}

TEST_F(ManagerTest, WidgetDeletedFromItsOwnClickLivesUntilTheDispatchReturns)
{
    // Not made with Add, since DeferDelete takes over the ownership and the fixture must not
    // delete it a second time.
    ProbeWidget* const doomed = new ProbeWidget("doomed", &mLog);
    doomed->Resize(0, 0, 50, 50);
    mManager->AddWidget(doomed);
    // This function is stored in the widget it disposes of, so deleting the widget at once would
    // destroy the code's own captures while it runs.
    doomed->mOnUp = [&] {
        mManager->RemoveWidget(doomed);
        DeferDelete(doomed);
        doomed->Log("still here");
    };
    mManager->MouseMove(10, 10);
    mManager->MouseDown(10, 10, 1);
    mManager->MouseUp(10, 10, 1);
    // Removal during the dispatch clears both the hover and the capture, so neither is left
    // pointing at the widget.
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_EQ(mManager->mLastDownWidget, nullptr);
    EXPECT_EQ(mLog.back(), "doomed:still here");
    mManager->RunFrameUpdate();
    mManager->MouseMove(20, 20);  // the manager holds no reference to it
}

TEST(DeferredDelete, WithoutServicesTheNextFrameUpdateDeletes)
{
    auto manager = MakeManager();
    std::vector<std::string> log;
    struct Noisy : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        // The derived destructor runs before the base's, so the name and log that Log uses still
        // exist.
        ~Noisy() override { Log("deleted"); }
    };
    DeferDelete(new Noisy("n", &log));
    // DeferDelete only queues the widget, which never belonged to a manager; the frame update does
    // the deleting.
    EXPECT_TRUE(log.empty());
    manager->RunFrameUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"n:deleted"}));
}

}  // namespace
}  // namespace Quor::test
