// World step time of this library beside Box2D 2.4.1 and Chipmunk2D 7.0.3 on the same scenes:
// free circles, a circle pile in a container, a box pyramid, a chain of joints, and the game's own
// regime (30 to 60 bodies in screen units, step 1.0). Each scene runs at every engine's default
// iteration budget and at a matched one; after the runs a side-by-side table prints the times,
// the ratios to the other engines and a penetration (contacts) or drift (joints) figure.
//
// Every engine simulates the same stretch of each scene: from the scene's start, untimed steps
// that let piles settle and chains swing, then a fixed number of timed steps. An episode of a run
// does exactly that on a fresh world; a scene's episode count depends only on the scene, so a
// faster engine does not run into a later phase. Box2D caps a body's travel per step in metres,
// so it gets the game's pixel scene scaled to metres and simulates the same motion as the others.
// With --benchmark_repetitions=5 the table shows each engine's median of five runs.
#include "physics_scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<box2d/box2d.h>)
#include <box2d/box2d.h>
#define HAVE_BOX2D 1
#endif
#if __has_include(<chipmunk/chipmunk.h>)
#include <chipmunk/chipmunk.h>
#define HAVE_CHIPMUNK 1
#endif

namespace {

using namespace physics_scenes;

struct Budget {
    bool matched;
};
constexpr int kMatchedIterations = 10;
constexpr int kSettleSteps = 120;  // untimed, from the scene's start
constexpr int kTimedSteps = 120;
// Episodes of a scene: about as many body-steps for every scene, at least one episode.
int episodesFor(const Scene& s) { return std::max(1, 2000 / static_cast<int>(s.bodies.size())); }

class Engine {
public:
    virtual ~Engine() = default;
    virtual void step() = 0;
    virtual double figure() = 0;  // the scene's penetration or drift
};

// --- This library -------------------------------------------------------------------------------

using namespace BriscaPHX2D;

class BriscaEngine : public Engine {
public:
    BriscaEngine(const Scene& s, Budget budget) : m_world(s, budget.matched ? kMatchedIterations : 50) {}
    void step() override { m_world.step(); }
    double figure() override
    {
        double worst = 0.0;
        if (m_world.joints().empty()) {
            const xArray<xTempContact>& contacts = m_world.contacts();
            for (int i = 0; i < contacts.size(); ++i)
                worst = std::max(worst, static_cast<double>(contacts[i].depth));
            return worst;
        }
        for (xConstraintSet* j : m_world.joints()) {
            worst = std::max(worst, static_cast<double>(bscLenV2(anchor(j->bodySrc(), j->placementInSrc()) -
                                                                 anchor(j->bodyDst(), j->placementInDst()))));
        }
        return worst;
    }

private:
    static Vec2 anchor(xBody* b, const Vec3& local)
    {
        if (b == nullptr)
            return Vec2(local.x, local.y);
        const Vec3 p = b->absPlacement();
        return Vec2(p.x, p.y) + bscAngleToMtx22(p.angle) * Vec2(local.x, local.y);
    }

