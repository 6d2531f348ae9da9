// A world for dynamics tests: a fresh SDK, the settings record restored afterwards, and bodies
// made the way the game makes them.
#pragma once

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xPhysicsContext.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace BriscaPHX2D {

// Puts the settings record back as it was when the guard was made.
class SettingsGuard {
public:
    SettingsGuard() : m_saved(new (m_store) xConfigurator(*xConfigurator::Instance())) {}
    ~SettingsGuard() { *xConfigurator::Instance() = *m_saved; }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    // The record's destructor is private (it lives for the whole process); the copy is kept in
    // place and never destroyed, which a record of plain values allows.
    alignas(xConfigurator) unsigned char m_store[sizeof(xConfigurator)];
    xConfigurator* m_saved;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(bscCreateBriscaSDK(), nullptr); }
    void TearDown() override
    {
        for (xBody* b : m_bodies)
            delete b;
        m_bodies.clear();
        bscDestroyBriscaSDK();
    }

    static xConfigurator& settings() { return *xConfigurator::Instance(); }
    static xPhysicsContext& world() { return *g_ptrSDK->physicsContext(); }

    // An initialised, awake body at the placement; deleted by the fixture.
    xBody* makeBody(bool rotates, float mass, float inertia, const Vec3& placement)
    {
        xBody* b = nullptr;
        if (rotates) {
            xBody3DOFDesc d;
            d.mass = mass;
            d.inertia = inertia;
            b = d.createBody();
        } else {
            xBody2DOFDesc d;
            d.mass = mass;
            d.inertia = inertia;
            b = d.createBody();
        }
        b->initialize();
        b->setAbsPlacement(placement);
        m_bodies.push_back(b);
        return b;
    }

    static void step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            g_ptrSDK->updateF(dt);
    }

private:
    SettingsGuard m_settings;
    std::vector<xBody*> m_bodies;
};

}  // namespace BriscaPHX2D
