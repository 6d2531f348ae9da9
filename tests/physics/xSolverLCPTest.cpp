// The solver on hand-made rows, its sub-steps, the integrator, and putting bodies to rest.
#include "ConstraintRowsSupport.h"
#include "WorldTestSupport.h"
#include "xConstraintSet.h"
#include "xIntegrator.h"
#include "xSolverLCP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// One hand-written row per entry, against body `src` (and `dst` when given); the forces the solver
// found are kept when the settings ask for them.
struct Row {
  Vec3 src;
  Vec3 dst;
  float target, lower, upper;
  int boundRow;  // relative to this set's first row, -1 for none
};

class HandMadeRows : public xConstraintSet {
 public:
  HandMadeRows(xBody* src, xBody* dst, std::vector<Row> rows) : m_rows(std::move(rows)) { attach(src, dst); }
  ~HandMadeRows() override { release(); }
  int getNUE() override { return 0; }
  int getMaxDOF() override { return static_cast<int>(m_rows.size()); }
  int formEquations(xEquationStream& eq, xBodyStream&, float) override {
    const int first = eq.rowsFormed;
    for (size_t i = 0; i < m_rows.size(); ++i) {
      const int r = first + static_cast<int>(i);
      const Row& row = m_rows[i];
      bscSetRowVec3(eq.jacobianSrc, r, 0, row.src);
      bscSetRowVec3(eq.jacobianDst, r, 0, row.dst);
      eq.target(r) = row.target;
      eq.lower(r) = row.lower;
      eq.upper(r) = row.upper;
      eq.boundRow[r] = row.boundRow >= 0 ? first + row.boundRow : -1;
    }
    return static_cast<int>(m_rows.size());
  }
  void storeSolutions(xVector& solutions, int firstRow) override {
    forces.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) forces.push_back(solutions(firstRow + static_cast<int>(i)));
  }
  std::vector<float> forces;

 private:
  std::vector<Row> m_rows;
};

constexpr float kBig = 1e38f;

class Solver : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    settings().storeSolutions = true;
    settings().angularDamping = 1.0f;
  }
  void solve(std::vector<xBody*> bodies, std::vector<xConstraintSet*> sets, float dt) {
    xArray<xBody*> b;
    for (xBody* x : bodies) b.append(x);
    xArray<xConstraintSet*> s;
    for (xConstraintSet* x : sets) s.append(x);
    solver.solve(b, s, &integrator, dt);
  }
  xGaussSouthwell solver;
  xEuler1stOrder integrator;
};

TEST_F(Solver, OneSidedRowHoldsABodyAgainstGravityWithItsWeight) {
  xBody* const body = makeBody(true, 2.0f, 1.0f, Vec3(1.0f, 2.0f, 0.0f));
  HandMadeRows floor(body, nullptr, {{Vec3(0.0f, -1.0f, 0.0f), g_v3Zero, 0.0f, 0.0f, kBig, -1}});
  solve({body}, {&floor}, 0.01f);
  ASSERT_EQ(floor.forces.size(), 1u);
  EXPECT_NEAR(floor.forces[0], 2.0f * settings().gravity.y, 1e-3f);
  EXPECT_NEAR(body->getVelocity().y, 0.0f, 1e-6f);
  EXPECT_NEAR(body->absPlacement().y, 2.0f, 1e-6f);
  // Pulling away is not resisted: the row only pushes.
  body->setVelocity(Vec2(0.0f, -5.0f));
  solve({body}, {&floor}, 0.01f);
  EXPECT_EQ(floor.forces[0], 0.0f);
  EXPECT_LT(body->getVelocity().y, -4.9f);
}

