// Writes the resource manifest from the table: one section per group in table order,
// SetDefaults for each change of folder or id prefix, then the entries.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/ResourceTable.h"

namespace datagen {

std::string ManifestXml(const std::vector<ResourceRow>& rows);

}  // namespace datagen
