// Region quad tree broad phase. Cells and cell links live in growable arrays with free stacks,
// so the steady state allocates nothing. A shape is filed in at most 2 x 2 cells of one level.
#pragma once

#include "xClassificationSpace.h"
#include "bscMath.h"
#include "xShape.h"

#include <cstdint>

namespace BriscaPHX2D {

// Four children (child k: high x when bit 0 is set, high y when bit 1 is set) and the first
// link; -1 means none.
struct xCSCell {
    int32_t child[4];
    int32_t firstLink;
};

struct xCSCellLink {
    xShape* shape = nullptr;
    int32_t next = -1;  // next link of the same cell, -1 at the end
    xCSCellLink() {}
};

class xQuadTree : public xClassificationSpace {
public:
    // 14 levels over (-8192, -8192) to (8192, 8192).
    xQuadTree();
    ~xQuadTree() override;
    void insertToCS(xShape* shape) override;
    void moveInsideCS(xShape* shape) override;
    void removeFromCS(xShape* shape) override;
    void getClosest(xArray<xShape*>& result, xShape* shape, bool testBoxes) override;
    // The first overlapping shape that has an ascendant, else null.
    xShape* getTouchingShape(xShape* shape);

    const Box2& bounds() const { return m_bounds; }
    int levels() const { return m_levels; }

    // Storage and free stacks, for checks of the allocation scheme.
    int cellStorage() const { return m_cells.size(); }
    int freeCellCount() const { return m_freeCells.size(); }
    int linkStorage() const { return m_links.size(); }
    int freeLinkCount() const { return m_freeLinks.size(); }
    const xCSCell& cell(int index) const { return m_cells[index]; }
    // The cell of that level and position, or -1 when it was never made (or was pruned).
    int findCell(int cx, int cy, int level) const;
    // Whether the shape is linked in that cell.
    bool isFiledIn(const xShape* shape, int cx, int cy, int level) const;
    // The box clamped to the bounds and scaled as the cells are measured; filing and queries use
    // the same, so shapes beyond the bounds still meet on the border cells.
    Box2 scaledBox(const Box2& box) const;
    // The range and level a world box would be filed at.
    void cellRangeOf(const Box2& box, int range[4], int& level) const;
    // The level of a box whose larger scaled extent (in the region's units, at least one deepest
    // cell) is m: floor(-log10(m) x 3.321928), clamped to the levels.
    int levelOfExtent(float m) const;

    // Where a shape stands in the result of getClosest: cells in the order the query visits them
    // (a parent before its children, children 0 to 3), and inside a cell the most recently filed
    // link first. Keys compare in that order.
    struct QueryRank {
        uint32_t cell;      // the cell's path from the root, then its level
        uint64_t lateness;  // the link's filing stamp inverted
        bool operator<(const QueryRank& o) const { return cell != o.cell ? cell < o.cell : lateness < o.lateness; }
    };
    // The box getClosest queries with for that shape.
    Box2 queryBoxOf(xShape* shape) const { return scaledBox(shape->getAbsBoundingBox()); }
    // Whether a getClosest with that query box lists the shape, and at which rank, found from the
    // cells the shape is filed in rather than by walking the tree.
    bool rankOf(const xShape* shape, const Box2& queryBox, QueryRank& rank) const;
    // False once a filing failed or fell outside what rankOf can describe; then only getClosest
    // answers for this tree.
    bool ranksExact() const { return m_ranksExact; }

private:
    void initializeCS(int levels, float size) override;
    // Overwrites the box it is given.
    void ObtainQDTCSPos(Box2& box, int range[4], int& level) const;
    // Returns the link's filing stamp, 0 when it could not be filed.
    uint64_t AddCell(xShape* shape, int cx, int cy, int level);
    uint64_t AddCellLink(xShape* shape, int cell);
    int SpawnNewCell();
    void RemoveCell(xShape* shape, int cx, int cy, int level);
    void getShapesFromQDT(int cell, const Box2& cellBox, const Box2& queryBox, bool testBoxes);

    xArray<xCSCell> m_cells;  // cell 0 is the root
    xArray<int> m_freeCells;
    xArray<xCSCellLink> m_links;
    xArray<int> m_freeLinks;
    Box2 m_bounds;
    xArray<xShape*>* m_filling;  // result list of the query under way; queries do not nest
    uint64_t m_nextStamp = 1;
    // Per level from 1 on, the largest extent filed at that level or deeper.
    static constexpr int kMaxLevelLimits = 32;
    float m_levelLimits[kMaxLevelLimits] = {};
    bool m_levelLimitsExact = false;
    bool m_ranksExact = true;
};

}  // namespace BriscaPHX2D
