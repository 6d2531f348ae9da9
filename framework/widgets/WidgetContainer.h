// A node of the retained widget tree: the child list in z-order, the update, per-frame and
// draw walks, dirty marking and the hit test. The widget manager is the root.
#pragma once

#include <list>
#include <string>

#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetFlags.h"

namespace Quor {

class Graphics;
class Widget;
class WidgetManager;
class WidgetServices;
class Font;

class WidgetContainer {
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Frees the list only: whoever made the children deletes them.
    virtual ~WidgetContainer() = default;

    virtual Rect GetRect() const;
    // Touching edges do not overlap.
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool deleteWidgets = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    // True when a is met before b in a depth-first walk (each child before its children).
    virtual bool IsBelow(const Widget* a, const Widget* b) const;
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void SendToBack(Widget* widget);
    virtual void PlaceBehind(Widget* widget, Widget* reference);
    virtual void PlaceInFront(Widget* widget, Widget* reference);
    virtual Point GetAbsolutePosition() const;
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkChildDirtyAndBelow(WidgetContainer* child);
    virtual void MarkDirtyAndBelow();
    virtual void OnAttached(WidgetManager* manager);
    virtual void OnDetached(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateTree(ModalFlags* flags);
    // steps: how many 10 ms updates the drawn frame stands for.
    virtual void UpdateSmooth(float steps);
    virtual void UpdateSmoothTree(ModalFlags* flags, float steps);
    virtual void Draw(Graphics* g);
    // g is translated so that this container's top-left corner is at (0, 0).
    virtual void DrawTree(ModalFlags* flags, Graphics* g);
    virtual void DisplayChangedAll();
    virtual void DisplayChanged();

    // The topmost widget at (x, y) in this container's coordinates, or null; the local
    // coordinates are written only for a result.
    Widget* FindWidgetAt(int x, int y, int flags, int* localX, int* localY);

    const WidgetList& GetChildren() const { return mWidgets; }
    WidgetManager* GetManager() const { return mWidgetManager; }
    // The application's services of the manager this is attached to, or null.
    WidgetServices* GetServices() const;
    // Through the services when attached, else the system's clipboard.
    std::string GetClipboardText() const;
    // Through the services; nothing happens without them.
    void SetCursorKind(int kind);
    // Through the services; without them a system font made here.
    Font* MakeSystemFont(const std::string& face, int points, int charset);
    WidgetContainer* GetParent() const { return mParent; }
    bool IsDirty() const { return mDirty; }
    void SetDirtyFlag(bool dirty) { mDirty = dirty; }

    WidgetList mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorModified = false;
    WidgetList::iterator mUpdateIterator = mWidgets.end();
    int mLastWMUpdateCount = 0;
    int mUpdateCnt = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagsChange mWidgetFlagsMod;
    int mPriority = 0;  // overlay priority
    int mZOrder = 0;

protected:
    // Takes the child out of the list, moving an update walk that stands on it to the next one.
    void TakeOut(WidgetList::iterator it);
    void InsertByZOrder(Widget* widget, WidgetList::iterator start);
    void Detach(Widget* widget);
    // Moves an existing child: take it out, insert from the position the chooser gives.
    template <typename StartChooser>
    void Restack(Widget* widget, StartChooser chooseStart);
    // The update walks' child loop; sets the is-over flag on reaching the base modal widget.
    template <typename Visit>
    void WalkChildren(ModalFlags* flags, const WidgetManager* manager, Visit visit);

private:
    bool IsBelowHelper(const Widget* a, const Widget* b, bool* found) const;
};

}  // namespace Quor
