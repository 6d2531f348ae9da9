// The solver on hand-made rows, its sub-steps, the integrator, and putting bodies to rest.
#include "ConstraintRowsSupport.h"
#include "WorldTestSupport.h"
#include "xConstraintSet.h"
#include "xContactConstraint.h"
#include "xIntegrator.h"
#include "xMaterial.h"
#include "xSolverLCP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// One hand-written row per entry, against body `src` (and `dst` when given); the forces the solver
// found are kept when the settings ask for them.
struct Row {
    // Factors of the row on each body's velocity: x, y and turning.
    Vec3 src;
    Vec3 dst;
    // The target is the speed along the row that the solver should reach. The bounds limit the
    // row's force; with a boundRow they are factors on that row's force instead.
    float target, lower, upper;
    int boundRow;  // relative to this set's first row, -1 for none
};

// Feeds fixed rows to the solver and keeps the forces it finds, so a test can set up a problem
// without any contact or joint code. It is attached to its bodies from construction until its
// destructor releases it.
class HandMadeRows : public xConstraintSet {
public:
    HandMadeRows(xBody* src, xBody* dst, std::vector<Row> rows) : m_rows(std::move(rows)) { attach(src, dst); }
    ~HandMadeRows() override { release(); }
    int getNUE() override { return 0; }
    // The upper limit on rows equals what formEquations writes, since the rows never vary.
    int getMaxDOF() override { return static_cast<int>(m_rows.size()); }
    // Writes the rows from eq.rowsFormed onwards and returns their number; the stream's own count
    // is not advanced here.
    int formEquations(xEquationStream& eq, xBodyStream&, float) override
    {
        const int first = eq.rowsFormed;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const int r = first + static_cast<int>(i);
            const Row& row = m_rows[i];
            bscSetRowVec3(eq.jacobianSrc, r, 0, row.src);
            bscSetRowVec3(eq.jacobianDst, r, 0, row.dst);
            eq.target(r) = row.target;
            eq.lower(r) = row.lower;
            eq.upper(r) = row.upper;
            // The link is turned from an index within this set into one within the whole stream:
            // with 4 rows formed before, a link to row 0 becomes 4. No link stays -1.
            eq.boundRow[r] = row.boundRow >= 0 ? first + row.boundRow : -1;
        }
        return static_cast<int>(m_rows.size());
    }
    // The solution vector is shared by the sets, so reading starts at this set's first row.
    // Clearing first makes a second solve replace the forces of the one before.
    void storeSolutions(xVector& solutions, int firstRow) override
    {
        forces.clear();
        for (size_t i = 0; i < m_rows.size(); ++i)
            forces.push_back(solutions(firstRow + static_cast<int>(i)));
    }
    std::vector<float> forces;

private:
    std::vector<Row> m_rows;
};

// Used as a bound that no force in these tests reaches, while still being finite.
constexpr float kBig = 1e38f;

// Runs the solver directly on chosen bodies and constraint sets, under the test world's settings.
class Solver : public WorldTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the settings changed below belong to the world it
        // prepares.
        WorldTest::SetUp();
        // The tests index into HandMadeRows::forces, which is filled only when solutions are
        // stored.
        settings().storeSolutions = true;
        // Keeps damping out of the expected values.
        settings().angularDamping = 1.0f;
    }
    void solve(std::vector<xBody*> bodies, std::vector<xConstraintSet*> sets, float dt)
    {
        xArray<xBody*> b;
        for (xBody* x : bodies)
            b.append(x);
        xArray<xConstraintSet*> s;
        for (xConstraintSet* x : sets)
            s.append(x);
        solver.solve(b, s, &integrator, dt);
    }
    xGaussSouthwell solver;
    xEuler1stOrder integrator;
};

