// The nesting depth of the application's busy sections. Kept for the sections that count
// themselves; nothing reads it to decide anything.
#pragma once

namespace Quor {

// Leaving false enters a section; leaving true leaves one, never below 0.
void AdjustBusyDepth(bool leaving);
int GetBusyDepth();

}  // namespace Quor