TEST_F(Solver, TwoBodiesOnARowShareTheImpulseByTheirMasses) {
  xBody* const light = makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  xBody* const heavy = makeBody(false, 3.0f, 1.0f, Vec3(5.0f, 0.0f, 0.0f));
  light->clearGravity();
  heavy->clearGravity();
  // Relative x speed light - heavy must become 4.
  HandMadeRows rod(light, heavy, {{Vec3(1.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 4.0f, -kBig, kBig, -1}});
  solve({light, heavy}, {&rod}, 0.01f);
  EXPECT_NEAR(light->getVelocity().x - heavy->getVelocity().x, 4.0f, 1e-4f);
  EXPECT_NEAR(light->getVelocity().x * 1.0f + heavy->getVelocity().x * 3.0f, 0.0f, 1e-4f);  // momentum
}

TEST_F(Solver, LinkedBoundsFollowThePreviousPassOfTheirRow) {
  xBody* const body = makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  const std::vector<Row> rows = {
      {Vec3(0.0f, -1.0f, 0.0f), g_v3Zero, 0.0f, 0.0f, kBig, -1},    // normal
      {Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, 10.0f, -0.5f, 0.5f, 0},   // friction, wants far more
  };
  HandMadeRows contact(body, nullptr, rows);
  settings().maxIterations = 1;
  solve({body}, {&contact}, 0.01f);
  EXPECT_EQ(contact.forces[1], 0.0f);  // the normal row had no force in the pass before
  body->setVelocity(g_v2Zero);
  settings().maxIterations = 50;
  solve({body}, {&contact}, 0.01f);
  EXPECT_NEAR(contact.forces[1], 0.5f * contact.forces[0], 1e-4f);
}

TEST_F(Solver, RowsThatCannotMoveAnythingOrHaveNoFiniteValueApplyNoForce) {
  xBody* const sleeper = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  sleeper->clearActive();  // no inverse mass: its row has no effective mass
  sleeper->setVelocity(Vec2(1.0f, 0.0f));
  HandMadeRows stuck(sleeper, nullptr, {{Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, 5.0f, -kBig, kBig, -1}});
  xBody* const awake = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  HandMadeRows broken(awake, nullptr, {{Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, NAN, -kBig, kBig, -1}});
  solve({sleeper, awake}, {&stuck, &broken}, 0.01f);
  EXPECT_EQ(stuck.forces[0], 0.0f);
  EXPECT_EQ(broken.forces[0], 0.0f);
  // The sleeping body keeps its velocity and still moves along it.
  EXPECT_EQ(sleeper->getVelocity(), Vec2(1.0f, 0.0f));
  EXPECT_NEAR(sleeper->absPlacement().x, 0.01f, 1e-7f);
  EXPECT_TRUE(std::isfinite(awake->getVelocity().x));
  EXPECT_TRUE(std::isfinite(awake->absPlacement().x));
}

struct SubStepCase {
  bool subStepping;
  bool fullStep;
  int bodies;
  float dt;
  int count;
  float h;
};

TEST_F(Solver, SubStepsFollowTheSettings) {
  settings().maxSubStep = 0.01f;
  const SubStepCase cases[] = {
      {false, false, 2, 0.02f, 1, 0.02f},  // the defaults: one sub-step of the whole step
      {true, false, 2, 0.02f, 2, 0.01f},
      {true, false, 1, 0.02f, 1, 0.02f},   // a lone body always takes one
      {true, true, 2, 0.03f, 3, 0.03f},    // each sub-step covers the whole step
  };
  for (const SubStepCase& c : cases) {
    SCOPED_TRACE(c.count);
    settings().subSteppingEnabled = c.subStepping;
    settings().fullStepPerSubStep = c.fullStep;
    std::vector<xBody*> bodies;
    for (int i = 0; i < c.bodies; ++i) bodies.push_back(makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f)));
    solve(bodies, {}, c.dt);
    EXPECT_EQ(settings().subStepCount, c.count);
    EXPECT_FLOAT_EQ(solver.subStepLength(), c.h);
    EXPECT_NEAR(bodies[0]->getVelocity().y, c.count * c.h * settings().gravity.y, 1e-5f);
  }
}

