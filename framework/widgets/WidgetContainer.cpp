/*
 * Keeps a z-ordered list of child widgets and runs the recursive walks over it: update, smooth
 * update, draw, hit test and dirty marking. The list runs from back to front, so drawing goes
 * forward through it and the hit test goes backward. Dirty marks climb through mParent to the
 * root, which alone works out which overlapping siblings must be redrawn too. Flags travel down
 * the walks in a shared ModalFlags that each node changes and then puts back. Callbacks may add,
 * move or remove children in the middle of an update walk, so removals go through TakeOut, which
 * keeps the walk's position valid.
 */
#include "framework/widgets/WidgetContainer.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"
#include "platform/Clipboard.h"

namespace Quor {

WidgetServices* WidgetContainer::GetServices() const
{
    return mWidgetManager ? mWidgetManager->GetServices() : nullptr;
}

std::string WidgetContainer::GetClipboardText() const
{
    if (WidgetServices* const services = GetServices())
        return services->GetClipboardText();
    return plat::GetClipboardText();
}

void WidgetContainer::SetCursorKind(const int kind)
{
    if (WidgetServices* const services = GetServices())
        services->SetCursorKind(kind);
}

Font* WidgetContainer::MakeSystemFont(const std::string& face, const int points, const int charset)
{
    if (WidgetServices* const services = GetServices())
        return services->MakeSystemFont(face, points, charset);
    // Our faces carry every character set, so the set plays no part here.
    return new SysFont(face, points);
}

Rect WidgetContainer::GetRect() const { return Rect(mX, mY, mWidth, mHeight); }

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    const Rect a = GetRect();
    const Rect b = other->GetRect();
    // Strict comparisons keep neighbours apart: a at x 0 with width 10 and b at x 10 fail on 10 <
    // 0 + 10.
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
}

// Must be given a valid element, not end(). Say B of A, B, C removes itself while it is being
// visited: the walk's position moves on to C and the flag stops WalkChildren from stepping again,
// so C is not skipped.
void WidgetContainer::TakeOut(const WidgetList::iterator it)
{
    if (it == mUpdateIterator) {
        // Has to come before the erase, which invalidates the iterator to the erased node.
        ++mUpdateIterator;
        mUpdateIteratorModified = true;
    }
    mWidgets.erase(it);
}

// Keeps the list sorted by ascending mZOrder; the start position only decides the place among
// equals. With orders 1, 5, 5, 7 and a new 5, starting at end() steps back over the 7 and lands
// after both 5s, while starting at begin() steps over the 1 and lands before them.
void WidgetContainer::InsertByZOrder(Widget* widget, WidgetList::iterator p)
{
    const int z = widget->mZOrder;
    while (p != mWidgets.end() && (*p)->mZOrder < z)
        ++p;
    // An equal neighbour at p means the start position already chose a place within the group, so
    // the widget goes right there.
    if (p == mWidgets.begin() || (p != mWidgets.end() && (*p)->mZOrder == z)) {
        mWidgets.insert(p, widget);
        return;
    }
    while (p != mWidgets.begin() && (*std::prev(p))->mZOrder > z)
        --p;
    mWidgets.insert(p, widget);
}

// Null and a widget already in this list are ignored, so a child appears here once. The widget is
// in the list with its manager and parent set before OnAttached runs, so that handler can already
// use them.
void WidgetContainer::AddWidget(Widget* widget)
{
    if (!widget || HasWidget(widget))
        return;
    InsertByZOrder(widget, mWidgets.end());
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager) {
        widget->OnAttached(mWidgetManager);
        widget->MarkDirtyAndBelow();
        // The new widget may lie under a resting mouse, so hover is worked out again without
        // waiting for a move.
        mWidgetManager->RecheckHover();
    }
    MarkDirty();
}

// Cuts a whole subtree off from its manager, children before their parent. A widget without a
// manager has nothing to undo. The manager pointer is cleared last, so the leave, mouse-up, focus
// and detach handlers still find it set.
void WidgetContainer::Detach(Widget* widget)
{
    WidgetManager* const manager = widget->mWidgetManager;
    if (!manager)
        return;
    WidgetContainer* const asContainer = widget;
    // The iterator moves on before the call, because a handler run by Detach may take this child
    // out of the list.
    for (auto it = widget->mWidgets.begin(); it != widget->mWidgets.end();) {
        Widget* const child = *it++;
        asContainer->Detach(child);
    }
    manager->DisableWidget(widget);
    // Saved modal layers may still name this widget; clearing the names keeps PopModalLayer from
    // bringing back a widget that has left the tree.
    for (ModalLayerInfo& info : manager->mPreModalInfoList) {
        if (info.mPrevBaseModalWidget == widget)
            info.mPrevBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == widget)
            info.mPrevFocusWidget = nullptr;
    }
    widget->OnDetached(manager);
    widget->MarkDirtyAndBelow();
    widget->mWidgetManager = nullptr;
}

