// The island solver: row assembly, the projected Gauss-Seidel passes in order of last change, and
// the write-back of placements, velocities and rest.
#include "xSolverLCP.h"

#include "BriscaPhysicsSDK.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xConstraintSet.h"
#include "xIntegrator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace BriscaPHX2D {

namespace {

constexpr float kUnbounded = 1e38f;
// A step longer than this many sub-steps is a setting error (maxSubStep near 0); it is cut here
// rather than converting an unbounded count to int.
constexpr float kMaxSubSteps = 1000.0f;

// Rounds a column count up to a multiple of 4.
int strideFor(int cols) { return (cols + 3) & ~3; }

// The process-wide streams: made on the first solve, freed when the library unloads.
struct Streams {
    xEquationStream* eq = nullptr;
    xBodyStream* bodies = nullptr;
    ~Streams()
    {
        delete eq;
        delete bodies;
    }
};

Streams& streams()
{
    static Streams s;
    if (s.eq == nullptr)
        s.eq = new (std::nothrow) xEquationStream();
    if (s.bodies == nullptr)
        s.bodies = new (std::nothrow) xBodyStream();
    return s;
}

// Non-finite solver values count as 0.
inline float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

bool matrixHolds(const xMatrix& m, int rows, int cols)
{
    return m.rows == rows && m.columns == cols && m.capacity >= rows * m.stride;
}
bool vectorHolds(const xVector& v, int n) { return v.size == n && v.capacity >= n; }

}  // namespace

// --- xMatrix, xVector ---------------------------------------------------------------------------

xMatrix::xMatrix() : data(nullptr), capacity(0), stride(0), columns(0), rows(0) {}
xMatrix::~xMatrix() { bscAlignedFree(data); }

xMatrix& xMatrix::operator=(const xMatrix& m)
{
    if (this == &m || m.data == nullptr || data == nullptr)
        return *this;
    const int n = std::min(m.rows * m.stride, std::min(capacity, m.capacity));
    if (n > 0)
        std::memcpy(data, m.data, sizeof(float) * static_cast<size_t>(n));
    return *this;
}

void xMatrix::setSize(int newRows, int cols)
{
    if (newRows < 0 || cols < 0)
        return;
    const int newStride = strideFor(cols);
    const long long need = static_cast<long long>(newRows) * newStride;
    if (need > capacity) {
        float* const fresh = need <= 0x7fffffff / static_cast<long long>(sizeof(float))
                                 ? static_cast<float*>(bscAlignedAlloc(sizeof(float) * static_cast<size_t>(need)))
                                 : nullptr;
        if (fresh == nullptr) {
            // Out of memory: an empty matrix, which the solver refuses to work on.
            rows = columns = 0;
            return;
        }
        bscAlignedFree(data);
        data = fresh;
        capacity = static_cast<int>(need);
    }
    stride = newStride;
    columns = cols;
    rows = newRows;
}

xVector::xVector() : data(nullptr), size(0), capacity(-1) {}
xVector::~xVector() { bscAlignedFree(data); }

xVector& xVector::operator=(const xVector& v)
{
    if (this == &v || v.data == nullptr || data == nullptr)
        return *this;
    const int n = std::min(v.size, capacity);
    if (n > 0)
        std::memcpy(data, v.data, sizeof(float) * static_cast<size_t>(n));
    return *this;
}

void xVector::setSize(int n)
{
    if (n < 0)
        return;
    if (n > capacity) {
        float* const fresh = static_cast<float*>(bscAlignedAlloc(sizeof(float) * static_cast<size_t>(n)));
        if (fresh == nullptr) {
            size = 0;
            return;
        }
        bscAlignedFree(data);
        data = fresh;
        capacity = n;
    }
    size = n;
}

