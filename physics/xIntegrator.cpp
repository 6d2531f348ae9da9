// Semi-implicit Euler on the solver's body stream: the new velocities move the bodies.
#include "xIntegrator.h"

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xPhysicsContext.h"
#include "xSolverLCP.h"

namespace BriscaPHX2D {

xIntegrator::~xIntegrator() = default;

int xEuler1stOrder::getOrder() { return 1; }

// The stream must be laid out in the order of bodies: body i owns row i of placements and entries
// 3 * i to 3 * i + 2 of velocity and force.
void xEuler1stOrder::integrate(xArray<xBody*>& bodies, xBodyStream& stream, float h)
{
    const xConfigurator& cfg = *xConfigurator::Instance();
    const float now = g_ptrSDK != nullptr ? g_ptrSDK->timeNow() : 0.0f;
    // Bodies stop once the world's solver clock says they rested long enough.
    const xSolverLCP* const solver = g_ptrSDK != nullptr && g_ptrSDK->physicsContext() != nullptr
                                         ? g_ptrSDK->physicsContext()->getSolver()
                                         : nullptr;
    // Also guards the solver pointer, which is used below only when this is true.
    const bool mayStop = cfg.sleepEnabled && solver != nullptr;
    const float linRest2 = cfg.linearRestThreshold * cfg.linearRestThreshold;
    const float angRest2 = cfg.angularRestThreshold * cfg.angularRestThreshold;

    for (int i = 0; i < bodies.size(); ++i) {
        xBody* const b = bodies[i];
        const int c = 3 * i;
        const bool rot = b->canRotate();
        const Vec2 f = bscGetVec2(stream.force, c);
        const Vec2 v = bscGetVec2(stream.velocity, c);
        // From rest, a force of 10 with an inverse mass of 0.5 and h = 0.1 gives a speed of 0.5,
        // and the position then moves by 0.05 with that new speed.
        const Vec2 v1 = v + bscGetSubMatrixM22(stream.invMass, c, 0) * (h * f);
        const float w1 = rot ? stream.invMass(c + 2, 2) * (h * stream.force(c + 2)) + stream.velocity(c + 2) : 0.0f;
        bscSetVec2(stream.velocity, c, v1);
        if (rot)
            stream.velocity(c + 2) = w1;
        stream.placements(i, 0) += h * v1.x;
        stream.placements(i, 1) += h * v1.y;
        if (rot)
            stream.placements(i, 2) += h * w1;

        // Either speed reaching its threshold restarts the rest period.
        if (bscLen2V2(v1) >= linRest2 || w1 * w1 >= angRest2)
            b->setLastMoveTime(now);
        // With a clock of 10 and a delay of 0.5, a body that last moved at 9.4 stops. Only the
        // velocity is cleared; the movement of this step stays.
        if (mayStop && solver->clock() - b->restDelay() >= b->lastMoveTime()) {
            stream.velocity(c) = 0.0f;
            stream.velocity(c + 1) = 0.0f;
            stream.velocity(c + 2) = 0.0f;
        }
    }
}

}  // namespace BriscaPHX2D
