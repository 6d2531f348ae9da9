/*
 * Acts as the root of the widget tree: it starts the update and draw walks, sends mouse and key
 * input to widgets and keeps the modal layers. Input is steered by three pointers: the hovered
 * widget, the widget holding the mouse while a button is down, and the focused widget. Handlers
 * can call back into the manager, so these pointers are generally changed before the widget is
 * told. Drawing repaints the dirty direct children, while overlays wait in a queue and are painted
 * by rising priority. If an opaque overlay will fill the screen, widgets drawn before its owner
 * paint onto an empty clip.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

namespace {
// Without a native display the answer is false.
bool Hardware3DOn()
{
    const NativeDisplay* const display = GetNativeDisplay();
    return display && display->Is3D();
}
}  // namespace

// Being its own manager makes AddWidget attach children to it as soon as they are added.
WidgetManager::WidgetManager(WidgetServices* services) : mServices(services) { mWidgetManager = this; }

// Widgets still waiting for deletion go with the tree they were taken from.
WidgetManager::~WidgetManager() { DeleteDeferredWidgets(); }

// Widget space is the destination rectangle plus an equal margin on both sides: a destination at x
// 80 with width 1280 gives a width of 1440.
void WidgetManager::Resize(const Rect& mouseSourceRect, const Rect& mouseDestRect)
{
    mMouseSourceRect = mouseSourceRect;
    mMouseDestRect = mouseDestRect;
    mWidth = mouseDestRect.mWidth + 2 * mouseDestRect.mX;
    mHeight = mouseDestRect.mHeight + 2 * mouseDestRect.mY;
}

void WidgetManager::MapMouseToWidgetSpace(int& x, int& y) const
{
    // Before the first Resize there is nothing to map with.
    if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
        return;
    // Multiplied before dividing to keep precision, and in 64 bits so the product cannot overflow.
    // With a source of width 1920 at 0 and a destination of width 1280 at 80, x 960 becomes 640 +
    // 80 = 720.
    x = int((long long)(x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth) + mMouseDestRect.mX;
    y = int((long long)(y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight) +
        mMouseDestRect.mY;
}

// Postponed deletions happen before the walk begins. The count must rise before UpdateTree, since
// a widget whose stored count equals it is not updated. The result tells whether something is
// marked for redrawing.
bool WidgetManager::RunFrameUpdate()
{
    DeleteDeferredWidgets();
    ModalFlags flags;
    InitModalLayerFlags(&flags);
    mUpdateCnt++;
    mLastWMUpdateCount = mUpdateCnt;  // the manager's own Update is never run
    UpdateTree(&flags);
    return mDirty;
}

bool WidgetManager::RunFrameUpdateSmooth(const float steps)
{
    ModalFlags flags;
    InitModalLayerFlags(&flags);
    UpdateSmoothTree(&flags, steps);
    return mDirty;
}

// Repaints the visible dirty direct children and then all queued overlays; returns true if at
// least one child was drawn. The queue, the cover and mCurG hold for one call only, and mCurG
// points to a local, so it must be null again at the end.
bool WidgetManager::DrawDirtyWidgets()
{
    ModalFlags flags;
    InitModalLayerFlags(&flags);
    int dirtyCount = 0;
    for (const Widget* child : mWidgets)
        dirtyCount += child->mDirty ? 1 : 0;
    mMinOverlayPriority = INT_MAX;
    mOverlayQueue.clear();
    Graphics screenG(mImage);
    mCurG = &screenG;
    // One lock of the screen's surface for the whole redraw.
    DDImage* const screenSurface = dynamic_cast<DDImage*>(mImage);
    const bool locked = screenSurface && screenSurface->LockSurface();
    bool drew = false;
    mCover = dirtyCount > 0 ? FindCover() : nullptr;
    mCoverReached = false;
    if (dirtyCount > 0) {
        Graphics baseG(screenG);
        // Moves widget space onto the image: with a margin of 80, a widget at x 80 is painted at
        // column 0.
        baseG.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        const bool is3D = Hardware3DOn();
        for (Widget* child : mWidgets) {
            // Tested before clean or hidden children are skipped; otherwise a clean modal widget
            // would leave the children above it with the under flags.
            if (child == mBaseModalWidget)
                flags.mIsOver = true;
            if (!child->mDirty || !child->mVisible)
                continue;
            Graphics childG(baseG);
            childG.SetFastStretch(!is3D);
            childG.SetLinearBlend(is3D);
            childG.Translate(child->mX, child->mY);
            child->DrawTree(&flags, &childG);
            drew = true;
            child->mDirty = false;
        }
    }
    FlushQueuedOverlays(INT_MAX);
    // Cleared only after the flush, because overlays queued while others are being painted still
    // consult it.
    mCover = nullptr;
    if (locked)
        screenSurface->UnlockSurface();
    mCurG = nullptr;
    return drew;
}

// Goes through the tree in drawing order and looks only at direct children that are about to be
// drawn. The last match wins, which puts the largest part of the drawing under the cover.
Widget* WidgetManager::FindCover() const
{
    if (!mImage)
        return nullptr;
    ModalFlags flags;
    InitModalLayerFlags(&flags);
    Widget* cover = nullptr;
    for (Widget* child : mWidgets) {
        if (child == mBaseModalWidget)
            flags.mIsOver = true;
        if (child->mDirty && child->mVisible)
            FindCoverIn(child, &flags, cover);
    }
    return cover;
}

// True for widgets drawn before the cover in this frame; the cover itself is excluded, and without
// a cover the answer is false.
bool WidgetManager::PaintsUnderCover(const WidgetContainer* widget) const
{
    return mCover && !mCoverReached && widget != static_cast<const WidgetContainer*>(mCover);
}

void WidgetManager::ReachWidget(const WidgetContainer* widget)
{
    if (widget == static_cast<const WidgetContainer*>(mCover))
        mCoverReached = true;
}

void WidgetManager::FindCoverIn(Widget* widget, ModalFlags* flags, Widget*& cover) const
{
    // The same flags the drawing gives the widget (WidgetContainer::DrawTree): a cover that is
    // not drawn hides nothing.
    const ModalFlags saved = *flags;
    flags->Apply(widget->mWidgetFlagsMod);
    // Overlays are painted at the widget's own position, moved as the whole screen is.
    const int x = widget->mX - mMouseDestRect.mX;
    const int y = widget->mY - mMouseDestRect.mY;
    // A negative priority rules the widget out. The rest demands that it reach every edge of the
    // image: with a margin of 80 and an image 1280 wide, a widget at 0 with width 1440 runs from
    // -80 to 1360 and passes.
    if ((flags->GetFlags() & WF_DRAW) && widget->mOpaqueOverlayPriority >= 0 && x <= 0 && y <= 0 &&
        x + widget->mWidth >= mImage->GetWidth() && y + widget->mHeight >= mImage->GetHeight())
        cover = widget;
    for (Widget* child : widget->GetChildren()) {
        if (!child->mVisible)
            continue;
        if (child == mBaseModalWidget)
            flags->mIsOver = true;
        FindCoverIn(child, flags, cover);
    }
    flags->mOverFlags = saved.mOverFlags;
    flags->mUnderFlags = saved.mUnderFlags;
}

int WidgetManager::GetWidgetFlags() const { return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags); }

// Without a modal widget the walk starts as over, so the whole tree gets the plain flags.
// Otherwise it starts as under until that widget is reached: over flags of 0x3D with mouse and
// focus (0x30) removed give under flags of 0x0D.
void WidgetManager::InitModalLayerFlags(ModalFlags* flags) const
{
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = mBelowModalFlagsMod.Apply(flags->mOverFlags);
    flags->mIsOver = mBaseModalWidget == nullptr;
}

Widget* WidgetManager::FindTopWidgetAt(const int x, const int y, int* localX, int* localY)
{
    return FindWidgetAt(x, y, GetWidgetFlags(), localX, localY);
}

// A disabled widget still blocks the mouse: the result is null, not the widget behind it.
Widget* WidgetManager::GetWidgetAt(const int x, const int y, int* localX, int* localY)
{
    Widget* const widget = FindTopWidgetAt(x, y, localX, localY);
    return widget && !widget->mDisabled ? widget : nullptr;
}

bool WidgetManager::MouseMove(const int x, const int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (mDownButtons) {
        MouseDrag(x, y);
    } else {
        mMouseIn = true;
        HoverMove(x, y);
    }
    return true;
}

// Keeps mOverWidget in step with what lies under the mouse. On a change, the old widget is told to
// leave before the new one is entered and moved over. If neither widget nor position has changed,
// nothing is sent, so it can be called again at the same point.
void WidgetManager::HoverMove(const int x, const int y)
{
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* const widget = GetWidgetAt(x, y, &localX, &localY);
    if (widget != mOverWidget) {
        Widget* const old = mOverWidget;
        // Cleared before the handler runs, so that if the handler removes the widget,
        // DisableWidget does not send a second leave.
        mOverWidget = nullptr;
        if (old)
            LeaveWidget(old);
        mOverWidget = widget;
        if (widget) {
            EnterWidget(widget);
            widget->MouseMove(localX, localY);
        }
    } else if (widget && (x != oldX || y != oldY)) {
        widget->MouseMove(localX, localY);
    }
}

// Hover is brought up to date first, so the widget gets its enter before the press.
// mActualDownButtons follows the real buttons, while mDownButtons holds the presses still owed a
// release and can be emptied early by ReleaseMouseCapture.
bool WidgetManager::MouseDown(const int x, const int y, const int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCount);
    mActualDownButtons |= bit;
    HoverMove(x, y);
    // Done before the target is looked up, so the press goes to whatever is there once the popup
    // is gone.
    if (mPopupCommandWidget && !mPopupCommandWidget->Contains(x, y))
        RemovePopupCommandWidget();
    int localX = 0;
    int localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    // While one button is held, a further one goes to the same widget, wherever the mouse is.
    if (mLastDownWidget) {
        widget = mLastDownWidget;
        const Point abs = widget->GetAbsolutePosition();
        localX = x - abs.mX;
        localY = y - abs.mY;
    }
    mDownButtons |= bit;
    mLastDownWidget = widget;
    if (widget) {
        if (widget->AcceptsFocus())
            SetFocus(widget);
        widget->mIsDown = true;
        widget->MouseDown(localX, localY, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(const int x, const int y, const int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCount);
    mActualDownButtons &= ~bit;
    // A release is passed on only if its press is still recorded. After ReleaseMouseCapture has
    // already sent the mouse-up, the real release finds its bit cleared and is not reported twice.
    if (mLastDownWidget && (mDownButtons & bit)) {
        mDownButtons &= ~bit;
        Widget* const widget = mLastDownWidget;
        // The capture lasts until the last button is up, and ends before the handler runs.
        if (!mDownButtons)
            mLastDownWidget = nullptr;
        widget->mIsDown = false;
        widget->MouseUp(x - widget->mX, y - widget->mY, clickCount);
    } else {
        mDownButtons &= ~bit;
    }
    // Hover was limited to the captured widget during the drag, so it is now worked out afresh.
    HoverMove(x, y);
    return true;
}

// During a drag only the capturing widget can be hovered; another one is left at once. The
// capturing widget gets its drag even outside its bounds, and enter or leave as the mouse crosses
// them.
void WidgetManager::MouseDrag(const int x, const int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget && mOverWidget != mLastDownWidget) {
        Widget* const old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    if (!mLastDownWidget)
        return;
    const Point abs = mLastDownWidget->GetAbsolutePosition();
    mLastDownWidget->MouseDrag(x - abs.mX, y - abs.mY);
    // The drag handler may have ended the capture.
    Widget* const capture = mLastDownWidget;
    if (!capture)
        return;
    if (GetWidgetAt(x, y) == capture) {
        if (!mOverWidget) {
            mOverWidget = capture;
            EnterWidget(capture);
        }
    } else if (mOverWidget) {
        Widget* const old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
}

// With mMouseIn false, RecheckHover does not bring hover back from the old position.
bool WidgetManager::MouseLeftWindow()
{
    mMouseIn = false;
    if (Widget* const old = mOverWidget) {
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    return true;
}

// The wheel goes to the focused widget, not to the one under the mouse.
void WidgetManager::MouseWheel(const int delta)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyChar(const char c)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // Control with Tab goes to mDefaultTab and is kept from the focused widget; KeyUp holds back
    // the matching release.
    if (c == '\t' && mKeyDown[KEYCODE_CONTROL]) {
        if (mDefaultTab)
            mDefaultTab->KeyChar('\t');
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(c);
    return true;
}

bool WidgetManager::KeyDown(const int keyCode)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // Codes outside 0 to 254 are not recorded, but still reach the focused widget.
    if (keyCode >= 0 && keyCode < 255)
        mKeyDown[keyCode] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(keyCode);
    return true;
}

bool WidgetManager::KeyUp(const int keyCode)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (keyCode >= 0 && keyCode < 255)
        mKeyDown[keyCode] = false;
    if (mFocusWidget && !(keyCode == KEYCODE_TAB && mKeyDown[KEYCODE_CONTROL]))
        mFocusWidget->KeyUp(keyCode);
    return true;
}

// The old widget loses focus before the new one gets it. A null widget, or one not attached to
// this manager, just clears the focus. While the application lacks focus the widget is only
// remembered, and GotFocus tells it later.
void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* const old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old)
        old->LostFocus();
    if (widget && widget->mWidgetManager == this) {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    }
}

// Takes away the widget's hover, mouse capture, focus and modal role, sending the leave, mouse-ups
// and focus loss that go with them. Detaching relies on this so that these pointers do not outlive
// the widget's place in the tree.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (mOverWidget == widget) {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (mLastDownWidget == widget) {
        const int buttons = mDownButtons;
        mLastDownWidget = nullptr;
        mDownButtons = 0;
        SendMouseUps(widget, buttons);
    }
    if (mFocusWidget == widget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}

// Ends the capture as if the held buttons had been released, though they may still be down.
void WidgetManager::ReleaseMouseCapture()
{
    if (!mLastDownWidget || !mDownButtons)
        return;
    Widget* const widget = mLastDownWidget;
    const int buttons = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    SendMouseUps(widget, buttons);
}

void WidgetManager::GotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // Releases of keys held now may go to another application, so they are sent here, while the
    // focused widget can still take them. mFocusWidget is kept, so that GotFocus can return to it.
    for (int key = 0; key < 255; key++) {
        if (mKeyDown[key])
            KeyUp(key);
    }
    mHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::SendMouseUps(Widget* widget, const int buttonBits)
{
    // Each row pairs a button bit with the click count passed to MouseUp: buttonBits 5 is 1 | 4
    // and leads to two calls, with 1 and 3.
    static const int kBits[3][2] = {{1, 1}, {2, -1}, {4, 3}};
    for (const auto& entry : kBits) {
        if (buttonBits & entry[0]) {
            widget->mIsDown = false;
            widget->MouseUp(mLastMouseX - widget->mX, mLastMouseY - widget->mY, entry[1]);
        }
    }
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
        widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
        widget->ShowHandCursor(false);
}

// Needed when the tree changes under a resting mouse. While a widget holds the mouse, this can
// only end hover, not start it elsewhere.
void WidgetManager::RecheckHover()
{
    if (mLastDownWidget) {
        if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY) != mLastDownWidget) {
            Widget* const old = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
    } else if (mMouseIn) {
        HoverMove(mLastMouseX, mLastMouseY);
    }
}

void WidgetManager::RemovePopupCommandWidget()
{
    if (Widget* const popup = mPopupCommandWidget) {
        // Cleared before the removal, so a nested call finds nothing left to remove.
        mPopupCommandWidget = nullptr;
        RemoveWidget(popup);
    }
}

// The current state is saved before SetModalLayer, which may take the focus away from a widget
// below the new layer.
void WidgetManager::PushModalLayer(Widget* widget, const FlagsChange& belowFlagsMod)
{
    ModalLayerInfo info;
    info.mModalWidget = widget;
    info.mPrevBaseModalWidget = mBaseModalWidget;
    info.mPrevFocusWidget = mFocusWidget;
    info.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mPreModalInfoList.push_back(info);
    SetModalLayer(widget, belowFlagsMod);
}

void WidgetManager::PushModalLayer(Widget* widget) { PushModalLayer(widget, mDefaultBelowModalFlagsMod); }

void WidgetManager::PopModalLayer(Widget* widget)
{
    // Only the newest layer can be popped; a call for another widget does nothing.
    if (mPreModalInfoList.empty() || mPreModalInfoList.back().mModalWidget != widget)
        return;
    // A layer that restores no modal widget also pops the older layers down to one that does.
    while (!mPreModalInfoList.empty()) {
        const ModalLayerInfo info = mPreModalInfoList.back();
        // The previous modal widget is null if there was none or if Detach cleared it. With two
        // layers and a null in the newer, both are popped; the last remaining layer always ends
        // the loop.
        const bool stop = info.mPrevBaseModalWidget != nullptr || mPreModalInfoList.size() == 1;
        SetModalLayer(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsMod);
        // A focus that is still held wins over the saved one.
        if (!mFocusWidget) {
            mFocusWidget = info.mPrevFocusWidget;
            if (mFocusWidget)
                mFocusWidget->GotFocus();
        }
        mPreModalInfoList.pop_back();
        if (stop)
            break;
    }
}

// After switching layers, widgets below the new one lose what the mask forbids: hover and mouse
// capture without WF_ALLOW_MOUSE, focus without WF_ALLOW_FOCUS. They are told now, since later
// input will no longer reach them.
void WidgetManager::SetModalLayer(Widget* widget, const FlagsChange& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    const bool noMouse = (belowFlagsMod.mRemoveFlags & WF_ALLOW_MOUSE) != 0;
    const bool noFocus = (belowFlagsMod.mRemoveFlags & WF_ALLOW_FOCUS) != 0;
    if (mOverWidget && noMouse && IsBelow(mOverWidget, widget)) {
        Widget* const old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    if (mLastDownWidget && noMouse && IsBelow(mLastDownWidget, widget)) {
        Widget* const capture = mLastDownWidget;
        const int buttons = mDownButtons;
        mDownButtons = 0;
        mLastDownWidget = nullptr;
        SendMouseUps(capture, buttons);
    }
    if (mFocusWidget && noFocus && IsBelow(mFocusWidget, widget)) {
        Widget* const old = mFocusWidget;
        mFocusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::QueueOverlay(Widget* widget, const int priority)
{
    // Painted no later than the cover's own overlay, which comes after it at that priority.
    const bool hidden = mCover && !mCoverReached && priority <= mCover->mOpaqueOverlayPriority;
    mOverlayQueue.push_back(QueuedOverlay{widget, priority, hidden});
    if (priority < mMinOverlayPriority)
        mMinOverlayPriority = priority;
}

void WidgetManager::DrawOverlayEntry(const QueuedOverlay& entry)
{
    // mCurG is set only while DrawDirtyWidgets runs.
    if (!mCurG)
        return;
    Graphics g(*mCurG);
    g.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
    g.Translate(entry.mWidget->mX, entry.mWidget->mY);
    const bool is3D = Hardware3DOn();
    g.SetFastStretch(!is3D);
    g.SetLinearBlend(is3D);
    if (entry.mHidden)
        g.ClipRect(0, 0, 0, 0);  // still drawn, for what it does besides painting
    entry.mWidget->DrawOverlay(&g, entry.mPriority);
}

// Each pass paints the entries at the lowest waiting priority, in queue order, then finds the next
// lowest. It stops when that reaches the limit: with 1, 3 and 3 queued and a limit of 3, the 1 is
// painted and both 3s wait. A limit of INT_MAX empties the queue.
void WidgetManager::FlushQueuedOverlays(const int limitPriority)
{
    for (;;) {
        int minPriority = INT_MAX;
        bool remaining = false;
        // By index: an overlay may queue further overlays while it draws.
        for (size_t i = 0; i < mOverlayQueue.size(); i++) {
            if (!mOverlayQueue[i].mWidget)
                continue;
            if (mOverlayQueue[i].mPriority == mMinOverlayPriority) {
                // Copied and its slot cleared before drawing, since the drawing may grow the queue
                // and move its entries, and a nested flush must not paint this one again.
                const QueuedOverlay entry = mOverlayQueue[i];
                mOverlayQueue[i].mWidget = nullptr;
                DrawOverlayEntry(entry);
            } else {
                remaining = true;
                if (mOverlayQueue[i].mPriority < minPriority)
                    minPriority = mOverlayQueue[i].mPriority;
            }
        }
        // Stays at the lowest priority still waiting, which DrawTree compares with a widget's own
        // to decide on a flush.
        mMinOverlayPriority = minPriority;
        if (!remaining) {
            mOverlayQueue.clear();
            mMinOverlayPriority = INT_MAX;
            return;
        }
        // Entries queued at INT_MAX are drawn by the final flush rather than dropped.
        if (minPriority >= limitPriority && limitPriority != INT_MAX)
            return;
    }
}

}  // namespace Quor
