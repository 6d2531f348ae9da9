// Joint chains of the bodies. The rest of the constraint sets comes with the dynamics.
#include "xConstraintSet.h"

#include "xBody.h"

namespace BriscaPHX2D {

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
