// The collision half of the world: registered shapes, the active ones, the broad phase and
// contact generation. Contact generation pairs active shapes with their broad-phase neighbours,
// filters the pairs by category, runs the narrow-phase collider of the two primitive types and
// turns each contact into a temporary contact of the physics context.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xArray.h"

namespace BriscaPHX2D {

class xShape;
class xMaterial;
class xClassificationSpace;
class xQuadTree;
class xNeighbourGrid;

class BSC_API xCollisionContext {
public:
    // Empty lists and a new quad tree as the broad phase.
    xCollisionContext();
    // Deletes the broad phase; the shapes belong to their entities.
    ~xCollisionContext();
    xCollisionContext(const xCollisionContext&) = delete;
    xCollisionContext& operator=(const xCollisionContext&) = delete;

    int shapesCount() const { return m_shapes.size(); }
    int activeShapesCount() const { return m_activeShapes.size(); }
    xClassificationSpace* collisionSpace() const { return m_collisionSpace; }

    // Registers the shape and files it in the broad phase, once.
    void addShape(xShape* shape);
    void removeShape(xShape* shape);
    // Re-files the shape; the placements are not used.
    void moveShape(xShape* shape, const Vec3& from, const Vec3& to);
    bool isInActive(xShape* shape) const;
    void addToActive(xShape* shape);
    // While generating, leaves a null entry that is dropped when generation ends.
    void removeFromActive(xShape* shape);

    // Fills the physics context's temporary contacts for this step.
    void generateContacts();
    // Tells the owners, applies vetoes and let-through, wakes the bodies and stores the contact.
    // The normal points from a towards b. True when a temporary contact was stored.
    bool createTempContact(xShape* a, xShape* b, xMaterial* materialA, xMaterial* materialB, const Vec2& point,
                           float depth, const Vec2& normal);

    bool isGenerating() const { return m_generating; }

private:
    bool m_useClassificationSpace;
    bool m_generating;
    xArray<xShape*> m_shapes;                // registration order
    xArray<xShape*> m_activeShapes;          // may hold nulls while generating
    xClassificationSpace* m_collisionSpace;  // owned
    xQuadTree* m_quadTree;                   // the same object, as the tree it is
    // Finds a shape's neighbours in the tree's order without walking crowded cells; built when a
    // generation starts and used until a shape moves, comes or goes during it.
    xNeighbourGrid* m_grid;  // owned
    bool m_gridCurrent;
    // Work lists of generateContacts, kept to reuse their storage; empty between active shapes.
    xArray<xShape*> m_neighbours;
    xArray<xShape*> m_candidates;
};

}  // namespace BriscaPHX2D
