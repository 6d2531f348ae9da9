#include "framework/widgets/WidgetServices.h"

#include <vector>

#include "framework/graphics/SysFont.h"
#include "framework/widgets/Widget.h"

namespace Quor {

namespace {
WidgetServices* gServices = nullptr;
std::vector<Widget*> gPendingDeletes;
}  // namespace

const char* const kSystemFontFace = "Arial Unicode MS";

WidgetServices* GetWidgetServices() { return gServices; }

void SetWidgetServices(WidgetServices* services) { gServices = services; }

void DeferDelete(Widget* widget) {
    if (!widget)
        return;
    if (gServices)
        gServices->DeferDelete(widget);
    else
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

void SetCursorKind(const int kind) {
    if (gServices)
        gServices->SetCursorKind(kind);
}

Font* MakeSystemFont(const std::string& face, const int points, const int charset) {
    if (gServices)
        return gServices->MakeSystemFont(face, points, charset);
    // Our faces carry every character set, so the set plays no part here.
    return new SysFont(face, points);
}

}  // namespace Quor
