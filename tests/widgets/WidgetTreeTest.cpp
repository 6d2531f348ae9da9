/*
 * Checks how the widget tree keeps its order, spreads dirty flags, walks its children to update
 * and draw them, and passes on attachment and removal, along with two small Widget helpers. The
 * tree tests build a manager with MakeManager, add probe widgets and then read their fields, the
 * child list or a shared event log. The probes are locals declared after the manager, so they are
 * destroyed before it; each of these tests therefore empties the tree at its end, or the manager
 * would be left holding dangling pointers.
 */
#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"

namespace Quor::test {
namespace {

// Lists the children in stored order, back to front. The cast is unchecked, so every child of the
// container must be a ProbeWidget.
std::vector<std::string> Names(const WidgetContainer& container)
{
    std::vector<std::string> names;
    for (const Widget* child : container.mWidgets)
        names.push_back(static_cast<const ProbeWidget*>(child)->mName);
    return names;
}

TEST(WidgetTree, InsertionKeepsZOrderBands)
{
    auto manager = MakeManager();
    ProbeWidget a("a", nullptr), b("b", nullptr), c("c", nullptr), low("low", nullptr), high("high", nullptr);
    // The z-orders are set before the widgets are added, because insertion places each widget by
    // its band.
    high.mZOrder = 5;
    low.mZOrder = -1;
    manager->AddWidget(&high);
    manager->AddWidget(&a);
    manager->AddWidget(&b);
    manager->AddWidget(&low);
    // "high" went in first yet stays last, and "low" went in last yet comes first. Inside the
    // shared band, "a" and "b" keep their order of insertion.
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "a", "b", "high"}));

    manager->SendToBack(&b);  // under its band, above lower z-orders
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "b", "a", "high"}));
    manager->BringToFront(&b);
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "a", "b", "high"}));
    manager->PlaceBehind(&b, &a);
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "b", "a", "high"}));
    manager->PlaceInFront(&b, &a);
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "a", "b", "high"}));
    // A reference that is no child puts the widget at the top of its band.
    manager->PlaceBehind(&a, &c);
    // "c" was never added, so "a" moves from below "b" to just above it, still under "high".
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"low", "b", "a", "high"}));
    manager->RemoveAllWidgets();
}

TEST(WidgetTree, UpdateWalkSurvivesChildrenRemovedOrMovedFromTheirOwnUpdate)
{
    // Removing the visited child hands the walk to the next one; a child brought to the front
    // is walked again but updated once.
    const std::vector<std::pair<const char*, bool>> cases = {{"b", true}, {"a", false}};
    for (const auto& [who, remove] : cases) {
        std::vector<std::string> log;
        auto manager = MakeManager();
        ProbeWidget a("a", &log), b("b", &log), c("c", &log);
        for (ProbeWidget* w : {&a, &b, &c})
            manager->AddWidget(w);
        // The cases hold names, not pointers, because the widgets are made anew for each case.
        ProbeWidget* const actor = std::string(who) == "a" ? &a : &b;
        // The copy "remove = remove" is needed because a C++17 lambda cannot capture a structured
        // binding directly.
        actor->mOnUpdate = [&, actor, remove = remove] {
            if (remove)
                manager->RemoveWidget(actor);
            else
                manager->BringToFront(actor);
        };
        manager->RunFrameUpdate();
        // Both cases give the same log. When "b" removes itself, "c" must not be skipped; when "a"
        // moves to the end, the walk meets it again after "c" but must not log a second
        // "a:update".
        EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update"})) << who;
        manager->RemoveAllWidgets();
    }
}

TEST(WidgetTree, MarkingAnAlreadyDirtyWidgetDoesNotReachUp)
{
    auto manager = MakeManager();
    ProbeWidget parent("p", nullptr), child("c", nullptr);
    parent.AddWidget(&child);
    manager->AddWidget(&parent);
    // The flags are set by hand so that the result does not depend on what adding the widgets did
    // to them.
    parent.mDirty = false;
    child.mDirty = true;
    // A child that is already dirty stops here and leaves its parent clean; only the change from
    // clean to dirty, tried next, is passed up.
    child.MarkDirty();
    EXPECT_FALSE(parent.mDirty);
    child.mDirty = false;
    child.MarkDirty();
    EXPECT_TRUE(parent.mDirty);
    manager->RemoveAllWidgets(false, true);
}