    BriscaWorld m_world;
};

// --- Box2D --------------------------------------------------------------------------------------

#ifdef HAVE_BOX2D
class Box2DEngine : public Engine {
public:
    Box2DEngine(const Scene& s, Budget budget)
        : m_scale(1.0f / s.unitsPerMetre),
          m_world(b2Vec2(0.0f, s.gravity * m_scale)),
          m_dt(s.dt),
          m_velocityIterations(budget.matched ? kMatchedIterations : 8)
    {
        const float k = m_scale;
        m_world.SetAllowSleeping(false);  // none of the other engines sleeps in these scenes
        b2BodyDef groundDef;
        b2Body* const ground = m_world.CreateBody(&groundDef);
        for (const BodySpec& b : s.bodies) {
            b2BodyDef def;
            def.type = b.dynamic ? b2_dynamicBody : b2_staticBody;
            def.position.Set(b.x * k, b.y * k);
            b2Body* const body = m_world.CreateBody(&def);
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            if (b.circle) {
                circle.m_radius = b.w * k;
                fd.shape = &circle;
                fd.density = b.mass / (b2_pi * circle.m_radius * circle.m_radius);
            } else {
                box.SetAsBox(b.w * k / 2, b.h * k / 2);
                fd.shape = &box;
                fd.density = b.mass / (b.w * k * b.h * k);
            }
            fd.friction = 0.5f;
            body->CreateFixture(&fd);
            m_bodies.push_back(body);
        }
        for (const JointSpec& j : s.joints) {
            b2RevoluteJointDef jd;
            jd.Initialize(m_bodies[j.a], j.b >= 0 ? m_bodies[j.b] : ground, b2Vec2(j.x * k, j.y * k));
            m_joints.push_back(m_world.CreateJoint(&jd));
        }
    }
    void step() override { m_world.Step(m_dt, m_velocityIterations, 3); }
    // In scene units, like the other engines'.
    double figure() override
    {
        double worst = 0.0;
        for (b2Joint* j : m_joints)
            worst = std::max(worst, static_cast<double>((j->GetAnchorA() - j->GetAnchorB()).Length()));
        for (b2Contact* c = m_world.GetContactList(); c != nullptr; c = c->GetNext()) {
            if (!c->IsTouching())
                continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            for (int i = 0; i < c->GetManifold()->pointCount; ++i)
                worst = std::max(worst, static_cast<double>(-wm.separations[i]));
        }
        return worst / m_scale;
    }

private:
    float m_scale;  // metres per scene unit
    b2World m_world;
    float m_dt;
    int m_velocityIterations;
    std::vector<b2Body*> m_bodies;
    std::vector<b2Joint*> m_joints;
};
#endif

// --- Chipmunk2D ---------------------------------------------------------------------------------

#ifdef HAVE_CHIPMUNK
class ChipmunkEngine : public Engine {
public:
    ChipmunkEngine(const Scene& s, Budget budget) : m_space(cpSpaceNew()), m_dt(s.dt)
    {
        cpSpaceSetGravity(m_space, cpv(0, s.gravity));
        cpSpaceSetIterations(m_space, budget.matched ? kMatchedIterations : 10);
        cpBody* const world = cpSpaceGetStaticBody(m_space);
        m_world = world;
        for (const BodySpec& b : s.bodies) {
            cpBody* body = world;
            cpShape* shape = nullptr;
            if (b.dynamic) {
                const cpFloat moment =
                    b.circle ? cpMomentForCircle(b.mass, 0, b.w, cpvzero) : cpMomentForBox(b.mass, b.w, b.h);
                body = cpSpaceAddBody(m_space, cpBodyNew(b.mass, moment));
                cpBodySetPosition(body, cpv(b.x, b.y));
                shape = b.circle ? cpCircleShapeNew(body, b.w, cpvzero) : cpBoxShapeNew(body, b.w, b.h, 0);
            } else {
                shape = cpBoxShapeNew2(world, cpBBNew(b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2, b.y + b.h / 2), 0);
            }
            cpShapeSetFriction(shape, 0.7071);
            cpSpaceAddShape(m_space, shape);
            m_shapes.push_back(shape);
            m_bodies.push_back(body);
        }
        for (const JointSpec& j : s.joints) {
            cpBody* const other = j.b >= 0 ? m_bodies[j.b] : world;
            m_joints.push_back(cpSpaceAddConstraint(m_space, cpPivotJointNew(m_bodies[j.a], other, cpv(j.x, j.y))));
        }
    }
    ~ChipmunkEngine() override
    {
        // The space first: freeing it still visits its bodies.
        cpSpaceFree(m_space);
        for (cpConstraint* j : m_joints)
            cpConstraintFree(j);
        for (cpShape* shape : m_shapes)
            cpShapeFree(shape);
        for (cpBody* body : m_bodies) {
            if (body != m_world)
                cpBodyFree(body);
        }
    }
    void step() override { cpSpaceStep(m_space, m_dt); }
    double figure() override
    {
        double worst = 0.0;
        for (cpConstraint* j : m_joints) {
            const cpVect a = cpBodyLocalToWorld(cpConstraintGetBodyA(j), cpPivotJointGetAnchorA(j));
            const cpVect b = cpBodyLocalToWorld(cpConstraintGetBodyB(j), cpPivotJointGetAnchorB(j));
            worst = std::max(worst, static_cast<double>(cpvdist(a, b)));
        }
        for (cpBody* body : m_bodies)
            cpBodyEachArbiter(body, &ChipmunkEngine::arbiterDepth, &worst);
        return worst;
    }

private:
    static void arbiterDepth(cpBody*, cpArbiter* arb, void* data)
    {
        double& worst = *static_cast<double*>(data);
        for (int i = 0; i < cpArbiterGetCount(arb); ++i)
            worst = std::max(worst, static_cast<double>(-cpArbiterGetDepth(arb, i)));
    }
    cpSpace* m_space;
    cpBody* m_world = nullptr;  // the space's own static body
    cpFloat m_dt;
    std::vector<cpShape*> m_shapes;
    std::vector<cpBody*> m_bodies;
    std::vector<cpConstraint*> m_joints;
};
#endif

// --- Runs and the table -------------------------------------------------------------------------

enum class Which { Brisca, Box2D, Chipmunk };
const char* engineName(Which w) { return w == Which::Brisca ? "Brisca" : (w == Which::Box2D ? "Box2D" : "Chipmunk"); }

std::unique_ptr<Engine> makeEngine(Which w, const Scene& s, Budget b)
{
    switch (w) {
    case Which::Brisca:
        return std::make_unique<BriscaEngine>(s, b);
#ifdef HAVE_BOX2D
    case Which::Box2D:
        return std::make_unique<Box2DEngine>(s, b);
#endif
#ifdef HAVE_CHIPMUNK
    case Which::Chipmunk:
        return std::make_unique<ChipmunkEngine>(s, b);
#endif
    default:
        return nullptr;
    }
}

struct Result {
    double usPerStep = -1.0;
    double figure = -1.0;
    bool fromMedian = false;  // the time is the median of repeated runs
};
// Keyed by "scene|n|budget", then by engine.
std::map<std::string, std::map<Which, Result>> g_results;
std::vector<std::string> g_order;

void RunScene(benchmark::State& state, Kind kind, int n, Which which, Budget budget)
{
    const Scene scene = makeScene(kind, n);
    double figure = 0.0;
    for (auto _ : state) {
        const std::unique_ptr<Engine> engine = makeEngine(which, scene, budget);
        if (!engine) {
            state.SkipWithError("engine not available");
            return;
        }
        for (int i = 0; i < kSettleSteps; ++i)
            engine->step();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedSteps; ++i)
            engine->step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kTimedSteps);  // the time of one step
        figure = engine->figure();                           // every episode ends in the same state
    }
    state.counters[scene.figure] = figure;
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    char key[96];
    std::snprintf(key, sizeof key, "%s|%d|%s", kindName(kind), n, budget.matched ? "matched" : "defaults");
    if (g_results.find(key) == g_results.end())
        g_order.push_back(key);
    g_results[key][which].figure = figure;  // the time comes from the reporter
}

