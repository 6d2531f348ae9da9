// A world made through the SDK for contact tests: bodies and primitive shapes built the way the
// game builds them (descriptor, owner, initialize, then attach or place), an owner entity that
// records what it is told, and clean-up before the world goes.
#pragma once

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xCollisionContext.h"
#include "xEntity.h"
#include "xPhysicsContext.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace physics_test {

using namespace BriscaPHX2D;

struct Hit {
    xShape* self;
    xShape* other;
    Vec2 point;
    float depth;
    Vec2 normal;
};

// Records every notification; answers with `accept`, and may run a hook first.
class Recorder : public xEntity {
public:
    bool notifyCollision(xShape* self, xShape* other, const Vec2& point, float depth, const Vec2& normal) override
    {
        hits.push_back({self, other, point, depth, normal});
        if (onHit)
            onHit(self, other);
        return accept;
    }
    std::vector<Hit> hits;
    bool accept = true;
    void (*onHit)(xShape*, xShape*) = nullptr;
};

inline xPrimitive* Circle(float r) { return new xPrimitiveCircle(r); }
inline xPrimitive* Box(float w, float h) { return new xPrimitiveBox(w, h); }
// A shape that never joins a world, for driving the broad-phase structures directly.
inline std::unique_ptr<xPrimitiveShape> looseShape(xPrimitive* envelope, const Vec3& at)
{
    auto s = std::make_unique<xPrimitiveShape>();
    s->setEnvelope(envelope);
    s->setAbsPlacement(at);
    return s;
}

inline xPrimitive* Segment(float ax, float ay, float bx, float by)
{
    return new xPrimitiveLineSeg(Vec2(ax, ay), Vec2(bx, by));
}

class Scene {
public:
    Scene() { EXPECT_NE(bscCreateBriscaSDK(), nullptr); }
    ~Scene()
    {
        for (xShape* s : m_shapes)
            delete s;
        for (xBody* b : m_bodies)
            delete b;
        bscDestroyBriscaSDK();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // An initialised (so active) body at that placement.
    xBody* body(const Vec3& at)
    {
        xBody3DOFDesc desc;
        xBody* const b = desc.createBody();
        b->initialize();
        b->setAbsPlacement(at);
        m_bodies.push_back(b);
        return b;
    }

    // A shape placed at `at`; with a body it is attached to it and follows it, else it is static.
    xShape* shape(xPrimitive* envelope, const Vec3& at, xBody* onBody = nullptr, xEntity* owner = nullptr,
                  const char* category = "default")
    {
        xPrimitiveShapeDesc desc;
        desc.setEnvelope(envelope);
        desc.setCategory(category);
        xShape* const s = desc.createShape();
        s->setOwner(owner);
        s->initialize();
        s->setAbsPlacement(at);
        if (onBody != nullptr) {
            s->setBody(onBody);
            s->setAscendant(onBody);
        }
        m_shapes.push_back(s);
        return s;
    }

    // A dynamic shape on a body of its own.
    xShape* dynamic(xPrimitive* envelope, const Vec3& at, xEntity* owner = nullptr, const char* category = "default")
    {
        return shape(envelope, at, body(at), owner, category);
    }

    xCollisionContext* collision() const { return g_ptrSDK->collisionContext(); }
    xArray<xTempContact>& contacts() const { return g_ptrSDK->physicsContext()->tempContacts(); }
    // One contact generation from an empty contact list.
    void generate()
    {
        contacts().clear();
        collision()->generateContacts();
    }

private:
    std::vector<xBody*> m_bodies;
    std::vector<xShape*> m_shapes;
};

}  // namespace physics_test
