/*
 * Finds the shapes near a given shape through hashed square cells. A rebuild copies the reach
 * boxes, picks a cell size, and packs shape indices into one array ordered by bucket, with
 * oversized boxes kept in a separate list. A query walks the buckets under its own box, drops
 * repeats and boxes that do not meet, then sorts the rest by the rank the quad tree gives them.
 * Queries share scratch arrays and stamps, so they must run one at a time, and after a rebuild.
 */
#include "xNeighbourGrid.h"

#include "xShape.h"

#include <algorithm>
#include <cmath>

namespace BriscaPHX2D {

namespace {

// A box covering more cells than this is tested against every query instead.
constexpr int64_t kMaxCellsPerShape = 16;
// A query covering more cells than this looks at every shape instead.
constexpr int64_t kMaxCellsPerQuery = 64;
// Cell coordinates stay far inside 64-bit arithmetic and the hash.
constexpr double kMaxCellCoordinate = 1073741824.0;

}  // namespace

bool xNeighbourGrid::cellRange(const Box2& box, int64_t range[4]) const
{
    if (!(box.vMin.x <= box.vMax.x && box.vMin.y <= box.vMax.y))
        return false;  // empty, or NaN
    // Rounding down, not toward zero, keeps negative cells apart: with cells of size 2, x from -1
    // to 3 covers cells -1, 0 and 1.
    const double f[4] = {std::floor(static_cast<double>(box.vMin.x) * m_invCellSize),
                         std::floor(static_cast<double>(box.vMin.y) * m_invCellSize),
                         std::floor(static_cast<double>(box.vMax.x) * m_invCellSize),
                         std::floor(static_cast<double>(box.vMax.y) * m_invCellSize)};
    for (int k = 0; k < 4; ++k) {
        if (!(std::fabs(f[k]) < kMaxCellCoordinate))
            return false;
        range[k] = static_cast<int64_t>(f[k]);
    }
    return true;
}

uint32_t xNeighbourGrid::bucketOf(int64_t cx, int64_t cy) const
{
    // Unsigned products wrap, so negative coordinates are fine. Different cells may share a
    // bucket; that only costs extra candidates, which consider() rejects by their boxes.
    const uint64_t h =
        static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<uint32_t>(h >> 32) & m_bucketMask;
}

void xNeighbourGrid::rebuild(const xArray<xShape*>& shapes)
{
    const int n = shapes.size();
    m_shapes.resize(n);
    m_boxes.resize(n);
    m_seen.resize(n);
    m_extents.fastClear();
    for (int i = 0; i < n; ++i) {
        m_shapes[i] = shapes[i];
        const Box2& b = shapes[i]->reachBox();
        m_boxes[i] = b;
        m_seen[i] = 0;
        const float extent = bscMax(b.vMax.x - b.vMin.x, b.vMax.y - b.vMin.y);
        if (std::isfinite(extent) && extent > 0.0f)
            m_extents.append(extent);
    }
    // Stamp 0 means not yet met, since the first query raises the counter to 1 before using it.
    m_query = 0;

    // Cells twice the median extent: most shapes cover one to four, whatever the scene's units.
    float cell = 1.0f;
    if (m_extents.size() > 0) {
        float* const first = m_extents.dataPtr();
        // With extents 1, 1, 2, 3 and 40 the middle one is 2 and cells are 4 wide; one huge floor
        // does not stretch them.
        float* const middle = first + m_extents.size() / 2;
        std::nth_element(first, middle, first + m_extents.size());
        cell = 2.0f * *middle;
    }
    if (!(cell > 0.0f) || !std::isfinite(cell) || !std::isfinite(1.0f / cell))
        cell = 1.0f;
    m_cellSize = cell;
    m_invCellSize = 1.0f / cell;

    m_large.fastClear();
    m_ranges.resize(4 * n);
    int entries = 0;
    for (int i = 0; i < n; ++i) {
        int64_t r[4];
        int* const kept = &m_ranges[4 * i];
        // The range is read only once cellRange() has filled it. A box over 4 by 4 cells is filed,
        // one over 5 by 4 goes to m_large.
        if (cellRange(m_boxes[i], r) && (r[2] - r[0] + 1) * (r[3] - r[1] + 1) <= kMaxCellsPerShape) {
            for (int k = 0; k < 4; ++k)
                kept[k] = static_cast<int>(r[k]);
            entries += static_cast<int>((r[2] - r[0] + 1) * (r[3] - r[1] + 1));
        } else {
            kept[0] = 0;
            kept[2] = -1;  // no cells
            m_large.append(i);
        }
    }

    // A power of two lets the mask replace a modulo: 20 entries give 64 buckets and mask 63.
    uint32_t buckets = 16;
    while (buckets < 2u * static_cast<uint32_t>(entries) && buckets < (1u << 30))
        buckets <<= 1;
    m_bucketMask = buckets - 1;
    m_bucketStart.resize(static_cast<int>(buckets) + 1);
    for (uint32_t b = 0; b <= buckets; ++b)
        m_bucketStart[static_cast<int>(b)] = 0;
    for (int i = 0; i < n; ++i) {
        const int* const r = &m_ranges[4 * i];
        for (int x = r[0]; x <= r[2]; ++x) {
            for (int y = r[1]; y <= r[3]; ++y)
                ++m_bucketStart[static_cast<int>(bucketOf(x, y))];
        }
    }
    // Each bucket's end, then filled from the end down, which leaves each bucket's start.
    for (uint32_t b = 1; b <= buckets; ++b)
        m_bucketStart[static_cast<int>(b)] += m_bucketStart[static_cast<int>(b - 1)];
    // Counts 2, 0, 1 have become ends 2, 2, 3, and filling turns them into starts 0, 2, 2. This
    // walk must visit the same cells as the counting walk, or entries land in other buckets.
    m_entries.resize(entries);
    for (int i = 0; i < n; ++i) {
        const int* const r = &m_ranges[4 * i];
        for (int x = r[0]; x <= r[2]; ++x) {
            for (int y = r[1]; y <= r[3]; ++y)
                m_entries[--m_bucketStart[static_cast<int>(bucketOf(x, y))]] = i;
        }
    }
}

void xNeighbourGrid::consider(int index, const Box2& box)
{
    // Indices come from the last rebuild, which sized every array: no checked access on this path.
    uint32_t& seen = m_seen.dataPtr()[index];
    if (seen == m_query)
        return;
    // Stamped before the tests, so a rejected shape is not tested again from another cell.
    seen = m_query;
    if (!bscReachBoxesMeet(box, m_boxes.dataPtr()[index]))
        return;
    Hit hit;
    hit.shape = m_shapes.dataPtr()[index];
    if (m_tree->rankOf(hit.shape, m_queryBox, hit.rank))
        m_hits.append(hit);
}

void xNeighbourGrid::neighbours(xArray<xShape*>& result, xShape* shape, const xQuadTree& tree)
{
    m_tree = &tree;
    m_queryBox = tree.queryBoxOf(shape);
    m_hits.fastClear();
    // When the counter wraps to 0, old stamps could equal new query numbers and hide shapes, so
    // they are all cleared.
    if (++m_query == 0) {
        for (int i = 0; i < m_seen.size(); ++i)
            m_seen[i] = 0;
        m_query = 1;
    }
    const Box2 box = shape->reachBox();
    int64_t r[4];
    if (cellRange(box, r) && (r[2] - r[0] + 1) * (r[3] - r[1] + 1) <= kMaxCellsPerQuery) {
        for (int64_t x = r[0]; x <= r[2]; ++x) {
            for (int64_t y = r[1]; y <= r[3]; ++y) {
                const int b = static_cast<int>(bucketOf(x, y));
                const int* const starts = m_bucketStart.dataPtr();
                const int* const entries = m_entries.dataPtr();
                for (int e = starts[b]; e < starts[b + 1]; ++e)
                    consider(entries[e], box);
            }
        }
        // These have no bucket entries, so the cell walk cannot find them.
        for (int k = 0; k < m_large.size(); ++k)
            consider(m_large[k], box);
    } else {
        for (int i = 0; i < m_shapes.size(); ++i)
            consider(i, box);
    }
    // Restores the tree's order, which the walk over cells does not follow. Nothing here leaves
    // out the asking shape itself.
    std::sort(m_hits.dataPtr(), m_hits.dataPtr() + m_hits.size(),
              [](const Hit& a, const Hit& b) { return a.rank < b.rank; });
    for (int i = 0; i < m_hits.size(); ++i)
        result.append(m_hits[i].shape);
    m_tree = nullptr;
}

}  // namespace BriscaPHX2D
