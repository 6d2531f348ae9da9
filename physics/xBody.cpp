// Bodies. The accessors and descriptors are complete; registration with the world and activation
// along joint chains are placeholders until the dynamics land (they only keep the flags).
#include "xBody.h"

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
      m_firstJoint(nullptr) {
  setGravity();
}

xBody::xBody(float mass) : xBody() {
  m_mass = mass;
  m_reservedCount = 10;
}

// Placeholder: leaving the world's lists comes with the dynamics.
xBody::~xBody() = default;

// Placeholder: entering the world's body list comes with the dynamics.
void xBody::initialize() { xParagon::initialize(); }

// Placeholder: waking the joint chain and the active list come with the dynamics.
void xBody::activate() {
  if (isActive()) return;
  setActive();
  xParagon::activate();
}

// Placeholder: leaving the active list comes with the dynamics.
void xBody::deactivate() {
  if (!isActive()) return;
  clearActive();
  clearGroupActivated();
  xParagon::deactivate();
}

void xBody::setMass(float mass) { m_mass = mass; }
float xBody::getMass() { return m_mass; }
float xBody::getInvMass() { return 1.0f / m_mass; }
float xBody::getIVec() { return m_inertia; }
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
      firstJoint(nullptr) {}

xBodyDesc::~xBodyDesc() = default;

xBody* xBodyDesc::createBody() { return nullptr; }

void xBodyDesc::copyInto(xBody& body) const {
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

xBody* xBody2DOFDesc::createBody() {
  xBody* const body = new (std::nothrow) xBody2DOF();
  if (body != nullptr) copyInto(*body);
  return body;
}

xBody* xBody3DOFDesc::createBody() {
  xBody* const body = new (std::nothrow) xBody3DOF();
  if (body != nullptr) copyInto(*body);
  return body;
}

}  // namespace BriscaPHX2D
