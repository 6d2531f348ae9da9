// The playback's "Marker List" and "Jump To Time" dialogs.
#include "framework/core/QuorAppBase.h"

namespace Quor {

void QuorAppBase::ShowMarkerList() {}

void QuorAppBase::ShowJumpToTime() {}

}  // namespace Quor
