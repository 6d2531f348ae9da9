// Collision geometry of the physics world.
//
// A shape is a paragon, usually a child of its body, so the body's moves reach it as notifyMoved
// calls. It registers with the collision context when initialised, is in the context's active
// list while active, is re-filed in the broad phase whenever it moves, and leaves both when
// destroyed, which must happen while the SDK exists. xPrimitiveShape takes its geometry from one
// envelope primitive (owned) and its surface from one material (not owned).
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"
#include "xParagon.h"

#include <cstdint>
#include <string>

namespace BriscaPHX2D {

class xBody;
class xCollisionCategory;
class xMaterial;
class xPrimitive;

class BSC_API xShape : public xParagon {
public:
    xShape();
    xShape(const xShape&) = delete;
    xShape& operator=(const xShape&) = delete;

    // Leaves the collision context, deactivates, then detaches as a paragon does.
    ~xShape() override;
    // Registers with the collision context, which files the shape in the broad phase.
    void initialize() override;
    void activate() override;
    void deactivate() override;
    // Re-files the shape in the broad phase, then tells the descendants.
    void notifyMoved(const Vec3& from, const Vec3& to) override;

    virtual void render();
    // Bounding box in world coordinates.
    virtual Box2 getAbsBoundingBox() = 0;
    // Row and column in the collider table; -1 means no collider (contact generation skips it).
    virtual int getColliderID();

    xBody* getMainBody() const { return m_mainBody; }
    // Sets the body of this shape and of every shape among its direct descendants, recursively.
    void setBody(xBody* body);
    // Null for a name that was never registered.
    void setCollisionCategory(const std::string& name);
    xCollisionCategory* getCollisionCategory() const { return m_category; }

    // Where the broad phase filed the shape: an inclusive cell range and its level.
    void setCSPos(const int position[4], int level);
    void getCSPos(int position[4], int& level) const;
    // When the broad phase filed the shape in cell k of its range (k = dx + 2 dy from the range's
    // lowest corner): a count that grows with every filing, so later filings carry larger stamps.
    uint64_t csStamp(int k) const { return m_csStamps[k & 3]; }
    void setCSStamp(int k, uint64_t stamp) { m_csStamps[k & 3] = stamp; }

    // Set while the shape is already in the result of a running broad-phase query.
    bool isQueried() const { return m_queried != 0; }
    void setQueried(bool queried) { m_queried = queried ? 1 : 0; }

    // Creation order, unique in the process. Contact generation orders pairs by it rather than by
    // address, so that runs, and demo replays, find the same contacts in the same order.
    uint64_t serial() const { return m_serial; }

    // Whether this is an xPrimitiveShape (or derived from it), known without a dynamic cast.
    bool isPrimitiveShape() const { return m_isPrimitiveShape; }

    // The absolute bounding box widened by a little more than the colliders' rounding, as of the
    // last updateReachBox (the whole plane before the first). Contact generation skips a pair whose
    // reach boxes do not meet: no collider could report a contact for it.
    const Box2& reachBox() const { return m_reachBox; }
    void updateReachBox();

protected:
    xBody* m_mainBody;  // null for a static shape
    uint8_t m_queried;
    xCollisionCategory* m_category;
    int32_t m_csPos[4];  // min x, min y, max x, max y; (0, 0, -1, -1) when not filed
    int32_t m_csLevel;   // -1 when not filed
    uint64_t m_csStamps[4] = {0, 0, 0, 0};
    uint64_t m_serial;
    bool m_isPrimitiveShape = false;
    Box2 m_reachBox{-3.0e38f, -3.0e38f, 3.0e38f, 3.0e38f};
};

class BSC_API xPrimitiveShape : public xShape {
public:
    // No envelope; the default material.
    xPrimitiveShape();
    // Deletes the envelope, then unregisters as every shape does.
    ~xPrimitiveShape() override;
    // A primitive shape puts no limit on a move: always 1.
    float getTunnelingFreeMoveRatio(const Vec3& from, const Vec3& to) override;
    // The envelope's box transformed by the absolute placement.
    Box2 getAbsBoundingBox() override;
    // The envelope's type; the envelope must be set.
    int getColliderID() override;

    // Replaces the pointer; a previous envelope is not deleted.
    void setEnvelope(xPrimitive* envelope) { m_envelope = envelope; }
    xPrimitive* getEnvelope() const { return m_envelope; }
    void setMaterial(xMaterial* material) { m_material = material; }
    xMaterial* getMaterial() const { return m_material; }

protected:
    xPrimitive* m_envelope;  // owned
    xMaterial* m_material;   // not owned
};

class BSC_API xShapeDesc {
public:
    xShapeDesc();
    virtual ~xShapeDesc();
    // A new shape, without owner or body, not initialised; the placement is not applied.
    virtual xShape* createShape() = 0;

    void setCategory(const std::string& name) { m_category = name; }
    std::string categoryID() const { return m_category; }
    void setPlacement(const Vec3& placement) { m_placement = placement; }
    Vec3 placement() const { return m_placement; }

protected:
    std::string m_category;  // "default"
    Vec3 m_placement;        // zero
};

class BSC_API xPrimitiveShapeDesc : public xShapeDesc {
public:
    xPrimitiveShapeDesc();
    // Leaves the envelope alone: createShape hands it to the shape.
    ~xPrimitiveShapeDesc() override;
    xShape* createShape() override;

    void setEnvelope(xPrimitive* envelope) { m_envelope = envelope; }
    xPrimitive* getEnvelope() const { return m_envelope; }
    void setMaterial(xMaterial* material) { m_material = material; }
    xMaterial* getMaterial() const { return m_material; }

protected:
    xPrimitive* m_envelope;  // null; passes to the shape
    xMaterial* m_material;   // the default material
};

}  // namespace BriscaPHX2D