void bscSetToValue(xMatrix& m, float v)
{
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c)
            m(r, c) = v;
    }
}
void bscSetToZeroM(xMatrix& m)
{
    if (m.data != nullptr)
        std::memset(m.data, 0, sizeof(float) * static_cast<size_t>(m.rows * m.stride));
}
void bscSetSubMatrixM22(xMatrix& m, int r, int c, const Mtx22& b)
{
    m(r, c) = b(0, 0);
    m(r, c + 1) = b(0, 1);
    m(r + 1, c) = b(1, 0);
    m(r + 1, c + 1) = b(1, 1);
}
Mtx22 bscGetSubMatrixM22(const xMatrix& m, int r, int c)
{
    return Mtx22(m(r, c), m(r, c + 1), m(r + 1, c), m(r + 1, c + 1));
}
void bscSetRowVec3(xMatrix& m, int r, int c, const Vec3& v)
{
    m(r, c) = v.x;
    m(r, c + 1) = v.y;
    m(r, c + 2) = v.angle;
}
Vec3 bscGetRowVec3(const xMatrix& m, int r, int c) { return Vec3(m(r, c), m(r, c + 1), m(r, c + 2)); }
void bscAddRowVec3(xMatrix& m, int r, int c, const Vec3& v)
{
    m(r, c) += v.x;
    m(r, c + 1) += v.y;
    m(r, c + 2) += v.angle;
}
void bscSetRowVec2(xMatrix& m, int r, int c, const Vec2& v)
{
    m(r, c) = v.x;
    m(r, c + 1) = v.y;
}
Vec2 bscGetRowVec2(const xMatrix& m, int r, int c) { return Vec2(m(r, c), m(r, c + 1)); }
void bscAddRowVec2(xMatrix& m, int r, int c, const Vec2& v)
{
    m(r, c) += v.x;
    m(r, c + 1) += v.y;
}
void bscSetToValueV(xVector& v, float value)
{
    for (int i = 0; i < v.size; ++i)
        v(i) = value;
}
void bscSetToZeroV(xVector& v)
{
    if (v.data != nullptr && v.capacity > 0)
        std::memset(v.data, 0, sizeof(float) * static_cast<size_t>(v.capacity));
}
Vec3 bscGetVec3(const xVector& v, int i) { return Vec3(v(i), v(i + 1), v(i + 2)); }
void bscSetVec3(xVector& v, int i, const Vec3& value)
{
    v(i) = value.x;
    v(i + 1) = value.y;
    v(i + 2) = value.angle;
}
void bscAddVec3(xVector& v, int i, const Vec3& value)
{
    v(i) += value.x;
    v(i + 1) += value.y;
    v(i + 2) += value.angle;
}
Vec2 bscGetVec2(const xVector& v, int i) { return Vec2(v(i), v(i + 1)); }
void bscSetVec2(xVector& v, int i, const Vec2& value)
{
    v(i) = value.x;
    v(i + 1) = value.y;
}
void bscAddVec2(xVector& v, int i, const Vec2& value)
{
    v(i) += value.x;
    v(i + 1) += value.y;
}
bool bscCheckFinite(const xMatrix&) { return true; }
bool bscCheckFinite(const xVector&) { return true; }

// --- Streams ------------------------------------------------------------------------------------

xBodyStream::xBodyStream() : gravity(g_v2Invalid)
{
    invMass.setSize(60, 3);
    placements.setSize(1, 3);
    force.setSize(60);
    externalForce.setSize(60);
    velocity.setSize(60);
}

xEquationStream::xEquationStream() : rowsFormed(0), rowCount(0)
{
    constexpr int kRows = 128;
    for (xMatrix* m : {&jacobianSrc, &jacobianDst, &impulseSrc, &impulseDst})
        m->setSize(kRows, 6);
    for (xVector* v : {&invEffMass, &rowRhs, &target, &lambda, &lambdaPrev, &lambdaChange, &lower, &upper, &relaxation,
                       &compliance}) {
        v->setSize(kRows);
    }
    for (xArray<int>* a : {&colSrc, &colDst, &boundRow, &order, &dofSrc, &dofDst})
        a->resize(kRows);
}

// --- xSolverLCP ---------------------------------------------------------------------------------

xSolverLCP::xSolverLCP() : m_h(0.0f), m_clock(0.0f) {}
xSolverLCP::~xSolverLCP() = default;

int xSolverLCP::averageBodyValue(const xArray<xBody*>& bodies)
{
    if (bodies.size() == 0)
        return 0;  // the mean of nothing
    long long sum = 0;
    for (int i = 0; i < bodies.size(); ++i)
        sum += bodies[i]->reservedCount();
    return static_cast<int>(sum / bodies.size());
}

