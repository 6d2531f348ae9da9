// The root of the widget tree: hover, mouse capture, keyboard focus, the keys held down, the
// modal layers and the overlays queued during a redraw. Main thread only.
#pragma once

#include <climits>
#include <vector>

#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetContainer.h"

namespace Quor {

class Image;
class Graphics;
class Widget;

struct QueuedOverlay {
    Widget* mWidget = nullptr;  // cleared once drawn
    int mPriority = 0;
    bool mHidden = false;  // painted before the frame's cover paints over it (see FindCover)
};

struct ModalLayerInfo {
    Widget* mModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsChange mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer {
public:
    // services: what the widgets need of the application; null in tests and tools.
    explicit WidgetManager(WidgetServices* services = nullptr);
    ~WidgetManager() override;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    void Resize(const Rect& mouseSourceRect, const Rect& mouseDestRect);
    void MapMouseToWidgetSpace(int& x, int& y) const;

    bool RunFrameUpdate();
    bool RunFrameUpdateSmooth(float steps);
    bool DrawDirtyWidgets();

    int GetWidgetFlags() const;
    void InitModalLayerFlags(ModalFlags* flags) const;

    Widget* FindTopWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);
    // As FindTopWidgetAt, but null for a disabled widget.
    Widget* GetWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);

    bool MouseMove(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseLeftWindow();
    void MouseWheel(int delta);
    bool KeyChar(char c);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);

    void ReleaseMouseCapture();
    // The application's active state.
    void GotFocus();
    void LostFocus();
    void SendMouseUps(Widget* widget, int buttonBits);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void RecheckHover();
    void RemovePopupCommandWidget();
    void HoverMove(int x, int y);
    void MouseDrag(int x, int y);

    void PushModalLayer(Widget* widget, const FlagsChange& belowFlagsMod);
    void PushModalLayer(Widget* widget);
    void PopModalLayer(Widget* widget);
    void SetModalLayer(Widget* widget, const FlagsChange& belowFlagsMod);

    void QueueOverlay(Widget* widget, int priority);
    void FlushQueuedOverlays(int limitPriority);
    // The frame's cover: the last widget drawn this frame whose opaque overlay paints the whole
    // screen (Widget::mOpaqueOverlayPriority), or null. Until its drawing starts, what the widgets
    // before it paint directly, and the overlays they queue at or below the cover's priority, is
    // painted before the cover and so hidden by it.
    Widget* FindCover() const;
    // True while drawing the widget paints only pixels the cover hides.
    bool PaintsUnderCover(const WidgetContainer* widget) const;
    // Called as the drawing reaches each widget.
    void ReachWidget(const WidgetContainer* widget);

    WidgetServices* GetServices() const { return mServices; }
    bool IsKeyDown(int keyCode) const { return keyCode >= 0 && keyCode < 255 && mKeyDown[keyCode]; }

    Widget* mDefaultTab = nullptr;
    Graphics* mCurG = nullptr;
    WidgetServices* mServices = nullptr;  // not owned
    Image* mImage = nullptr;
    Widget* mPopupCommandWidget = nullptr;
    std::vector<QueuedOverlay> mOverlayQueue;
    int mMinOverlayPriority = INT_MAX;
    Widget* mCover = nullptr;  // this frame's, while it draws
    bool mCoverReached = false;
    bool mHasFocus = true;  // the application is active
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;  // the capture widget
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsChange mLostFocusFlagsMod;
    FlagsChange mBelowModalFlagsMod;
    FlagsChange mDefaultBelowModalFlagsMod{0, WF_ALLOW_MOUSE | WF_ALLOW_FOCUS};
    std::vector<ModalLayerInfo> mPreModalInfoList;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;  // held buttons the capture still expects
    int mActualDownButtons = 0;
    int mLastInputUpdateCnt = 0;
    bool mKeyDown[255] = {};
    int mWidgetFlags = WF_UPDATE | WF_DRAW | WF_CLIP | WF_ALLOW_MOUSE | WF_ALLOW_FOCUS;

private:
    static int ButtonBit(int clickCount) { return clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1; }
    void DrawOverlayEntry(const QueuedOverlay& entry);
    // FindCover's walk of one widget and its children, with the modal flags as the drawing has them.
    void FindCoverIn(Widget* widget, ModalFlags* flags, Widget*& cover) const;
};

}  // namespace Quor
