/*
 * Tests the world reached through g_ptrSDK: its creation, stepping and teardown, and who deletes
 * the entities in it. The SDKTest fixture makes a world before each test and destroys it
 * afterwards; tests that destroy it early rely on a second destroy being harmless. LoggedDesc
 * builds LoggedEntity objects whose destructors write to a Journal, so deletion order can be read
 * once the entities are gone. The remaining tests cover the base entity and the world access
 * functions, with and without a world.
 */
#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xCollisionCategory.h"
#include "xCollisionContext.h"
#include "xConstraintSet.h"
#include "xContactConstraint.h"
#include "xEntity.h"
#include "xIntegrator.h"
#include "xJoints.h"
#include "xMaterial.h"
#include "xPhysicsContext.h"
#include "xPrimitive.h"
#include "xShape.h"
#include "xSolverLCP.h"
#include "bscSAT.h"
#include "xColliderTable.h"
#include "xQuadTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// Entities that log their life into one shared journal.
struct Journal {
    std::vector<int> deleted;
    // Parallel to deleted: entry i tells whether both contexts still existed while entity
    // deleted[i] was being destroyed.
    std::vector<bool> contextsAliveAtDelete;
};

// Keeps a reference to the journal, so the journal must outlive the entity.
class LoggedEntity : public xEntity {
public:
    LoggedEntity(Journal& j, int id) : m_journal(j), m_id(id) {}
    ~LoggedEntity() override
    {
        m_journal.deleted.push_back(m_id);
        m_journal.contextsAliveAtDelete.push_back(g_ptrSDK != nullptr && g_ptrSDK->physicsContext() != nullptr &&
                                                  g_ptrSDK->collisionContext() != nullptr);
    }
    void notifyCreated(xEntityDesc* desc) override
    {
        if (onCreated)
            onCreated(desc);
    }
    std::function<void(xEntityDesc*)> onCreated;

private:
    Journal& m_journal;
    int m_id;
};

class LoggedDesc : public xEntityDesc {
public:
    explicit LoggedDesc(Journal& j) : m_journal(j) {}
    xEntity* createEntity() override
    {
        last = new LoggedEntity(m_journal, nextId++);
        // Runs before the pointer is returned, so a test can install onCreated before the SDK is
        // able to call notifyCreated.
        if (onMade)
            onMade(*last);
        return last;
    }
    LoggedEntity* last = nullptr;
    int nextId = 1;
    std::function<void(LoggedEntity&)> onMade;

private:
    Journal& m_journal;
};

class SDKTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so tests may use g_ptrSDK without
    // checking it.
    void SetUp() override { ASSERT_NE(bscCreateBriscaSDK(), nullptr); }
    void TearDown() override { bscDestroyBriscaSDK(); }
};

TEST_F(SDKTest, LifecycleOfTheWorldPointer)
{
    BriscaPhysicsSDK* const sdk = g_ptrSDK;
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->physicsContext(), nullptr);
    EXPECT_NE(sdk->collisionContext(), nullptr);
    EXPECT_NE(xCategoryDispatcher::cdp_ptrInstance, nullptr);
    EXPECT_NE(xMaterialDispatcher::mdp_ptrInstance, nullptr);
    bscDestroyBriscaSDK();
    EXPECT_EQ(g_ptrSDK, nullptr);
    bscDestroyBriscaSDK();  // a second call does nothing
    EXPECT_EQ(g_ptrSDK, nullptr);
    // The registries outlive the world.
    EXPECT_NE(xCategoryDispatcher::Instance()->findCategoryByName("default"), nullptr);
}

TEST_F(SDKTest, StepsAdvanceTime)
{
    BriscaPhysicsSDK* const sdk = g_ptrSDK;
    EXPECT_EQ(sdk->timeNow(), 0.0f);
    for (int i = 0; i < 3; ++i)
        sdk->updateF(0.01f);
    // Adding 0.01f three times can round, hence the tolerance; the step lengths below are expected
    // back unchanged.
    EXPECT_NEAR(sdk->timeNow(), 0.03f, 1e-6f);
    EXPECT_EQ(sdk->currentTick(), 3u);
    EXPECT_EQ(sdk->timeStep(), 0.01f);
    EXPECT_EQ(sdk->lastTimeStep(), 0.01f);
    EXPECT_FALSE(sdk->isStepping());
}