void xSolverLCP::idleHook(int, int) {}

xGaussSouthwell::xGaussSouthwell() = default;
xGaussSouthwell::~xGaussSouthwell() = default;

void xGaussSouthwell::formAllEquations(xArray<xConstraintSet*>& constraints, xEquationStream& eq, xBodyStream& bs)
{
    eq.rowsFormed = 0;
    for (int k = 0; k < constraints.size(); ++k) {
        xConstraintSet* const set = constraints[k];
        const int first = eq.rowsFormed;
        const int c = set->formEquations(eq, bs, m_h);
        xBody* const src = set->bodySrc();
        xBody* const dst = set->bodyDst();
        const int colS = src != nullptr ? 3 * src->islandIndex() : -1;
        const int dofS = src != nullptr ? src->getDOF() : -1;
        const int colD = dst != nullptr ? 3 * dst->islandIndex() : -1;
        const int dofD = dst != nullptr ? dst->getDOF() : -1;
        for (int r = first; r < first + c; ++r) {
            eq.colSrc[r] = colS;
            eq.dofSrc[r] = dofS;
            eq.colDst[r] = colD;
            eq.dofDst[r] = dofD;
        }
        m_rowsPerConstraint[k] = c;
        eq.rowsFormed = first + c;
    }
    eq.rowCount = eq.rowsFormed;
}

namespace {

using RowKey = xGaussSouthwell::RowKey;

// Orders the keys ascending through `scratch` (room for n more), a byte at a time from the lowest
// byte of the change's bits up. Each pass is stable and the keys come in row order, so the row
// index in the low half needs no pass of its own; a byte that all keys share is skipped.
// Returns the buffer that holds the result.
RowKey* radixSortKeys(RowKey* keys, RowKey* scratch, int n)
{
    uint32_t counts[4][256] = {};
    for (int i = 0; i < n; ++i) {
        const uint32_t high = static_cast<uint32_t>(keys[i] >> 32);
        ++counts[0][high & 0xffu];
        ++counts[1][(high >> 8) & 0xffu];
        ++counts[2][(high >> 16) & 0xffu];
        ++counts[3][high >> 24];
    }
    RowKey* from = keys;
    RowKey* to = scratch;
    for (int digit = 0; digit < 4; ++digit) {
        const int shift = 32 + 8 * digit;
        uint32_t* const count = counts[digit];
        if (count[(from[0] >> shift) & 0xffu] == static_cast<uint32_t>(n))
            continue;
        uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (int i = 0; i < n; ++i)
            to[count[(from[i] >> shift) & 0xffu]++] = from[i];
        RowKey* const t = from;
        from = to;
        to = t;
    }
    return from;
}

// The sort key of a row with a positive change.
inline RowKey rowKey(float change, int r)
{
    // Positive floats order as their bits do; inverted, the largest comes first.
    uint32_t bits = 0;
    std::memcpy(&bits, &change, sizeof bits);
    return (static_cast<RowKey>(~bits) << 32) | static_cast<uint32_t>(r);
}

// The order of a few rows with a positive change (`moving` of them, fewer than the radix sort's
// threshold) at the start of `order`, the others after them. Each row's place is counted: the
// rows with a larger change, then those before it by index with an equal one. The counting has no
// branch; a comparison sort mispredicts about one branch per row, since the order of the changes
// cannot be foreseen, and that costs more.
void countedOrder(int* order, const float* change, int n, int moving)
{
    float value[xGaussSouthwell::kRadixSortRows];
    int row[xGaussSouthwell::kRadixSortRows];
    int k = 0, still = 0;
    for (int r = 0; r < n; ++r) {
        if (change[r] > 0.0f) {
            value[k] = change[r];
            row[k++] = r;
        } else {
            order[moving + still++] = r;
        }
    }
    // Rows with equal changes count the same larger ones; they come by index and take the places
    // from there on in turn.
    int taken[xGaussSouthwell::kRadixSortRows];
    for (int i = 0; i < moving; ++i)
        taken[i] = 0;
    for (int i = 0; i < moving; ++i) {
        const float v = value[i];
        int larger = 0;
        for (int j = 0; j < moving; ++j)
            larger += value[j] > v ? 1 : 0;
        order[larger + taken[larger]++] = row[i];
    }
}

// The order of many rows: the ones with a positive change by one integer key each that orders
// exactly like (change descending, index ascending), sorted by radix, then the others.
void radixOrder(int* order, RowKey* keys, const float* change, int n, int moving)
{
    int k = 0, still = 0;
    for (int r = 0; r < n; ++r) {
        if (change[r] > 0.0f)
            keys[k++] = rowKey(change[r], r);
        else
            order[moving + still++] = r;
    }
    const RowKey* const sorted = radixSortKeys(keys, keys + moving, moving);
    for (int i = 0; i < moving; ++i)
        order[i] = static_cast<int>(static_cast<uint32_t>(sorted[i]));
}

}  // namespace

