// The neighbour grid answers as the quad tree's query does, less the shapes whose reach boxes do
// not meet: the same shapes in the same order, on random scenes that crowd a cell, re-file shapes
// within a level and across levels, remove some, and reach beyond the tree's bounds.
#include "PhysicsTestScene.h"

#include "xNeighbourGrid.h"
#include "xQuadTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace physics_test;

namespace {

// The tree's answer, kept in its order, without the shapes whose reach boxes are apart.
std::vector<xShape*> treeNeighbours(xQuadTree& tree, xShape* shape)
{
    xArray<xShape*> all;
    tree.getClosest(all, shape, false);
    std::vector<xShape*> meeting;
    for (int i = 0; i < all.size(); ++i) {
        if (bscReachBoxesMeet(shape->reachBox(), all[i]->reachBox()))
            meeting.push_back(all[i]);
    }
    return meeting;
}

std::vector<xShape*> gridNeighbours(xNeighbourGrid& grid, xQuadTree& tree, xShape* shape)
{
    xArray<xShape*> found;
    grid.neighbours(found, shape, tree);
    return std::vector<xShape*>(found.dataPtr(), found.dataPtr() + found.size());
}

struct SceneKind {
    const char* name;
    float spread;  // half width of the crowd, world units
    float minSize, maxSize;
    int count;
};

TEST(xNeighbourGrid, ListsTheTreesNeighboursWhoseBoxesMeetInTheTreesOrder)
{
    const SceneKind kinds[] = {
        {"a pile in one cell", 15.0f, 0.8f, 1.2f, 300},
        {"screen units", 400.0f, 10.0f, 60.0f, 120},
        {"mixed sizes, some beyond the bounds", 300.0f, 0.5f, 400.0f, 80},
    };
    std::mt19937 random(1712);
    for (const SceneKind& kind : kinds) {
        std::uniform_real_distribution<float> near(-kind.spread, kind.spread);
        std::uniform_real_distribution<float> size(kind.minSize, kind.maxSize);
        std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
        std::uniform_real_distribution<float> far(-300000.0f, 300000.0f);
        for (int scene = 0; scene < 6; ++scene) {
            xQuadTree tree;
            xNeighbourGrid grid;
            std::vector<std::unique_ptr<xPrimitiveShape>> shapes;
            for (int i = 0; i < kind.count; ++i) {
                const bool beyond = kind.maxSize > 100.0f && i % 9 == 0;
                const Vec3 at = beyond ? Vec3(far(random), near(random), angle(random))
                                       : Vec3(near(random), near(random), angle(random));
                xPrimitive* const envelope = i == 5       ? Segment(-10, 0, 10, 0)
                                             : i % 3 == 0 ? Circle(size(random) * 0.5f)
                                                          : Box(size(random), size(random));
                shapes.push_back(looseShape(envelope, at));
                tree.insertToCS(shapes.back().get());
            }
            // Re-file some: small steps that cross cells and come back, jumps to other levels.
            for (int round = 0; round < 3; ++round) {
                for (size_t i = round; i < shapes.size(); i += 4) {
                    const Vec3 p = shapes[i]->absPlacement();
                    const float jump = i % 8 == 0 ? 30.0f : 0.05f;
                    shapes[i]->setAbsPlacement(
                        Vec3(p.x + jump * near(random), p.y + jump * near(random), angle(random)));
                    tree.moveInsideCS(shapes[i].get());
                }
            }
            // Some leave the tree; the rest are the grid's shapes.
            xArray<xShape*> filed;
            for (size_t i = 0; i < shapes.size(); ++i) {
                if (i % 11 == 3) {
                    tree.removeFromCS(shapes[i].get());
                } else {
                    filed.append(shapes[i].get());
                }
            }
            ASSERT_TRUE(tree.ranksExact());
            for (auto& s : shapes)
                s->updateReachBox();
            grid.rebuild(filed);
            size_t listed = 0;
            for (int i = 0; i < filed.size(); ++i) {
                const std::vector<xShape*> expected = treeNeighbours(tree, filed[i]);
                EXPECT_EQ(gridNeighbours(grid, tree, filed[i]), expected)
                    << kind.name << ", scene " << scene << ", shape " << i;
                listed += expected.size();
            }
            // The crowd is real: shapes meet several others on average.
            EXPECT_GT(listed, 2u * static_cast<size_t>(filed.size())) << kind.name;
        }
    }
}

}  // namespace