// With --benchmark_repetitions the table takes the median of each engine's runs.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const auto it = m_keys.find(run.run_name.function_name);
            if (it == m_keys.end())
                continue;
            Result& result = g_results[it->second.first][it->second.second];
            if (median || !result.fromMedian)
                result.usPerStep = run.GetAdjustedRealTime();  // in the runs' unit, microseconds
            result.fromMedian = result.fromMedian || median;
        }
    }
    std::map<std::string, std::pair<std::string, Which>> m_keys;
};

void printTable()
{
    std::printf(
        "\nWorld step, microseconds per step over steps %d to %d of each scene (ratio = Brisca / other; pen = "
        "deepest contact, drift = widest joint gap, in scene units)\n",
        kSettleSteps + 1, kSettleSteps + kTimedSteps);
    std::printf("Builds: Brisca %s; Box2D %s; Chipmunk %s\n", BRAMBLEWAY_BENCH_BUILD, BRAMBLEWAY_BENCH_BOX2D_BUILD,
                BRAMBLEWAY_BENCH_CHIPMUNK_BUILD);
    std::printf("%-12s %5s %-8s | %9s %9s %9s | %8s %8s | %9s %9s %9s\n", "scene", "n", "budget", "Brisca", "Box2D",
                "Chipmunk", "/Box2D", "/Chipmnk", "fig Bris", "fig Box2D", "fig Chip");
    for (const std::string& key : g_order) {
        const size_t a = key.find('|'), b = key.rfind('|');
        auto& row = g_results[key];
        const Result br = row[Which::Brisca], bx = row[Which::Box2D], cp = row[Which::Chipmunk];
        auto ratio = [](double x, double y) { return x > 0 && y > 0 ? x / y : NAN; };
        std::printf("%-12s %5s %-8s | %9.1f %9.1f %9.1f | %8.2f %8.2f | %9.4f %9.4f %9.4f\n", key.substr(0, a).c_str(),
                    key.substr(a + 1, b - a - 1).c_str(), key.substr(b + 1).c_str(), br.usPerStep, bx.usPerStep,
                    cp.usPerStep, ratio(br.usPerStep, bx.usPerStep), ratio(br.usPerStep, cp.usPerStep), br.figure,
                    bx.figure, cp.figure);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    TableReporter reporter;
    struct Entry {
        Kind kind;
        std::vector<int> sizes;
    };
    const Entry entries[] = {{Kind::FreeCircles, {10, 100, 1000}},
                             {Kind::CirclePile, {10, 100, 1000}},
                             {Kind::BoxPyramid, {10, 100, 1000}},
                             {Kind::Chain, {10, 100, 1000}},
                             {Kind::Game, {30, 60}}};
    for (const Entry& e : entries) {
        for (const int n : e.sizes) {
            const int episodes = episodesFor(makeScene(e.kind, n));
            for (const bool matched : {false, true}) {
                for (const Which w : {Which::Brisca, Which::Box2D, Which::Chipmunk}) {
                    const std::string name = std::string(kindName(e.kind)) + "/" + std::to_string(n) + "/" +
                                             (matched ? "matched" : "defaults") + "/" + engineName(w);
                    char key[96];
                    std::snprintf(key, sizeof key, "%s|%d|%s", kindName(e.kind), n, matched ? "matched" : "defaults");
                    reporter.m_keys[name] = {key, w};
                    benchmark::RegisterBenchmark(name.c_str(), RunScene, e.kind, n, w, Budget{matched})
                        ->Unit(benchmark::kMicrosecond)
                        ->Iterations(episodes)
                        ->UseManualTime();
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable();
    benchmark::Shutdown();
    return 0;
}
