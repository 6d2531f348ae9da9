/*
 * Maintains a tree of placed nodes, each holding a position and angle relative to its parent, with
 * children in a singly linked list. Absolute placements are composed from the root down and
 * remembered until an input changes. For a root the relative placement is the absolute one, and
 * linking and unlinking convert between the two so that a node stays where it is in the world.
 * Moves, activation and tunnelling queries are passed from parent to children.
 */
#include "xParagon.h"

#include <cstring>

namespace BriscaPHX2D {

namespace {
// Compares bits, not values: a NaN matches itself, so it does not defeat the memo, while 0 and -0
// count as different.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

// Applies r within the frame of a. With a at (10, 5) and angle 0, r = (1, 2, 0.5) gives (11, 7,
// 0.5).
Vec3 bscComposePlacement(const Vec3& a, const Vec3& r)
{
    return Vec3(bscVec3ToMtx23(a) * Vec2(r.x, r.y), a.angle + r.angle);
}

// Undoes bscComposePlacement: given the absolute p, it returns the placement relative to a.
Vec3 bscInversePlacement(const Vec3& a, const Vec3& p)
{
    return Vec3(bscTransReversePosMtx23(bscVec3ToMtx23(a), Vec2(p.x, p.y)), p.angle - a.angle);
}

xParagon::xParagon()
    : m_ascendant(nullptr),
      m_firstDescendant(nullptr),
      m_nextSibling(nullptr),
      m_relPlacement(g_v3Zero),
      m_flags(0),
      m_owner(nullptr)
{
}

// Children are not deleted but become roots at their present absolute placement. Unlinking comes
// first, as it turns this node's own placement into the absolute one they are composed with.
xParagon::~xParagon()
{
    unlinkFromParent();
    const Vec3 abs = m_relPlacement;  // a root now: this is the absolute placement
    xParagon* child = m_firstDescendant;
    while (child != nullptr) {
        xParagon* const next = child->m_nextSibling;
        child->m_relPlacement = bscComposePlacement(abs, child->m_relPlacement);
        child->m_ascendant = nullptr;
        child->m_nextSibling = nullptr;
        child = next;
    }
    m_firstDescendant = nullptr;
}

void xParagon::initialize() { m_flags |= kInitialized; }

void xParagon::activate()
{
    for (xParagon* c = m_firstDescendant; c != nullptr; c = c->m_nextSibling)
        c->activate();
}

void xParagon::deactivate()
{
    for (xParagon* c = m_firstDescendant; c != nullptr; c = c->m_nextSibling)
        c->deactivate();
}

// The smallest answer among the initialized children wins: 0.7 and 0.4 give 0.4. With no such
// child the full move, 1, is allowed.
float xParagon::getTunnelingFreeMoveRatio(const Vec3& from, const Vec3& to)
{
    float ratio = 1.0f;
    for (xParagon* c = m_firstDescendant; c != nullptr; c = c->m_nextSibling) {
        if (!c->isInitialized())
            continue;
        // Added component by component, not composed: the children answer for a shifted move.
        const float r = c->getTunnelingFreeMoveRatio(from + c->m_relPlacement, to + c->m_relPlacement);
        if (r < ratio)
            ratio = r;
    }
    return ratio;
}

// An uninitialized child is skipped together with everything below it.
void xParagon::notifyMoved(const Vec3& from, const Vec3& to)
{
    for (xParagon* c = m_firstDescendant; c != nullptr; c = c->m_nextSibling) {
        if (!c->isInitialized())
            continue;
        c->notifyMoved(bscComposePlacement(from, c->m_relPlacement), bscComposePlacement(to, c->m_relPlacement));
    }
}

void xParagon::unlinkFromParent()
{
    xParagon* const parent = m_ascendant;
    if (parent == nullptr)
        return;
    // Must run while the parent link still stands, since the parent's placement is needed to make
    // this one absolute.
    m_relPlacement = bscComposePlacement(parent->absPlacement(), m_relPlacement);
    if (parent->m_firstDescendant == this) {
        parent->m_firstDescendant = m_nextSibling;
    } else {
        for (xParagon* c = parent->m_firstDescendant; c != nullptr; c = c->m_nextSibling) {
            if (c->m_nextSibling == this) {
                c->m_nextSibling = m_nextSibling;
                break;
            }
        }
    }
    m_ascendant = nullptr;
    m_nextSibling = nullptr;
}

// Unlinking leaves an absolute placement, which is then made relative to the new parent: a node at
// x = 11 under an unrotated parent at x = 10 gets 1. New children go to the front of the list, so
// the last one is the longest attached.
void xParagon::setAscendant(xParagon* parent)
{
    unlinkFromParent();
    if (parent == nullptr)
        return;
    m_nextSibling = parent->m_firstDescendant;
    parent->m_firstDescendant = this;
    m_ascendant = parent;
    m_relPlacement = bscInversePlacement(parent->absPlacement(), m_relPlacement);
    if (parent->isActive())
        activate();
}

xParagon* xParagon::getAscendant() const { return m_ascendant; }
xParagon* xParagon::getFirstDescendant() const { return m_firstDescendant; }
xParagon* xParagon::getNextDescendant() const { return m_nextSibling; }

xParagon* xParagon::getLastDescendant()
{
    xParagon* c = m_firstDescendant;
    while (c != nullptr && c->m_nextSibling != nullptr)
        c = c->m_nextSibling;
    return c;
}

xParagon* xParagon::getPreviousDescendant()
{
    if (m_ascendant == nullptr)
        return nullptr;
    // The list has no back links, so this searches from the front; the first child matches nothing
    // and gets null.
    for (xParagon* c = m_ascendant->m_firstDescendant; c != nullptr; c = c->m_nextSibling) {
        if (c->m_nextSibling == this)
            return c;
    }
    return nullptr;
}

void xParagon::setRelPlacement(const Vec3& placement)
{
    const Vec3 parentAbs = m_ascendant != nullptr ? m_ascendant->absPlacement() : g_v3Zero;
    const Vec3 from = bscComposePlacement(parentAbs, m_relPlacement);
    // Stored before the notification, so a handler that asks for absPlacement() sees the new
    // place.
    m_relPlacement = placement;
    const Vec3 to = bscComposePlacement(parentAbs, placement);
    if (isInitialized())
        notifyMoved(from, to);
}

Vec3 xParagon::getRelPlacement() { return m_relPlacement; }

void xParagon::setAbsPlacement(const Vec3& placement)
{
    if (m_ascendant == nullptr) {
        setRelPlacement(placement);
        return;
    }
    setRelPlacement(bscInversePlacement(m_ascendant->absPlacement(), placement));
}

// Walks up to the root on every call, so a moved ancestor is noticed without any invalidation. The
// memo saves only the composing, and is reused when both the parent's placement and the relative
// one are unchanged.
Vec3 xParagon::absPlacement()
{
    if (m_ascendant == nullptr)
        return m_relPlacement;
    const Vec3 parentAbs = m_ascendant->absPlacement();
    PlacementMemo& memo = m_absMemo;
    if (memo.valid && sameBits(memo.parentAbs, parentAbs) && sameBits(memo.rel, m_relPlacement))
        return memo.abs;
    // The parent's transform is what bscComposePlacement would build from parentAbs.
    const Mtx23 parentTransform = m_ascendant->absTransform();
    memo.abs = Vec3(parentTransform * Vec2(m_relPlacement.x, m_relPlacement.y), parentAbs.angle + m_relPlacement.angle);
    memo.parentAbs = parentAbs;
    memo.rel = m_relPlacement;
    memo.valid = true;
    return memo.abs;
}

Mtx23 xParagon::absTransform()
{
    const Vec3 placement = absPlacement();
    TransformMemo& memo = m_transformMemo;
    if (!memo.valid || !sameBits(memo.placement, placement)) {
        memo.transform = bscVec3ToMtx23(placement);
        memo.placement = placement;
        memo.valid = true;
    }
    return memo.transform;
}

// Deletes the subtree from the leaves up, so nodes must come from new. The next sibling is read
// first because a deleted child unlinks itself.
void xParagon::destroyHierarchy()
{
    xParagon* c = m_firstDescendant;
    while (c != nullptr) {
        xParagon* const next = c->m_nextSibling;
        c->destroyHierarchy();
        c = next;
    }
    delete this;
}

void xParagon::destroyCompleteHierarchy()
{
    xParagon* c = m_firstDescendant;
    while (c != nullptr) {
        xParagon* const next = c->m_nextSibling;
        // Children of another owner are spared; the destructor then leaves them as roots where
        // they stand.
        if (c->m_owner == m_owner)
            c->destroyCompleteHierarchy();
        c = next;
    }
    delete this;
}

}  // namespace BriscaPHX2D
