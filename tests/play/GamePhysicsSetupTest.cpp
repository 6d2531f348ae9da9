/*
 * Runs ConfigureGamePhysics on the shared physics singletons and reads back the settings,
 * collision categories, pair flags and rubber material it leaves there. The first test checks
 * plain settings; the second checks the registrations and then configures again to show that
 * nothing is added twice. PairFlags turns two category names into the flags that the first one
 * holds for the second.
 */
#include <gtest/gtest.h>

#include "game/play/GamePhysicsSetup.h"
#include "tests/physics/WorldTestSupport.h"
#include "xCollisionCategory.h"
#include "xConfigurator.h"
#include "xMaterial.h"

using namespace BriscaPHX2D;

namespace {
// Looks at one direction only: what a holds for b, not the reverse. An unknown name gives 99,
// which no expected value uses, so a missing category cannot pass as a pair without flags.
unsigned long PairFlags(const char* a, const char* b)
{
    xCategoryDispatcher* d = xCategoryDispatcher::Instance();
    xCollisionCategory* first = d->findCategoryByName(a);
    xCollisionCategory* second = d->findCategoryByName(b);
    if (first == nullptr || second == nullptr)
        return 99;
    return first->pairFlagsForCategory(d->indexOf(second));
}
}  // namespace

TEST(GamePhysicsSetup, WritesTheSettingsTheGamesEntitiesNeed)
{
    SettingsGuard guard;
    xConfigurator* s = xConfigurator::Instance();
    // Both switches are first set to the opposite value, so the false found later was written by
    // the call and is not a leftover default.
    s->skipSeparatingContacts = true;
    s->showRestingBodies = true;
    ConfigureGamePhysics();
    EXPECT_EQ(s->gravity, Vec2(0.0f, 0.05f));
    EXPECT_FLOAT_EQ(s->linearRestThreshold, 0.01822f);
    EXPECT_FLOAT_EQ(s->angularRestThreshold, 0.01822f);
    EXPECT_FLOAT_EQ(s->angularDamping, 0.9986f);
    EXPECT_FALSE(s->skipSeparatingContacts);
    EXPECT_FALSE(s->showRestingBodies);
    EXPECT_FALSE(s->reservedSwitch1);
    EXPECT_FALSE(s->reservedSwitch2);
}

TEST(GamePhysicsSetup, CategoriesPairsAndRubberAreRegisteredOnce)
{
    SettingsGuard guard;
    ConfigureGamePhysics();
    struct Category {
        const char* name;
        unsigned long flags;
    };
    const Category categories[] = {{"ammo", 2},
                                   {"spider", 2},
                                   {"potato_cannon", 2},
                                   {"entity_killer", 2},
                                   {"collectable_bouncer", 2},
                                   {"feature_carrier", 1},
                                   {"hidden_solid_geometry", 2}};
    for (const Category& c : categories) {
        xCollisionCategory* found = xCategoryDispatcher::Instance()->findCategoryByName(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->categoryFlags(), c.flags) << c.name;
    }
    struct Pair {
        const char* a;
        const char* b;
        unsigned long flags;
    };
    // The order of the names matters. Spider to ammo holds 2, while ammo to spider gives 0, so a
    // rule can sit on one side alone.
    const Pair pairs[] = {
        {"ammo", "ammo", 2},
        {"ammo", "solid_geometry", 2},
        {"spider", "ammo", 2},
        {"potato_cannon", "potato_cannon", 1},
        {"potato_cannon", "solid_geometry", 4},
        {"potato_cannon", "ammo", 1},
        {"potato_cannon", "spider", 4},
        {"entity_killer", "ammo", 4},
        {"ammo", "collectable_bouncer", 2},
        {"solid_geometry", "feature_carrier", 1},
        {"hidden_solid_geometry", "potato_cannon", 1},
        {"ammo", "spider", 0},  // only the spider side holds that pair
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(PairFlags(p.a, p.b), p.flags) << p.a << " / " << p.b;

    xCategoryDispatcher* d = xCategoryDispatcher::Instance();
    // Pairs are counted per category, because a pair registered twice would not change the number
    // of categories.
    std::vector<int> pairCounts;
    for (int i = 0; i < d->categoryCount(); ++i)
        pairCounts.push_back(d->category(i)->pairCount());
    const int categoryCount = d->categoryCount();
    const int materialCount = xMaterialDispatcher::Instance()->materialCount();

    // The second call has to find what is there and reuse it, leaving the category, pair and
    // material counts as they were.
    ConfigureGamePhysics();
    EXPECT_EQ(d->categoryCount(), categoryCount);
    for (int i = 0; i < d->categoryCount(); ++i)
        EXPECT_EQ(d->category(i)->pairCount(), pairCounts[static_cast<size_t>(i)]) << d->category(i)->categoryID();
    EXPECT_EQ(xMaterialDispatcher::Instance()->materialCount(), materialCount);

    // Read after the second call, so the values also prove that configuring again does not alter
    // the material.
    xMaterial* rubber = xMaterialDispatcher::Instance()->obtainMaterialByName("rubber");
    ASSERT_NE(rubber, nullptr);
    EXPECT_FLOAT_EQ(rubber->density(), 1500.0f);
    EXPECT_FLOAT_EQ(rubber->restitution(), 0.688f);
    EXPECT_FLOAT_EQ(rubber->dynamicFriction(), 0.9f);
    EXPECT_FLOAT_EQ(rubber->rollingFriction(), 0.5f);
    EXPECT_FLOAT_EQ(rubber->reflection(), 0.5f);
}