// Detach comes before mParent is cleared because its dirty marking climbs through that pointer;
// otherwise the area the widget leaves behind would not be redrawn.
void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (!HasWidget(widget))
        return;
    Detach(widget);
    widget->mParent = nullptr;
    // Looked up only after Detach, whose callbacks may have changed the list.
    const auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        TakeOut(it);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::DisableWidget(Widget*) {}

// Takes the front child until none is left, so children removed by callbacks do no harm. Without
// deleteWidgets the caller still has to delete them. With recursive, a child is emptied before it
// is deleted, while its list still exists.
void WidgetContainer::RemoveAllWidgets(const bool deleteWidgets, const bool recursive)
{
    while (!mWidgets.empty()) {
        Widget* const widget = mWidgets.front();
        RemoveWidget(widget);
        if (recursive)
            widget->RemoveAllWidgets(deleteWidgets, recursive);
        if (deleteWidgets)
            delete widget;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

// The return value says that the search is over, and *found holds the answer. Since a is tested
// first, a widget compared with itself counts as below; if neither is in the tree, *found keeps
// the caller's false.
bool WidgetContainer::IsBelowHelper(const Widget* a, const Widget* b, bool* found) const
{
    for (const Widget* child : mWidgets) {
        if (child == a) {
            *found = true;
            return true;
        }
        if (child == b) {
            *found = false;
            return true;
        }
        if (child->IsBelowHelper(a, b, found))
            return true;
    }
    return false;
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    bool found = false;
    IsBelowHelper(a, b, &found);
    return found;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets) {
        // Set directly so that the child's own MarkDirty stops at once in MarkChildDirty; as
        // everything gets marked anyway, no overlap test is needed.
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

// The chooser runs after the removal, so the iterator it returns cannot be the erased node. The
// z-order still rules: a widget with mZOrder 1 brought to the front stays behind one with 2.
template <typename StartChooser>
void WidgetContainer::Restack(Widget* widget, StartChooser chooseStart)
{
    const auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    TakeOut(it);
    InsertByZOrder(widget, chooseStart());
    widget->OnStackingChanged();
}

void WidgetContainer::BringToFront(Widget* widget)
{
    Restack(widget, [this] { return mWidgets.end(); });
}

void WidgetContainer::SendToBack(Widget* widget)
{
    Restack(widget, [this] { return mWidgets.begin(); });
}

// A reference that is not in this list gives end(), which puts the widget above the others of its
// own z-order.
void WidgetContainer::PlaceBehind(Widget* widget, Widget* reference)
{
    Restack(widget, [this, reference] { return std::find(mWidgets.begin(), mWidgets.end(), reference); });
}

void WidgetContainer::PlaceInFront(Widget* widget, Widget* reference)
{
    Restack(widget, [this, reference] {
        const auto it = std::find(mWidgets.begin(), mWidgets.end(), reference);
        return it == mWidgets.end() ? it : std::next(it);
    });
}

// Adds up the offsets as far as the root: a widget at (10, 20) in a parent at (100, 50) gives
// (110, 70) when the root is at (0, 0).
Point WidgetContainer::GetAbsolutePosition() const
{
    if (!mParent)
        return Point(mX, mY);
    const Point parent = mParent->GetAbsolutePosition();
    return Point(parent.mX + mX, parent.mY + mY);
}

// An already dirty child ends the call, which also ends the recursion between overlapping
// siblings. Only the root goes on to the siblings, since it redraws its direct children one by
// one; a nested container is redrawn together with all its visible children.
void WidgetContainer::MarkChildDirty(WidgetContainer* child)
{
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    if (mParent)
        return;
    // What lies beneath shows through an alpha child, so the siblings below need redrawing as
    // well.
    if (child->mHasAlpha) {
        MarkChildDirtyAndBelow(child);
        return;
    }
    bool after = false;
    for (auto it = mWidgets.begin(); it != mWidgets.end(); ++it) {
        Widget* const sibling = *it;
        if (after) {
            // Siblings above would be painted over by the redrawn child, so those that overlap it
            // are redrawn after it.
            if (sibling->mVisible && sibling->Intersects(child))
                MarkChildDirty(sibling);
        } else if (sibling == child) {
            after = true;
        }
    }
}

void WidgetContainer::MarkDirty()
{
    if (mParent)
        mParent->MarkChildDirty(this);
    else
        mDirty = true;
}

// Climbs to the root first, then marks there what shows through the child, going down from it, and
// what lies on top of it, going up.
void WidgetContainer::MarkChildDirtyAndBelow(WidgetContainer* child)
{
    MarkDirtyAndBelow();
    child->mDirty = true;
    if (mParent)
        return;
    const auto found = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (found == mWidgets.end())
        return;
    // Clipped to the container so that a part outside it does not matter: a child at x -10 with
    // width 50 leaves columns 0 to 39, which a sibling starting at 0 can cover.
    const Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    for (auto it = found; it != mWidgets.begin();) {
        Widget* const sibling = *--it;
        if (!sibling->mVisible)
            continue;
        // Two opposite corners are enough for a rectangle; the -1 gives the last pixel inside, 39
        // for x 0 and width 40.
        if (!sibling->mHasTransparencies && !sibling->mHasAlpha && sibling->Contains(area.mX, area.mY) &&
            sibling->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1)) {
            // An opaque sibling covers the whole area: nothing further down can show.
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkChildDirty(sibling);
    }
    // Begins with the child itself, whose flag is already set, so MarkChildDirty returns at once
    // for it.
    for (auto it = found; it != mWidgets.end(); ++it) {
        Widget* const sibling = *it;
        if (sibling->mVisible && sibling->Intersects(child))
            MarkChildDirty(sibling);
    }
}

void WidgetContainer::MarkDirtyAndBelow()
{
    if (mParent)
        mParent->MarkChildDirtyAndBelow(this);
    else
        mDirty = true;
}

// Hands the manager to a subtree that was built before it was attached. Each child has its manager
// before its own OnAttached runs, and the iterator has already moved on in case that call removes
// the child.
void WidgetContainer::OnAttached(WidgetManager* manager)
{
    for (auto it = mWidgets.begin(); it != mWidgets.end();) {
        Widget* const child = *it++;
        child->mWidgetManager = manager;
        child->OnAttached(manager);
        MarkDirty();
    }
}

void WidgetContainer::OnDetached(WidgetManager* manager)
{
    for (auto it = mWidgets.begin(); it != mWidgets.end();) {
        Widget* const child = *it++;
        manager->DisableWidget(child);
        child->OnDetached(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupCommandWidget == this)
        manager->mPopupCommandWidget = nullptr;
}

void WidgetContainer::Update() { mUpdateCnt++; }

template <typename Visit>
void WidgetContainer::WalkChildren(ModalFlags* flags, const WidgetManager* manager, Visit visit)
{
    // The position survives children removed or moved by the visit (see TakeOut).
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mUpdateIteratorModified = false;
        Widget* const child = *mUpdateIterator;
        if (manager && child == manager->mBaseModalWidget)
            flags->mIsOver = true;
        visit(child);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    // Left true for an outer walk of this same container that this one interrupted: the position
    // is now end(), and the outer loop must not step beyond it.
    mUpdateIteratorModified = true;
}

void WidgetContainer::UpdateTree(ModalFlags* flags)
{
    const ModalFlags saved = *flags;
    flags->Apply(mWidgetFlagsMod);
    const int effective = flags->GetFlags();
    if (effective & WF_MARK_DIRTY)
        MarkDirty();
    // Kept in a local, so the walk over the children still has the manager if Update detaches this
    // widget.
    WidgetManager* const manager = mWidgetManager;
    if (!manager) {
        flags->mOverFlags = saved.mOverFlags;
        flags->mUnderFlags = saved.mUnderFlags;
        return;
    }
    // A widget that brings itself to the front in its Update is met again later in the same walk;
    // the counts then match and Update is skipped.
    if ((effective & WF_UPDATE) && mLastWMUpdateCount != manager->mUpdateCnt) {
        // At most once per manager update, however often a walk reaches this widget.
        mLastWMUpdateCount = manager->mUpdateCnt;
        Update();
    }
    WalkChildren(flags, manager, [flags](Widget* child) { child->UpdateTree(flags); });
    // Only the two flag sets are put back. mIsOver stays as it is, because what comes after the
    // base modal widget in the walk lies above it.
    flags->mOverFlags = saved.mOverFlags;
    flags->mUnderFlags = saved.mUnderFlags;
}

void WidgetContainer::UpdateSmooth(float) {}

// Also runs without a manager; WalkChildren then treats no child as the base modal widget.
void WidgetContainer::UpdateSmoothTree(ModalFlags* flags, const float steps)
{
    const ModalFlags saved = *flags;
    flags->Apply(mWidgetFlagsMod);
    if (flags->GetFlags() & WF_UPDATE)
        UpdateSmooth(steps);
    WalkChildren(flags, mWidgetManager, [flags, steps](Widget* child) { child->UpdateSmoothTree(flags, steps); });
    flags->mOverFlags = saved.mOverFlags;
    flags->mUnderFlags = saved.mUnderFlags;
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawTree(ModalFlags* flags, Graphics* g)
{
    WidgetManager* const manager = mWidgetManager;
    // Waiting overlays of lower priority belong beneath this widget and are painted first. With 1
    // and 3 queued and mPriority 3, the 1 is painted and the 3 keeps waiting.
    if (manager && mPriority > manager->mMinOverlayPriority)
        manager->FlushQueuedOverlays(mPriority);
    const ModalFlags saved = *flags;
    flags->Apply(mWidgetFlagsMod);
    const int effective = flags->GetFlags();
    if (mClip && (effective & WF_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    // Comes before the cover test, so that the cover and whatever is drawn after it count as
    // uncovered.
    if (manager)
        manager->ReachWidget(this);
    // Under the frame's cover the widget is still drawn, for what its drawing does besides
    // painting (queueing overlays), but onto nothing.
    const bool covered = manager && manager->PaintsUnderCover(this);
    if (mWidgets.empty()) {
        if (effective & WF_DRAW) {
            if (covered)
                g->ClipRect(0, 0, 0, 0);
            Draw(g);
        }
    } else {
        if (effective & WF_DRAW) {
            // Keeps the empty clip and whatever Draw changes in g away from the children, whose
            // graphics are copied from g. Without children g is not used again here, so the other
            // branch saves nothing.
            g->SaveState();
            if (covered)
                g->ClipRect(0, 0, 0, 0);
            Draw(g);
            g->RestoreState();
        }
        for (Widget* child : mWidgets) {
            if (!child->mVisible)
                continue;
            if (manager && child == manager->mBaseModalWidget)
                flags->mIsOver = true;
            Graphics childG(*g);
            childG.Translate(child->mX, child->mY);
            child->DrawTree(flags, &childG);
            child->mDirty = false;
        }
    }
    flags->mOverFlags = saved.mOverFlags;
    flags->mUnderFlags = saved.mUnderFlags;
}

void WidgetContainer::DisplayChangedAll()
{
    DisplayChanged();
    for (Widget* child : mWidgets)
        child->DisplayChangedAll();
}

void WidgetContainer::DisplayChanged() {}

// Goes from front to back, so the first hit is the topmost. Coordinates are made local at each
// level: x 130 over a child at 100 becomes 30.
Widget* WidgetContainer::FindWidgetAt(const int x, const int y, int flags, int* localX, int* localY)
{
    flags = mWidgetFlagsMod.Apply(flags);
    const WidgetManager* const manager = mWidgetManager;
    bool belowModal = false;
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        Widget* const child = *it;
        int childFlags = child->mWidgetFlagsMod.Apply(flags);
        if (belowModal && manager)
            childFlags = manager->mBelowModalFlagsMod.Apply(childFlags);
        if ((childFlags & WF_ALLOW_MOUSE) && child->mVisible) {
            const int cx = x - child->mX;
            const int cy = y - child->mY;
            // Asked before the child's own rectangle is tested, so a grandchild is found even
            // where it sticks out of its parent, or when the parent itself is not mMouseVisible.
            if (Widget* const inner = child->FindWidgetAt(cx, cy, childFlags, localX, localY))
                return inner;
            const Rect r = child->GetInnerRect();
            if (child->mMouseVisible && x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight &&
                child->IsPointInside(cx, cy)) {
                if (localX)
                    *localX = cx;
                if (localY)
                    *localY = cy;
                return child;
            }
        }
        // Set after the modal child has been tested, so the restriction starts with the siblings
        // behind it.
        if (manager && child == manager->mBaseModalWidget)
            belowModal = true;
    }
    return nullptr;
}

}  // namespace Quor
