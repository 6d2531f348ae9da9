// The world of bodies and its step: wake-up, contacts, contact constraints, islands, cleanup.
#include "xPhysicsContext.h"

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xCollisionContext.h"
#include "xContactConstraint.h"
#include "xIntegrator.h"
#include "xSolverLCP.h"

#include <cmath>
#include <new>

namespace BriscaPHX2D {

xPhysicsContext::xPhysicsContext() : m_currentIntegrator(0), m_currentSolver(0), m_groups(0)
{
    m_bodies.preallocate(64);
    m_activeBodies.preallocate(64);
    if (xIntegrator* const integrator = new (std::nothrow) xEuler1stOrder())
        m_integrators.append(integrator);
    if (xSolverLCP* const solver = new (std::nothrow) xGaussSouthwell())
        m_solvers.append(solver);
}

xPhysicsContext::~xPhysicsContext()
{
    for (int i = 0; i < m_contactConstraints.size(); ++i)
        m_contactConstraints[i]->release();
    m_contactConstraints.deleteAll();
    m_spareContacts.deleteAll();
    m_integrators.deleteAll();
    m_solvers.deleteAll();
}

void xPhysicsContext::addBody(xBody* b)
{
    if (!m_bodies.contains(b))
        m_bodies.append(b);
}

void xPhysicsContext::removeBody(xBody* b) { m_bodies.remove(b); }

void xPhysicsContext::addToActiveBodies(xBody* b) { m_activeBodies.append(b); }

void xPhysicsContext::removeFromActiveBodies(xBody* b) { m_activeBodies.remove(b); }

bool xPhysicsContext::isInActiveBodies(xBody* b) const { return m_activeBodies.contains(b); }

xIntegrator* xPhysicsContext::getIntegrator() const
{
    return m_currentIntegrator < m_integrators.size() ? m_integrators[m_currentIntegrator] : nullptr;
}

xSolverLCP* xPhysicsContext::getSolver() const
{
    return m_currentSolver < m_solvers.size() ? m_solvers[m_currentSolver] : nullptr;
}

void xPhysicsContext::updateF(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    xCollisionContext* const collision = g_ptrSDK != nullptr ? g_ptrSDK->collisionContext() : nullptr;
    m_tempContacts.fastClear();

    // Waking a body appends the bodies it wakes, which this same pass then visits.
    for (int i = 0; i < m_activeBodies.size(); ++i)
        m_activeBodies[i]->activate();
    m_groups = 0;

    if (collision != nullptr)
        collision->generateContacts();

    // Contact constraints are reused from step to step instead of being made anew. A contact
    // whose constraint cannot be allocated is left out of this step.
    m_contactConstraints.fastClear();
    for (int i = 0; i < m_tempContacts.size(); ++i) {
        const xTempContact& tc = m_tempContacts[i];
        xContactConstraint* c =
            m_spareContacts.size() > 0 ? m_spareContacts.pop() : new (std::nothrow) xContactConstraint();
        if (c == nullptr)
            continue;
        c->initialize(tc.body, tc.otherBody, tc.material, tc.otherMaterial, tc.point, tc.normal, tc.depth, tc.flag);
        m_contactConstraints.append(c);
    }

    buildAndSolveIslands(dt);

    for (int i = 0; i < m_contactConstraints.size(); ++i) {
        xContactConstraint* const c = m_contactConstraints[i];
        c->release();
        m_spareContacts.append(c);
    }
    m_contactConstraints.fastClear();
}

void xPhysicsContext::buildAndSolveIslands(float dt)
{
    // A copy: solving may put bodies to sleep, which takes them out of the active list.
    m_remaining = m_activeBodies;
    m_islandBodies.fastClear();
    m_islandJoints.fastClear();
    xIntegrator* const integrator = m_integrators.size() > 0 ? m_integrators[0] : nullptr;
    xSolverLCP* const solver = m_solvers.size() > 0 ? m_solvers[0] : nullptr;

    // The remaining bodies are those of m_remaining not yet marked as taken into an island; the
    // mark stands for removal from the list, which would cost a search per body.
    for (int next = 0; next < m_remaining.size(); ++next) {
        xBody* const seed = m_remaining[next];
        if (seed->isInIsland())
            continue;
        seed->setInIsland();
        m_islandBodies.append(seed);

        for (int k = 0; k < m_islandBodies.size(); ++k) {
            xBody* const b = m_islandBodies[k];
            for (xConstraintSet* j = b->getFirstJoint(); j != nullptr; j = j->getNextInBody(b)) {
                if (j->isClosedSet())
                    continue;
                m_islandJoints.append(j);
                j->setClosedFlag();
                xBody* const other = j->bodyDst() != b ? j->bodyDst() : j->bodySrc();
                if (other != nullptr && !other->isInIsland()) {
                    other->setInIsland();
                    m_islandBodies.append(other);
                }
            }
        }

        m_currentIntegrator = 0;
        m_currentSolver = 0;
        if (solver != nullptr)
            solver->solve(m_islandBodies, m_islandJoints, integrator, dt);
        ++m_groups;

        for (int k = 0; k < m_islandBodies.size(); ++k)
            m_islandBodies[k]->clearGroupActivated();
        for (int k = 0; k < m_islandJoints.size(); ++k)
            m_islandJoints[k]->clearClosedFlag();
        m_takenBodies.append(m_islandBodies);
        m_islandBodies.fastClear();
        m_islandJoints.fastClear();
    }
    for (int k = 0; k < m_takenBodies.size(); ++k)
        m_takenBodies[k]->clearInIsland();
    m_takenBodies.fastClear();
}

}  // namespace BriscaPHX2D
