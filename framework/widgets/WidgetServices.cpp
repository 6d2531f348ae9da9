/*
 * Keeps one queue of widgets awaiting deletion, each stamped with the loop depth at which it was
 * deferred. DeferNesting raises and lowers that depth, and a flush skips entries stamped shallower
 * than the current one.
 */
#include "framework/widgets/WidgetServices.h"

#include <vector>

#include "framework/widgets/Widget.h"
#include "platform/Clipboard.h"

namespace Quor {

namespace {

struct PendingDelete {
    int depth;
    Widget* widget;
};

std::vector<PendingDelete> gPendingDeletes;
int gNestingDepth = 0;

}  // namespace

const char* const kSystemFontFace = "Arial Unicode MS";

void DeferDelete(Widget* widget)
{
    if (widget)
        gPendingDeletes.push_back({gNestingDepth, widget});
}

void DeleteDeferredWidgets()
{
    // A destructor may defer further widgets: walk by index over a list that can grow.
    for (size_t i = 0; i < gPendingDeletes.size();) {
        if (gPendingDeletes[i].depth < gNestingDepth) {
            ++i;
            continue;
        }
        Widget* const widget = gPendingDeletes[i].widget;
        // Erased before the delete, because the destructor may append to the vector and move its
        // storage. The index stays, as the next entry has shifted into it.
        gPendingDeletes.erase(gPendingDeletes.begin() + std::ptrdiff_t(i));
        delete widget;
    }
}

std::string WidgetServices::GetClipboardText() { return plat::GetClipboardText(); }

size_t CountDeferredWidgets() { return gPendingDeletes.size(); }

DeferNesting::DeferNesting() { ++gNestingDepth; }

DeferNesting::~DeferNesting() { --gNestingDepth; }

}  // namespace Quor
