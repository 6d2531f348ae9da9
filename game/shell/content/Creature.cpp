/*
 * Stores the four constructor arguments; all other fields keep their header defaults.
 */
#include "game/shell/content/Creature.h"

Creature::Creature(ImageHandle tileImage_, const std::string& name_, const int foodLevel_, ImageHandle labelImage_)
    : foodLevel(foodLevel_), tileImage(tileImage_), labelImage(labelImage_), name(name_)
{
}
