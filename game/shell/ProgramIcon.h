// The program's own icons: built into the program, not part of the data set.
#pragma once

#include <cstdint>
#include <vector>

// The icon the main window shows.
constexpr int kWindowIconResource = 101;

// The icon with that resource id drawn at size x size pixels (0xAARRGGBB, row by row); false
// for an id the program has no icon for.
bool LoadProgramIcon(int resourceId, int size, std::vector<uint32_t>& pixels);
