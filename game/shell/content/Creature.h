// One tile kind of one habitat: an animal, a plant or a power item. Power items carry a negative
// food level (-1 torch, water, shuffle; -2 hunter) and are told apart by their plain names.
#pragma once

#include <string>
#include <vector>

#include "game/shell/content/ContentImage.h"

class Creature {
public:
    Creature(ImageHandle tileImage, const std::string& name, int foodLevel, ImageHandle labelImage);

    std::string GetName() const { return name; }
    bool IsPowerItem() const { return foodLevel < 0; }
    std::string GetDescription() const { return description; }
    std::vector<const Creature*> GetEaters() const { return eaters; }

    int index = -1;                    // position in its habitat's creature list, -1 until added
    int foodLevel = 0;                 // 1..5 for animals and plants, -1 or -2 for power items
    int itemPercent = 0;               // power items: chance in percent that a drawn item is placed
    bool inPlay = false;               // may appear on the board of the running level
    ImageHandle tileImage = nullptr;   // may be null
    ImageHandle labelImage = nullptr;  // null for power items
    std::string name;
    std::string description;
    std::string eaterNames;               // eaters' names joined with ", "
    std::vector<const Creature*> eaters;  // in link order
};

// A food-web link: eater eats eaten.
struct FoodLink {
    const Creature* eater = nullptr;
    const Creature* eaten = nullptr;
};