TEST_F(Solver, SolveWithoutAStepLengthLeavesTheBodiesAlone) {
  xBody* const body = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  body->setVelocity(Vec2(2.0f, 0.0f));
  for (const float dt : {0.0f, -1.0f, NAN}) solve({body}, {}, dt);
  EXPECT_EQ(body->getVelocity(), Vec2(2.0f, 0.0f));
  EXPECT_EQ(body->absPlacement(), Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(Solver, IntegratorMovesByTheNewVelocity) {
  xBody* const turning = makeBody(true, 2.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  xBody* const sliding = makeBody(false, 2.0f, 1.0f, Vec3(0.0f, 0.0f, 0.3f));
  xBodyStream bs;
  bs.invMass.setSize(6, 3);
  bscSetToZeroM(bs.invMass);
  for (int c : {0, 3}) {
    bs.invMass(c, 0) = 0.5f;
    bs.invMass(c + 1, 1) = 0.5f;
  }
  bs.invMass(2, 2) = 1.0f;
  bs.force.setSize(6);
  bs.velocity.setSize(6);
  bscSetToZeroV(bs.force);
  streamBodies(bs, {turning, sliding});
  bs.force(1) = 10.0f;
  bs.force(2) = 4.0f;
  bs.force(4) = 10.0f;
  bs.force(5) = 4.0f;      // a body that cannot turn ignores torque
  bs.velocity(5) = 7.0f;   // and its angular entry is left alone
  xArray<xBody*> bodies;
  bodies.append(turning);
  bodies.append(sliding);
  integrator.integrate(bodies, bs, 0.01f);
  EXPECT_FLOAT_EQ(bs.velocity(1), 0.05f);
  EXPECT_FLOAT_EQ(bs.placements(0, 1), 0.0005f);
  EXPECT_FLOAT_EQ(bs.velocity(2), 0.04f);
  EXPECT_FLOAT_EQ(bs.placements(0, 2), 0.0004f);
  EXPECT_FLOAT_EQ(bs.placements(1, 1), 0.0005f);
  EXPECT_EQ(bs.placements(1, 2), 0.3f);
  EXPECT_EQ(bs.velocity(5), 7.0f);
  EXPECT_EQ(integrator.getOrder(), 1);
}

TEST_F(Solver, BodiesRestingLongerThanTheirDelayGoToSleep) {
  settings().sleepEnabled = true;
  settings().linearRestThreshold = 0.01822f;
  settings().angularRestThreshold = 0.01822f;
  xBody* const still = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
  xBody* const moving = makeBody(true, 1.0f, 1.0f, Vec3(5.0f, 0.0f, 0.0f));
  for (xBody* b : {still, moving}) {
    b->clearGravity();
    b->setRestDelay(0.05f);
  }
  still->setVelocity(Vec2(0.01f, 0.0f));  // below the threshold
  moving->setVelocity(Vec2(1.0f, 0.0f));
  step(0.01f, 3);
  EXPECT_TRUE(still->isActive());
  EXPECT_EQ(moving->lastMoveTime(), 0.02f);  // the start of the last step
  EXPECT_EQ(still->lastMoveTime(), 0.0f);
  step(0.01f, 5);
  EXPECT_FALSE(still->isActive());
  EXPECT_EQ(still->getVelocity(), g_v2Zero);
  EXPECT_TRUE(moving->isActive());
  EXPECT_EQ(moving->getVelocity(), Vec2(1.0f, 0.0f));
}

TEST(xMatrixAndVector, StorageGrowsOnlyWhenNeeded) {
  xMatrix m;
  m.setSize(3, 5);
  EXPECT_EQ(m.stride, 8);
  EXPECT_EQ(m.capacity, 24);
  float* const data = m.data;
  m.setSize(4, 4);  // 16 floats fit
  EXPECT_EQ(m.data, data);
  EXPECT_EQ(m.stride, 4);
  m.setSize(-1, 4);
  EXPECT_EQ(m.rows, 4);
  bscSetToValue(m, 2.0f);
  EXPECT_EQ(bscGetRowVec3(m, 3, 1), Vec3(2.0f, 2.0f, 2.0f));

  xVector v;
  EXPECT_EQ(v.capacity, -1);
  v.setSize(5);
  bscSetToZeroV(v);
  v.setSize(3);
  EXPECT_EQ(v.capacity, 5);
  v.cropRows(4);
  EXPECT_EQ(v.size, 3);
  bscAddVec2(v, 1, Vec2(1.0f, 2.0f));
  EXPECT_EQ(bscGetVec3(v, 0), Vec3(0.0f, 1.0f, 2.0f));
}

}  // namespace