// Largest last change first, equal changes by index, so the order is the same on every run and
// platform (a NaN change counts as 0). This is the order a stable sort on the change gives; rows
// whose change is 0 (all of them in the first pass, and the settled ones later) go to the end in
// index order, so only the others are ordered. Neither way asks the heap for a buffer.
void xGaussSouthwell::sortRows(int* order, RowKey* keys, const float* change, int n)
{
    int moving = 0;
    for (int r = 0; r < n; ++r)
        moving += change[r] > 0.0f ? 1 : 0;
    if (moving < kRadixSortRows)
        countedOrder(order, change, n, moving);
    else
        radixOrder(order, keys, change, n, moving);
}

namespace {

// The part of one side's row velocity that the other rows and the external forces give:
// -(v / h + M^-1 F) . j.
// vh holds each column's v / h and im its inverse mass (column c + 2: the inverse inertia), both
// fixed for the passes of a sub-step.
inline float sideTerm(const float* vh, const float* f, const float* im, const float* j, int c, bool rot)
{
    const float m = im[c];
    float s = (vh[c] + m * f[c]) * j[0] + (vh[c + 1] + m * f[c + 1]) * j[1];
    if (rot)
        s += (im[c + 2] * f[c + 2] + vh[c + 2]) * j[2];
    return -s;
}

// Takes a row's current contribution (coefficients times its lambda) off one side's body force.
inline void withdraw(float* f, const float* j, float lambda, int c, bool rot)
{
    f[c] -= j[0] * lambda;
    f[c + 1] -= j[1] * lambda;
    if (rot)
        f[c + 2] -= j[2] * lambda;
}

// Adds a row's new contribution to one side's body force.
inline void contribute(float* f, const float* j, int c, bool rot, float lambda)
{
    f[c] += j[0] * lambda;
    f[c + 1] += j[1] * lambda;
    f[c + 2] += rot ? j[2] * lambda : 0.0f;
}

// One side's share of a row's effective mass.
inline float sideK(const xBodyStream& bs, const xMatrix& jac, int r, int c, bool rot)
{
    const float j0 = jac(r, 0), j1 = jac(r, 1), j2 = jac(r, 2);
    float k = bs.invMass(c, 0) * (j0 * j0 + j1 * j1);
    if (rot)
        k += bs.invMass(c + 2, 2) * j2 * j2;
    return k;
}

// The first record of an array of one more than needed that starts on a cache line, so that every
// record is one line.
xGaussSouthwell::PackedRow* lineAligned(xGaussSouthwell::PackedRow* rows)
{
    constexpr std::uintptr_t kLine = sizeof(xGaussSouthwell::PackedRow);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(rows);
    return reinterpret_cast<xGaussSouthwell::PackedRow*>((at + kLine - 1) & ~(kLine - 1));
}

inline int sideCode(int column, int dof) { return column >= 0 ? 2 * column + (dof == 3 ? 1 : 0) : -1; }

// Copies the rows out of the streams into one record each.
void packRows(const xEquationStream& eq, xGaussSouthwell::PackedRow* rows, float invH)
{
    for (int r = 0; r < eq.rowCount; ++r) {
        xGaussSouthwell::PackedRow& p = rows[r];
        for (int k = 0; k < 3; ++k) {
            p.jSrc[k] = eq.jacobianSrc(r, k);
            p.jDst[k] = eq.jacobianDst(r, k);
        }
        p.targetOverH = eq.target(r) * invH;
        p.invEffMass = eq.invEffMass(r);
        p.lower = eq.lower(r);
        p.upper = eq.upper(r);
        p.lambda = 0.0f;
        p.rhs = 0.0f;
        p.sideSrc = sideCode(eq.colSrc[r], eq.dofSrc[r]);
        p.sideDst = sideCode(eq.colDst[r], eq.dofDst[r]);
        p.boundRow = eq.boundRow[r];
        p.spare = 0;
    }
}

// One side's force contribution as the streams keep it: zero without a body or a visit.
void storeImpulse(xMatrix& impulse, int r, const float* j, int side, float lambda, bool visited)
{
    const bool on = side >= 0 && visited;
    impulse(r, 0) = on ? j[0] * lambda : 0.0f;
    impulse(r, 1) = on ? j[1] * lambda : 0.0f;
    impulse(r, 2) = on && (side & 1) != 0 ? j[2] * lambda : 0.0f;
}

void unpackRows(xEquationStream& eq, const xGaussSouthwell::PackedRow* rows, const float* lambdaPrev,
                const float* change, bool visited)
{
    for (int r = 0; r < eq.rowCount; ++r) {
        const xGaussSouthwell::PackedRow& p = rows[r];
        storeImpulse(eq.impulseSrc, r, p.jSrc, p.sideSrc, p.lambda, visited);
        storeImpulse(eq.impulseDst, r, p.jDst, p.sideDst, p.lambda, visited);
        eq.lambda(r) = p.lambda;
        eq.lambdaPrev(r) = lambdaPrev[r];
        eq.lambdaChange(r) = change[r];
        eq.rowRhs(r) = p.rhs;
    }
}

// Rows ahead of the visit whose records are fetched early: the order jumps through memory, and a
// record asked for this far ahead has arrived when its turn comes.
constexpr int kRowsFetchedAhead = 8;

// Projected Gauss-Seidel passes over the rows, largest last change first. `values` has room for
// three floats per row.
void runPasses(xEquationStream& eq, xBodyStream& bs, xGaussSouthwell::PackedRow* rows, float* values,
               xGaussSouthwell::RowKey* keys, float* columns, float h, const xConfigurator& cfg)
{
    const int n = eq.rowCount;
    const float invH = 1.0f / h;
    const float tol = cfg.solverTolerance;
    int* const order = eq.order.dataPtr();
    float* const f = bs.force.data;
    // Per column, side by side: v / h, then the inverse mass, taken once instead of on every visit.
    const int nDof = bs.velocity.size;
    float* const vh = columns;
    float* const im = columns + nDof;
    for (int c = 0; c < nDof; ++c) {
        vh[c] = bs.velocity(c) * invH;
        im[c] = bs.invMass(c, c % 3 == 2 ? 2 : 0);
    }
    // By row: the force of the previous pass, the force of this one, the change.
    float* lambdaPrev = values;
    float* lambdaNext = values + n;
    float* const change = values + 2 * n;
    for (int r = 0; r < n; ++r) {
        lambdaPrev[r] = 0.0f;
        change[r] = 0.0f;
    }
    packRows(eq, rows, invH);
    // No row has changed yet: the first pass goes by index.
    for (int r = 0; r < n; ++r)
        order[r] = r;
    int pass = 0;
    for (; pass < cfg.maxIterations; ++pass) {
        // Before its first visit a row contributes nothing, and taking nothing off changes no force.
        const bool withdrawing = pass > 0;
        for (int i = 0; i < n; ++i) {
            if (i + kRowsFetchedAhead < n)
                __builtin_prefetch(&rows[order[i + kRowsFetchedAhead]]);
            const int r = order[i];
            xGaussSouthwell::PackedRow& p = rows[r];
            const int ss = p.sideSrc, sd = p.sideDst;
            const int cs = ss >> 1, cd = sd >> 1;
            const bool rs = (ss & 1) != 0, rd = (sd & 1) != 0;
            float rhs = p.targetOverH;
            if (ss >= 0) {
                if (withdrawing)
                    withdraw(f, p.jSrc, p.lambda, cs, rs);
                rhs += sideTerm(vh, f, im, p.jSrc, cs, rs);
            }
            if (sd >= 0) {
                if (withdrawing)
                    withdraw(f, p.jDst, p.lambda, cd, rd);
                rhs += sideTerm(vh, f, im, p.jDst, cd, rd);
            }
            p.rhs = rhs;
            float lo = p.lower, hi = p.upper;
            if (p.boundRow >= 0) {
                const float scale = lambdaPrev[p.boundRow];
                lo = finiteOr0(lo * scale);
                hi = finiteOr0(hi * scale);
            }
            const float x = finiteOr0(rhs * p.invEffMass);
            const float lambda = x < lo ? lo : (x > hi ? hi : x);
            p.lambda = lambda;
            lambdaNext[r] = lambda;
            change[r] = std::fabs(lambda - lambdaPrev[r]);
            if (ss >= 0)
                contribute(f, p.jSrc, cs, rs, lambda);
            if (sd >= 0)
                contribute(f, p.jDst, cd, rd, lambda);
        }
        // Every row was visited: this pass's forces are the next one's previous forces.
        std::swap(lambdaPrev, lambdaNext);
        bool converged = true;
        for (int r = 0; r < n && converged; ++r) {
            const float c = change[r];
            if (!std::isnan(c))
                converged = cfg.relativeTolerance ? !(std::fabs(c * tol) < c) : !(c > tol);
        }
        if (converged) {
            ++pass;
            break;
        }
        xGaussSouthwell::sortRows(order, keys, change, n);
    }
    unpackRows(eq, rows, lambdaPrev, change, pass > 0);
}

}  // namespace

