// The island solver and its stores.
//
// Each island becomes a row system (one row per scalar constraint equation) that a projected
// Gauss-Seidel iteration solves for one force per row, visiting rows in order of their last
// change. Body i of an island owns columns 3i (x), 3i + 1 (y) and 3i + 2 (rotation). The
// constraint sets write their rows into the equation stream; per-body values live in the body
// stream. Both streams are process-wide and only grow, so only one solve may run at a time.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xArray.h"

#include <cstdint>

namespace BriscaPHX2D {

class xBody;
class xConstraintSet;
class xIntegrator;

// Dense float matrix; element (r, c) is data[stride * r + c].
class BSC_API xMatrix {
public:
    xMatrix();
    ~xMatrix();
    xMatrix(const xMatrix&) = delete;
    // Copies rows x stride floats; both matrices must already have that shape.
    xMatrix& operator=(const xMatrix& m);
    float operator()(int r, int c) const { return data[stride * r + c]; }
    float& operator()(int r, int c) { return data[stride * r + c]; }
    // Stride = cols raised to a multiple of 4; new storage (contents dropped) only when larger.
    void setSize(int rows, int cols);
    void cropRows(int n) { rows = n; }

    float* data;
    int capacity;  // floats allocated
    int stride;
    int columns;
    int rows;
};

class BSC_API xVector {
public:
    xVector();
    ~xVector();
    xVector(const xVector&) = delete;
    xVector& operator=(const xVector& v);
    float operator()(int i) const { return data[i]; }
    float& operator()(int i) { return data[i]; }
    void setSize(int n);
    void cropRows(int n)
    {
        if (n <= size)
            size = n;
    }

    float* data;
    int size;
    int capacity;  // -1 while nothing is allocated
};

BSC_API void bscSetToValue(xMatrix& m, float v);
BSC_API void bscSetToZeroM(xMatrix& m);
BSC_API void bscSetSubMatrixM22(xMatrix& m, int r, int c, const Mtx22& block);
BSC_API Mtx22 bscGetSubMatrixM22(const xMatrix& m, int r, int c);
BSC_API void bscSetRowVec3(xMatrix& m, int r, int c, const Vec3& v);
BSC_API Vec3 bscGetRowVec3(const xMatrix& m, int r, int c);
BSC_API void bscAddRowVec3(xMatrix& m, int r, int c, const Vec3& v);
BSC_API void bscSetRowVec2(xMatrix& m, int r, int c, const Vec2& v);
BSC_API Vec2 bscGetRowVec2(const xMatrix& m, int r, int c);
BSC_API void bscAddRowVec2(xMatrix& m, int r, int c, const Vec2& v);
BSC_API void bscSetToValueV(xVector& v, float value);
BSC_API void bscSetToZeroV(xVector& v);
BSC_API Vec3 bscGetVec3(const xVector& v, int i);
BSC_API void bscSetVec3(xVector& v, int i, const Vec3& value);
BSC_API void bscAddVec3(xVector& v, int i, const Vec3& value);
BSC_API Vec2 bscGetVec2(const xVector& v, int i);
BSC_API void bscSetVec2(xVector& v, int i, const Vec2& value);
BSC_API void bscAddVec2(xVector& v, int i, const Vec2& value);
BSC_API bool bscCheckFinite(const xMatrix& m);
BSC_API bool bscCheckFinite(const xVector& v);

// Per-body quantities of the island being solved.
class BSC_API xBodyStream {
public:
    xBodyStream();          // sized for 60 columns and one body
    xMatrix invMass;        // 3N x 3
    xMatrix placements;     // N x 3
    xVector force;          // 3N
    xVector externalForce;  // 3N
    xVector velocity;       // 3N
    Vec2 gravity;           // unset before the first solve
};

// The rows of the island being solved.
class BSC_API xEquationStream {
public:
    xEquationStream();    // sized for 128 rows
    xMatrix jacobianSrc;  // rows x 6, columns 0..2 used
    xMatrix jacobianDst;
    xVector invEffMass;
    xVector rowRhs;
    xVector target;
    xVector lambda;
    xVector lambdaPrev;
    xVector lambdaChange;
    xVector lower, upper;
    xVector relaxation;
    xVector compliance;
    xMatrix impulseSrc, impulseDst;  // rows x 6
    xArray<int> colSrc, colDst;      // -1: no body
    xArray<int> boundRow;            // -1: bounds not linked
    xArray<int> order;
    xArray<int> dofSrc, dofDst;  // -1: no body
    int rowsFormed;
    int rowCount;
};

class BSC_API xSolverLCP {
public:
    xSolverLCP();
    virtual ~xSolverLCP();
    // The integer mean of the bodies' reservedCount; nothing calls it.
    virtual int averageBodyValue(const xArray<xBody*>& bodies);
    virtual void idleHook(int a, int b);
    // Solves and integrates one island.
    virtual void solve(xArray<xBody*>& bodies, xArray<xConstraintSet*>& constraints, xIntegrator* integrator,
                       float dt) = 0;

    float subStepLength() const { return m_h; }
    // The time the rest test compares with.
    float clock() const { return m_clock; }

protected:
    float m_h;
    float m_clock;
};

class BSC_API xGaussSouthwell : public xSolverLCP {
public:
    xGaussSouthwell();
    ~xGaussSouthwell() override;
    void solve(xArray<xBody*>& bodies, xArray<xConstraintSet*>& constraints, xIntegrator* integrator,
               float dt) override;
    virtual void formAllEquations(xArray<xConstraintSet*>& constraints, xEquationStream& eq, xBodyStream& bs);

    // The sort key of a row with a positive change: the change's bits inverted above the row index,
    // so that ascending keys mean largest change first and equal changes by index.
    using RowKey = uint64_t;
    // The visiting order of a pass over n rows: largest change first, equal changes by row index,
    // rows whose change is 0, negative or NaN last in index order. keys is scratch room for 2n
    // entries. Many rows are ordered by a radix sort of their keys, a few by counting each one's place.
    static void sortRows(int* order, RowKey* keys, const float* change, int n);
    // From this many rows with a change on, the radix sort is the faster (bench_physics_row_order_bench).
    static constexpr int kRadixSortRows = 64;

    // One row as the passes use it, copied from the equation stream and back: one cache line, so
    // that a visit in the passes' scattered order touches one line of rows. What a visit needs of
    // other rows (their previous force) and what the sort reads (each row's change) stay in arrays
    // by row. A row's force contribution to a side is its coefficients times lambda, taken again
    // when needed instead of being stored.
    struct PackedRow {
        float jSrc[3], jDst[3];
        float targetOverH, invEffMass, lower, upper;
        float lambda, rhs;
        int sideSrc, sideDst;  // first column times 2, plus 1 with the rotation; -1 without a body
        int boundRow;
        int spare;  // fills the line
    };
    static_assert(sizeof(PackedRow) == 64, "a row record is one cache line");

protected:
    xArray<int> m_rowsPerConstraint;
    xArray<RowKey> m_sortKeys;       // scratch of the passes' sort, two keys per row; grows only
    xArray<PackedRow> m_packedRows;  // scratch of the passes, one record per row and one more; grows only
    xArray<float> m_rowValues;       // scratch of the passes, three per row; grows only
    xArray<float> m_columnTerms;     // scratch of the passes, two per column; grows only
};

}  // namespace BriscaPHX2D
