// The habitat tables in map order.
#include <stdexcept>
#include <string>

#include "game/shell/content/HabitatTable.h"

const HabitatTable& HabitatTableAt(const int index)
{
    using TableOf = const HabitatTable& (*)();
    // The slot is the map index, so the order must match the habitat numbers: index 6 calls
    // AfricaTable.
    static constexpr TableOf kTables[kHabitatCount] = {
        AmazonTable, GrandCanyonTable, AlaskaTable, ArcticTable,    EuropeTable,
        DesertTable, AfricaTable,      AsiaTable,   AustraliaTable, PacificTable,
    };
    // Checked before indexing, so -1 or kHabitatCount throws instead of reading outside the array.
    if (index < 0 || index >= kHabitatCount)
        throw std::out_of_range("no habitat table " + std::to_string(index));
    return kTables[index]();
}
