#include "xQuadTree.h"

#include "xShape.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace BriscaPHX2D {

namespace {

constexpr int kGrowStep = 64;
constexpr float kScale = 0.04f;
// Just below log2(10), so an extent of exactly 2^-k lands on level k - 1.
constexpr double kLog2Of10 = 3.3219280242919922;

// The level of a box whose larger scaled extent is m, as the logarithm gives it: -log2 m made a
// little smaller, clamped to the tree's levels.
int levelByLogarithm(float m, int levels)
{
    const int l = static_cast<int>(std::floor(-(std::log10(static_cast<double>(m)) * kLog2Of10)));
    return bscClampInt(l, 0, levels);
}

// Clamps v to [lo, hi]; a NaN goes to lo, so every cell coordinate stays finite.
float clampToBounds(float v, float lo, float hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// Takes the top of a free stack, first growing the storage by a block whose indices are pushed
// highest first, so the lowest new index is handed out first. -1 when memory runs out.
template <typename T>
int takeIndex(xArray<T>& storage, xArray<int>& freeStack)
{
    if (freeStack.size() == 0) {
        const int old = storage.size();
        if (!storage.resize(old + kGrowStep))
            return -1;
        for (int i = old + kGrowStep - 1; i >= old; --i)
            freeStack.append(i);
        if (freeStack.size() == 0)
            return -1;
    }
    return freeStack.pop();
}

}  // namespace

xQuadTree::xQuadTree() : m_filling(nullptr)
{
    initializeCS(14, 16384.0f);
    const float half = m_size * 0.5f;
    m_bounds = Box2(-half, -half, half, half);
}

xQuadTree::~xQuadTree() = default;

void xQuadTree::initializeCS(int levels, float size)
{
    m_levels = levels;
    m_size = size;
    // A cell's path and level must fit the 32 bits of a query rank.
    m_ranksExact = levels >= 0 && levels <= 14;
    m_cells.clear();
    m_freeCells.clear();
    m_links.clear();
    m_freeLinks.clear();
    SpawnNewCell();  // the root, index 0
    // The level falls as the extent grows, so each level starts below one extent: the largest float
    // the logarithm still puts at that level or deeper, found by halving the range of float bit
    // patterns (positive floats order as their bits do). Filing then compares instead of taking a
    // logarithm for every move.
    m_levelLimitsExact = levels >= 0 && levels < kMaxLevelLimits;
    for (int level = 1; m_levelLimitsExact && level <= levels; ++level) {
        uint32_t deep = 0x0da24260u;     // 1e-30: any level
        uint32_t shallow = 0x3f800000u;  // 1: level 0
        while (shallow - deep > 1) {
            const uint32_t mid = deep + (shallow - deep) / 2;
            float m = 0.0f;
            std::memcpy(&m, &mid, sizeof m);
            (levelByLogarithm(m, levels) >= level ? deep : shallow) = mid;
        }
        std::memcpy(&m_levelLimits[level], &deep, sizeof deep);
    }
}

int xQuadTree::levelOfExtent(float m) const
{
    if (!m_levelLimitsExact)
        return levelByLogarithm(m, m_levels);
    int level = 0;
    for (int l = 1; l <= m_levels; ++l)
        level += m <= m_levelLimits[l] ? 1 : 0;
    return level;
}

int xQuadTree::SpawnNewCell()
{
    const int index = takeIndex(m_cells, m_freeCells);
    if (index < 0)
        return -1;
    xCSCell& c = m_cells[index];
    for (int k = 0; k < 4; ++k)
        c.child[k] = -1;
    c.firstLink = -1;
    return index;
}

Box2 xQuadTree::scaledBox(const Box2& box) const
{
    const float x0 = clampToBounds(box.vMin.x, m_bounds.vMin.x, m_bounds.vMax.x);
    const float y0 = clampToBounds(box.vMin.y, m_bounds.vMin.y, m_bounds.vMax.y);
    const float x1 = clampToBounds(box.vMax.x, m_bounds.vMin.x, m_bounds.vMax.x);
    const float y1 = clampToBounds(box.vMax.y, m_bounds.vMin.y, m_bounds.vMax.y);
    return Box2(x0 * kScale, y0 * kScale, x1 * kScale, y1 * kScale);
}

void xQuadTree::ObtainQDTCSPos(Box2& box, int range[4], int& level) const
{
    box = scaledBox(box);
    const float w = m_bounds.vMax.x - m_bounds.vMin.x;
    const float h = m_bounds.vMax.y - m_bounds.vMin.y;
    const float umin = (box.vMin.x - m_bounds.vMin.x) / w;
    const float umax = (box.vMax.x - m_bounds.vMin.x) / w;
    const float vmin = (box.vMin.y - m_bounds.vMin.y) / h;
    const float vmax = (box.vMax.y - m_bounds.vMin.y) / h;

    float m = bscMax(umax - umin, vmax - vmin);
    m = bscMax(m, 1.0f / static_cast<float>(1 << m_levels));
    const int l = levelOfExtent(m);
    level = l;

    const int n = 1 << l;
    const float nf = static_cast<float>(n);
    range[0] = bscClampInt(static_cast<int>(std::floor(nf * umin)), 0, n - 1);
    range[1] = bscClampInt(static_cast<int>(std::floor(nf * vmin)), 0, n - 1);
    range[2] = bscClampInt(static_cast<int>(std::floor(nf * umax)), 0, n - 1);
    range[3] = bscClampInt(static_cast<int>(std::floor(nf * vmax)), 0, n - 1);
}

void xQuadTree::cellRangeOf(const Box2& box, int range[4], int& level) const
{
    Box2 b = box;
    ObtainQDTCSPos(b, range, level);
}

uint64_t xQuadTree::AddCellLink(xShape* shape, int cell)
{
    const int link = takeIndex(m_links, m_freeLinks);
    if (link < 0) {
        m_ranksExact = false;
        return 0;
    }
    m_links[link].shape = shape;
    m_links[link].next = m_cells[cell].firstLink;
    m_cells[cell].firstLink = link;
    shape->setQueried(false);
    // New links go to the front, so a cell's list runs from the largest stamp down.
    return m_nextStamp++;
}

uint64_t xQuadTree::AddCell(xShape* shape, int cx, int cy, int level)
{
    int cell = 0;
    for (int bit = level - 1; bit >= 0; --bit) {
        const int k = ((cy >> bit) & 1) * 2 + ((cx >> bit) & 1);
        int child = m_cells[cell].child[k];
        if (child < 0) {
            child = SpawnNewCell();  // may move the cell storage: index again below
            if (child < 0) {
                m_ranksExact = false;
                return 0;
            }
            m_cells[cell].child[k] = child;
        }
        cell = child;
    }
    return AddCellLink(shape, cell);
}

void xQuadTree::RemoveCell(xShape* shape, int cx, int cy, int level)
{
    constexpr int kMaxDepth = 31;
    if (level > kMaxDepth)
        return;
    int parents[kMaxDepth];
    int kinds[kMaxDepth];
    int steps = 0;
    int cell = 0;
    for (int bit = level - 1; bit >= 0; --bit) {
        const int k = ((cy >> bit) & 1) * 2 + ((cx >> bit) & 1);
        const int child = m_cells[cell].child[k];
        if (child < 0)
            return;
        parents[steps] = cell;
        kinds[steps] = k;
        ++steps;
        cell = child;
    }

    int prev = -1;
    for (int link = m_cells[cell].firstLink; link >= 0; link = m_links[link].next) {
        if (m_links[link].shape != shape) {
            prev = link;
            continue;
        }
        if (prev < 0) {
            m_cells[cell].firstLink = m_links[link].next;
        } else {
            m_links[prev].next = m_links[link].next;
        }
        m_links[link].shape = nullptr;
        m_links[link].next = -1;
        m_freeLinks.append(link);
        break;
    }

    // Prune cells left without links or children, from the deepest up; the root stays.
    for (int s = steps - 1; s >= 0; --s) {
        const int parent = parents[s];
        const int child = m_cells[parent].child[kinds[s]];
        const xCSCell& c = m_cells[child];
        if (c.child[0] >= 0 || c.child[1] >= 0 || c.child[2] >= 0 || c.child[3] >= 0 || c.firstLink >= 0)
            break;
        m_freeCells.append(child);
        m_cells[parent].child[kinds[s]] = -1;
    }
}

namespace {

// The slot of cell (x, y) among the stamps of a shape filed in `range`.
int stampSlot(const int range[4], int x, int y) { return (x - range[0]) + 2 * (y - range[1]); }

// Whether the range has room for a stamp per cell (a box never spans more than two cells a side).
bool stampsFit(const int range[4]) { return range[2] - range[0] <= 1 && range[3] - range[1] <= 1; }

// The low 16 bits of v moved to the even bit positions: bit k to bit 2k.
uint32_t spreadBits(uint32_t v)
{
    v &= 0xffffu;
    v = (v | (v << 8)) & 0x00ff00ffu;
    v = (v | (v << 4)) & 0x0f0f0f0fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

}  // namespace

void xQuadTree::insertToCS(xShape* shape)
{
    Box2 box = shape->getAbsBoundingBox();
    int range[4];
    int level = 0;
    ObtainQDTCSPos(box, range, level);
    if (!stampsFit(range))
        m_ranksExact = false;
    for (int x = range[0]; x <= range[2]; ++x) {
        for (int y = range[1]; y <= range[3]; ++y) {
            shape->setCSPos(range, level);
            shape->setCSStamp(stampSlot(range, x, y), AddCell(shape, x, y, level));
        }
    }
}

void xQuadTree::moveInsideCS(xShape* shape)
{
    Box2 box = shape->getAbsBoundingBox();
    int nr[4];
    int nl = 0;
    ObtainQDTCSPos(box, nr, nl);
    int orr[4];
    int ol = 0;
    shape->getCSPos(orr, ol);

    const auto inside = [](const int r[4], int x, int y) { return x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]; };
    const bool sameLevel = nl == ol;
    if (!stampsFit(nr))
        m_ranksExact = false;
    // Most moves stay in the cells the shape is filed in: nothing to re-file then.
    if (sameLevel && nr[0] == orr[0] && nr[1] == orr[1] && nr[2] == orr[2] && nr[3] == orr[3])
        return;
    uint64_t stamps[4] = {0, 0, 0, 0};
    // New cells first, so a shape that stays in a cell never leaves it and the cell is not pruned.
    for (int x = nr[0]; x <= nr[2]; ++x) {
        for (int y = nr[1]; y <= nr[3]; ++y) {
            const uint64_t stamp =
                !sameLevel || !inside(orr, x, y) ? AddCell(shape, x, y, nl) : shape->csStamp(stampSlot(orr, x, y));
            stamps[stampSlot(nr, x, y) & 3] = stamp;
        }
    }
    for (int x = orr[0]; x <= orr[2]; ++x) {
        for (int y = orr[1]; y <= orr[3]; ++y) {
            if (!sameLevel || !inside(nr, x, y))
                RemoveCell(shape, x, y, ol);
        }
    }
    shape->setCSPos(nr, nl);
    for (int k = 0; k < 4; ++k)
        shape->setCSStamp(k, stamps[k]);
}

bool xQuadTree::rankOf(const xShape* shape, const Box2& queryBox, QueryRank& rank) const
{
    int range[4];
    int level = 0;
    shape->getCSPos(range, level);
    if (level < 0 || level > m_levels)
        return false;
    // Cell edges at this level: exact in float, as the query's repeated halving of the bounds is.
    const int n = 1 << level;
    const float cellW = (m_bounds.vMax.x - m_bounds.vMin.x) / static_cast<float>(n);
    const float cellH = (m_bounds.vMax.y - m_bounds.vMin.y) / static_cast<float>(n);
    bool found = false;
    for (int x = range[0]; x <= range[2]; ++x) {
        // The query takes the low half of a cell when its centre is at or beyond the query's low
        // edge, the high half when the centre is at or before its high edge; along a path the last
        // such centre is this cell's own edge. A cell on the border of the bounds is never cut there.
        const float x0 = m_bounds.vMin.x + static_cast<float>(x) * cellW;
        const float x1 = x0 + cellW;
        if (!((x1 >= queryBox.vMin.x || x == n - 1) && (x0 <= queryBox.vMax.x || x == 0)))
            continue;
        for (int y = range[1]; y <= range[3]; ++y) {
            const float y0 = m_bounds.vMin.y + static_cast<float>(y) * cellH;
            const float y1 = y0 + cellH;
            if (!((y1 >= queryBox.vMin.y || y == n - 1) && (y0 <= queryBox.vMax.y || y == 0)))
                continue;
            // The path of child indices (y bit above x bit, the root's first), as deep as the deepest
            // level, then the level: ancestors come before their descendants.
            const uint32_t path = ((spreadBits(static_cast<uint32_t>(y)) << 1) | spreadBits(static_cast<uint32_t>(x)))
                                  << (2 * (m_levels - level));
            const QueryRank here{(path << 4) | static_cast<uint32_t>(level), ~shape->csStamp(stampSlot(range, x, y))};
            if (!found || here < rank)
                rank = here;
            found = true;
        }
    }
    return found;
}

void xQuadTree::removeFromCS(xShape* shape)
{
    int range[4];
    int level = 0;
    shape->getCSPos(range, level);
    for (int x = range[0]; x <= range[2]; ++x) {
        for (int y = range[1]; y <= range[3]; ++y)
            RemoveCell(shape, x, y, level);
    }
    const int none[4] = {0, 0, -1, -1};
    shape->setCSPos(none, -1);
}

void xQuadTree::getClosest(xArray<xShape*>& result, xShape* shape, bool testBoxes)
{
    m_filling = &result;
    const Box2 query = scaledBox(shape->getAbsBoundingBox());
    getShapesFromQDT(0, m_bounds, query, testBoxes);
    for (int i = 0; i < result.size(); ++i) {
        if (result[i] != nullptr)
            result[i]->setQueried(false);
    }
    m_filling = nullptr;
}

void xQuadTree::getShapesFromQDT(int cell, const Box2& cellBox, const Box2& queryBox, bool testBoxes)
{
    if (cell < 0 || m_cells.size() == 0 || m_filling == nullptr)
        return;
    for (int link = m_cells[cell].firstLink; link >= 0; link = m_links[link].next) {
        xShape* const s = m_links[link].shape;
        if (s == nullptr || s->isQueried())
            continue;
        if (testBoxes && !bscBoxesIntersect(queryBox, scaledBox(s->getAbsBoundingBox())))
            continue;
        m_filling->append(s);
        s->setQueried(true);
    }

    const Vec2 c = bscCenterB2(cellBox);
    const bool lowX = c.x >= queryBox.vMin.x;
    const bool highX = c.x <= queryBox.vMax.x;
    const bool lowY = c.y >= queryBox.vMin.y;
    const bool highY = c.y <= queryBox.vMax.y;
    const xCSCell& children = m_cells[cell];  // queries never add or free cells
    if (lowX && lowY) {
        getShapesFromQDT(children.child[0], Box2(cellBox.vMin.x, cellBox.vMin.y, c.x, c.y), queryBox, testBoxes);
    }
    if (highX && lowY) {
        getShapesFromQDT(children.child[1], Box2(c.x, cellBox.vMin.y, cellBox.vMax.x, c.y), queryBox, testBoxes);
    }
    if (lowX && highY) {
        getShapesFromQDT(children.child[2], Box2(cellBox.vMin.x, c.y, c.x, cellBox.vMax.y), queryBox, testBoxes);
    }
    if (highX && highY) {
        getShapesFromQDT(children.child[3], Box2(c.x, c.y, cellBox.vMax.x, cellBox.vMax.y), queryBox, testBoxes);
    }
}

xShape* xQuadTree::getTouchingShape(xShape* shape)
{
    xArray<xShape*> found;
    getClosest(found, shape, true);
    for (int i = 0; i < found.size(); ++i) {
        if (found[i]->getAscendant() != nullptr)
            return found[i];
    }
    return nullptr;
}

int xQuadTree::findCell(int cx, int cy, int level) const
{
    int cell = 0;
    for (int bit = level - 1; bit >= 0 && cell >= 0; --bit) {
        cell = m_cells[cell].child[((cy >> bit) & 1) * 2 + ((cx >> bit) & 1)];
    }
    return cell;
}

bool xQuadTree::isFiledIn(const xShape* shape, int cx, int cy, int level) const
{
    const int cell = findCell(cx, cy, level);
    if (cell < 0)
        return false;
    for (int link = m_cells[cell].firstLink; link >= 0; link = m_links[link].next) {
        if (m_links[link].shape == shape)
            return true;
    }
    return false;
}

}  // namespace BriscaPHX2D
