/*
 * Counts nested busy sections in one file-local integer; an unmatched leave stays at 0.
 */
#include "framework/core/BusyDepth.h"

namespace Quor {

namespace {
int gBusyDepth = 0;
}  // namespace

void AdjustBusyDepth(bool leaving)
{
    if (!leaving)
        ++gBusyDepth;
    else if (gBusyDepth > 0)
        --gBusyDepth;
}

int GetBusyDepth() { return gBusyDepth; }

}  // namespace Quor
