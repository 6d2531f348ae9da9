// Bodies: registration with the world, activation along joint chains, accessors and descriptors.
#include "xBody.h"

#include "bscWorldAccess.h"
#include "xConstraintSet.h"
#include "xPhysicsContext.h"

#include <new>

namespace BriscaPHX2D {

xBody::xBody()
    : m_islandIndex(0),
      m_reservedCount(4),
      m_mass(1.0f),
      m_lastMoveTime(0.0f),
      m_reservedScale(1.0f),
      m_inertia(1.0f),
      m_velocity(0.0f, 0.0f),
      m_restDelay(0.5f),
      m_angularVelocity(0.0f),
      m_force(0.0f, 0.0f),
      m_torque(0.0f),
      m_firstJoint(nullptr)
{
    // Called in the body, after every member has its initial value.
    setGravity();
}

// Delegates first, so the two assignments override the defaults 1 and 4. The inertia stays 1
// whatever mass is passed.
xBody::xBody(float mass) : xBody()
{
    m_mass = mass;
    m_reservedCount = 10;
}

xBody::~xBody()
{
    // A body that never joined the world has nothing to leave (and may outlive it).
    if (isInitialized() || isActive()) {
        // While the world may not change, both the removal and the deactivation are skipped.
        if (bscWorldMayChange()) {
            if (xPhysicsContext* const world = bscWorldPhysicsContext())
                world->removeBody(this);
            // Covers a body that is still active at this point; deactivate returns at once if it
            // is not.
            deactivate();
        }
    }
}

void xBody::initialize()
{
    xParagon::initialize();
    if (!bscWorldMayChange())
        return;
    xPhysicsContext* const world = bscWorldPhysicsContext();
    if (world == nullptr)
        return;
    // Registration comes before activation, which adds the body to the context's active list as
    // well.
    world->addBody(this);
    activate();
}

// Wakes everything connected through joints by a depth-first walk, then this body itself. The
// recursion goes as deep as the longest path it follows.
void xBody::activate()
{
    // Once per step: the world step clears the flag after solving the body's island.
    if (isGroupActivated())
        return;
    // Must be set before the walk, because joints lead back. With bodies A and B joined, A marks
    // itself and calls B, and B's call to A returns at the test above; otherwise the two would
    // recurse without end.
    setGroupActivated();
    for (xConstraintSet* j = m_firstJoint; j != nullptr; j = j->getNextInBody(this)) {
        xBody* const dst = j->bodyDst();
        if (dst != nullptr && dst != this)
            dst->activate();
        xBody* const src = j->bodySrc();
        if (src != nullptr && src != this)
            src->activate();
    }
    // Tested only after the walk, so a body that is already active still wakes its sleeping
    // neighbours, but is not added to the active list twice.
    if (isActive())
        return;
    xPhysicsContext* const world = bscWorldPhysicsContext();
    if (world == nullptr)
        return;
    setActive();
    world->addToActiveBodies(this);
    xParagon::activate();
}

void xBody::deactivate()
{
    if (!isActive())
        return;
    clearActive();
    // Without this, a later activate in the same step would return at its first test and leave the
    // body asleep.
    clearGroupActivated();
    if (xPhysicsContext* const world = bscWorldPhysicsContext())
        world->removeFromActiveBodies(this);
    xParagon::deactivate();
}

void xBody::setMass(float mass) { m_mass = mass; }
float xBody::getMass() { return m_mass; }
// Computed on each call, so it follows setMass at once. A mass of 0 gives infinity, not an error.
float xBody::getInvMass() { return 1.0f / m_mass; }
float xBody::getIVec() { return m_inertia; }
// Uses the stored inertia, which setMass does not rescale.
float xBody::getInvI() { return 1.0f / m_inertia; }
Vec2 xBody::getVelocity() { return m_velocity; }
float xBody::getAngVelocity() { return m_angularVelocity; }
void xBody::setVelocity(const Vec2& v) { m_velocity = v; }
void xBody::setAngVelocity(const float& w) { m_angularVelocity = w; }
void xBody::addVelocity(const Vec2& v) { m_velocity += v; }
void xBody::addAngVelocity(const float& w) { m_angularVelocity += w; }
float xBody::getTorque() { return m_torque; }
Vec2 xBody::getForce() { return m_force; }
void xBody::setTorque(const float& t) { m_torque = t; }
void xBody::setForce(const Vec2& f) { m_force = f; }
void xBody::addTorque(const float& t) { m_torque += t; }
// Forces and torques accumulate here until setForce or setTorque overwrites them.
void xBody::addForce(const Vec2& f) { m_force += f; }
bool xBody::canRotate() { return true; }
bool xBody::canTranslate() { return true; }
int xBody::getDOF() { return 0; }

xBody2DOF::xBody2DOF() = default;
bool xBody2DOF::canRotate() { return false; }
bool xBody2DOF::canTranslate() { return true; }
int xBody2DOF::getDOF() { return 2; }

xBody3DOF::xBody3DOF() = default;
bool xBody3DOF::canRotate() { return true; }
bool xBody3DOF::canTranslate() { return true; }
int xBody3DOF::getDOF() { return 3; }

xBodyDesc::xBodyDesc()
    : placement(g_v3Zero),
      islandIndex(0),
      reservedCount(4),
      mass(1.0f),
      reservedScale(1.0f),
      inertia(1.0f),
      velocity(0.0f, 0.0f),
      angularVelocity(0.0f),
      force(0.0f, 0.0f),
      torque(0.0f),
      restDelay(0.5f),
      firstJoint(nullptr)
{
}

xBodyDesc::~xBodyDesc() = default;

xBody* xBodyDesc::createBody() { return nullptr; }

// Placement, restDelay and reservedScale are not transferred. The joint pointer is copied as it
// is, so bodies made from one descriptor with a joint set start with the same chain head.
void xBodyDesc::copyInto(xBody& body) const
{
    body.m_islandIndex = islandIndex;
    body.m_reservedCount = reservedCount;
    body.m_mass = mass;
    body.m_inertia = inertia;
    body.m_velocity = velocity;
    body.m_angularVelocity = angularVelocity;
    body.m_force = force;
    body.m_torque = torque;
    body.m_firstJoint = firstJoint;
}

// Returns null when memory runs out. The new body has not joined the world; that takes a call to
// initialize.
xBody* xBody2DOFDesc::createBody()
{
    xBody* const body = new (std::nothrow) xBody2DOF();
    if (body != nullptr)
        copyInto(*body);
    return body;
}

xBody* xBody3DOFDesc::createBody()
{
    xBody* const body = new (std::nothrow) xBody3DOF();
    if (body != nullptr)
        copyInto(*body);
    return body;
}

}  // namespace BriscaPHX2D
