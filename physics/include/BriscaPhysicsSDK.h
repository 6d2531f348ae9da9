// The physics world's root object and the library's entry points.
//
// The program makes one SDK with bscCreateBriscaSDK, reaches it through g_ptrSDK, steps it once
// per drawn frame, creates entities through descriptors and ends the world with
// bscDestroyBriscaSDK. Bodies and shapes reach the world through g_ptrSDK as well.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xArray.h"

#include <cstdint>

namespace BriscaPHX2D {

class xEntity;
class xEntityDesc;
class xPhysicsContext;
class xCollisionContext;
class xBody;
class xBodyDesc;
class xShape;
class xShapeDesc;
class xConstraintSet;
class xJointDesc;

class BSC_API BriscaPhysicsSDK {
public:
    // Makes sure the settings record and both registries exist, then creates the physics and the
    // collision context; a context that cannot be allocated is left null.
    BriscaPhysicsSDK();
    // Deletes every listed entity in creation order while both contexts and g_ptrSDK are still
    // there, then the physics context, then the collision context.
    ~BriscaPhysicsSDK();
    BriscaPhysicsSDK(const BriscaPhysicsSDK&) = delete;
    BriscaPhysicsSDK& operator=(const BriscaPhysicsSDK&) = delete;

    void init();
    void shutdown() {}

    // One world step of dt seconds.
    void updateF(float dt);

    // desc->createEntity(), listed, then told notifyCreated(desc). A descriptor that yields null
    // gives null and lists nothing.
    xEntity* createEntity(xEntityDesc* desc);
    // Deletes a listed entity; an entity not in the list is left alone.
    void destroyEntity(xEntity* e);
    // Unlists an entity without deleting it; false when it was not listed.
    bool removeEntity(xEntity* e);

    xBody* createBody(xBodyDesc& d);
    xShape* createShape(xShapeDesc& d);
    xConstraintSet* createConstraintSet(xJointDesc& d);

    xPhysicsContext* physicsContext() const { return m_physicsContext; }
    xCollisionContext* collisionContext() const { return m_collisionContext; }
    float timeNow() const { return m_timeNow; }
    float timeStep() const { return m_timeStep; }
    float lastTimeStep() const { return m_lastTimeStep; }
    uint32_t currentTick() const { return m_currentTick; }

    // True while updateF runs: physics objects must not be created or deleted then.
    bool isStepping() const { return m_stepping; }
    const xArray<xEntity*>& entities() const { return m_entities; }

private:
    xPhysicsContext* m_physicsContext;
    xCollisionContext* m_collisionContext;
    xArray<xEntity*> m_entities;  // creation order; owned
    float m_timeNow;              // during a step: the time at its start
    float m_timeStep;             // dt of the step under way or last done
    float m_lastTimeStep;         // dt of the last completed step
    uint32_t m_currentTick;       // completed steps
    bool m_stepping;
};

// The one world; null before bscCreateBriscaSDK and after bscDestroyBriscaSDK.
extern BSC_API BriscaPhysicsSDK* g_ptrSDK;

// Makes the world and stores it in g_ptrSDK once constructed; null when out of memory.
BSC_API BriscaPhysicsSDK* bscCreateBriscaSDK();
// Destroys the world (g_ptrSDK stays valid while it goes), then clears g_ptrSDK.
BSC_API void bscDestroyBriscaSDK();

}  // namespace BriscaPHX2D
