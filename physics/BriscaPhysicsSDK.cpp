#include "BriscaPhysicsSDK.h"

#include "xBody.h"
#include "xCollisionCategory.h"
#include "xCollisionContext.h"
#include "xConfigurator.h"
#include "xConstraintSet.h"
#include "xEntity.h"
#include "xMaterial.h"
#include "xPhysicsContext.h"
#include "xShape.h"

#include <cassert>
#include <cmath>
#include <new>

namespace BriscaPHX2D {

BriscaPhysicsSDK* g_ptrSDK = nullptr;

BriscaPhysicsSDK::BriscaPhysicsSDK() : m_stepping(false)
{
    init();
    xCategoryDispatcher::Instance();
    xMaterialDispatcher::Instance();
    xConfigurator::Instance();
    m_physicsContext = new (std::nothrow) xPhysicsContext();
    m_collisionContext = new (std::nothrow) xCollisionContext();
}

BriscaPhysicsSDK::~BriscaPhysicsSDK()
{
    // Entities go first, while both contexts and g_ptrSDK are still there, so that the bodies,
    // shapes and joints they delete can unregister. Entities created by a destructor are listed
    // behind and deleted in turn.
    for (int i = 0; i < m_entities.size(); ++i) {
        xEntity* const e = m_entities[i];
        m_entities[i] = nullptr;
        delete e;
    }
    m_entities.clear();
    delete m_physicsContext;
    m_physicsContext = nullptr;
    delete m_collisionContext;
    m_collisionContext = nullptr;
}

void BriscaPhysicsSDK::init()
{
    m_physicsContext = nullptr;
    m_collisionContext = nullptr;
    m_timeNow = 0.0f;
    m_timeStep = 0.0f;
    m_lastTimeStep = 0.0f;
    m_currentTick = 0;
    m_entities.clear();
}

void BriscaPhysicsSDK::updateF(float dt)
{
    // A step that is not a positive finite length would poison every velocity and the clock.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    m_timeStep = dt;
    m_stepping = true;
    if (m_physicsContext != nullptr)
        m_physicsContext->updateF(dt);
    m_stepping = false;
    m_timeNow += m_timeStep;
    m_currentTick += 1;
    m_lastTimeStep = m_timeStep;
}

xEntity* BriscaPhysicsSDK::createEntity(xEntityDesc* desc)
{
    if (desc == nullptr)
        return nullptr;
    xEntity* const e = desc->createEntity();
    if (e == nullptr)
        return nullptr;
    m_entities.append(e);
    e->notifyCreated(desc);
    return e;
}

void BriscaPhysicsSDK::destroyEntity(xEntity* e)
{
    if (m_stepping) {
        // Callbacks run inside the step; deleting there would pull objects from under it.
        assert(!"destroyEntity during a world step");
        return;
    }
    const int i = e != nullptr ? m_entities.findIndex(e) : -1;
    if (i < 0)
        return;
    m_entities.remove(i, 1);
    delete e;
}

bool BriscaPhysicsSDK::removeEntity(xEntity* e)
{
    if (m_stepping) {
        assert(!"removeEntity during a world step");
        return false;
    }
    const int i = e != nullptr ? m_entities.findIndex(e) : -1;
    if (i < 0)
        return false;
    m_entities.remove(i, 1);
    return true;
}

xBody* BriscaPhysicsSDK::createBody(xBodyDesc& d) { return d.createBody(); }
xShape* BriscaPhysicsSDK::createShape(xShapeDesc& d) { return d.createShape(); }
xConstraintSet* BriscaPhysicsSDK::createConstraintSet(xJointDesc& d) { return d.createJoint(); }

BriscaPhysicsSDK* bscCreateBriscaSDK()
{
    // g_ptrSDK is set only once the constructor has finished.
    BriscaPhysicsSDK* const sdk = new (std::nothrow) BriscaPhysicsSDK();
    g_ptrSDK = sdk;
    return sdk;
}

void bscDestroyBriscaSDK()
{
    if (g_ptrSDK != nullptr)
        delete g_ptrSDK;  // g_ptrSDK stays valid while the world goes
    g_ptrSDK = nullptr;
}

}  // namespace BriscaPHX2D
