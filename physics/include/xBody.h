// Rigid bodies: mass, inertia, velocities, accumulated force and torque, rest bookkeeping and the
// chain of joints and contacts that act on the body.
//
// A body is a paragon, so it carries its shapes as descendants. It joins the world when it is
// initialised and leaves it when it is deleted. Activation travels along the joint chain, so that
// everything connected to a moving body moves with it. xBody2DOF only translates; xBody3DOF also
// rotates. Bodies are made by descriptors and belong to the entity that made them.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xParagon.h"

#include <cstdint>

namespace BriscaPHX2D {

class xConstraintSet;

class BSC_API xBody : public xParagon {
public:
    // Gravity flag set, mass and inertia 1, at rest, restDelay 0.5, joint chain empty.
    xBody();
    // The same with the given mass and reservedCount 10.
    explicit xBody(float mass);
    xBody(const xBody&) = default;
    xBody& operator=(const xBody&) = default;

    // Leaves the body list (and the active list), then detaches as a paragon does. The joints of
    // its chain must have been released by their owners before.
    ~xBody() override;
    // Sets the initialized flag, enters the world's body list (once) and activates the body.
    void initialize() override;
    // Activates the body and, once per step, every body reachable through its joint chain.
    void activate() override;
    // Leaves the active list and deactivates the descendants.
    void deactivate() override;

    virtual void setMass(float mass);
    virtual float getMass();
    virtual float getInvMass();
    virtual float getIVec();
    virtual float getInvI();
    virtual Vec2 getVelocity();
    virtual float getAngVelocity();
    virtual void setVelocity(const Vec2& v);
    virtual void setAngVelocity(const float& w);
    virtual void addVelocity(const Vec2& v);
    virtual void addAngVelocity(const float& w);
    virtual float getTorque();
    virtual Vec2 getForce();
    virtual void setTorque(const float& t);
    virtual void setForce(const Vec2& f);
    virtual void addTorque(const float& t);
    virtual void addForce(const Vec2& f);
    virtual bool canRotate();
    virtual bool canTranslate();
    virtual int getDOF();

    xConstraintSet* getFirstJoint() const { return m_firstJoint; }
    void setFirstJoint(xConstraintSet* j) { m_firstJoint = j; }
    void setInertiaVec(float inertia) { m_inertia = inertia; }
    Mtx22 getInvIMtx() const { return Mtx22(1.0f / m_inertia, 0.0f, 0.0f, 1.0f / m_inertia); }
    Mtx22 getInvMassMtx() const { return Mtx22(1.0f / m_mass, 0.0f, 0.0f, 1.0f / m_mass); }

    // Bookkeeping the solver, the integrator and the program read and write.
    int32_t islandIndex() const { return m_islandIndex; }
    void setIslandIndex(int32_t i) { m_islandIndex = i; }
    int32_t reservedCount() const { return m_reservedCount; }
    void setReservedCount(int32_t n) { m_reservedCount = n; }
    float lastMoveTime() const { return m_lastMoveTime; }
    void setLastMoveTime(float t) { m_lastMoveTime = t; }
    float restDelay() const { return m_restDelay; }
    void setRestDelay(float seconds) { m_restDelay = seconds; }

protected:
    friend class xBodyDesc;

    int32_t m_islandIndex;    // index in the island being solved
    int32_t m_reservedCount;  // never read by the step
    float m_mass;
    float m_lastMoveTime;   // world time of the last sub-step the body moved in
    float m_reservedScale;  // never read
    float m_inertia;        // about the body's origin
    Vec2 m_velocity;
    float m_restDelay;        // seconds without movement before sleeping
    float m_angularVelocity;  // radians per second
    Vec2 m_force;             // applied in the next sub-step
    float m_torque;
    xConstraintSet* m_firstJoint;  // head of the joint chain
};

// Translates only.
class BSC_API xBody2DOF : public xBody {
public:
    xBody2DOF();
    bool canRotate() override;
    bool canTranslate() override;
    int getDOF() override;
};

// Translates and rotates.
class BSC_API xBody3DOF : public xBody {
public:
    xBody3DOF();
    bool canRotate() override;
    bool canTranslate() override;
    int getDOF() override;
};

// Filled by the caller on the stack; createBody allocates a body the caller then owns.
class BSC_API xBodyDesc {
public:
    xBodyDesc();
    xBodyDesc(const xBodyDesc&) = default;
    xBodyDesc& operator=(const xBodyDesc&) = default;
    virtual ~xBodyDesc();
    // A new body with the descriptor's values, neither initialised nor placed; null in the base.
    virtual xBody* createBody();

    Vec3 placement;  // not applied: the creator places the body after initialize()
    int32_t islandIndex;
    int32_t reservedCount;
    float mass;
    float reservedScale;  // not copied
    float inertia;
    Vec2 velocity;
    float angularVelocity;
    Vec2 force;
    float torque;
    float restDelay;  // not copied: the body keeps 0.5 until its creator sets it
    xConstraintSet* firstJoint;

protected:
    // Copies the fields a body takes from its descriptor.
    void copyInto(xBody& body) const;
};

class BSC_API xBody2DOFDesc : public xBodyDesc {
public:
    xBody* createBody() override;
};

class BSC_API xBody3DOFDesc : public xBodyDesc {
public:
    xBody* createBody() override;
};

}  // namespace BriscaPHX2D
