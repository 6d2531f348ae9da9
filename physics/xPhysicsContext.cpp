// The body lists of the world. The world step, the integrator and the solver come with the
// dynamics; until then a step moves nothing.
#include "xPhysicsContext.h"

#include "xBody.h"

namespace BriscaPHX2D {

xPhysicsContext::xPhysicsContext() : m_currentIntegrator(0), m_currentSolver(0), m_groups(0) {
  m_bodies.preallocate(64);
  m_activeBodies.preallocate(64);
}

xPhysicsContext::~xPhysicsContext() = default;

void xPhysicsContext::addBody(xBody* b) {
  if (!m_bodies.contains(b)) m_bodies.append(b);
}

void xPhysicsContext::removeBody(xBody* b) { m_bodies.remove(b); }

void xPhysicsContext::addToActiveBodies(xBody* b) { m_activeBodies.append(b); }

void xPhysicsContext::removeFromActiveBodies(xBody* b) { m_activeBodies.remove(b); }

bool xPhysicsContext::isInActiveBodies(xBody* b) const { return m_activeBodies.contains(b); }

xIntegrator* xPhysicsContext::getIntegrator() const {
  return m_currentIntegrator < m_integrators.size() ? m_integrators[m_currentIntegrator] : nullptr;
}

xSolverLCP* xPhysicsContext::getSolver() const {
  return m_currentSolver < m_solvers.size() ? m_solvers[m_currentSolver] : nullptr;
}

// Placeholder until the world step lands: the temporary contacts are cleared as the step's
// first act and nothing else happens.
void xPhysicsContext::updateF(float) {
  m_tempContacts.clear();
  m_groups = 0;
}

}  // namespace BriscaPHX2D
