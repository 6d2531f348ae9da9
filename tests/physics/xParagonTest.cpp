/*
 * Checks a tree of placed objects: how relative and absolute placements follow from each other,
 * how sibling links are kept, and how activation, move notices, tunnelling queries and deletion
 * travel down. Probe overrides the virtual hooks to record each call, then hands on to the base
 * class, which carries the call to the children; only a forced ratio cuts that short. A placement
 * is x, y and an angle in radians.
 */
#include "PhysicsTestMath.h"
#include "xParagon.h"

#include <gtest/gtest.h>

#include <vector>

using namespace BriscaPHX2D;
using physics_test::kPi;

namespace {

// Allows for rounding in composed placements. Angles are compared as plain numbers, so kPi and
// -kPi would count as different.
void expectPlacement(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.angle, expected.angle, 1e-5f);
}

// Records what the tree tells it.
class Probe : public xParagon {
public:
    // The list, when given, must outlive the probe, since the destructor writes to it.
    explicit Probe(std::vector<Probe*>* deleted = nullptr) : m_deleted(deleted) {}
    ~Probe() override
    {
        if (m_deleted != nullptr)
            m_deleted->push_back(this);
    }
    // The active flag is set before the base call passes activation on to the children.
    void activate() override
    {
        ++activations;
        setActive();
        xParagon::activate();
    }
    void notifyMoved(const Vec3& from, const Vec3& to) override
    {
        moves.push_back({from, to});
        xParagon::notifyMoved(from, to);
    }
    // A ratio below 1 is returned as this probe's own answer and its children are not asked; at 1
    // the base class works out the answer.
    float getTunnelingFreeMoveRatio(const Vec3& from, const Vec3& to) override
    {
        asked.push_back({from, to});
        return ratio < 1.0f ? ratio : xParagon::getTunnelingFreeMoveRatio(from, to);
    }

    int activations = 0;
    float ratio = 1.0f;
    std::vector<std::pair<Vec3, Vec3>> moves;
    std::vector<std::pair<Vec3, Vec3>> asked;

private:
    std::vector<Probe*>* m_deleted;
};

TEST(xParagon, ChildFollowsTurnedParent)
{
    Probe body, shape;
    body.setAbsPlacement(Vec3(100, 50, kPi / 2));
    shape.setAscendant(&body);
    shape.setRelPlacement(Vec3(10, 0, 0));
    // The parent's quarter turn carries the offset (10, 0) to (0, 10), so the child lands at (100,
    // 60), and the angles add up.
    expectPlacement(shape.absPlacement(), Vec3(100, 60, kPi / 2));
}

TEST(xParagon, AttachAndDetachKeepAbsolutePlacement)
{
    Probe parent, child;
    parent.setAbsPlacement(Vec3(5, 0, 0));
    child.setAbsPlacement(Vec3(5, 5, 0));
    child.setAscendant(&parent);
    // Attaching rewrites the relative placement so that the child stays put: (5, 5) seen from a
    // parent at (5, 0) is (0, 5). Detaching turns it back into the absolute one.
    expectPlacement(child.getRelPlacement(), Vec3(0, 5, 0));
    child.setAscendant(nullptr);
    expectPlacement(child.getRelPlacement(), Vec3(5, 5, 0));
    EXPECT_EQ(parent.getFirstDescendant(), nullptr);
}

TEST(xParagon, SiblingOrder)
{
    Probe parent, first, second, third;
    first.setAscendant(&parent);
    second.setAscendant(&parent);
    third.setAscendant(&parent);
    // A new child goes in at the front, so the list runs third, second, first.
    EXPECT_EQ(parent.getFirstDescendant(), &third);
    EXPECT_EQ(parent.getLastDescendant(), &first);
    EXPECT_EQ(third.getPreviousDescendant(), nullptr);
    EXPECT_EQ(second.getPreviousDescendant(), &third);
    EXPECT_EQ(first.getPreviousDescendant(), &second);
    // Unlinking from the middle keeps the rest linked.
    second.setAscendant(nullptr);
    EXPECT_EQ(third.getNextDescendant(), &first);
    EXPECT_EQ(first.getPreviousDescendant(), &third);
}

TEST(xParagon, DeletingParentKeepsChildrenInPlace)
{
    Probe a, b;
    {
        // The inner scope destroys the parent while both children live on; its destructor has to
        // unlink them and keep their absolute placements.
        Probe parent;
        parent.setAbsPlacement(Vec3(20, 30, 0.4f));
        a.setAscendant(&parent);
        b.setAscendant(&parent);
        a.setRelPlacement(Vec3(3, 4, 0.1f));
        b.setAbsPlacement(Vec3(-7, 2, 1.0f));
    }
    EXPECT_EQ(a.getAscendant(), nullptr);
    EXPECT_EQ(a.getNextDescendant(), nullptr);
    EXPECT_EQ(b.getNextDescendant(), nullptr);
    expectPlacement(a.absPlacement(), bscComposePlacement(Vec3(20, 30, 0.4f), Vec3(3, 4, 0.1f)));
    expectPlacement(b.absPlacement(), Vec3(-7, 2, 1.0f));
}

