/*
 * Defaults for entities that override nothing: notifications do nothing, the placement reads as
 * zero and ignores writes, and notifyCollision returns true, which vetoes no contact.
 */
#include "xEntity.h"

namespace BriscaPHX2D {

xEntity::~xEntity() = default;
bool xEntity::notifyCollision(xShape*, xShape*, const Vec2&, float, const Vec2&) { return true; }
void xEntity::initialize() {}
void xEntity::notifyCreated(xEntityDesc*) {}
void xEntity::notifyDeleted() {}
void xEntity::notifyJointReleased(xConstraintSet*, float) {}
Vec3 xEntity::absPlacement() { return g_v3Zero; }
void xEntity::setAbsPlacement(const Vec3&) {}

xEntity* xEntityDesc::createEntity() { return nullptr; }

}  // namespace BriscaPHX2D