void xGaussSouthwell::solve(xArray<xBody*>& bodies, xArray<xConstraintSet*>& constraints, xIntegrator* integrator,
                            float dt)
{
    // A step without length moves nothing (its rows would divide by zero).
    if (!(dt > 0.0f) || !std::isfinite(dt) || integrator == nullptr)
        return;
    Streams& s = streams();
    if (s.eq == nullptr || s.bodies == nullptr)
        return;
    xEquationStream& eq = *s.eq;
    xBodyStream& bs = *s.bodies;
    xConfigurator& cfg = *xConfigurator::Instance();

    const int nBodies = bodies.size();
    const int nDof = 3 * nBodies;
    int maxRows = 0;
    for (int k = 0; k < constraints.size(); ++k)
        maxRows += std::max(0, constraints[k]->getMaxDOF());
    bs.gravity = cfg.gravity;

    int n = 1;
    if (cfg.subSteppingEnabled && nBodies != 1) {
        const float q = std::ceil(dt / cfg.maxSubStep);
        n = q >= 1.0f ? static_cast<int>(std::min(q, kMaxSubSteps)) : 1;  // NaN ends up 1 too
    }
    m_h = cfg.fullStepPerSubStep ? dt : dt / static_cast<float>(n);
    cfg.subStepCount = n;
    const float h = m_h;

    for (xMatrix* m : {&eq.jacobianSrc, &eq.jacobianDst, &eq.impulseSrc, &eq.impulseDst})
        m->setSize(maxRows, 6);
    for (xVector* v : {&eq.invEffMass, &eq.rowRhs, &eq.target, &eq.lambda, &eq.lambdaPrev, &eq.lambdaChange, &eq.lower,
                       &eq.upper, &eq.relaxation, &eq.compliance}) {
        v->setSize(maxRows);
    }
    for (xArray<int>* a : {&eq.colSrc, &eq.colDst, &eq.boundRow, &eq.order, &eq.dofSrc, &eq.dofDst}) {
        a->fastClear();
        a->resize(maxRows);
    }
    m_rowsPerConstraint.resize(constraints.size());
    m_sortKeys.resize(2 * maxRows);
    m_packedRows.resize(maxRows + 1);  // one more, to start on a cache line
    m_rowValues.resize(3 * maxRows);
    m_columnTerms.resize(2 * nDof);
    bs.invMass.setSize(nDof, 3);
    bs.placements.setSize(nBodies, 3);
    for (xVector* v : {&bs.force, &bs.externalForce, &bs.velocity})
        v->setSize(nDof);

    // Out of memory somewhere above: leave the island as it is rather than write past storage.
    bool ready = matrixHolds(bs.invMass, nDof, 3) && matrixHolds(bs.placements, nBodies, 3) &&
                 vectorHolds(bs.force, nDof) && vectorHolds(bs.externalForce, nDof) && vectorHolds(bs.velocity, nDof) &&
                 m_rowsPerConstraint.size() == constraints.size() && m_sortKeys.size() == 2 * maxRows &&
                 m_packedRows.size() == maxRows + 1 && m_rowValues.size() == 3 * maxRows &&
                 m_columnTerms.size() == 2 * nDof;
    for (const xMatrix* m : {&eq.jacobianSrc, &eq.jacobianDst, &eq.impulseSrc, &eq.impulseDst}) {
        ready = ready && matrixHolds(*m, maxRows, 6);
    }
    for (const xVector* v : {&eq.invEffMass, &eq.rowRhs, &eq.target, &eq.lambda, &eq.lambdaPrev, &eq.lambdaChange,
                             &eq.lower, &eq.upper, &eq.relaxation, &eq.compliance}) {
        ready = ready && vectorHolds(*v, maxRows);
    }
    for (const xArray<int>* a : {&eq.colSrc, &eq.colDst, &eq.boundRow, &eq.order, &eq.dofSrc, &eq.dofDst}) {
        ready = ready && a->size() == maxRows;
    }
    if (!ready)
        return;

    bscSetToZeroM(bs.invMass);
    bscSetToZeroM(bs.placements);
    // Only the island's own elements: the storage may be far larger after a big island.
    bscSetToValueV(bs.externalForce, 0.0f);
    bscSetToValueV(bs.velocity, 0.0f);

    for (int i = 0; i < nBodies; ++i) {
        xBody* const b = bodies[i];
        const int c = 3 * i;
        const bool spins = b->canRotate() && b->isActive();
        bscSetVec2(bs.externalForce, c, b->getForce());
        if (spins)
            bs.externalForce(c + 2) = b->getTorque();
        bscSetRowVec3(bs.placements, i, 0, b->absPlacement());
        b->setIslandIndex(i);
        bscSetVec2(bs.velocity, c, b->getVelocity());
        b->setVelocity(g_v2Zero);
        if (spins) {
            bs.velocity(c + 2) = b->getAngVelocity();
            b->setAngVelocity(0.0f);
        }
    }

    const float start = g_ptrSDK != nullptr ? g_ptrSDK->timeNow() : 0.0f;
    m_clock = start;
    const bool hasRows = constraints.size() > 0;

    for (int k = 0; k < n; ++k) {
        m_clock = start + static_cast<float>(k + 1 - n) * h;
        for (int i = 0; i < nBodies; ++i) {
            xBody* const b = bodies[i];
            b->setForce(bscGetVec2(bs.externalForce, 3 * i));
            if (b->canRotate())
                b->setTorque(bs.externalForce(3 * i + 2));
        }

        if (hasRows) {
            bscSetToValueV(eq.lambda, 0.0f);
            bscSetToValueV(eq.lambdaPrev, 0.0f);
            bscSetToValueV(eq.rowRhs, 0.0f);
            bscSetToValueV(eq.invEffMass, 0.0f);
            bscSetToValueV(eq.lambdaChange, 0.0f);
            bscSetToValueV(eq.target, 0.0f);
            bscSetToZeroM(eq.jacobianSrc);
            bscSetToZeroM(eq.jacobianDst);
            bscSetToZeroM(eq.impulseSrc);
            bscSetToZeroM(eq.impulseDst);
            bscSetToValueV(eq.relaxation, 0.0f);
            bscSetToValueV(eq.compliance, 0.0f);
            bscSetToValueV(eq.lower, -kUnbounded);
            bscSetToValueV(eq.upper, kUnbounded);
            for (int r = 0; r < maxRows; ++r) {
                eq.boundRow[r] = -1;
                eq.colSrc[r] = 0;
                eq.colDst[r] = 0;
            }
        }
        bscSetToZeroM(bs.invMass);
        bscSetToValueV(bs.force, 0.0f);

        // Assembly: only active bodies get mass and forces; the others stay immovable by rows.
        for (int i = 0; i < nBodies; ++i) {
            xBody* const b = bodies[i];
            if (!b->isActive())
                continue;
            const int c = 3 * i;
            bs.velocity(c) *= cfg.angularDamping;
            bs.velocity(c + 1) *= cfg.angularDamping;
            if (b->isGravity() && !b->isFluidForces())
                b->addForce(b->getMass() * bs.gravity);
            b->clearFluidForces();
            const float invM = 1.0f / b->getMass();
            bs.invMass(c, 0) = invM;
            bs.invMass(c + 1, 1) = invM;
            bscSetVec2(bs.force, c, b->getForce());
            if (b->canRotate()) {
                bs.velocity(c + 2) *= cfg.angularDamping;
                const float inertia = b->getIVec();
                const float angle = bs.placements(i, 2);
                const float co = std::cos(angle), si = std::sin(angle);
                bs.invMass(c + 2, 2) = co * co / inertia + si * si / inertia;
                if (cfg.inertialTorqueEnabled)
                    b->addTorque(-(co * co + si * si) * inertia * bs.velocity(c + 2));
                bs.force(c + 2) = b->getTorque();
            }
        }

        if (hasRows) {
            formAllEquations(constraints, eq, bs);
            for (int r = 0; r < eq.rowCount; ++r) {
                float kSum = 0.0f;
                if (eq.colSrc[r] >= 0)
                    kSum += sideK(bs, eq.jacobianSrc, r, eq.colSrc[r], eq.dofSrc[r] == 3);
                if (eq.colDst[r] >= 0)
                    kSum += sideK(bs, eq.jacobianDst, r, eq.colDst[r], eq.dofDst[r] == 3);
                eq.invEffMass(r) = 1.0f / ((1.0f + eq.relaxation(r) / h) * kSum + eq.compliance(r) / h);
            }
            runPasses(eq, bs, lineAligned(m_packedRows.dataPtr()), m_rowValues.dataPtr(), m_sortKeys.dataPtr(),
                      m_columnTerms.dataPtr(), h, cfg);
            if (cfg.storeSolutions) {
                int first = 0;
                for (int j = 0; j < constraints.size(); ++j) {
                    constraints[j]->storeSolutions(eq.lambda, first);
                    first += m_rowsPerConstraint[j];
                }
            }
        }
        integrator->integrate(bodies, bs, h);
    }

    for (int i = 0; i < nBodies; ++i) {
        xBody* const b = bodies[i];
        const Vec3 to = bscGetRowVec3(bs.placements, i, 0);
        if (!cfg.tunnellingCheckEnabled) {
            b->setRelPlacement(to);
            continue;
        }
        const Vec3 from = b->absPlacement();
        float f = 1.0f;
        for (int tries = 0; tries < 10 && f > 0.01f; ++tries) {
            const Vec3 candidate = from + (to - from) * f;
            const float ratio = b->getTunnelingFreeMoveRatio(from, candidate);
            if (ratio >= 1.0f) {
                b->setRelPlacement(candidate);
                break;
            }
            f = f * ratio * 0.99f;
        }
    }
    for (int i = 0; i < nBodies; ++i) {
        xBody* const b = bodies[i];
        b->setVelocity(bscGetVec2(bs.velocity, 3 * i));
        if (b->canRotate() && b->isActive())
            b->setAngVelocity(bs.velocity(3 * i + 2));
    }
    if (cfg.sleepEnabled) {
        for (int i = 0; i < nBodies; ++i) {
            xBody* const b = bodies[i];
            if (m_clock - b->restDelay() >= b->lastMoveTime())
                b->deactivate();
        }
    }
    for (int i = 0; i < nBodies; ++i) {
        bodies[i]->setForce(g_v2Zero);
        bodies[i]->setTorque(0.0f);
    }
}

}  // namespace BriscaPHX2D