TEST(WidgetTree, TranslucentTopLevelWidgetDirtiesWhatShowsThrough)
{
    auto manager = MakeManager();
    ProbeWidget under("under", nullptr), cover("cover", nullptr), between("between", nullptr), glass("glass", nullptr),
        above("above", nullptr), apart("apart", nullptr);
    under.Resize(0, 0, 400, 400);
    cover.Resize(50, 50, 200, 200);  // opaque, covers the glass fully
    between.Resize(100, 100, 20, 20);
    between.mHasAlpha = true;
    glass.Resize(100, 100, 50, 50);
    glass.mHasAlpha = true;
    above.Resize(140, 140, 50, 50);
    apart.Resize(500, 500, 10, 10);
    // Added from back to front, so "under" is lowest and "apart" is on top.
    for (ProbeWidget* w : {&under, &cover, &between, &glass, &above, &apart})
        manager->AddWidget(w);
    // Clears what the setup may have marked, so that any flag found below comes from the one
    // MarkDirty call.
    for (Widget* w : manager->mWidgets)
        w->mDirty = false;

    glass.MarkDirty();
    EXPECT_TRUE(glass.mDirty);
    EXPECT_TRUE(between.mDirty);
    EXPECT_TRUE(cover.mDirty);
    EXPECT_FALSE(under.mDirty) << "the opaque cover ends the downward pass";
    // "above" starts at 140 and the glass ends at 150, so a 10 by 10 corner overlaps, and what
    // lies over the glass must be drawn again.
    EXPECT_TRUE(above.mDirty);
    EXPECT_FALSE(apart.mDirty);
    manager->RemoveAllWidgets();
}

TEST(WidgetTree, DrawWalkTranslatesClipsAndHonoursFlags)
{
    auto manager = MakeManager();
    RecordingImage screen(800, 600);
    manager->mImage = &screen;
    ProbeWidget panel("panel", nullptr), inner("inner", nullptr), hidden("hidden", nullptr);
    panel.Resize(100, 50, 200, 100);
    inner.Resize(150, 80, 100, 100);  // sticks out of the panel
    hidden.Resize(0, 0, 10, 10);
    panel.AddWidget(&inner);
    panel.AddWidget(&hidden);
    manager->AddWidget(&panel);
    hidden.SetVisible(false);
    // Set by hand after hiding, so the later check shows that the draw pass skipped the flag
    // rather than never finding it.
    hidden.mDirty = true;

    EXPECT_TRUE(manager->DrawDirtyWidgets());
    // Child positions are relative to the parent: 100 + 150 = 250 across and 50 + 80 = 130 down.
    EXPECT_EQ(inner.mDrawTrans.mX, 250);
    EXPECT_EQ(inner.mDrawTrans.mY, 130);
    // The panel ends at 300, 150 and "inner" starts at 250, 130, which leaves 50 by 20 of its 100
    // by 100 visible.
    EXPECT_EQ(inner.mDrawClip, Rect(250, 130, 50, 20));
    EXPECT_EQ(panel.mDrawClip, Rect(100, 50, 200, 100));
    EXPECT_TRUE(hidden.mDirty) << "a hidden widget keeps its dirty flag";
    EXPECT_FALSE(inner.mDirty);

    // Without WF_CLIP nothing is clipped; a widget whose flags lose WF_DRAW is not drawn but
    // its children are.
    manager->mWidgetFlags &= ~WF_CLIP;
    // FlagsChange takes the flags to add, then those to remove: the panel drops WF_DRAW and
    // "inner" adds it.
    panel.mWidgetFlagsMod = FlagsChange(0, WF_DRAW);
    inner.mWidgetFlagsMod = FlagsChange(WF_DRAW, 0);
    // An empty rectangle that is still empty after the pass proves that the panel's Draw did not
    // run.
    panel.mDrawClip = Rect();
    panel.mDirty = true;
    EXPECT_TRUE(manager->DrawDirtyWidgets());
    EXPECT_EQ(panel.mDrawClip, Rect());
    // "inner" was clean, yet it is drawn again because its parent was dirty, now with the whole
    // screen as its clip.
    EXPECT_EQ(inner.mDrawClip, Rect(0, 0, 800, 600));
    EXPECT_FALSE(manager->DrawDirtyWidgets()) << "nothing dirty, nothing drawn";
    manager->RemoveAllWidgets(false, true);
}