TEST_F(SDKTest, DestroyingTheWorldDeletesEntitiesInCreationOrder)
{
    Journal journal;
    LoggedDesc desc(journal);
    // The first entity makes another one while it is being created; that one is listed after it.
    desc.onMade = [&](LoggedEntity& e) {
        // nextId has already moved on: 2 means entity 1 was just made. Entity 2, made inside the
        // hook, sees 3 and gets no hook, so the nesting stops there.
        if (desc.nextId == 2)
            e.onCreated = [&](xEntityDesc*) { g_ptrSDK->createEntity(&desc); };
    };
    xEntity* const first = g_ptrSDK->createEntity(&desc);
    ASSERT_NE(first, nullptr);
    g_ptrSDK->createEntity(&desc);
    const xArray<xEntity*>& listed = g_ptrSDK->entities();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], first);

    // Destroyed here rather than in TearDown, which runs after the local journal is gone while the
    // destructors still write to it.
    bscDestroyBriscaSDK();
    EXPECT_EQ(journal.deleted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(journal.contextsAliveAtDelete, (std::vector<bool>{true, true, true}));
}

TEST_F(SDKTest, RemovedEntityIsNoLongerTheWorldsToDelete)
{
    Journal journal;
    LoggedDesc desc(journal);
    xEntity* const kept = g_ptrSDK->createEntity(&desc);
    xEntity* const gone = g_ptrSDK->createEntity(&desc);

    EXPECT_TRUE(g_ptrSDK->removeEntity(kept));
    EXPECT_FALSE(g_ptrSDK->removeEntity(kept));
    g_ptrSDK->destroyEntity(kept);  // no longer listed: left alone
    EXPECT_TRUE(journal.deleted.empty());

    g_ptrSDK->destroyEntity(gone);
    EXPECT_EQ(journal.deleted, (std::vector<int>{2}));
    g_ptrSDK->destroyEntity(nullptr);
    EXPECT_EQ(g_ptrSDK->entities().size(), 0);
    // Removal handed ownership back to the test, so neither destroyEntity nor the world's teardown
    // will free it.
    delete kept;
}

TEST_F(SDKTest, DescriptorWithoutEntityListsNothing)
{
    xEntityDesc base;
    EXPECT_EQ(g_ptrSDK->createEntity(&base), nullptr);
    EXPECT_EQ(g_ptrSDK->createEntity(nullptr), nullptr);
    EXPECT_EQ(g_ptrSDK->entities().size(), 0);
}

// Uses no fixture, so the base entity has to answer without a world.
TEST(xEntity, BaseBehaviour)
{
    xEntity e;
    EXPECT_TRUE(e.notifyCollision(nullptr, nullptr, g_v2Zero, 0.0f, g_v2UnitY));
    EXPECT_EQ(e.absPlacement(), g_v3Zero);
}

}  // namespace

#include "bscWorldAccess.h"

namespace {

TEST_F(SDKTest, WorldAccessWithAWorld)
{
    EXPECT_EQ(bscWorldPhysicsContext(), g_ptrSDK->physicsContext());
    EXPECT_EQ(bscWorldCollisionContext(), g_ptrSDK->collisionContext());
    EXPECT_TRUE(bscWorldMayChange());
}

// Without a world, bodies and shapes cannot register: caught in debug, skipped in release.
#ifdef NDEBUG
TEST(WorldAccess, WithoutAWorldGivesNull)
{
    ASSERT_EQ(g_ptrSDK, nullptr);
    EXPECT_EQ(bscWorldPhysicsContext(), nullptr);
    EXPECT_EQ(bscWorldCollisionContext(), nullptr);
}
#else
TEST(WorldAccessDeathTest, WithoutAWorldAsserts)
{
    ASSERT_EQ(g_ptrSDK, nullptr);
    // The statement runs in a child process whose error output must match the text, so this
    // process survives to make the next check.
    EXPECT_DEATH(bscWorldPhysicsContext(), "without a world");
    EXPECT_DEATH(bscWorldCollisionContext(), "without a world");
}
#endif

}  // namespace
