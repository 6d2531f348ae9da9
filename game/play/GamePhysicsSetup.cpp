/*
 * Sets up the physics library's shared singletons in one pass: the settings, then the collision
 * categories and pairs, then the material. The collision rules are kept as a table that
 * ConfigureGamePhysics walks from top to bottom, so a new rule is a new row, placed after the rows
 * that create the categories it names. Settings are written afresh on each call, while pairs are
 * registered only on the first.
 */
#include "game/play/GamePhysicsSetup.h"

#include "xCollisionCategory.h"
#include "xConfigurator.h"
#include "xMaterial.h"

using namespace BriscaPHX2D;

namespace {
constexpr unsigned long kIgnore = xCollisionCategory::kIgnore;
constexpr unsigned long kNotify = xCollisionCategory::kNotify;
constexpr unsigned long kThrough = xCollisionCategory::kLetGoThrough;

// A category (second empty) or a pair, in registration order.
struct CategoryCall {
    const char* first;
    // Null makes the row a category of its own; a name makes it a pair with first.
    const char* second;
    // Applies to the category itself, or to contacts between the two categories of a pair.
    unsigned long flags;
};

// Order matters: pairs name categories made before them, and the registries answer with the
// first registration of a name.
constexpr CategoryCall kCategoryCalls[] = {
    {"ammo", nullptr, kNotify},
    {"ammo", "ammo", kNotify},
    {"ammo", "default", kNotify},
    {"ammo", "solid_geometry", kNotify},
    {"spider", nullptr, kNotify},
    {"spider", "spider", kNotify},
    {"spider", "ammo", kNotify},
    {"potato_cannon", nullptr, kNotify},
    {"potato_cannon", "potato_cannon", kIgnore},
    {"potato_cannon", "default", kNotify},
    {"potato_cannon", "solid_geometry", kThrough},
    {"potato_cannon", "ammo", kIgnore},
    {"potato_cannon", "spider", kThrough},
    {"entity_killer", nullptr, kNotify},
    {"entity_killer", "entity_killer", kThrough},
    {"entity_killer", "spider", kThrough},
    {"entity_killer", "ammo", kThrough},
    {"collectable_bouncer", nullptr, kNotify},
    {"ammo", "collectable_bouncer", kNotify},
    {"feature_carrier", nullptr, kIgnore},
    {"feature_carrier", "feature_carrier", kIgnore},
    {"solid_geometry", "feature_carrier", kIgnore},
    {"hidden_solid_geometry", nullptr, kNotify},
    {"hidden_solid_geometry", "default", kNotify},
    {"hidden_solid_geometry", "hidden_solid_geometry", kIgnore},
    {"hidden_solid_geometry", "ammo", kIgnore},
    {"hidden_solid_geometry", "feature_carrier", kIgnore},
    {"hidden_solid_geometry", "potato_cannon", kIgnore},
};
}  // namespace

void ConfigureGamePhysics()
{
    xConfigurator* settings = xConfigurator::Instance();
    settings->gravity = Vec2(0.0f, 0.05f);  // per 10 ms update, in pixels
    settings->linearRestThreshold = 0.01822f;
    settings->angularRestThreshold = 0.01822f;
    settings->angularDamping = 0.9986f;
    settings->skipSeparatingContacts = false;
    settings->reservedSwitch1 = false;
    settings->showRestingBodies = false;
    settings->reservedSwitch2 = false;

    xCategoryDispatcher* categories = xCategoryDispatcher::Instance();
    // A pair is appended on every call, so a second session must not register the pairs again.
    const bool firstTime = categories->findCategoryByName("ammo") == nullptr;
    // The test for "ammo" has to be made before this loop, not inside it: the table's first row
    // creates that category, so a later test would find it and skip the pairs even in the first
    // session.
    for (const CategoryCall& call : kCategoryCalls) {
        // Categories are created again on every call, unlike pairs, because a repeated name leaves
        // the first registration in force.
        if (call.second == nullptr)
            categories->createCategory(call.first, call.flags);
        else if (firstTime)
            categories->registerCategoryPair(call.first, call.second, call.flags);
    }

    xMaterialDispatcher::Instance()->createMaterial("rubber", 1500.0f, 0.688f, 0.9f, 0.5f, 0.5f);
}
