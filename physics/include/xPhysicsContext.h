// The world of bodies and its step.
//
// It keeps every initialised body, the awake ones, this step's contacts and the integrator and
// solver. updateF wakes everything connected to a moving body, finds contacts, turns them into
// contact constraints, splits the awake bodies into islands joined by joints and contacts, solves
// and integrates each island, and throws the contact constraints away again.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xArray.h"
#include "xTempContact.h"

namespace BriscaPHX2D {

class xBody;
class xConstraintSet;
class xContactConstraint;
class xIntegrator;
class xSolverLCP;

class BSC_API xPhysicsContext {
public:
    // Empty lists with room for 64 bodies and 64 active ones; one integrator and one solver.
    xPhysicsContext();
    // Frees its lists, the integrator and the solver; the bodies belong to their entities.
    ~xPhysicsContext();
    // The context owns its integrator, solver and contact constraints: copies would share them.
    xPhysicsContext(const xPhysicsContext&) = delete;
    xPhysicsContext& operator=(const xPhysicsContext&) = delete;

    // Lists b once.
    void addBody(xBody* b);
    void removeBody(xBody* b);
    // The caller (xBody::activate) prevents doubles.
    void addToActiveBodies(xBody* b);
    void removeFromActiveBodies(xBody* b);
    bool isInActiveBodies(xBody* b) const;
    // Bodies are not filed by place: a move needs nothing of the world.
    void moveBody(xBody*, const Vec3&, const Vec3&) {}

    xIntegrator* getIntegrator() const;
    xSolverLCP* getSolver() const;
    int bodiesCount() const { return m_bodies.size(); }
    int activeBodiesCount() const { return m_activeBodies.size(); }
    int groups() const { return m_groups; }

    // The world step; a step that is not a positive finite length does nothing.
    void updateF(float dt);

    // This step's contacts, filled by contact generation; kept until the next step begins.
    xArray<xTempContact>& tempContacts() { return m_tempContacts; }
    const xArray<xBody*>& bodies() const { return m_bodies; }
    const xArray<xBody*>& activeBodies() const { return m_activeBodies; }

private:
    xArray<xContactConstraint*> m_contactConstraints;  // owned; empty between steps
    xArray<xTempContact> m_tempContacts;
    xArray<xBody*> m_bodies;        // every initialised body once; not owned
    xArray<xBody*> m_activeBodies;  // awake, in waking order; not owned
    xArray<xIntegrator*> m_integrators;
    int m_currentIntegrator;
    xArray<xSolverLCP*> m_solvers;
    int m_currentSolver;
    int m_groups;  // islands solved in the last step

    // Storage kept from step to step so that a warm step allocates nothing: spare contact
    // constraints for reuse, and the island working lists.
    xArray<xContactConstraint*> m_spareContacts;  // owned, released from every chain
    xArray<xBody*> m_remaining;
    xArray<xBody*> m_islandBodies;
    xArray<xConstraintSet*> m_islandJoints;
    xArray<xBody*> m_takenBodies;  // every body of this step's islands, to clear their marks

    void buildAndSolveIslands(float dt);
};

}  // namespace BriscaPHX2D
