// Caller-side objects of the physics world: entities and their descriptors.
//
// An entity is defined by the program: it owns bodies, shapes and joints made through library
// descriptors, and hears about collisions. A descriptor is the program's factory of one entity.
// Once created through BriscaPhysicsSDK::createEntity an entity belongs to the SDK, which deletes
// it through the virtual destructor, so that the memory goes back to the side that allocated it.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

namespace BriscaPHX2D {

class xShape;
class xConstraintSet;
class xEntityDesc;

class BSC_API xEntity {
public:
    virtual ~xEntity();
    // Told about a contact of `self` with `other` during the step; false rejects the contact.
    // The normal points from self towards other. Must not create or delete physics objects.
    virtual bool notifyCollision(xShape* self, xShape* other, const Vec2& point, float depth, const Vec2& normal);
    virtual void initialize();
    // Called by createEntity right after the entity was listed; here it builds its objects.
    virtual void notifyCreated(xEntityDesc* desc);
    virtual void notifyDeleted();
    virtual void notifyJointReleased(xConstraintSet* joint, float force);
    virtual Vec3 absPlacement();
    virtual void setAbsPlacement(const Vec3& placement);
};

class BSC_API xEntityDesc {
public:
    // Not virtual: descriptors are plain objects of their creator and are not deleted by base.
    ~xEntityDesc() = default;
    virtual xEntity* createEntity();
};

}  // namespace BriscaPHX2D
