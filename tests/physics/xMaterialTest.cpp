/*
 * Checks the values a new material starts with and the registry that finds materials by label. The
 * registry tests all work on the one object that Instance() returns, so a material added by one
 * test may still be there for the next. For that reason the added labels start with test_, and a
 * count is compared only with one read earlier in the same test.
 */
#include "xMaterial.h"

#include <gtest/gtest.h>

using namespace BriscaPHX2D;

namespace {

TEST(xMaterial, NewMaterialValues)
{
    const xMaterial m;
    EXPECT_EQ(m.label(), "default_Material");
    EXPECT_EQ(m.density(), 1000.0f);
    EXPECT_EQ(m.restitution(), 0.70710677f);
    EXPECT_EQ(m.dynamicFriction(), 0.70710677f);
    EXPECT_EQ(m.rollingFriction(), 0.70710677f);
    EXPECT_EQ(m.reflection(), 0.5f);
}

TEST(xMaterialDispatcher, BuiltInMaterials)
{
    struct Row {
        const char* label;
        float density, restitution, dynamicFriction, rollingFriction, reflection;
    };
    const Row rows[] = {
        {"default_Material", 1000, 0.70710677f, 0.70710677f, 0.70710677f, 0.5f},
        {"water", 1000, 0, 0.5f, 0.5f, 0.5f},
        {"wood_hard", 800, 0.603f, 0.5f, 0.5f, 0.5f},
        {"wood_light", 300, 0.603f, 0.5f, 0.5f, 0.5f},
        {"stiropor", 100, 0, 0.5f, 0.5f, 0.5f},
        {"glass", 2500, 0.658f, 0.5f, 0.5f, 0.5f},
        {"plastic", 1500, 0.688f, 0.5f, 0.5f, 0.5f},
    };
    xMaterialDispatcher* const d = xMaterialDispatcher::Instance();
    ASSERT_EQ(d, xMaterialDispatcher::mdp_ptrInstance);
    for (const Row& r : rows) {
        const xMaterial* const m = d->obtainMaterialByName(r.label);
        // A missing label ends the test here, because the checks below read through the pointer.
        ASSERT_NE(m, nullptr) << r.label;
        EXPECT_EQ(m->density(), r.density) << r.label;
        EXPECT_EQ(m->restitution(), r.restitution) << r.label;
        EXPECT_EQ(m->dynamicFriction(), r.dynamicFriction) << r.label;
        EXPECT_EQ(m->rollingFriction(), r.rollingFriction) << r.label;
        EXPECT_EQ(m->reflection(), r.reflection) << r.label;
    }
}

TEST(xMaterialDispatcher, NamesAreUniqueAndExact)
{
    xMaterialDispatcher* const d = xMaterialDispatcher::Instance();
    // The label is taken, so the call must change nothing: density stays 1000 rather than 5, and
    // friction 0.5.
    d->createMaterial("water", 5, 5, 5, 5, 5);
    const xMaterial* const water = d->obtainMaterialByName("water");
    EXPECT_EQ(water->density(), 1000.0f);
    EXPECT_EQ(water->dynamicFriction(), 0.5f);
    // Lookup minds upper and lower case, and an unknown name gives null, not the default material.
    EXPECT_EQ(d->obtainMaterialByName("Water"), nullptr);
    EXPECT_EQ(d->obtainMaterialByName("no such material"), nullptr);

    d->createMaterial("test_rubber", 900, 0.9f, 0.8f, 0.7f, 0.6f);
    const xMaterial* const rubber = d->obtainMaterialByName("test_rubber");
    ASSERT_NE(rubber, nullptr);
    EXPECT_EQ(rubber->restitution(), 0.9f);
    EXPECT_EQ(d->defaultMaterial()->label(), "default_Material");
}

TEST(xMaterialDispatcher, RegisterSkipsNullDuplicatesAndRepeats)
{
    xMaterialDispatcher* const d = xMaterialDispatcher::Instance();
    const int count = d->materialCount();
    EXPECT_FALSE(d->registerMaterial(nullptr));
    xMaterial sameLabel;
    sameLabel.setLabel("glass");
    // Refused for its label although it is a different object. It lives on the stack, so a
    // registry that took it would be left owning a dead local.
    EXPECT_FALSE(d->registerMaterial(&sameLabel));
    // The very object already held is refused too.
    EXPECT_FALSE(d->registerMaterial(d->defaultMaterial()));
    EXPECT_EQ(d->materialCount(), count);

    auto* const fresh = new xMaterial();
    fresh->setLabel("test_felt");
    EXPECT_TRUE(d->registerMaterial(fresh));  // the registry owns it from here
    EXPECT_EQ(d->obtainMaterialByName("test_felt"), fresh);
}

}  // namespace
