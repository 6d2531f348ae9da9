/*
 * Checks what primitives report about their own geometry, and what a shape makes of the primitive
 * set as its envelope. The primitives are measured in their own frame; the shape adds its
 * placement and takes its collider id from the envelope. New shapes are also checked for their
 * defaults, both when made through a descriptor and when built bare.
 */
#include "PhysicsTestScene.h"

#include "xCollisionCategory.h"
#include "xMaterial.h"

#include <gtest/gtest.h>

#include <memory>

using namespace physics_test;

namespace {

TEST(xPrimitive, BoundsInertiaAndArea)
{
    struct Case {
        const char* name;
        std::shared_ptr<xPrimitive> p;
        int type;
        Box2 box;
        float inertia, volume;
    };
    // Inertia is given without a mass: the 2 x 4 box has (2 x 2 + 4 x 4) / 12 = 1.6666667. Volume
    // is the area, here 2 x 4 = 8.
    const Case cases[] = {
        {"box 2 x 4", std::make_shared<xPrimitiveBox>(2.0f, 4.0f), ePrimBox, Box2(-1, -2, 1, 2), 1.6666667f, 8.0f},
        {"default box", std::make_shared<xPrimitiveBox>(), ePrimBox, Box2(-0.5f, -0.5f, 0.5f, 0.5f), 0.16666667f, 1.0f},
        {"box from a size", std::make_shared<xPrimitiveBox>(Vec2(3, 1)), ePrimBox, Box2(-1.5f, -0.5f, 1.5f, 0.5f),
         0.8333334f, 3.0f},
        {"circle 0.5", std::make_shared<xPrimitiveCircle>(0.5f), ePrimCircle, Box2(-0.5f, -0.5f, 0.5f, 0.5f), 0.0625f,
         0.78539819f},
        {"default circle", std::make_shared<xPrimitiveCircle>(), ePrimCircle, Box2(-10, -10, 10, 10), 25.0f,
         314.15927f},
        // A segment's box is the whole plane, whatever its end points.
        {"segment", std::make_shared<xPrimitiveLineSeg>(Vec2(0, 0), Vec2(10, 0)), ePrimLineSeg,
         Box2(-1e38f, -1e38f, 1e38f, 1e38f), 1e38f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.p->getType(), c.type);
        EXPECT_EQ(c.p->getBoundingBox(), c.box);
        EXPECT_FLOAT_EQ(c.p->inertia(), c.inertia);
        EXPECT_FLOAT_EQ(c.p->volume(), c.volume);
    }
    const xPrimitiveLineSeg seg;
    EXPECT_EQ(seg.a, Vec2(0, 0));
    EXPECT_EQ(seg.b, Vec2(0, 0));
}

TEST(xPrimitiveShape, AbsoluteBoxFollowsThePlacement)
{
    xPrimitiveShape shape;
    shape.setEnvelope(new xPrimitiveBox(2, 4));
    shape.setAbsPlacement(Vec3(5, 0, 1.5707964f));
    const Box2 box = shape.getAbsBoundingBox();
    // A quarter turn swaps the half extents 1 and 2, so the box spans 5 - 2 to 5 + 2 in x and -1
    // to 1 in y.
    EXPECT_NEAR(box.vMin.x, 3, 1e-5f);
    EXPECT_NEAR(box.vMin.y, -1, 1e-5f);
    EXPECT_NEAR(box.vMax.x, 7, 1e-5f);
    EXPECT_NEAR(box.vMax.y, 1, 1e-5f);
    EXPECT_EQ(shape.getColliderID(), ePrimBox);
}

TEST(xPrimitiveShape, DescriptorAndNewShapes)
{
    xPrimitiveShapeDesc desc;
    desc.setEnvelope(new xPrimitiveCircle(2));
    // The caller owns the shape that the descriptor creates.
    std::unique_ptr<xShape> shape(desc.createShape());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getCollisionCategory(), xCategoryDispatcher::Instance()->findCategoryByName("default"));
    EXPECT_EQ(static_cast<xPrimitiveShape*>(shape.get())->getMaterial(),
              xMaterialDispatcher::Instance()->defaultMaterial());
    EXPECT_EQ(shape->getMainBody(), nullptr);
    EXPECT_EQ(shape->getOwner(), nullptr);

    xPrimitiveShape bare;
    // Without an envelope there is no primitive type to report.
    EXPECT_EQ(bare.getColliderID(), -1);
    int range[4];
    // Starts at 0 so that the -1 expected below must come from the call.
    int level = 0;
    bare.getCSPos(range, level);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 0);
    // The upper ends lie below the lower ones, so the range is empty and a loop over its cells
    // would run zero times.
    EXPECT_EQ(range[2], -1);
    EXPECT_EQ(range[3], -1);
    // Creation order gives every shape its own increasing serial.
    EXPECT_LT(shape->serial(), bare.serial());
}

}  // namespace
