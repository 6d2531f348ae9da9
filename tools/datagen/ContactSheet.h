// A single picture of every tile (with its name label) and a few screens, to judge at a
// glance whether the data set looks like one game.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/Artist.h"
#include "tools/datagen/ResourceTable.h"

namespace datagen {

bool WriteContactSheet(const std::vector<ResourceRow>& rows, Artist& artist, const std::string& path);

}  // namespace datagen
