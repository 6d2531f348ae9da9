// The benchmark scenes, described once for every engine, and this library's world built from one.
// The step benchmark times them; the physics tests hash their final states, so that a faster
// step is known to give the very same results.
#pragma once

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xJoints.h"
#include "xPhysicsContext.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace physics_scenes {

struct BodySpec {
    bool dynamic;
    bool circle;
    float w, h;  // box size, or the radius in w
    float x, y;
    float mass;
};
struct JointSpec {
    int a, b;  // body indices; b = -1: the world
    float x, y;
};
struct Scene {
    std::vector<BodySpec> bodies;
    std::vector<JointSpec> joints;
    float gravity;  // along +y
    float dt;
    float damping;       // this library's per-sub-step damping for the scene
    const char* figure;  // "pen" or "drift"
    // Scene units per metre: 1 for scenes in metres; an engine built for metres (one that caps a
    // body's travel per step in metres) gets every length and acceleration divided by it.
    float unitsPerMetre;
};

enum class Kind { FreeCircles, CirclePile, BoxPyramid, Chain, Game };
inline const char* kindName(Kind k)
{
    switch (k) {
    case Kind::FreeCircles:
        return "free circles";
    case Kind::CirclePile:
        return "circle pile";
    case Kind::BoxPyramid:
        return "box pyramid";
    case Kind::Chain:
        return "joint chain";
    case Kind::Game:
        return "game regime";
    }
    return "";
}

inline void addContainer(Scene& s, float left, float right, float floorY, float height)
{
    s.bodies.push_back({false, false, right - left + 2.0f, 1.0f, (left + right) / 2, floorY + 0.5f, 0});
    s.bodies.push_back({false, false, 1.0f, height, left - 0.5f, floorY - height / 2, 0});
    s.bodies.push_back({false, false, 1.0f, height, right + 0.5f, floorY - height / 2, 0});
}

inline Scene makeScene(Kind kind, int n)
{
    Scene s{{}, {}, 9.81f, 1.0f / 60.0f, 0.997f, "pen", 1.0f};
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    switch (kind) {
    case Kind::FreeCircles:
        // Spread out and falling together: nothing ever touches.
        for (int i = 0; i < n; ++i)
            s.bodies.push_back({true, true, 0.5f, 0, 2.0f * (i % side), -2.0f * (i / side), 1});
        break;
    case Kind::CirclePile: {
        const float width = 1.2f * side;
        addContainer(s, 0.0f, width, 0.0f, 4.0f * side);
        for (int i = 0; i < n; ++i) {
            const float jitter = 0.05f * static_cast<float>((i * 7) % 5);
            s.bodies.push_back({true, true, 0.5f, 0, 0.6f + 1.1f * (i % side) + jitter, -0.6f - 1.1f * (i / side), 1});
        }
        break;
    }
    case Kind::BoxPyramid: {
        int rows = 1;
        while ((rows + 1) * (rows + 2) / 2 <= n)
            ++rows;
        addContainer(s, -rows - 2.0f, rows + 2.0f, 0.0f, 2.0f);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < rows - r; ++c) {
                s.bodies.push_back({true, false, 1.0f, 1.0f, -0.5f * (rows - r - 1) + c * 1.0f, -0.5f - 1.0f * r, 1});
            }
        }
        break;
    }
    case Kind::Chain:
        s.figure = "drift";
        for (int i = 0; i < n; ++i) {
            s.bodies.push_back({true, true, 0.25f, 0, 1.0f * (i + 1), 0.0f, 1});
            s.joints.push_back({i, i - 1, 1.0f * i + 0.5f, 0.0f});
        }
        s.joints[0] = {0, -1, 0.5f, 0.0f};
        break;
    case Kind::Game:
        // Screen units, a step of 1.0 and the game's gravity and damping.
        s.gravity = 0.05f;
        s.dt = 1.0f;
        s.damping = 0.9986f;
        s.unitsPerMetre = 30.0f;
        addContainer(s, 0.0f, 800.0f, 600.0f, 600.0f);
        for (int i = 0; i < n; ++i) {
            const bool circle = i % 3 != 0;
            s.bodies.push_back(
                {true, circle, circle ? 12.0f : 24.0f, 24.0f, 40.0f + 60.0f * (i % 12), 550.0f - 50.0f * (i / 12), 1});
        }
        break;
    }
    return s;
}

