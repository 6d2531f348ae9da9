#include "framework/widgets/WidgetServices.h"

#include <vector>

#include "framework/widgets/Widget.h"

namespace Quor {

namespace {
std::vector<Widget*> gPendingDeletes;
}  // namespace

const char* const kSystemFontFace = "Arial Unicode MS";

void DeferDelete(Widget* widget) {
    if (widget)
        gPendingDeletes.push_back(widget);
}

void DeleteDeferredWidgets() {
    // A destructor may defer further widgets: take the list first.
    while (!gPendingDeletes.empty()) {
        std::vector<Widget*> pending;
        pending.swap(gPendingDeletes);
        for (Widget* widget : pending)
            delete widget;
    }
}

}  // namespace Quor
