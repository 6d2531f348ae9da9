#include "PhysicsTestScene.h"

#include "xColliderTable.h"
#include "xCollisionCategory.h"
#include "xMaterial.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace physics_test;

namespace {

xMaterial* materialOf(xShape* s) { return static_cast<xPrimitiveShape*>(s)->getMaterial(); }

TEST(xCollisionContext, ShapesRegisterAndLeave)
{
    Scene scene;
    xCollisionContext* const cc = scene.collision();
    xShape* const fixed = scene.shape(Box(2, 2), Vec3(0, 0, 0));
    EXPECT_EQ(cc->shapesCount(), 1);
    EXPECT_EQ(cc->activeShapesCount(), 0);  // a static shape is never woken
    EXPECT_TRUE(fixed->isAddedToCS());
    xBody* const body = scene.body(Vec3(5, 0, 0));
    xShape* const moving = scene.shape(Circle(1), Vec3(5, 0, 0), body);
    EXPECT_EQ(cc->shapesCount(), 2);
    EXPECT_TRUE(cc->isInActive(moving));
    body->deactivate();
    EXPECT_FALSE(cc->isInActive(moving));
    EXPECT_FALSE(moving->isActive());
    body->activate();
    EXPECT_TRUE(cc->isInActive(moving));

    // A second registration is ignored; deletion unregisters and leaves the active list.
    cc->addShape(moving);
    EXPECT_EQ(cc->shapesCount(), 2);
    xPrimitiveShapeDesc desc;
    desc.setEnvelope(Circle(1));
    xShape* const gone = desc.createShape();
    gone->initialize();
    gone->setAscendant(body);
    EXPECT_EQ(cc->activeShapesCount(), 2);
    delete gone;
    EXPECT_EQ(cc->shapesCount(), 2);
    EXPECT_EQ(cc->activeShapesCount(), 1);
}

TEST(xCollisionContext, ContactFollowsTheBodyThroughTheBroadPhase)
{
    Scene scene;
    Recorder owner;
    xBody* const body = scene.body(Vec3(0, 100, 0));
    scene.shape(Circle(1), Vec3(0, 100, 0), body, &owner);
    scene.shape(Box(10, 2), Vec3(0, 0, 0));
    scene.generate();
    EXPECT_EQ(scene.contacts().size(), 0);
    // Moving the body re-files its shape: it now rests on the box.
    body->setAbsPlacement(Vec3(0, 1.5f, 0));
    scene.generate();
    ASSERT_EQ(scene.contacts().size(), 1);
    EXPECT_NEAR(scene.contacts()[0].depth, 0.5f, 1e-5f);
    ASSERT_EQ(owner.hits.size(), 1u);
}

// A circle-box pair reaches the circle-box collider with the circle first, whichever shape the
// broad phase starts from, and each owner sees the normal pointing away from its own shape.
TEST(xCollisionContext, CircleBoxPairsRunWithTheCircleFirst)
{
    for (const bool circleFirst : {true, false}) {
        SCOPED_TRACE(circleFirst ? "circle made first" : "box made first");
        Scene scene;
        Recorder circleOwner, boxOwner;
        xShape* circle = nullptr;
        xShape* box = nullptr;
        if (circleFirst) {
            circle = scene.dynamic(Circle(1), Vec3(0, 0, 0), &circleOwner);
            box = scene.dynamic(Box(2, 2), Vec3(1.8f, 0, 0), &boxOwner);
        } else {
            box = scene.dynamic(Box(2, 2), Vec3(1.8f, 0, 0), &boxOwner);
            circle = scene.dynamic(Circle(1), Vec3(0, 0, 0), &circleOwner);
        }
        scene.generate();
        ASSERT_EQ(circleOwner.hits.size(), 1u);
        ASSERT_EQ(boxOwner.hits.size(), 1u);
        EXPECT_EQ(boxOwner.hits[0].self, box);
        EXPECT_NEAR(boxOwner.hits[0].normal.x, -1.0f, 1e-6f);
        EXPECT_NEAR(circleOwner.hits[0].normal.x, 1.0f, 1e-6f);
        ASSERT_EQ(scene.contacts().size(), 1);
        const xTempContact& c = scene.contacts()[0];
        EXPECT_EQ(c.body, circle->getMainBody());
        EXPECT_EQ(c.otherBody, box->getMainBody());
        EXPECT_NEAR(c.normal.x, 1.0f, 1e-6f);
    }
}

TEST(xCollisionContext, ShapesOfOneBodyAndStaticShapesNeverMeet)
{
    Scene scene;
    Recorder owner;
    xBody* const body = scene.body(Vec3(0, 0, 0));
    scene.shape(Circle(1), Vec3(0, 0, 0), body, &owner);
    scene.shape(Box(2, 2), Vec3(0.5f, 0, 0), body, &owner);
    scene.shape(Circle(1), Vec3(50, 0, 0), nullptr, &owner);
    scene.shape(Circle(1), Vec3(50.5f, 0, 0), nullptr, &owner);
    scene.generate();
    EXPECT_TRUE(owner.hits.empty());
    EXPECT_EQ(scene.contacts().size(), 0);
}

// Two active shapes are each other's neighbours but are tested once, from the one made later,
// whatever their addresses.
TEST(xCollisionContext, ActivePairsAreTestedOnceInCreationOrder)
{
    Scene scene;
    Recorder owner;
    std::vector<std::pair<xShape*, xShape*>> pairs;
    for (int i = 0; i < 12; ++i) {
        const float x = -1000.0f + 150.0f * i;
        xShape* const earlier = scene.dynamic(Circle(1), Vec3(x, 0, 0), &owner);
        xShape* const later = scene.dynamic(Circle(1), Vec3(x + 1.5f, 0, 0), &owner);
        pairs.push_back({earlier, later});
    }
    scene.generate();
    ASSERT_EQ(scene.contacts().size(), 12);
    ASSERT_EQ(owner.hits.size(), 24u);
    for (size_t i = 0; i < owner.hits.size(); i += 2) {
        const Hit& first = owner.hits[i];
        bool found = false;
        for (const auto& p : pairs)
            found = found || (first.self == p.second && first.other == p.first);
        EXPECT_TRUE(found) << "pair " << i / 2 << " was not taken from its later shape";
    }
}

TEST(xCollisionContext, VetoesAndLetThrough)
{
    struct Case {
        const char* name;
        const char* categoryA;
        const char* categoryB;
        bool acceptA, acceptB;
        size_t heardA, heardB;
        bool stored;
    };
    const Case cases[] = {
        {"both accept", "default", "default", true, true, 1, 1, true},
        {"first owner vetoes: the second still hears", "default", "default", false, true, 1, 1, false},
        {"second owner vetoes", "default", "default", true, false, 1, 1, false},
        // item lets default through and does not notify; default's owner hears, nothing is kept.
        {"let through", "item", "default", true, true, 0, 1, false},
        // notifier lets through and notifies; default does not let through: only notifier's side hears.
        {"one side lets through", "notifier", "default", true, true, 1, 0, false},
        {"ignored pair", "ignoreall", "default", true, true, 0, 0, false},
        // An unregistered name leaves the shape without a category: it meets nothing.
        {"no category", "", "default", true, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Recorder ownerA, ownerB;
        ownerA.accept = c.acceptA;
        ownerB.accept = c.acceptB;
        // A is made last, so the pair is taken from it and A is the collider's first shape.
        xShape* const b = scene.dynamic(Circle(1), Vec3(1.5f, 0, 0), &ownerB, c.categoryB);
        scene.dynamic(Circle(1), Vec3(0, 0, 0), &ownerA, c.categoryA);
        scene.generate();
        EXPECT_EQ(ownerA.hits.size(), c.heardA);
        EXPECT_EQ(ownerB.hits.size(), c.heardB);
        EXPECT_EQ(scene.contacts().size(), c.stored ? 1 : 0);
        if (!ownerA.hits.empty() && !ownerB.hits.empty()) {
            EXPECT_EQ(ownerA.hits[0].point, ownerB.hits[0].point);
            EXPECT_EQ(ownerA.hits[0].depth, ownerB.hits[0].depth);
            EXPECT_EQ(ownerA.hits[0].normal, -ownerB.hits[0].normal);
            EXPECT_EQ(ownerB.hits[0].self, b);
        }
    }
}

TEST(xCollisionContext, DroppedContactsWakeNobody)
{
    Scene scene;
    Recorder itemOwner, restingOwner;
    xShape* const resting = scene.dynamic(Circle(1), Vec3(1.5f, 0, 0), &restingOwner, "default");
    resting->getMainBody()->deactivate();
    scene.dynamic(Circle(1), Vec3(0, 0, 0), &itemOwner, "item");
    scene.generate();
    EXPECT_TRUE(itemOwner.hits.empty());
    EXPECT_EQ(restingOwner.hits.size(), 1u);
    EXPECT_EQ(scene.contacts().size(), 0);
    EXPECT_FALSE(resting->getMainBody()->isActive());
    EXPECT_FALSE(scene.collision()->isInActive(resting));
}

TEST(xCollisionContext, StaticFirstShapeGivesTheContactToTheOtherBody)
{
    Scene scene;
    xMaterialDispatcher::Instance()->createMaterial("test_static_surface", 1, 0.1f, 0.2f, 0.3f, 0.4f);
    xMaterial* const surface = xMaterialDispatcher::Instance()->obtainMaterialByName("test_static_surface");
    // The box is the active shape, but the circle comes first in the circle-box collider.
    xShape* const circle = scene.shape(Circle(1), Vec3(0, 0, 0));
    static_cast<xPrimitiveShape*>(circle)->setMaterial(surface);
    xShape* const box = scene.dynamic(Box(2, 2), Vec3(1.8f, 0, 0));
    scene.generate();
    ASSERT_EQ(scene.contacts().size(), 1);
    const xTempContact& c = scene.contacts()[0];
    EXPECT_EQ(c.body, box->getMainBody());
    EXPECT_EQ(c.otherBody, nullptr);
    EXPECT_EQ(c.material, surface);
    EXPECT_EQ(c.otherMaterial, materialOf(box));
    EXPECT_NEAR(c.normal.x, -1.0f, 1e-6f);
    EXPECT_NEAR(c.depth, 0.2f, 1e-5f);
    EXPECT_FALSE(c.flag);

    // Neither shape on a body: nothing stored.
    xShape* const other = scene.shape(Circle(1), Vec3(1, 0, 0));
    EXPECT_FALSE(scene.collision()->createTempContact(circle, other, surface, surface, Vec2(0, 0), 1, Vec2(1, 0)));
    EXPECT_FALSE(scene.collision()->createTempContact(nullptr, other, surface, surface, Vec2(0, 0), 1, Vec2(1, 0)));

    // A shape without a category: nobody hears, nothing is stored.
    Recorder owner;
    xShape* const nameless = scene.dynamic(Circle(1), Vec3(1, 0, 0), &owner, "");
    xShape* const heard = scene.dynamic(Circle(1), Vec3(1, 0, 0), &owner);
    EXPECT_FALSE(scene.collision()->createTempContact(nameless, heard, surface, surface, Vec2(0, 0), 1, Vec2(1, 0)));
    EXPECT_FALSE(scene.collision()->createTempContact(heard, nameless, surface, surface, Vec2(0, 0), 1, Vec2(1, 0)));
    EXPECT_TRUE(owner.hits.empty());
    EXPECT_EQ(scene.contacts().size(), 1);
}

// Notifications may put shapes to sleep (their entries are dropped when generation ends) and wake
// bodies (their shapes are processed in the same call).
TEST(xCollisionContext, NotificationsMayChangeTheActiveList)
{
    Scene scene;
    Recorder sleeper;
    sleeper.accept = false;
    sleeper.onHit = [](xShape* self, xShape*) { self->getMainBody()->deactivate(); };
    scene.dynamic(Circle(1), Vec3(0, 0, 0));
    xShape* const sleepy = scene.dynamic(Circle(1), Vec3(1.5f, 0, 0), &sleeper);
    xShape* const waker = scene.dynamic(Circle(1), Vec3(500, 0, 0));
    xShape* const resting = scene.dynamic(Circle(1), Vec3(501.5f, 0, 0));
    resting->getMainBody()->deactivate();
    EXPECT_EQ(scene.collision()->activeShapesCount(), 3);
    scene.generate();
    EXPECT_FALSE(scene.collision()->isGenerating());
    EXPECT_FALSE(scene.collision()->isInActive(sleepy));
    EXPECT_TRUE(scene.collision()->isInActive(waker));
    EXPECT_TRUE(scene.collision()->isInActive(resting));
    EXPECT_EQ(scene.collision()->activeShapesCount(), 3);
    // The woken shape is processed in the same call and meets its waker again from its side.
    ASSERT_EQ(scene.contacts().size(), 2);
    EXPECT_EQ(scene.contacts()[0].body, waker->getMainBody());
    EXPECT_EQ(scene.contacts()[1].body, resting->getMainBody());
}

// A handler that moves a body during generation: the shapes queried afterwards meet the moved
// shape where it now is, within the same generation.
xBody* g_carried = nullptr;
TEST(xCollisionContext, AShapeMovedByAHandlerMeetsItsNewNeighboursInTheSameGeneration)
{
    Scene scene;
    Recorder mover;
    mover.onHit = [](xShape*, xShape*) {
        if (g_carried != nullptr)
            g_carried->setAbsPlacement(Vec3(300.5f, 0, 0));
        g_carried = nullptr;
    };
    scene.dynamic(Circle(1), Vec3(0, 0, 0), &mover);
    scene.dynamic(Circle(1), Vec3(1.5f, 0, 0));
    xShape* const carried = scene.dynamic(Circle(1), Vec3(-300, 0, 0));
    xShape* const waiting = scene.dynamic(Circle(1), Vec3(300, 0, 0));  // queried after the move
    g_carried = carried->getMainBody();
    scene.generate();
    ASSERT_EQ(g_carried, nullptr);
    ASSERT_EQ(scene.contacts().size(), 2);
    EXPECT_EQ(scene.contacts()[1].body, waiting->getMainBody());
    EXPECT_EQ(scene.contacts()[1].otherBody, carried->getMainBody());
}

TEST(xCollisionContext, ShapesBeyondTheTreesBoundsStillMeet)
{
    Scene scene;
    scene.dynamic(Circle(1), Vec3(20000, 300, 0));
    scene.dynamic(Circle(1), Vec3(20001.5f, 300, 0));
    scene.dynamic(Box(4, 4), Vec3(-30000, -30000, 0.5f));
    scene.dynamic(Box(4, 4), Vec3(-30003, -30000, 0));
    scene.generate();
    EXPECT_GE(scene.contacts().size(), 2);
    std::set<const xBody*> touched;
    for (int i = 0; i < scene.contacts().size(); ++i)
        touched.insert(scene.contacts()[i].body);
    EXPECT_EQ(touched.size(), 2u);
}

// Contact generation through the broad phase finds exactly the pairs that testing every pair
// finds, on random scenes of moving and static shapes.
TEST(xCollisionContext, BroadPhaseFindsTheSamePairsAsTestingEveryPair)
{
    std::mt19937 random(1217);
    std::uniform_real_distribution<float> position(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(1.0f, 14.0f);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int round = 0; round < 8; ++round) {
        Scene scene;
        Recorder log;
        std::vector<xShape*> shapes;
        for (int i = 0; i < 40; ++i) {
            const int k = kind(random);
            const Vec3 at(position(random), position(random), angle(random));
            xPrimitive* const envelope = k == 0  ? Segment(-20, -5, 20, 5)
                                         : k < 5 ? Circle(size(random) * 0.5f)
                                                 : Box(size(random), size(random));
            shapes.push_back(k == 0 || k == 9 ? scene.shape(envelope, at, nullptr, &log)
                                              : scene.dynamic(envelope, at, &log));
        }
        const auto pairsHeard = [&log]() {
            std::set<std::pair<uint64_t, uint64_t>> pairs;
            for (const Hit& h : log.hits) {
                const uint64_t a = h.self->serial(), b = h.other->serial();
                pairs.insert({a < b ? a : b, a < b ? b : a});
            }
            log.hits.clear();
            return pairs;
        };

        for (size_t i = 0; i < shapes.size(); ++i) {
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                if (shapes[i]->getMainBody() != shapes[j]->getMainBody())
                    xColliderTable::Instance()->collide(shapes[i], shapes[j]);
            }
        }
        const std::set<std::pair<uint64_t, uint64_t>> expected = pairsHeard();
        EXPECT_FALSE(expected.empty());
        scene.generate();
        EXPECT_EQ(pairsHeard(), expected) << "round " << round;
    }
}

}  // namespace
