// Common base of bodies and shapes: a place in a tree of physical objects.
//
// A paragon has an ascendant, a list of descendants, a placement relative to its ascendant, a
// word of state flags and an owning entity. Absolute placements are always derived from the
// ascendants, and attaching, detaching and destroying keep them unchanged, so a body's shapes
// follow it and stay put on screen when it goes. Moves travel down the tree as notifyMoved calls.
// A paragon owns nothing: its descendants and its owner are references.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

#include <cstdint>

namespace BriscaPHX2D {

class xEntity;

class BSC_API xParagon {
public:
    enum Flag : uint32_t {
        kActive = 1u << 0,          // takes part in the step
        kGravity = 1u << 1,         // gravity acts on the body
        kGroupActivated = 1u << 2,  // reached by activation during the current step
        kTested = 1u << 3,          // kept for callers; the library never reads it
        kInitialized = 1u << 4,     // set by initialize(); only such children get move notifications
        kAddedToCS = 1u << 5,       // the shape is in the broad phase
        kFluidForces = 1u << 6,     // exempt from gravity for the next sub-step
        kInIsland = 1u << 7,        // taken into an island of the step under way
    };

    // A root at the zero placement, flags clear, no owner.
    xParagon();
    xParagon(const xParagon&) = default;
    xParagon& operator=(const xParagon&) = default;

    // Detaches from the parent and turns every child into a root, keeping all absolute
    // placements. Children are never deleted here.
    virtual ~xParagon();
    virtual void initialize();
    virtual void activate();
    virtual void deactivate();
    // The smallest ratio of the move from -> to that the initialised descendants allow (1 = all).
    virtual float getTunnelingFreeMoveRatio(const Vec3& from, const Vec3& to);
    // from and to are this object's old and new absolute placements.
    virtual void notifyMoved(const Vec3& from, const Vec3& to);
    virtual void setAscendant(xParagon* parent);
    virtual xParagon* getAscendant() const;
    virtual xParagon* getFirstDescendant() const;
    virtual xParagon* getLastDescendant();
    virtual xParagon* getNextDescendant() const;
    virtual xParagon* getPreviousDescendant();
    virtual void setRelPlacement(const Vec3& placement);
    virtual Vec3 getRelPlacement();
    virtual void setAbsPlacement(const Vec3& placement);
    virtual Vec3 absPlacement();
    // The absolute placement as a transform. Remembered with the placement it was made from, so
    // the sine and cosine are taken once for as long as the placement stays the same.
    Mtx23 absTransform();

    void setOwner(xEntity* e) { m_owner = e; }
    xEntity* getOwner() const { return m_owner; }

    void setGravity() { m_flags |= kGravity; }
    void clearGravity() { m_flags &= ~uint32_t(kGravity); }
    bool isGravity() const { return (m_flags & kGravity) != 0; }
    void setGroupActivated() { m_flags |= kGroupActivated; }
    void clearGroupActivated() { m_flags &= ~uint32_t(kGroupActivated); }
    bool isGroupActivated() const { return (m_flags & kGroupActivated) != 0; }
    void setTested() { m_flags |= kTested; }
    void clearTested() { m_flags &= ~uint32_t(kTested); }
    bool isTested() const { return (m_flags & kTested) != 0; }
    void setActive() { m_flags |= kActive; }
    void clearActive() { m_flags &= ~uint32_t(kActive); }
    bool isActive() const { return (m_flags & kActive) != 0; }
    void setAddedToCS() { m_flags |= kAddedToCS; }
    void clearAddedToCS() { m_flags &= ~uint32_t(kAddedToCS); }
    bool isAddedToCS() const { return (m_flags & kAddedToCS) != 0; }
    void setFluidForces() { m_flags |= kFluidForces; }
    void clearFluidForces() { m_flags &= ~uint32_t(kFluidForces); }
    bool isFluidForces() const { return (m_flags & kFluidForces) != 0; }
    void setInIsland() { m_flags |= kInIsland; }
    void clearInIsland() { m_flags &= ~uint32_t(kInIsland); }
    bool isInIsland() const { return (m_flags & kInIsland) != 0; }
    // The whole flag word (the initialized bit has no accessor of its own).
    uint32_t flags() const { return m_flags; }

    // Deletes the whole subtree, children first, then this object.
    void destroyHierarchy();
    // The same, but only children with this object's owner go; the others become roots.
    void destroyCompleteHierarchy();

protected:
    bool isInitialized() const { return (m_flags & kInitialized) != 0; }

    xParagon* m_ascendant;
    xParagon* m_firstDescendant;
    xParagon* m_nextSibling;
    Vec3 m_relPlacement;  // in the parent's frame; the absolute placement for a root
    uint32_t m_flags;
    xEntity* m_owner;

private:
    void unlinkFromParent();

    // Results remembered with their exact inputs (compared bit for bit), so a repeated question
    // gives the very same answer without the trigonometry; nothing needs invalidating.
    struct PlacementMemo {
        bool valid = false;
        Vec3 parentAbs;
        Vec3 rel;
        Vec3 abs;
    };
    struct TransformMemo {
        bool valid = false;
        Vec3 placement;
        Mtx23 transform;
    };
    PlacementMemo m_absMemo;
    TransformMemo m_transformMemo;
};

// a ∘ r: the placement r given in the frame of a, expressed in a's parent frame.
BSC_API Vec3 bscComposePlacement(const Vec3& a, const Vec3& r);
// The inverse: the absolute placement p expressed in the frame of a.
BSC_API Vec3 bscInversePlacement(const Vec3& a, const Vec3& p);

}  // namespace BriscaPHX2D
