#include "PhysicsTestScene.h"

#include "xQuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace physics_test;

namespace {

std::set<xShape*> closest(xQuadTree& tree, xShape* shape, bool testBoxes)
{
    xArray<xShape*> found;
    tree.getClosest(found, shape, testBoxes);
    std::set<xShape*> unique;
    for (int i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(unique.insert(found[i]).second) << "a shape listed twice";
        EXPECT_FALSE(found[i]->isQueried());
    }
    return unique;
}

TEST(xQuadTree, NewTree)
{
    xQuadTree tree;
    EXPECT_EQ(tree.levels(), 14);
    EXPECT_EQ(tree.bounds(), Box2(-8192, -8192, 8192, 8192));
    EXPECT_EQ(tree.cellStorage(), 64);
    EXPECT_EQ(tree.freeCellCount(), 63);
    EXPECT_EQ(tree.linkStorage(), 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(tree.cell(0).child[k], -1);
    EXPECT_EQ(tree.cell(0).firstLink, -1);
}

// The level of an extent is floor(-log10(m) x 3.321928), the constant just below log2(10) and the
// product in double precision, clamped to the levels; the tree finds it without the logarithm. It
// must agree on every float, above all next to the powers of two, where the levels change.
TEST(xQuadTree, LevelOfAnExtentIsTheLogarithmsLevel)
{
    xQuadTree tree;
    const auto byLogarithm = [&tree](float m) {
        const int l = static_cast<int>(std::floor(-(std::log10(static_cast<double>(m)) * 3.3219280242919922)));
        return std::clamp(l, 0, tree.levels());
    };
    const auto bitsOf = [](float m) {
        uint32_t bits = 0;
        std::memcpy(&bits, &m, sizeof bits);
        return bits;
    };
    const auto floatOf = [](uint32_t bits) {
        float m = 0.0f;
        std::memcpy(&m, &bits, sizeof m);
        return m;
    };
    // Every float within 2^15 steps of each power of two from 2^-14 to 2, then a spread over them all.
    for (int k = -14; k <= 1; ++k) {
        const uint32_t power = bitsOf(std::ldexp(1.0f, k));
        for (uint32_t bits = power - (1u << 15); bits <= power + (1u << 15); ++bits)
            ASSERT_EQ(tree.levelOfExtent(floatOf(bits)), byLogarithm(floatOf(bits))) << floatOf(bits);
    }
    for (uint32_t bits = bitsOf(std::ldexp(1.0f, -14)); bits <= bitsOf(2.0f); bits += 977)
        ASSERT_EQ(tree.levelOfExtent(floatOf(bits)), byLogarithm(floatOf(bits))) << floatOf(bits);
    EXPECT_EQ(tree.levelOfExtent(std::ldexp(1.0f, -12)), 11);  // an exact power lands one level up
    EXPECT_EQ(tree.levelOfExtent(std::ldexp(1.0f, -14)), 13);  // the deepest level ever reached
}

TEST(xQuadTree, CellRangesOfWorldBoxes)
{
    struct Case {
        Box2 box;
        int level, x0, y0, x1, y1;
    };
    const Case cases[] = {
        {Box2(100, 100, 200, 200), 11, 1024, 1024, 1025, 1025},
        {Box2(0, 0, 10, 10), 13, 4096, 4096, 4096, 4096},
        {Box2(-400, -300, 400, 300), 8, 127, 127, 128, 128},
        // Beyond the bounds: clamped onto the border.
        {Box2(20000, 0, 20010, 10), 13, 4259, 4096, 4259, 4096},
        // A segment's box spans the plane: the central level-4 cells.
        {Box2(-1e38f, -1e38f, 1e38f, 1e38f), 4, 7, 7, 8, 8},
        // Not a number anywhere: still a cell, never an undefined conversion.
        {Box2(NAN, NAN, NAN, NAN), 13, 3932, 3932, 3932, 3932},
    };
    xQuadTree tree;
    for (const Case& c : cases) {
        int range[4];
        int level = -1;
        tree.cellRangeOf(c.box, range, level);
        EXPECT_EQ(level, c.level) << c.box.vMin.x;
        EXPECT_EQ(range[0], c.x0) << c.box.vMin.x;
        EXPECT_EQ(range[1], c.y0) << c.box.vMin.x;
        EXPECT_EQ(range[2], c.x1) << c.box.vMin.x;
        EXPECT_EQ(range[3], c.y1) << c.box.vMin.x;
    }
}

TEST(xQuadTree, FilesMovesAndPrunes)
{
    xQuadTree tree;
    auto box = looseShape(Box(100, 100), Vec3(150, 150, 0));
    tree.insertToCS(box.get());
    int range[4];
    int level = 0;
    box->getCSPos(range, level);
    EXPECT_EQ(level, 11);
    for (int x = 1024; x <= 1025; ++x) {
        for (int y = 1024; y <= 1025; ++y)
            EXPECT_TRUE(tree.isFiledIn(box.get(), x, y, 11));
    }

    // A cell and a quarter further right (a cell is 200 wide here): the shared column stays filed,
    // the left one is left and pruned.
    box->setAbsPlacement(Vec3(400, 150, 0));
    tree.moveInsideCS(box.get());
    box->getCSPos(range, level);
    ASSERT_EQ(level, 11);
    EXPECT_EQ(range[0], 1025);
    EXPECT_EQ(range[2], 1026);
    EXPECT_FALSE(tree.isFiledIn(box.get(), 1024, 1024, 11));
    EXPECT_EQ(tree.findCell(1024, 1024, 11), -1);
    EXPECT_TRUE(tree.isFiledIn(box.get(), 1025, 1025, 11));
    EXPECT_TRUE(tree.isFiledIn(box.get(), 1026, 1025, 11));

    // Moving to another level files it anew.
    box->setAbsPlacement(Vec3(0, 0, 0));
    static_cast<xPrimitiveBox*>(box->getEnvelope())->width = 10;
    static_cast<xPrimitiveBox*>(box->getEnvelope())->height = 10;
    tree.moveInsideCS(box.get());
    box->getCSPos(range, level);
    EXPECT_EQ(level, 13);
    EXPECT_FALSE(tree.isFiledIn(box.get(), 1025, 1025, 11));

    // The last shape gone: every cell but the root is free again, every link too.
    tree.removeFromCS(box.get());
    box->getCSPos(range, level);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(range[2], -1);
    EXPECT_EQ(tree.freeCellCount(), tree.cellStorage() - 1);
    EXPECT_EQ(tree.freeLinkCount(), tree.linkStorage());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(tree.cell(0).child[k], -1);

    // Removing a shape from cells it is not filed in changes nothing.
    tree.removeFromCS(box.get());
    tree.insertToCS(box.get());
    box->getCSPos(range, level);
    auto other = looseShape(Box(10, 10), Vec3(0, 0, 0));
    other->setCSPos(range, level);
    const int freeLinks = tree.freeLinkCount();
    tree.removeFromCS(other.get());
    EXPECT_EQ(tree.freeLinkCount(), freeLinks);
    EXPECT_TRUE(tree.isFiledIn(box.get(), 4096, 4096, 13));
}

TEST(xQuadTree, SegmentsMeetEveryShapeAndShapesBeyondTheBoundsMeetEachOther)
{
    xQuadTree tree;
    auto segment = looseShape(Segment(-100, 0, 100, 0), Vec3(0, 0, 0));
    auto far = looseShape(Circle(5), Vec3(8000, -8000, 0));
    auto outside1 = looseShape(Circle(1), Vec3(20000, 0, 0));
    auto outside2 = looseShape(Circle(1), Vec3(20001.5f, 0, 0));
    for (xShape* s : {static_cast<xShape*>(segment.get()), static_cast<xShape*>(far.get()),
                      static_cast<xShape*>(outside1.get()), static_cast<xShape*>(outside2.get())}) {
        tree.insertToCS(s);
    }
    EXPECT_TRUE(tree.isFiledIn(segment.get(), 7, 8, 4));
    EXPECT_EQ(closest(tree, far.get(), false).count(segment.get()), 1u);
    const std::set<xShape*> near = closest(tree, outside1.get(), true);
    EXPECT_EQ(near.count(outside2.get()), 1u);
    EXPECT_EQ(near.count(outside1.get()), 1u);
    EXPECT_EQ(near.count(far.get()), 0u);
}

// Freed cells and links are handed out again before the storage grows.
TEST(xQuadTree, MovingBackAndForthReusesStorage)
{
    xQuadTree tree;
    std::vector<std::unique_ptr<xPrimitiveShape>> shapes;
    for (int i = 0; i < 30; ++i) {
        shapes.push_back(looseShape(Circle(3.0f + i), Vec3(-400.0f + 27.0f * i, 10.0f * i, 0)));
        tree.insertToCS(shapes.back().get());
    }
    int cells = 0, links = 0;
    for (int round = 0; round < 50; ++round) {
        const float shift = round % 2 == 0 ? 333.0f : -333.0f;
        for (auto& s : shapes) {
            const Vec3 p = s->absPlacement();
            s->setAbsPlacement(Vec3(p.x + shift, p.y - shift, 0));
            tree.moveInsideCS(s.get());
        }
        if (round == 1) {
            cells = tree.cellStorage();
            links = tree.linkStorage();
        }
    }
    EXPECT_EQ(tree.cellStorage(), cells);
    EXPECT_EQ(tree.linkStorage(), links);
}

// Every shape whose box (as the tree measures it) overlaps the query's is found, each once, and
// box tests keep exactly those.
TEST(xQuadTree, AgreesWithABruteForceSearchOnRandomScenes)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> position(-12000.0f, 12000.0f);
    std::uniform_real_distribution<float> near(-300.0f, 300.0f);
    std::uniform_real_distribution<float> size(0.5f, 400.0f);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    for (int scene = 0; scene < 20; ++scene) {
        xQuadTree tree;
        std::vector<std::unique_ptr<xPrimitiveShape>> shapes;
        for (int i = 0; i < 60; ++i) {
            // Most shapes crowd the middle so that many overlap; some lie beyond the bounds.
            const Vec3 at = i % 4 == 0 ? Vec3(position(random), position(random), angle(random))
                                       : Vec3(near(random), near(random), angle(random));
            xPrimitive* const envelope = i == 7       ? Segment(-10, 0, 10, 0)
                                         : i % 3 == 0 ? Circle(size(random) * 0.5f)
                                                      : Box(size(random), size(random));
            shapes.push_back(looseShape(envelope, at));
            tree.insertToCS(shapes.back().get());
        }
        // Move a third of them, some far.
        for (size_t i = 0; i < shapes.size(); i += 3) {
            shapes[i]->setAbsPlacement(Vec3(near(random) * (i % 2 ? 40.0f : 1.0f), near(random), angle(random)));
            tree.moveInsideCS(shapes[i].get());
        }
        for (auto& q : shapes) {
            const Box2 queryBox = tree.scaledBox(q->getAbsBoundingBox());
            std::set<xShape*> expected;
            for (auto& s : shapes) {
                if (bscBoxesIntersect(queryBox, tree.scaledBox(s->getAbsBoundingBox())))
                    expected.insert(s.get());
            }
            EXPECT_EQ(closest(tree, q.get(), true), expected) << "scene " << scene;
            const std::set<xShape*> all = closest(tree, q.get(), false);
            EXPECT_TRUE(std::includes(all.begin(), all.end(), expected.begin(), expected.end())) << "scene " << scene;
        }
        for (auto& s : shapes)
            tree.removeFromCS(s.get());
        EXPECT_EQ(tree.freeCellCount(), tree.cellStorage() - 1);
    }
}

}  // namespace
