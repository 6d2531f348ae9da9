// Constraint sets and joint descriptors. The joint chains are complete; rows, release,
// initialisation and limits are placeholders until the dynamics land.
#include "xConstraintSet.h"

#include "xBody.h"

namespace BriscaPHX2D {

xConstraintSet::xConstraintSet()
    : m_bodySrc(nullptr),
      m_nextInSrc(nullptr),
      m_bodyDst(nullptr),
      m_nextInDst(nullptr),
      m_flags(0),
      m_releaseForce(0.0f),
      m_owner(nullptr) {}

xConstraintSet::~xConstraintSet() = default;

void xConstraintSet::setJointPlacement(const Vec3& inSrc, const Vec3& inDst) {
  m_placementInSrc = inSrc;
  m_placementInDst = inDst;
}

void xConstraintSet::jointPlacement(Vec3& inSrc, Vec3& inDst) {
  inSrc = g_v3Zero;
  inDst = g_v3Zero;
}

int xConstraintSet::formEquations(xEquationStream&, xBodyStream&, float) { return 0; }
int xConstraintSet::getMaxDOF() { return 0; }
void xConstraintSet::render() {}
void xConstraintSet::storeSolutions(xVector&, int) {}
void xConstraintSet::restoreSolutions(xVector&, int) {}

xJointDesc::xJointDesc()
    : bodySrc(nullptr), bodyDst(nullptr), owner(nullptr), placement(g_v3Zero), releaseForce(1e38f) {}

xJointDesc::~xJointDesc() = default;

xConstraintSet* xConstraintSet::getNextInBody(xBody* body) const {
  if (body == nullptr) return nullptr;
  if (body == m_bodySrc) return m_nextInSrc;
  if (body == m_bodyDst) return m_nextInDst;
  return nullptr;
}

xConstraintSet* xConstraintSet::getPrevInBody(xBody* body) const {
  if (body == nullptr) return nullptr;
  xConstraintSet* prev = nullptr;
  for (xConstraintSet* j = body->getFirstJoint(); j != nullptr; j = j->getNextInBody(body)) {
    if (j == this) return prev;
    prev = j;
  }
  return nullptr;
}

void xConstraintSet::attach(xBody* src, xBody* dst) {
  if (src != nullptr) {
    m_nextInSrc = src->getFirstJoint();
    src->setFirstJoint(this);
  }
  if (dst != nullptr) {
    m_nextInDst = dst->getFirstJoint();
    dst->setFirstJoint(this);
  }
  m_bodySrc = src;
  m_bodyDst = dst;
}

}  // namespace BriscaPHX2D
