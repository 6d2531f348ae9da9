// Builds the ten habitats from their tables at start-up, once the string table and the bound
// images are ready, and registers them.
#pragma once

#include "game/shell/content/HabitatTable.h"

class HabitatRegistry;
class ImageResolver;
class StringLookup;

// Where a builder takes its texts and pictures from and where it puts the habitat.
struct HabitatSources {
    const StringLookup& strings;
    const ImageResolver& images;
    HabitatRegistry& registry;
};

// Builds and registers the ten habitats in map order; the builder index ends at 10.
void BuildHabitatDatabase(const HabitatSources& sources);

void BuildAmazonHabitat(const HabitatSources& sources);
void BuildGrandCanyonHabitat(const HabitatSources& sources);
void BuildAlaskaHabitat(const HabitatSources& sources);
void BuildArcticHabitat(const HabitatSources& sources);
void BuildEuropeHabitat(const HabitatSources& sources);
void BuildDesertHabitat(const HabitatSources& sources);
void BuildAfricaHabitat(const HabitatSources& sources);
void BuildAsiaHabitat(const HabitatSources& sources);
void BuildAustraliaHabitat(const HabitatSources& sources);
void BuildPacificHabitat(const HabitatSources& sources);

// Builds one habitat from its table and registers it under the current builder index.
// A table naming a creature it does not hold throws std::logic_error.
void BuildHabitatFromTable(const HabitatTable& table, const HabitatSources& sources);

// The index of the habitat being built (0..9), 10 once all are built; the builder files each
// habitat's name in the registry under it.
int GetHabitatBuilderIndex();
