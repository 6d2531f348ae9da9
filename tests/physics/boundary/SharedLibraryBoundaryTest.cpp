// Links libBriscaPhysics2D.so, not its objects, and uses only the exported interface, as the
// game does: one g_ptrSDK seen from both sides, and entities allocated here but deleted by the
// library through their virtual destructor.
#include "BriscaPhysicsSDK.h"
#include "bscMath.h"
#include "xArray.h"
#include "xCollisionCategory.h"
#include "xConfigurator.h"
#include "xEntity.h"
#include "xMaterial.h"

#include <gtest/gtest.h>

using namespace BriscaPHX2D;

namespace {

struct Record {
    int created = 0;
    int deleted = 0;
    BriscaPhysicsSDK* sdkSeenWhileDeleted = nullptr;
};

class ProgramEntity : public xEntity {
public:
    explicit ProgramEntity(Record& r) : m_record(r) {}
    ~ProgramEntity() override
    {
        ++m_record.deleted;
        m_record.sdkSeenWhileDeleted = g_ptrSDK;
    }
    void notifyCreated(xEntityDesc*) override { ++m_record.created; }

private:
    Record& m_record;
};

class ProgramEntityDesc : public xEntityDesc {
public:
    explicit ProgramEntityDesc(Record& r) : m_record(r) {}
    xEntity* createEntity() override { return new ProgramEntity(m_record); }

private:
    Record& m_record;
};

TEST(SharedLibraryBoundary, OneWorldPointerOnBothSides)
{
    ASSERT_EQ(g_ptrSDK, nullptr);
    BriscaPhysicsSDK* const made = bscCreateBriscaSDK();
    ASSERT_NE(made, nullptr);
    // The library wrote the pointer; the program reads the same object.
    EXPECT_EQ(g_ptrSDK, made);

    Record record;
    ProgramEntityDesc desc(record);
    xEntity* const e = g_ptrSDK->createEntity(&desc);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(record.created, 1);
    g_ptrSDK->updateF(0.01f);
    EXPECT_EQ(g_ptrSDK->currentTick(), 1u);

    // The library deletes the program's entity through its virtual destructor while the world
    // still exists, then clears the pointer the program reads.
    bscDestroyBriscaSDK();
    EXPECT_EQ(record.deleted, 1);
    EXPECT_EQ(record.sdkSeenWhileDeleted, made);
    EXPECT_EQ(g_ptrSDK, nullptr);
}

TEST(SharedLibraryBoundary, DestroyEntityThroughTheLibrary)
{
    bscCreateBriscaSDK();
    Record record;
    ProgramEntityDesc desc(record);
    xEntity* const e = g_ptrSDK->createEntity(&desc);
    g_ptrSDK->destroyEntity(e);
    EXPECT_EQ(record.deleted, 1);
    bscDestroyBriscaSDK();
    EXPECT_EQ(record.deleted, 1);
}

TEST(SharedLibraryBoundary, ExportedSingletonsAndHelpers)
{
    EXPECT_EQ(xConfigurator::Instance(), xConfigurator::cfg_ptrInstance);
    EXPECT_EQ(xCategoryDispatcher::Instance(), xCategoryDispatcher::cdp_ptrInstance);
    EXPECT_EQ(xMaterialDispatcher::Instance(), xMaterialDispatcher::mdp_ptrInstance);
    EXPECT_NE(xMaterialDispatcher::Instance()->obtainMaterialByName("glass"), nullptr);
    EXPECT_FLOAT_EQ(bscWrapAngle(-1.0f, 6.0f), 5.0f);

    // Array storage comes from the library's allocator, grown and freed from this side.
    xArray<int> values;
    for (int i = 0; i < 100; ++i)
        values.append(i);
    EXPECT_EQ(values[99], 99);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.dataPtr()) % 16, 0u);
}

}  // namespace