// A scene in this library's world: a fresh SDK, the scene's settings (the settings record is put
// back as it was when the world goes) and `iterations` solver passes at most.
class BriscaWorld {
public:
    BriscaWorld(const Scene& s, int iterations) : m_dt(s.dt)
    {
        using namespace BriscaPHX2D;
        xConfigurator& cfg = *xConfigurator::Instance();
        m_saved = new (m_store) xConfigurator(cfg);
        bscCreateBriscaSDK();
        cfg.gravity = Vec2(0.0f, s.gravity);
        cfg.angularDamping = s.damping;
        cfg.maxIterations = iterations;
        for (const BodySpec& b : s.bodies) {
            xPrimitive* const envelope = b.circle ? static_cast<xPrimitive*>(new xPrimitiveCircle(b.w))
                                                  : static_cast<xPrimitive*>(new xPrimitiveBox(b.w, b.h));
            xPrimitiveShapeDesc sd;
            sd.setEnvelope(envelope);
            xShape* const shape = sd.createShape();
            m_shapes.push_back(shape);
            if (!b.dynamic) {
                shape->initialize();
                shape->setAbsPlacement(Vec3(b.x, b.y, 0.0f));
                m_bodies.push_back(nullptr);
                continue;
            }
            xBody3DOFDesc bd;
            bd.mass = b.mass;
            bd.inertia = b.mass * envelope->inertia();
            xBody* const body = bd.createBody();
            body->initialize();
            body->setAbsPlacement(Vec3(b.x, b.y, 0.0f));
            shape->initialize();
            shape->setBody(body);
            shape->setAscendant(body);
            shape->setAbsPlacement(body->absPlacement());
            shape->activate();
            m_bodies.push_back(body);
        }
        for (const JointSpec& j : s.joints) {
            xBallSocketDesc jd;
            jd.bodySrc = m_bodies[j.a];
            jd.bodyDst = j.b >= 0 ? m_bodies[j.b] : nullptr;
            jd.placement = Vec3(j.x, j.y, 0.0f);
            m_joints.push_back(jd.createJoint());
        }
    }
    ~BriscaWorld()
    {
        for (BriscaPHX2D::xConstraintSet* j : m_joints) {
            j->release();
            delete j;
        }
        for (BriscaPHX2D::xShape* s : m_shapes)
            delete s;
        for (BriscaPHX2D::xBody* b : m_bodies)
            delete b;
        BriscaPHX2D::bscDestroyBriscaSDK();
        *BriscaPHX2D::xConfigurator::Instance() = *m_saved;
    }
    BriscaWorld(const BriscaWorld&) = delete;
    BriscaWorld& operator=(const BriscaWorld&) = delete;

    void step() { BriscaPHX2D::g_ptrSDK->updateF(m_dt); }

    // One entry per scene body, null for a static one.
    const std::vector<BriscaPHX2D::xBody*>& bodies() const { return m_bodies; }
    const std::vector<BriscaPHX2D::xConstraintSet*>& joints() const { return m_joints; }
    const BriscaPHX2D::xArray<BriscaPHX2D::xTempContact>& contacts() const
    {
        return BriscaPHX2D::g_ptrSDK->physicsContext()->tempContacts();
    }

private:
    float m_dt;
    alignas(BriscaPHX2D::xConfigurator) unsigned char m_store[sizeof(BriscaPHX2D::xConfigurator)];
    BriscaPHX2D::xConfigurator* m_saved;
    std::vector<BriscaPHX2D::xBody*> m_bodies;
    std::vector<BriscaPHX2D::xShape*> m_shapes;
    std::vector<BriscaPHX2D::xConstraintSet*> m_joints;
};

}  // namespace physics_scenes
