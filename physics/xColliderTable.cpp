/*
 * Picks the contact routine for a pair of shapes from a square table indexed by their collider
 * IDs. The constructor fills one order of each primitive pair, and collide tries the given order
 * first, then the reverse with the shapes exchanged. A box against a circle thus runs the
 * circle-box routine with the circle first. A pair with no entry either way produces nothing.
 */
#include "xColliderTable.h"

#include "xPrimitive.h"
#include "xShape.h"

#include <new>

namespace BriscaPHX2D {

xColliderTable* xColliderTable::Instance()
{
    // A function-local static: made once, guarded, and never destroyed.
    static xColliderTable* const table = new (std::nothrow) xColliderTable();
    return table;
}

xColliderTable::xColliderTable() : m_dimension(7), m_entries(7 * 7)
{
    setCollider(ePrimCircle, ePrimCircle, bscCollideCircleCircle);
    setCollider(ePrimCircle, ePrimBox, bscCollideCircleBox);
    setCollider(ePrimBox, ePrimBox, bscCollideBoxBox);
    setCollider(ePrimCircle, ePrimLineSeg, bscCollideCircleLineSeg);
    setCollider(ePrimBox, ePrimLineSeg, bscCollideBoxLineSeg);
    setCollider(ePrimLineSeg, ePrimLineSeg, bscCollideNothing);
}

void xColliderTable::setCollider(int row, int column, bscCollider collider)
{
    if (row < 0 || column < 0 || row >= m_dimension || column >= m_dimension)
        return;
    // Row-major: box (1) against segment (2) lands at 1 * 7 + 2 = 9.
    m_entries[row * m_dimension + column] = collider;
}

bscCollider xColliderTable::collider(int row, int column) const
{
    // Also catches the ID -1 of shapes without a collider, so collide needs no test for it.
    if (row < 0 || column < 0 || row >= m_dimension || column >= m_dimension)
        return nullptr;
    return m_entries[row * m_dimension + column];
}

void xColliderTable::collide(xShape* first, xShape* second)
{
    if (first == nullptr || second == nullptr)
        return;
    const int t1 = first->getColliderID();
    const int t2 = second->getColliderID();
    if (const bscCollider direct = collider(t1, t2)) {
        direct(first, second);
    } else if (const bscCollider swapped = collider(t2, t1)) {
        // The shapes swap roles, and with them the normals and the order the owners hear in.
        swapped(second, first);
    }
}

}  // namespace BriscaPHX2D
