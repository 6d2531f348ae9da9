/*
 * Checks the default settings and that a single settings record is shared with the SDK. The record
 * outlasts each test, so a test that changes a value has to put it back.
 */
#include "BriscaPhysicsSDK.h"
#include "xConfigurator.h"

#include <gtest/gtest.h>

using namespace BriscaPHX2D;

namespace {

TEST(xConfigurator, DefaultsOfANewRecord)
{
    const xConfigurator* const c = xConfigurator::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gravity, Vec2(0.0f, 9.81f));
    EXPECT_EQ(c->maxSubStep, 0.01f);
    EXPECT_EQ(c->allowedPenetration, 0.025f);
    EXPECT_EQ(c->solverTolerance, 0.1f);
    EXPECT_EQ(c->linearRestThreshold, 0.0031622f);
    EXPECT_EQ(c->angularRestThreshold, 0.0031622f);
    EXPECT_EQ(c->angularDamping, 0.997f);
    EXPECT_EQ(c->maxIterations, 50);
    EXPECT_EQ(c->reservedFloat1, 0.5f);
    EXPECT_EQ(c->reservedFloat3, 0.8f);
    EXPECT_TRUE(c->skipSeparatingContacts && c->frictionEnabled && c->restitutionEnabled && c->relativeTolerance);
    EXPECT_FALSE(c->sleepEnabled || c->subSteppingEnabled || c->tunnellingCheckEnabled || c->inertialTorqueEnabled ||
                 c->fullStepPerSubStep || c->storeSolutions || c->reservedSwitch1 || c->showRestingBodies ||
                 c->reservedSwitch2);
}

TEST(xConfigurator, OneRecordKeptByTheSDK)
{
    xConfigurator* const first = xConfigurator::Instance();
    EXPECT_EQ(xConfigurator::cfg_ptrInstance, first);
    // Any value other than the default 0.997 will do: if creating the SDK replaced or reset the
    // record, the check below would not read 0.5.
    first->angularDamping = 0.5f;
    // Made before the SDK; the SDK keeps it as it is.
    bscCreateBriscaSDK();
    EXPECT_EQ(xConfigurator::Instance(), first);
    EXPECT_EQ(xConfigurator::Instance()->angularDamping, 0.5f);
    bscDestroyBriscaSDK();
    // The defaults test reads this same record and expects 0.997, whichever test runs first.
    first->angularDamping = 0.997f;
}

}  // namespace
