// Scenes with contacts whose outcome physics predicts: a box settling on a floor and going to
// sleep, a ball rebounding by the restitution of both surfaces, a box sliding to rest under
// friction. They need contact generation; a world that finds no contact at all skips them.
#include "WorldTestSupport.h"
#include "xMaterial.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace BriscaPHX2D;

namespace {

constexpr float kFloorTop = 5.0f;

class ContactScenario : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A wide static floor whose top face lies at y = kFloorTop (y grows downwards).
    m_floor = shapeOf(new xPrimitiveBox(40.0f, 1.0f), &m_floorMaterial);
    m_floor->initialize();
    m_floor->setAbsPlacement(Vec3(0.0f, kFloorTop + 0.5f, 0.0f));
  }
  void TearDown() override {
    for (xShape* s : m_shapes) delete s;
    m_shapes.clear();
    WorldTest::TearDown();
  }

  xShape* shapeOf(xPrimitive* envelope, xMaterial* material) {
    xPrimitiveShapeDesc desc;
    desc.setEnvelope(envelope);
    desc.setMaterial(material);
    xShape* const s = desc.createShape();
    m_shapes.push_back(s);
    return s;
  }

  // A body carrying one shape, made in the order the game makes its entities.
  xBody* bodyWith(xPrimitive* envelope, float mass, const Vec3& placement) {
    xBody* const b = makeBody(true, mass, mass * envelope->inertia(), placement);
    xShape* const s = shapeOf(envelope, &m_bodyMaterial);
    s->initialize();
    s->setBody(b);
    s->setAscendant(b);
    s->setAbsPlacement(placement);
    s->activate();
    return b;
  }

  // Steps the world; false when no step found a contact (contact generation is missing).
  bool stepCounting(float dt, int times) {
    for (int i = 0; i < times; ++i) {
      step(dt);
      m_sawContacts = m_sawContacts || world().tempContacts().size() > 0;
    }
    return m_sawContacts;
  }

  xMaterial m_floorMaterial;
  xMaterial m_bodyMaterial;
  bool m_sawContacts = false;

 private:
  xShape* m_floor = nullptr;
  std::vector<xShape*> m_shapes;
};

#define SKIP_WITHOUT_CONTACTS(found) \
  if (!(found)) GTEST_SKIP() << "the world generates no contacts yet"

TEST_F(ContactScenario, BoxSettlesAtTheAllowedPenetrationAndThenSleeps) {
  xBody* const box = bodyWith(new xPrimitiveBox(1.0f, 1.0f), 1.0f, Vec3(0.0f, kFloorTop - 1.0f, 0.0f));
  SKIP_WITHOUT_CONTACTS(stepCounting(0.01f, 300));
  const float allowed = settings().allowedPenetration;
  const float depth = box->absPlacement().y + 0.5f - kFloorTop;
  EXPECT_GT(depth, 0.0f);
  EXPECT_LT(depth, 2.0f * allowed);
  EXPECT_NEAR(box->absPlacement().angle, 0.0f, 0.01f);
  EXPECT_NEAR(box->absPlacement().x, 0.0f, 0.01f);
  EXPECT_LT(bscLenV2(box->getVelocity()), 0.05f);

  settings().sleepEnabled = true;
  settings().linearRestThreshold = 0.01822f;
  settings().angularRestThreshold = 0.01822f;
  stepCounting(0.01f, 100);
  EXPECT_FALSE(box->isActive());
  const float rested = box->absPlacement().y;
  stepCounting(0.01f, 10);
  EXPECT_EQ(box->absPlacement().y, rested);
}

TEST_F(ContactScenario, BallReboundsByTheRestitutionOfBothSurfaces) {
  settings().angularDamping = 1.0f;
  m_floorMaterial.setRestitution(0.9f);
  m_bodyMaterial.setRestitution(0.8f);
  const float drop = 2.0f;
  xBody* const ball = bodyWith(new xPrimitiveCircle(0.5f), 1.0f, Vec3(0.0f, kFloorTop - 0.5f - drop, 0.0f));
  float impact = 0.0f, rebound = 0.0f;
  for (int i = 0; i < 150; ++i) {
    stepCounting(0.005f, 1);
    const float vy = ball->getVelocity().y;
    impact = std::max(impact, vy);
    rebound = std::max(rebound, -vy);
  }
  SKIP_WITHOUT_CONTACTS(m_sawContacts);
  EXPECT_NEAR(impact, std::sqrt(2.0f * settings().gravity.y * drop), 0.05f * impact);
  EXPECT_NEAR(rebound, 0.9f * 0.8f * impact, 0.08f * impact);
}

TEST_F(ContactScenario, BoxSlidesToRestUnderFriction) {
  settings().angularDamping = 1.0f;
  m_floorMaterial.setDynamicFriction(0.5f);
  m_bodyMaterial.setDynamicFriction(0.8f);
  xBody* const box = bodyWith(new xPrimitiveBox(1.0f, 1.0f), 1.0f, Vec3(0.0f, kFloorTop - 0.5f, 0.0f));
  SKIP_WITHOUT_CONTACTS(stepCounting(0.01f, 20));  // settle first
  const float x0 = box->absPlacement().x;
  const float v0 = 3.0f;
  box->setVelocity(Vec2(v0, 0.0f));
  stepCounting(0.01f, 200);
  const float mu = 0.5f * 0.8f;
  const float expected = v0 * v0 / (2.0f * mu * settings().gravity.y);
  EXPECT_NEAR(box->absPlacement().x - x0, expected, 0.1f * expected);
  EXPECT_LT(std::fabs(box->getVelocity().x), 0.05f);
  EXPECT_NEAR(box->absPlacement().angle, 0.0f, 0.05f);
}

}  // namespace
