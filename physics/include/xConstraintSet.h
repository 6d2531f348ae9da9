// Constraints between two bodies: persistent joints and the contacts of one step alike.
//
// A constraint set links itself into the joint chains of its two bodies (a body holds the first
// set; each set continues the chain through its link for that body) and, when the solver asks,
// writes its rows into the equation stream. A null destination body means the world.
// xConstraintLimit turns an angular or linear limit and a motor into rows.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

#include <cstdint>

namespace BriscaPHX2D {

class xBody;
class xEntity;
class xEquationStream;
class xBodyStream;
class xVector;

class BSC_API xConstraintSet {
public:
    enum Flag : uint32_t {
        kClosed = 1u << 0,  // taken into an island during the current step
        kEnabled = 1u << 1,
    };

    // Bodies, links, flags and owner cleared; placements unset; the release force is not set.
    xConstraintSet();
    xConstraintSet(const xConstraintSet&) = default;
    xConstraintSet& operator=(const xConstraintSet&) = default;

    virtual ~xConstraintSet();
    virtual void setJointPlacement(const Vec3& inSrc, const Vec3& inDst);
    virtual void jointPlacement(Vec3& inSrc, Vec3& inDst);
    // Writes the set's rows at the stream's current row; returns how many.
    virtual int formEquations(xEquationStream& eq, xBodyStream& bodies, float h);
    // Most rows one formEquations call can write.
    virtual int getMaxDOF();
    virtual int getNUE() = 0;
    virtual void render();
    virtual void storeSolutions(xVector& solutions, int firstRow);
    virtual void restoreSolutions(xVector& solutions, int firstRow);

    bool isEnabled() const { return (m_flags & kEnabled) != 0; }
    void setEnabled(bool enabled) { m_flags = enabled ? (m_flags | kEnabled) : (m_flags & ~uint32_t(kEnabled)); }
    bool isClosedSet() const { return (m_flags & kClosed) != 0; }
    void setClosedFlag() { m_flags |= kClosed; }
    void clearClosedFlag() { m_flags &= ~uint32_t(kClosed); }
    uint32_t flags() const { return m_flags; }

    xBody* bodySrc() const { return m_bodySrc; }
    xBody* bodyDst() const { return m_bodyDst; }
    xEntity* entityOwner() const { return m_owner; }
    float getReleaseForce() const { return m_releaseForce; }
    void setReleaseForce(float force) { m_releaseForce = force; }
    Vec3 placementInSrc() const { return m_placementInSrc; }
    Vec3 placementInDst() const { return m_placementInDst; }

    // Pushes the set at the front of each non-null body's chain, then stores both bodies.
    void attach(xBody* src, xBody* dst);
    // Takes the set out of both chains and clears the enabled bit; the set is not deleted.
    void release();
    // Stores the owner, re-attaches to the bodies, stores the world placement in each body's frame
    // (in world coordinates without a destination body) and enables the set.
    void initialize(xEntity* owner, xBody* src, xBody* dst, const Vec3& worldPlacement);
    // The next or previous set in that body's chain; null when this set is not on that chain.
    xConstraintSet* getNextInBody(xBody* body) const;
    xConstraintSet* getPrevInBody(xBody* body) const;

protected:
    // Takes the set out of one body's chain; next is the set's own link for that body.
    void unlinkFromChain(xBody* body, xConstraintSet* next);
    // Sets this set's link for that body.
    void setNextInBody(xBody* body, xConstraintSet* next);

    xBody* m_bodySrc;
    xConstraintSet* m_nextInSrc;
    xBody* m_bodyDst;  // null: the world
    xConstraintSet* m_nextInDst;
    uint32_t m_flags;
    float m_releaseForce;  // stored only; nothing compares against it
    xEntity* m_owner;      // may be null
    Vec3 m_placementInSrc;
    Vec3 m_placementInDst;  // world coordinates without a destination body
};

// Filled by the caller; createJoint allocates a joint the caller owns, releases and deletes.
class BSC_API xJointDesc {
public:
    xJointDesc();
    xJointDesc(const xJointDesc&) = default;
    xJointDesc& operator=(const xJointDesc&) = default;
    virtual ~xJointDesc();
    virtual xConstraintSet* createJoint() = 0;

    xBody* bodySrc;
    xBody* bodyDst;  // null: the world
    xEntity* owner;
    Vec3 placement;  // the joint's position and angle in world coordinates
    float releaseForce;
};

// An angular or linear limit and a motor, written as up to two rows.
class BSC_API xConstraintLimit {
public:
    xConstraintLimit();
    xConstraintLimit(const xConstraintLimit&) = default;
    xConstraintLimit& operator=(const xConstraintLimit&) = default;
    ~xConstraintLimit() = default;

    void setMotorForce(float force) { motorForce = force; }
    void setVelocity(float v) { velocity = v; }
    void setMotorAngPos(float angle) { motorPosition = angle; }
    void setMotorLinPos(float position) { motorPosition = position; }

    // Rows for the relative rotation of the two bodies from `row` on; advances `row` past them.
    // angle is the source body's absolute angle.
    void angEquLimit(xEquationStream& eq, xBody* src, xBody* dst, float angle, int& row, float h);
    void linEquLimit(xEquationStream& eq, xBody* src, xBody* dst, const Vec2& axis, float position, int& row, float h);

    float lowLimit;  // radians or world units
    float highLimit;
    float limitRelaxation;
    float errorReduction;  // fraction of an error corrected per second of step
    float motorForce;      // 0 or less: motor off
    float velocity;        // motor target velocity
    float motorPosition;   // -1e38: no position target

private:
    bool areAngularLimitsValid() const;
};

}  // namespace BriscaPHX2D