TEST(WidgetTree, MarkDirtyFlagMakesEveryUpdateDirty)
{
    auto manager = MakeManager();
    ProbeWidget w("w", nullptr);
    manager->AddWidget(&w);
    // The first draw clears the flag left by adding the widget, giving a clean start.
    manager->DrawDirtyWidgets();
    EXPECT_FALSE(w.mDirty);
    manager->RunFrameUpdate();
    EXPECT_FALSE(w.mDirty);
    // Set on the manager, yet it takes effect on the child during the update walk.
    manager->mWidgetFlags |= WF_MARK_DIRTY;
    manager->RunFrameUpdate();
    EXPECT_TRUE(w.mDirty);
    manager->RemoveAllWidgets();
}

TEST(WidgetTree, DetachReachesEachLevelOncePerAncestor)
{
    auto manager = MakeManager();
    ProbeWidget top("top", nullptr), mid("mid", nullptr), leaf("leaf", nullptr);
    // The tree is built from the leaf up before it meets the manager, so attaching "top" has to
    // hand the manager pointer down two levels.
    mid.AddWidget(&leaf);
    top.AddWidget(&mid);
    manager->AddWidget(&top);
    EXPECT_EQ(leaf.mWidgetManager, manager.get());
    manager->RemoveWidget(&top);
    // Each widget is told once for itself and once for each ancestor inside the removed subtree:
    // 1, 1 + 1 and 1 + 2. An OnDetached override must therefore tolerate repeated calls.
    EXPECT_EQ(top.mDetachedCount, 1);
    EXPECT_EQ(mid.mDetachedCount, 2);
    EXPECT_EQ(leaf.mDetachedCount, 3);
    EXPECT_EQ(leaf.mWidgetManager, nullptr);
    EXPECT_EQ(top.mParent, nullptr);
    EXPECT_EQ(mid.mParent, &top) << "only the removed widget leaves its parent";
    top.RemoveAllWidgets(false, true);
}

TEST(WidgetTree, IsBelowWalksDepthFirst)
{
    auto manager = MakeManager();
    ProbeWidget a("a", nullptr), a1("a1", nullptr), b("b", nullptr), stranger("s", nullptr);
    a.AddWidget(&a1);
    manager->AddWidget(&a);
    manager->AddWidget(&b);
    // The walk order is a, a1, b: a parent comes before its children, and a whole subtree before
    // the next sibling. A widget outside the tree is below nothing.
    EXPECT_TRUE(manager->IsBelow(&a, &a1));
    EXPECT_TRUE(manager->IsBelow(&a1, &b));
    EXPECT_FALSE(manager->IsBelow(&b, &a1));
    EXPECT_FALSE(manager->IsBelow(&stranger, &b));
    manager->RemoveAllWidgets(false, true);
}

TEST(WidgetTree, CountDigits)
{
    Widget w;
    // Covers both sides of each step in length and the largest 32-bit int. A negative number
    // counts as one digit, whatever its size.
    const int cases[][2] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(w.CountDigits(c[0]), c[1]) << c[0];
}

TEST(WidgetTree, ColorTableGrowsWithOpaqueBlack)
{
    Widget w;
    w.SetColor(2, Color(1, 2, 3, 4));
    // Setting index 2 in an empty table creates entries 0 to 2. This is an ASSERT because the next
    // line indexes the vector.
    ASSERT_EQ(w.mColors.size(), 3u);
    EXPECT_EQ(w.mColors[0].mAlpha, 255);
    // Index 7 is past the end, so the fallback colour is returned; the final size check shows that
    // reading does not grow the table.
    EXPECT_EQ(w.GetColor(7).mAlpha, 255);
    EXPECT_EQ(w.GetColor(7, Color(9, 9, 9)).mRed, 9);
    w.SetColor(-1, Color::White);  // ignored
    EXPECT_EQ(w.mColors.size(), 3u);
}

}  // namespace
}  // namespace Quor::test
