// The form of one habitat's content table. Each habitat's table lives in its own file under
// habitats/, one row per creature, plant or power item; the habitat builder turns a table into a
// Habitat. Creatures are named in links and goals by their name id without
// "NAME_", power items by their plain names.
#pragma once

#include <vector>

#include "game/shell/content/LevelInfo.h"

// Goal count of a creature or item that may be placed on the board but is not counted.
constexpr int OnBoard = kOnBoardOnly;

// Description id of a creature that has none.
constexpr const char* NoDescription = nullptr;

struct CreatureRow {
    int index;
    const char* nameId;
    int foodLevel;
    const char* tileImage;      // its label image is this name followed by "_LABEL"
    const char* descriptionId;  // NoDescription: none
};

struct ItemRow {
    int index;
    const char* name;  // "torch", "water", "shuffle" or "hunter"
    int itemPercent;
};

struct LinkRow {
    const char* eater;
    const char* eaten;
};

struct GoalRow {
    const char* creature;
    int count;  // OnBoard: not counted
};

struct FeatureRow {
    int kind;
    int percent;
};

struct LevelRow {
    int level;
    GameMode mode;
    std::vector<GoalRow> goals;
    std::vector<FeatureRow> features;
    int tool;
    int plate;
    int survivor;
    int pattern;
};

struct HabitatTable {
    const char* name;
    int number;
    const char* group;
    const char* music;
    const char* labelImage;
    const char* backgroundImage;
    const char* topImage;
    std::vector<CreatureRow> creatures;
    std::vector<ItemRow> items;
    std::vector<LinkRow> links;
    std::vector<LevelRow> levels;
};

constexpr int kHabitatCount = 10;

// The table of habitat index 0..9 in map order.
const HabitatTable& HabitatTableAt(int index);

// The ten tables, one per file in habitats/.
const HabitatTable& AmazonTable();
const HabitatTable& GrandCanyonTable();
const HabitatTable& AlaskaTable();
const HabitatTable& ArcticTable();
const HabitatTable& EuropeTable();
const HabitatTable& DesertTable();
const HabitatTable& AfricaTable();
const HabitatTable& AsiaTable();
const HabitatTable& AustraliaTable();
const HabitatTable& PacificTable();