TEST_F(Solver, OneSidedRowHoldsABodyAgainstGravityWithItsWeight)
{
    xBody* const body = makeBody(true, 2.0f, 1.0f, Vec3(1.0f, 2.0f, 0.0f));
    // Gravity pulls towards +y. The factor -1 makes a positive force push the body towards -y, and
    // the lower bound of 0 keeps the row from ever pulling it down.
    HandMadeRows floor(body, nullptr, {{Vec3(0.0f, -1.0f, 0.0f), g_v3Zero, 0.0f, 0.0f, kBig, -1}});
    solve({body}, {&floor}, 0.01f);
    ASSERT_EQ(floor.forces.size(), 1u);
    // The stored solution is a force, not an impulse: mass 2 times gravity, with no step length in
    // it.
    EXPECT_NEAR(floor.forces[0], 2.0f * settings().gravity.y, 1e-3f);
    EXPECT_NEAR(body->getVelocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(body->absPlacement().y, 2.0f, 1e-6f);
    // Pulling away is not resisted: the row only pushes.
    body->setVelocity(Vec2(0.0f, -5.0f));
    solve({body}, {&floor}, 0.01f);
    EXPECT_EQ(floor.forces[0], 0.0f);
    // Just one step of gravity may have been added to -5, which is 0.01 times gravity and so a
    // little under 0.1.
    EXPECT_LT(body->getVelocity().y, -4.9f);
}

TEST_F(Solver, TwoBodiesOnARowShareTheImpulseByTheirMasses)
{
    xBody* const light = makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xBody* const heavy = makeBody(false, 3.0f, 1.0f, Vec3(5.0f, 0.0f, 0.0f));
    // With gravity off, the row's impulse is the only thing that changes either speed.
    light->clearGravity();
    heavy->clearGravity();
    // Relative x speed light - heavy must become 4.
    HandMadeRows rod(light, heavy, {{Vec3(1.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 4.0f, -kBig, kBig, -1}});
    solve({light, heavy}, {&rod}, 0.01f);
    // Inverse masses 1 and 1/3 add up to 4/3, so the impulse is 4 / (4/3) = 3. The light body gets
    // 3 and the heavy one -1: they differ by 4, and 1 x 3 - 3 x 1 leaves the momentum at 0.
    EXPECT_NEAR(light->getVelocity().x - heavy->getVelocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(light->getVelocity().x * 1.0f + heavy->getVelocity().x * 3.0f, 0.0f, 1e-4f);  // momentum
}

TEST_F(Solver, LinkedBoundsFollowThePreviousPassOfTheirRow)
{
    xBody* const body = makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    const std::vector<Row> rows = {
        {Vec3(0.0f, -1.0f, 0.0f), g_v3Zero, 0.0f, 0.0f, kBig, -1},  // normal
        {Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, 10.0f, -0.5f, 0.5f, 0},  // friction, wants far more
    };
    HandMadeRows contact(body, nullptr, rows);
    // A linked row takes its limits from the force its bound row had one pass earlier. In the very
    // first pass that force is 0, so the friction limits are 0 as well.
    settings().maxIterations = 1;
    solve({body}, {&contact}, 0.01f);
    EXPECT_EQ(contact.forces[1], 0.0f);  // the normal row had no force in the pass before
    body->setVelocity(g_v2Zero);
    settings().maxIterations = 50;
    solve({body}, {&contact}, 0.01f);
    // Reaching speed 10 within 0.01 would take a force of 1000 on mass 1, so the friction row
    // stays pinned at its upper limit, half the normal force.
    EXPECT_NEAR(contact.forces[1], 0.5f * contact.forces[0], 1e-4f);
}

TEST_F(Solver, RowsThatCannotMoveAnythingOrHaveNoFiniteValueApplyNoForce)
{
    xBody* const sleeper = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    sleeper->clearActive();  // no inverse mass: its row has no effective mass
    sleeper->setVelocity(Vec2(1.0f, 0.0f));
    HandMadeRows stuck(sleeper, nullptr, {{Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, 5.0f, -kBig, kBig, -1}});
    xBody* const awake = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    // A target that is not a number makes the row's result one too. The row has to be dropped, or
    // the value would spread into the body's velocity and placement.
    HandMadeRows broken(awake, nullptr, {{Vec3(1.0f, 0.0f, 0.0f), g_v3Zero, NAN, -kBig, kBig, -1}});
    solve({sleeper, awake}, {&stuck, &broken}, 0.01f);
    EXPECT_EQ(stuck.forces[0], 0.0f);
    EXPECT_EQ(broken.forces[0], 0.0f);
    // The sleeping body keeps its velocity and still moves along it.
    EXPECT_EQ(sleeper->getVelocity(), Vec2(1.0f, 0.0f));
    EXPECT_NEAR(sleeper->absPlacement().x, 0.01f, 1e-7f);
    // This body still falls under gravity, so only finiteness is checked, not a fixed value.
    EXPECT_TRUE(std::isfinite(awake->getVelocity().x));
    EXPECT_TRUE(std::isfinite(awake->absPlacement().x));
}

// The last two fields are the expected results: how many sub-steps are taken and the length of
// each.
struct SubStepCase {
    bool subStepping;
    bool fullStep;
    int bodies;
    float dt;
    int count;
    float h;
};

TEST_F(Solver, SubStepsFollowTheSettings)
{
    // With sub-stepping on, the number of sub-steps is the step divided by this limit: 0.02 / 0.01
    // gives 2, and 0.03 / 0.01 gives 3.
    settings().maxSubStep = 0.01f;
    const SubStepCase cases[] = {
        {false, false, 2, 0.02f, 1, 0.02f},  // the defaults: one sub-step of the whole step
        {true, false, 2, 0.02f, 2, 0.01f},
        {true, false, 1, 0.02f, 1, 0.02f},  // a lone body always takes one
        {true, true, 2, 0.03f, 3, 0.03f},   // each sub-step covers the whole step
    };
    for (const SubStepCase& c : cases) {
        SCOPED_TRACE(c.count);
        settings().subSteppingEnabled = c.subStepping;
        settings().fullStepPerSubStep = c.fullStep;
        std::vector<xBody*> bodies;
        for (int i = 0; i < c.bodies; ++i)
            bodies.push_back(makeBody(false, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f)));
        solve(bodies, {}, c.dt);
        EXPECT_EQ(settings().subStepCount, c.count);
        EXPECT_FLOAT_EQ(solver.subStepLength(), c.h);
        // No constraint acts, so each sub-step adds h times gravity. In the last case that is 3 x
        // 0.03 = 0.09 times gravity, three times what the step alone would give.
        EXPECT_NEAR(bodies[0]->getVelocity().y, c.count * c.h * settings().gravity.y, 1e-5f);
    }
}

TEST_F(Solver, SolveWithoutAStepLengthLeavesTheBodiesAlone)
{
    xBody* const body = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    body->setVelocity(Vec2(2.0f, 0.0f));
    // NaN is in the list because it compares false with everything: a check for dt <= 0 alone
    // would let it through.
    for (const float dt : {0.0f, -1.0f, NAN})
        solve({body}, {}, dt);
    // Exact equality also shows that no gravity was added and that the body did not drift along
    // its velocity.
    EXPECT_EQ(body->getVelocity(), Vec2(2.0f, 0.0f));
    EXPECT_EQ(body->absPlacement(), Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(Solver, IntegratorMovesByTheNewVelocity)
{
    xBody* const turning = makeBody(true, 2.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xBody* const sliding = makeBody(false, 2.0f, 1.0f, Vec3(0.0f, 0.0f, 0.3f));
    xBodyStream bs;
    // Each body takes three consecutive entries, x, y and turning, so two bodies need six rows;
    // the three columns hold each body's own 3 x 3 block of inverse mass.
    bs.invMass.setSize(6, 3);
    bscSetToZeroM(bs.invMass);
    for (int c : {0, 3}) {
        bs.invMass(c, 0) = 0.5f;
        bs.invMass(c + 1, 1) = 0.5f;
    }
    // Only the first body gets an inverse inertia. Entry (5, 2) stays 0 for the body that cannot
    // turn.
    bs.invMass(2, 2) = 1.0f;
    bs.force.setSize(6);
    bs.velocity.setSize(6);
    bscSetToZeroV(bs.force);
    streamBodies(bs, {turning, sliding});
    bs.force(1) = 10.0f;
    bs.force(2) = 4.0f;
    bs.force(4) = 10.0f;
    bs.force(5) = 4.0f;     // a body that cannot turn ignores torque
    bs.velocity(5) = 7.0f;  // and its angular entry is left alone
    xArray<xBody*> bodies;
    bodies.append(turning);
    bodies.append(sliding);
    integrator.integrate(bodies, bs, 0.01f);
    EXPECT_FLOAT_EQ(bs.velocity(1), 0.05f);
    // The velocity is updated first: 10 x 0.5 x 0.01 = 0.05. The move then uses that new value,
    // 0.05 x 0.01 = 0.0005; with the old velocity of 0 the body would not have moved.
    EXPECT_FLOAT_EQ(bs.placements(0, 1), 0.0005f);
    EXPECT_FLOAT_EQ(bs.velocity(2), 0.04f);
    EXPECT_FLOAT_EQ(bs.placements(0, 2), 0.0004f);
    EXPECT_FLOAT_EQ(bs.placements(1, 1), 0.0005f);
    EXPECT_EQ(bs.placements(1, 2), 0.3f);
    EXPECT_EQ(bs.velocity(5), 7.0f);
    EXPECT_EQ(integrator.getOrder(), 1);
}

TEST_F(Solver, BodiesRestingLongerThanTheirDelayGoToSleep)
{
    settings().sleepEnabled = true;
    settings().linearRestThreshold = 0.01822f;
    settings().angularRestThreshold = 0.01822f;
    xBody* const still = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xBody* const moving = makeBody(true, 1.0f, 1.0f, Vec3(5.0f, 0.0f, 0.0f));
    for (xBody* b : {still, moving}) {
        // Nothing holds these bodies up, so gravity would keep them from resting.
        b->clearGravity();
        b->setRestDelay(0.05f);
    }
    still->setVelocity(Vec2(0.01f, 0.0f));  // below the threshold
    moving->setVelocity(Vec2(1.0f, 0.0f));
    // After three steps the slow body has rested for at most 0.03, short of its delay of 0.05. The
    // five steps further down take it past the delay.
    step(0.01f, 3);
    EXPECT_TRUE(still->isActive());
    EXPECT_EQ(moving->lastMoveTime(), 0.02f);  // the start of the last step
    EXPECT_EQ(still->lastMoveTime(), 0.0f);
    step(0.01f, 5);
    EXPECT_FALSE(still->isActive());
    // Going to sleep also clears the 0.01 of speed that was left.
    EXPECT_EQ(still->getVelocity(), g_v2Zero);
    EXPECT_TRUE(moving->isActive());
    EXPECT_EQ(moving->getVelocity(), Vec2(1.0f, 0.0f));
}

TEST(xGaussSouthwell, RowsAreVisitedByLargestChangeThenByIndex)
{
    const float change[] = {0.5f, NAN, 2.0f, 0.0f, 0.5f, INFINITY, 0.0f, 1e-30f};
    const int n = 8;
    int order[n];
    // The sort needs room for two keys per row.
    xGaussSouthwell::RowKey keys[2 * n];
    xGaussSouthwell::sortRows(order, keys, change, n);
    // Infinity leads, then 2. The two equal changes of 0.5 keep index order, 0 before 4, and the
    // tiny 1e-30 still counts as a change. Rows 1, 3 and 6 hold NaN or 0 and follow by index.
    EXPECT_EQ(std::vector<int>(order, order + n), (std::vector<int>{5, 2, 0, 4, 7, 1, 3, 6}));
}

// A few rows are ordered by counting places, many by the radix sort; both must give the order of a
// stable sort on the change, largest first, with every row that has no positive change (0, -0,
// negative, NaN) after them by index.
TEST(xGaussSouthwell, ManyRowsAreVisitedInTheOrderOfAStableSortOnTheirChange)
{
    std::mt19937 random(1217);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    // A few values taken again and again give many equal changes.
    const float repeated[] = {0.5f, 1e-30f, 1e-45f, 3.0e38f, INFINITY, 0.0f, -0.0f, NAN, -2.0f, 7.25f};
    // The sizes range from small to large so that both ways of ordering are exercised.
    for (const int n : {40, 300, 2000, 9000}) {
        for (const bool fewValues : {false, true}) {
            std::vector<float> change(n);
            for (float& c : change) {
                const int k = pick(random);
                // In the mixed case about three in ten values come from the repeated list and one
                // in ten is negative; the rest are positive and spread from 2^-30 to 2^30.
                c = fewValues || k < 3 ? repeated[pick(random)] : std::exp2(spread(random)) * (k == 3 ? -1.0f : 1.0f);
            }
            std::vector<int> expected(n);
            for (int r = 0; r < n; ++r)
                expected[r] = r;
            // Every change that is not positive gets the same rank, so the stable sort leaves
            // those rows in index order. It also keeps NaN out of the comparison, where it would
            // break the ordering std::stable_sort relies on.
            const auto rank = [&change](int r) { return change[r] > 0.0f ? change[r] : -1.0f; };
            std::stable_sort(expected.begin(), expected.end(), [&rank](int a, int b) { return rank(a) > rank(b); });

            // Filled with -1, which is no row, so a place the sort fails to write shows up as a
            // difference.
            std::vector<int> order(n, -1);
            std::vector<xGaussSouthwell::RowKey> keys(2 * n);
            xGaussSouthwell::sortRows(order.data(), keys.data(), change.data(), n);
            EXPECT_EQ(order, expected) << n << " rows" << (fewValues ? " of few values" : "");
        }
    }
}

TEST(xMatrixAndVector, StorageGrowsOnlyWhenNeeded)
{
    xMatrix m;
    m.setSize(3, 5);
    // Rows are padded to a multiple of four floats: 5 columns take 8, and 3 rows of 8 make the
    // capacity of 24.
    EXPECT_EQ(m.stride, 8);
    EXPECT_EQ(m.capacity, 24);
    float* const data = m.data;
    m.setSize(4, 4);  // 16 floats fit
    EXPECT_EQ(m.data, data);
    EXPECT_EQ(m.stride, 4);
    // A negative size is ignored, and the matrix keeps its 4 rows.
    m.setSize(-1, 4);
    EXPECT_EQ(m.rows, 4);
    bscSetToValue(m, 2.0f);
    // Reads three entries of row 3 starting at column 1, so it ends exactly on the last column.
    EXPECT_EQ(bscGetRowVec3(m, 3, 1), Vec3(2.0f, 2.0f, 2.0f));

    xVector v;
    EXPECT_EQ(v.capacity, -1);
    v.setSize(5);
    bscSetToZeroV(v);
    v.setSize(3);
    // Shrinking changes the size but keeps the storage.
    EXPECT_EQ(v.capacity, 5);
    // Cropping can only shorten: 4 is more than the current 3, so nothing changes.
    v.cropRows(4);
    EXPECT_EQ(v.size, 3);
    bscAddVec2(v, 1, Vec2(1.0f, 2.0f));
    EXPECT_EQ(bscGetVec3(v, 0), Vec3(0.0f, 1.0f, 2.0f));
}

}  // namespace

namespace {

// Contacts against a floor at y = 5 found by hand (a body below the floor touches it with the
// normal pointing down into it), solved as the world step solves an island.
class FloorContacts : public Solver {
protected:
    // Height of the floor's surface. As y grows downwards, smaller values lie above it.
    static constexpr float kFloor = 5.0f;

    // One contact per given point of the body (in its own frame) that is below the floor.
    void stepOnFloor(xBody* body, const std::vector<Vec2>& points, float radius, float dt)
    {
        // Room for four contacts, indexed by point, so a caller may pass at most four points. They
        // are locals of this step, which is why each one used is released before the function
        // returns.
        xContactConstraint contacts[4];
        xArray<xBody*> bodies;
        bodies.append(body);
        xArray<xConstraintSet*> sets;
        const Vec3 p = body->absPlacement();
        const Mtx22 turn = bscAngleToMtx22(p.angle);
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2 world = Vec2(p.x, p.y) + turn * points[i];
            // Positive once the point, lowered by the radius, is past the surface: a centre at y =
            // 4.6 with radius 0.5 gives 0.1.
            const float depth = world.y + radius - kFloor;
            if (depth <= 0.0f)
                continue;
            // The null second body stands for the fixed floor. The contact point is put on the
            // surface straight below or above the body's point.
            contacts[i].initialize(body, nullptr, &bodyMaterial, &floorMaterial, Vec2(world.x, kFloor),
                                   Vec2(0.0f, 1.0f), depth, false);
            // Only initialised contacts are listed, so the solver and the release loop never see
            // the unused ones.
            sets.append(&contacts[i]);
        }
        solver.solve(bodies, sets, &integrator, dt);
        for (int i = 0; i < sets.size(); ++i)
            sets[i]->release();
    }

    xMaterial bodyMaterial, floorMaterial;
};

TEST_F(FloorContacts, BallReboundsByTheRestitutionOfBothSurfaces)
{
    bodyMaterial.setRestitution(0.8f);
    floorMaterial.setRestitution(0.9f);
    const float drop = 2.0f, r = 0.5f;
    // The centre starts at 5 - 0.5 - 2 = 2.5, which leaves the ball's lowest point 2 above the
    // floor.
    xBody* const ball = makeBody(true, 1.0f, 0.125f, Vec3(0.0f, kFloor - r - drop, 0.0f));
    float impact = 0.0f, rebound = 0.0f;
    for (int i = 0; i < 150; ++i) {
        stepOnFloor(ball, {Vec2(0.0f, 0.0f)}, r, 0.005f);
        // Downward speed is positive, so the largest y velocity is the speed at impact and the
        // largest negated one is the speed just after the bounce.
        impact = std::max(impact, ball->getVelocity().y);
        rebound = std::max(rebound, -ball->getVelocity().y);
    }
    // A free fall through height h ends at the square root of 2 x g x h. The margin covers the
    // finite steps, as contact is noticed only after the ball has entered the floor.
    EXPECT_NEAR(impact, std::sqrt(2.0f * settings().gravity.y * drop), 0.03f * impact);
    // The two restitutions multiply: 0.8 x 0.9 = 0.72 of the impact speed comes back.
    EXPECT_NEAR(rebound, 0.8f * 0.9f * impact, 0.03f * impact);
}

TEST_F(FloorContacts, BoxSettlesAtTheAllowedPenetration)
{
    settings().angularDamping = 0.997f;
    // A unit square of mass 1 has inertia (1 + 1) / 12 = 1/6. Its lower edge starts at 4.3 + 0.5 =
    // 4.8, so it drops 0.2 before landing.
    xBody* const box = makeBody(true, 1.0f, 1.0f / 6.0f, Vec3(0.0f, kFloor - 0.7f, 0.0f));
    const std::vector<Vec2> corners = {Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f)};
    for (int i = 0; i < 300; ++i)
        stepOnFloor(box, corners, 0.0f, 0.01f);
    // Depth of the lower edge below the surface. At rest it should be near the allowed penetration
    // rather than 0.
    const float depth = box->absPlacement().y + 0.5f - kFloor;
    EXPECT_NEAR(depth, settings().allowedPenetration, 0.25f * settings().allowedPenetration);
    EXPECT_NEAR(box->absPlacement().angle, 0.0f, 1e-3f);
    EXPECT_NEAR(box->absPlacement().x, 0.0f, 1e-3f);
    EXPECT_LT(bscLenV2(box->getVelocity()), 1e-3f);
}

TEST_F(FloorContacts, BoxSlidesToRestUnderFriction)
{
    bodyMaterial.setDynamicFriction(0.8f);
    floorMaterial.setDynamicFriction(0.5f);
    xBody* const box = makeBody(true, 1.0f, 1.0f / 6.0f, Vec3(0.0f, kFloor - 0.5f, 0.0f));
    // The two lower corners are enough, since the box is meant to slide flat and not tip over.
    const std::vector<Vec2> corners = {Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)};
    // The box first settles into steady contact, so that the slide measured from x0 is not mixed
    // with the landing.
    for (int i = 0; i < 20; ++i)
        stepOnFloor(box, corners, 0.0f, 0.01f);
    const float x0 = box->absPlacement().x, v0 = 3.0f;
    box->setVelocity(Vec2(v0, 0.0f));
    for (int i = 0; i < 200; ++i)
        stepOnFloor(box, corners, 0.0f, 0.01f);
    // The frictions multiply to 0.8 x 0.5 = 0.4, which slows the box by 0.4 x g. It therefore
    // stops after v0 x v0 / (2 x 0.4 x g), that is 9 / (0.8 x g).
    const float expected = v0 * v0 / (2.0f * 0.8f * 0.5f * settings().gravity.y);
    EXPECT_NEAR(box->absPlacement().x - x0, expected, 0.05f * expected);
    EXPECT_LT(std::fabs(box->getVelocity().x), 1e-3f);
    // Friction acts at the lower edge, below the centre, and so tries to tip the box; the two
    // corner contacts must hold it level.
    EXPECT_NEAR(box->absPlacement().angle, 0.0f, 0.02f);
}

}  // namespace
