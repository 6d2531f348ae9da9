// A uniform grid of the shapes' reach boxes beside the quad tree. Contact generation asks it for
// the neighbours of a shape whose reach boxes meet that shape's, in the very order in which the
// tree's query would list them, without walking every link of a crowded cell: the tree files
// every shape of a pile, and the floor under it, in one or two cells.
#pragma once

#include "bscMath.h"
#include "xArray.h"
#include "xQuadTree.h"

#include <cstdint>

namespace BriscaPHX2D {

class xShape;

// Whether two reach boxes meet: false only when they are apart along an axis, so boxes that are
// not finite always meet and their pair still goes to its collider.
inline bool bscReachBoxesMeet(const Box2& p, const Box2& q)
{
    return !(p.vMax.x < q.vMin.x || q.vMax.x < p.vMin.x || p.vMax.y < q.vMin.y || q.vMax.y < p.vMin.y);
}

class xNeighbourGrid {
public:
    // Files the shapes by their reach boxes as they are now (xShape::updateReachBox).
    void rebuild(const xArray<xShape*>& shapes);
    // Appends every shape that tree.getClosest(result, shape, false) would list and whose reach box
    // meets shape's, in the same order. Only the shapes of the last rebuild are seen, where they
    // were then; the tree must answer for itself (ranksExact).
    void neighbours(xArray<xShape*>& result, xShape* shape, const xQuadTree& tree);

private:
    struct Hit {
        xQuadTree::QueryRank rank;
        xShape* shape;
    };
    // The cells a box covers; false when it is too large or not finite to be filed by cells.
    bool cellRange(const Box2& box, int64_t range[4]) const;
    uint32_t bucketOf(int64_t cx, int64_t cy) const;
    void consider(int index, const Box2& box);

    float m_cellSize = 1.0f;
    float m_invCellSize = 1.0f;
    uint32_t m_bucketMask = 0;
    xArray<xShape*> m_shapes;
    xArray<Box2> m_boxes;       // the reach boxes, beside the shapes
    xArray<int> m_large;        // shapes too large for the cells, tested one by one
    xArray<int> m_bucketStart;  // per bucket, its first entry; one more at the end
    xArray<int> m_entries;      // shape indices, bucket by bucket
    xArray<uint32_t> m_seen;    // per shape, the query that last met it
    uint32_t m_query = 0;
    xArray<float> m_extents;     // scratch of the rebuild
    xArray<int> m_ranges;        // scratch of the rebuild: four per shape
    xArray<Hit> m_hits;          // scratch of a query
    xShape* m_asking = nullptr;  // the shape of the query under way
    const xQuadTree* m_tree = nullptr;
    Box2 m_queryBox;  // the tree's query box of that shape
};

}  // namespace BriscaPHX2D
