// The profile selection panel, opened from the main menu's change-player item: a list of the
// players' names to choose the current one from, a delete button (no question asked) and a
// create button that opens the name entry over it. The current player's line is selected (and
// scrolled into view) after every rebuild. "profiles.dat" is written when the panel closes
// through Done.
#pragma once

#include "framework/widgets/WidgetListeners.h"
#include "game/shell/BasicMenu.h"

namespace Quor {
class ListWidget;
class ScrollbarWidget;
}  // namespace Quor

class SelectProfile : public BasicMenu, public Quor::ListListener {
public:
    static constexpr int kListId = 1;
    // The alpha of the list's olive background over the panel.
    static constexpr int kListWash = 80;

    SelectProfile();
    ~SelectProfile() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;

    void OnListLineClicked(int id, int index, int clickCount) override;
    // The names anew, in profile order, with the current player's line selected.
    void RefreshList();

    void OnDone();
    void OnDelete();
    void OnCreateNew();

    Quor::WidgetManager* mManager = nullptr;
    Quor::ListWidget* mProfileList = nullptr;
    Quor::ScrollbarWidget* mScrollbar = nullptr;

private:
    void ScrollToLine(int line);
    void ReleaseControls(Quor::WidgetManager* manager);
};