TEST(xParagon, MovesReachOnlyInitialisedObjects)
{
    Probe parent, child;
    child.setAscendant(&parent);
    child.setRelPlacement(Vec3(1, 0, 0));
    // The placement changes, but neither probe is told, as neither has been initialised.
    parent.setRelPlacement(Vec3(10, 0, 0));
    EXPECT_TRUE(parent.moves.empty());
    EXPECT_TRUE(child.moves.empty());

    parent.initialize();
    parent.setRelPlacement(Vec3(20, 0, 0));
    ASSERT_EQ(parent.moves.size(), 1u);
    EXPECT_TRUE(child.moves.empty());  // not initialised

    child.initialize();
    parent.setRelPlacement(Vec3(30, 0, kPi));
    ASSERT_EQ(child.moves.size(), 1u);
    // The notice carries absolute placements. The offset (1, 0) first gives 20 + 1 = 21; after the
    // parent's half turn it points the other way, giving 30 - 1 = 29.
    expectPlacement(child.moves[0].first, Vec3(21, 0, 0));
    expectPlacement(child.moves[0].second, Vec3(29, 0, kPi));
}

TEST(xParagon, SetAbsPlacementOnChildRoundTrips)
{
    Probe parent, child;
    parent.setAbsPlacement(Vec3(3, -2, 0.9f));
    child.setAscendant(&parent);
    child.setAbsPlacement(Vec3(40, 12, -0.3f));
    expectPlacement(child.absPlacement(), Vec3(40, 12, -0.3f));
}

TEST(xParagon, AttachingToActiveParentActivates)
{
    Probe inactive, active, a, b;
    active.setActive();
    // Attaching to a parent that is not active leaves the child inactive until the parent is
    // activated below.
    a.setAscendant(&inactive);
    b.setAscendant(&active);
    EXPECT_EQ(a.activations, 0);
    EXPECT_EQ(b.activations, 1);
    // Activation travels down the tree.
    Probe grandchild;
    grandchild.setAscendant(&a);
    inactive.activate();
    EXPECT_EQ(a.activations, 1);
    EXPECT_EQ(grandchild.activations, 1);
}

TEST(xParagon, TunnelingRatioIsSmallestOfInitialisedChildren)
{
    Probe body, loose, blocked, ignored;
    loose.setAscendant(&body);
    blocked.setAscendant(&body);
    ignored.setAscendant(&body);
    loose.initialize();
    blocked.initialize();
    blocked.ratio = 0.25f;
    ignored.ratio = 0.1f;  // never initialised: not asked
    blocked.setRelPlacement(Vec3(1, 2, 0.5f));
    // The body forces no ratio of its own, so it takes the smaller of 1 from loose and 0.25 from
    // blocked.
    EXPECT_EQ(body.getTunnelingFreeMoveRatio(Vec3(0, 0, 0), Vec3(10, 0, 1)), 0.25f);
    ASSERT_EQ(blocked.asked.size(), 1u);
    // Offsets are added component by component, not composed.
    EXPECT_EQ(blocked.asked[0].first, Vec3(1, 2, 0.5f));
    // Only this end tells the two rules apart: adding gives (10 + 1, 0 + 2, 1 + 0.5), while
    // composing would turn the offset by 1 radian. At the start the angle is 0 and both agree.
    EXPECT_EQ(blocked.asked[0].second, Vec3(11, 2, 1.5f));
    EXPECT_TRUE(ignored.asked.empty());
}

TEST(xParagon, DestroyCompleteHierarchyKeepsForeignChildren)
{
    std::vector<Probe*> deleted;
    // These two are on the heap because the call under test deletes them; the foreign probe may be
    // a local because it must survive.
    auto* const body = new Probe(&deleted);
    auto* const own = new Probe(&deleted);
    Probe foreign(&deleted);
    // Made-up addresses that serve only to tell owners apart; nothing may read through them.
    xEntity* const owner = reinterpret_cast<xEntity*>(0x10);
    xEntity* const other = reinterpret_cast<xEntity*>(0x20);
    body->setOwner(owner);
    own->setOwner(owner);
    foreign.setOwner(other);
    body->setAbsPlacement(Vec3(50, 60, 0));
    own->setAscendant(body);
    foreign.setAscendant(body);
    foreign.setRelPlacement(Vec3(5, 0, 0));

    body->destroyCompleteHierarchy();
    ASSERT_EQ(deleted.size(), 2u);
    // The child goes before its parent, and the foreign probe is not in the list.
    EXPECT_EQ(deleted[0], own);
    EXPECT_EQ(deleted[1], body);
    EXPECT_EQ(foreign.getAscendant(), nullptr);
    expectPlacement(foreign.absPlacement(), Vec3(55, 60, 0));
}

TEST(xParagon, DestroyHierarchyDeletesWholeSubtree)
{
    std::vector<Probe*> deleted;
    auto* const root = new Probe(&deleted);
    auto* const child = new Probe(&deleted);
    auto* const grandchild = new Probe(&deleted);
    child->setAscendant(root);
    grandchild->setAscendant(child);
    root->destroyHierarchy();
    // Deletion runs from the deepest level up, so no object outlives its parent's turn.
    const std::vector<Probe*> expected = {grandchild, child, root};
    EXPECT_EQ(deleted, expected);
}

}  // namespace
