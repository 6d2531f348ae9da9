// The world step gives the very same results from one version of the library to the next: the
// final state of each benchmark scene and of a mixed scene (every body's placement and velocity,
// every contact in the order it was found) hashes to the value the step gave when it was taken.
// A faster broad phase, row order or narrow phase must keep every bit; a change that is meant to
// alter results updates the values here and says why.
#include "PhysicsTestScene.h"
#include "WorldTestSupport.h"
#include "physics_scenes.h"

#include "xConfigurator.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// FNV-1a over the bit patterns of the values, so that -0 and 0, or two NaNs, still differ.
class StateHash {
public:
    void add(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        addBits(bits);
    }
    void add(int v) { addBits(static_cast<uint32_t>(v)); }
    uint64_t value() const { return m_h; }

private:
    void addBits(uint32_t bits)
    {
        for (int i = 0; i < 4; ++i) {
            m_h ^= (bits >> (8 * i)) & 0xffu;
            m_h *= 0x100000001b3ull;
        }
    }
    uint64_t m_h = 0xcbf29ce484222325ull;
};

// Every body's placement and velocity in the given order, then every contact of the last step.
uint64_t hashState(const std::vector<xBody*>& bodies, const xArray<xTempContact>& contacts)
{
    StateHash h;
    std::map<const xBody*, int> index;
    for (size_t i = 0; i < bodies.size(); ++i) {
        xBody* const b = bodies[i];
        if (b == nullptr)
            continue;
        index[b] = static_cast<int>(i);
        const Vec3 p = b->absPlacement();
        h.add(p.x);
        h.add(p.y);
        h.add(p.angle);
        const Vec2 v = b->getVelocity();
        h.add(v.x);
        h.add(v.y);
        h.add(b->getAngVelocity());
        h.add(b->isActive() ? 1 : 0);
    }
    h.add(contacts.size());
    for (int i = 0; i < contacts.size(); ++i) {
        const xTempContact& c = contacts[i];
        const auto at = [&index](const xBody* b) {
            const auto it = index.find(b);
            return it == index.end() ? -1 : it->second;
        };
        h.add(at(c.body));
        h.add(at(c.otherBody));
        h.add(c.point.x);
        h.add(c.point.y);
        h.add(c.normal.x);
        h.add(c.normal.y);
        h.add(c.depth);
    }
    return h.value();
}

std::string hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

struct BenchCase {
    physics_scenes::Kind kind;
    int n;
    int iterations;
    int steps;
    uint64_t hash;
};

// The steps of the scenes of 1000 are few, yet enough for every pile to be in contact.
const BenchCase kBenchCases[] = {
    {physics_scenes::Kind::FreeCircles, 10, 10, 120, 0x186a9db6f6b4ab55ull},
    {physics_scenes::Kind::FreeCircles, 1000, 10, 30, 0xde960e63c4386805ull},
    {physics_scenes::Kind::CirclePile, 10, 10, 120, 0x45422e0fadd0c194ull},
    {physics_scenes::Kind::CirclePile, 100, 10, 120, 0xbedea4e396795e9bull},
    {physics_scenes::Kind::CirclePile, 100, 50, 120, 0x7a4743097f52e136ull},
    {physics_scenes::Kind::CirclePile, 1000, 10, 30, 0x318fdaa49a1994feull},
    {physics_scenes::Kind::BoxPyramid, 10, 10, 120, 0xc06005da798f3ad4ull},
    {physics_scenes::Kind::BoxPyramid, 100, 10, 120, 0xc0c02ee2c038ccedull},
    {physics_scenes::Kind::BoxPyramid, 100, 50, 120, 0x2bf3323b8c1c30a7ull},
    {physics_scenes::Kind::BoxPyramid, 1000, 10, 30, 0x72157e3ba394fb72ull},
    {physics_scenes::Kind::Chain, 10, 50, 120, 0xdb1b7b35112dffd1ull},
    {physics_scenes::Kind::Chain, 100, 10, 120, 0x62a5c66795624076ull},
    {physics_scenes::Kind::Game, 30, 50, 120, 0xb533c7bb99db56a6ull},
    {physics_scenes::Kind::Game, 60, 10, 120, 0x2581a03cfc9cb722ull},
    {physics_scenes::Kind::Game, 60, 50, 120, 0x2e1cfb9d24ccb73aull},
};

TEST(StepResultHash, BenchmarkScenesEndInTheRecordedState)
{
    for (const BenchCase& c : kBenchCases) {
        const physics_scenes::Scene scene = physics_scenes::makeScene(c.kind, c.n);
        physics_scenes::BriscaWorld world(scene, c.iterations);
        for (int i = 0; i < c.steps; ++i)
            world.step();
        EXPECT_EQ(hex(hashState(world.bodies(), world.contacts())), hex(c.hash))
            << physics_scenes::kindName(c.kind) << " of " << c.n << " at " << c.iterations << " passes";
        // Every scene but the free circles and the chains ends with contacts to compare.
        const bool touches = c.kind != physics_scenes::Kind::FreeCircles && c.kind != physics_scenes::Kind::Chain;
        EXPECT_EQ(world.contacts().size() > 0, touches) << physics_scenes::kindName(c.kind) << " of " << c.n;
    }
}

// Segments, turned boxes meeting corner first, circles against boxes, a let-through item,
// sub-steps and sleep, in one scene.
TEST(StepResultHash, MixedSceneEndsInTheRecordedState)
{
    SettingsGuard settings;
    physics_test::Scene scene;
    xConfigurator& cfg = *xConfigurator::Instance();
    cfg.subSteppingEnabled = true;
    cfg.sleepEnabled = true;
    cfg.maxIterations = 20;
    scene.shape(physics_test::Segment(-30.0f, 0.0f, 30.0f, 0.0f), Vec3(0.0f, 12.0f, 0.0f));
    scene.shape(physics_test::Box(2.0f, 14.0f), Vec3(-9.0f, 5.0f, 0.3f));
    scene.shape(physics_test::Box(2.0f, 14.0f), Vec3(9.0f, 5.0f, -0.2f));
    std::vector<xBody*> bodies;
    for (int i = 0; i < 36; ++i) {
        const float x = -6.0f + 2.1f * static_cast<float>(i % 6);
        const float y = 10.0f - 1.7f * static_cast<float>(i / 6);
        const Vec3 at(x, y, 0.6f * static_cast<float>(i % 5));
        xPrimitive* const envelope = i % 3 == 0 ? physics_test::Circle(0.6f + 0.1f * static_cast<float>(i % 4))
                                                : physics_test::Box(1.0f + 0.2f * static_cast<float>(i % 3), 0.8f);
        xShape* const s = scene.dynamic(envelope, at, nullptr, i == 20 ? "item" : "default");
        s->activate();
        bodies.push_back(s->getMainBody());
    }
    for (int i = 0; i < 150; ++i)
        g_ptrSDK->updateF(0.02f);
    ASSERT_GT(scene.contacts().size(), 0);
    EXPECT_EQ(hex(hashState(bodies, scene.contacts())), hex(0xb929df3b8f006dfaull));
}

}  // namespace
