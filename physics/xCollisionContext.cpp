// Placeholder of the collision context until the broad phase and contact generation land:
// it holds no broad phase and finds no contacts.
#include "xCollisionContext.h"

#include "xClassificationSpace.h"

namespace BriscaPHX2D {

xCollisionContext::xCollisionContext()
    : m_useClassificationSpace(true), m_generating(false), m_collisionSpace(nullptr) {}

xCollisionContext::~xCollisionContext() { delete m_collisionSpace; }

}  // namespace BriscaPHX2D
