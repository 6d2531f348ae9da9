#include "xCollisionContext.h"

#include "bscWorldAccess.h"
#include "xBody.h"
#include "xColliderTable.h"
#include "xNeighbourGrid.h"
#include "xCollisionCategory.h"
#include "xEntity.h"
#include "xPhysicsContext.h"
#include "xQuadTree.h"
#include "xShape.h"

#include <new>

namespace BriscaPHX2D {

xCollisionContext::xCollisionContext()
    : m_useClassificationSpace(true),
      m_generating(false),
      m_collisionSpace(nullptr),
      m_quadTree(new (std::nothrow) xQuadTree()),
      m_grid(new (std::nothrow) xNeighbourGrid()),
      m_gridCurrent(false)
{
    m_collisionSpace = m_quadTree;
}

xCollisionContext::~xCollisionContext()
{
    delete m_collisionSpace;
    delete m_grid;
}

void xCollisionContext::addShape(xShape* shape)
{
    if (shape == nullptr || shape->isAddedToCS())
        return;
    m_shapes.append(shape);
    if (m_collisionSpace != nullptr)
        m_collisionSpace->insertToCS(shape);
    shape->setAddedToCS();
    shape->updateReachBox();
    m_gridCurrent = false;
}

void xCollisionContext::removeShape(xShape* shape)
{
    if (shape == nullptr || !shape->isAddedToCS())
        return;
    m_shapes.remove(shape);
    if (m_collisionSpace != nullptr)
        m_collisionSpace->removeFromCS(shape);
    shape->clearAddedToCS();
    m_gridCurrent = false;
}

void xCollisionContext::moveShape(xShape* shape, const Vec3&, const Vec3&)
{
    if (shape != nullptr && m_collisionSpace != nullptr)
        m_collisionSpace->moveInsideCS(shape);
    // Generation refreshes every box when it starts; a shape moved by a handler meanwhile is
    // measured again at once.
    if (shape != nullptr && m_generating) {
        shape->updateReachBox();
        m_gridCurrent = false;  // the rest of this generation asks the tree
    }
}

bool xCollisionContext::isInActive(xShape* shape) const { return m_activeShapes.contains(shape); }

void xCollisionContext::addToActive(xShape* shape)
{
    if (shape != nullptr && !m_activeShapes.contains(shape))
        m_activeShapes.append(shape);
}

void xCollisionContext::removeFromActive(xShape* shape)
{
    const int i = shape != nullptr ? m_activeShapes.findIndex(shape) : -1;
    if (i < 0)
        return;
    // Generation walks the list by index: leave a hole that is dropped when it ends.
    if (m_generating) {
        m_activeShapes[i] = nullptr;
    } else {
        m_activeShapes.remove(i, 1);
    }
}

void xCollisionContext::generateContacts()
{
    m_generating = true;
    xCategoryDispatcher* const categories = xCategoryDispatcher::Instance();
    xColliderTable* const colliders = xColliderTable::Instance();

    for (int i = 0; i < m_shapes.size(); ++i)
        m_shapes[i]->updateReachBox();
    if (m_useClassificationSpace && m_collisionSpace != nullptr) {
        // The grid lists only the neighbours whose boxes meet, which are all the pairs below that
        // can reach a collider, in the order the tree gives.
        m_gridCurrent = m_grid != nullptr && m_collisionSpace == m_quadTree && m_quadTree->ranksExact();
        if (m_gridCurrent)
            m_grid->rebuild(m_shapes);
        // The count is read anew each round: shapes woken by a notification are processed too.
        for (int i = 0; i < m_activeShapes.size(); ++i) {
            xShape* const s = m_activeShapes[i];
            if (s == nullptr)
                continue;
            if (m_gridCurrent) {
                m_grid->neighbours(m_neighbours, s, *m_quadTree);
            } else {
                m_collisionSpace->getClosest(m_neighbours, s, false);
            }
            for (int k = 0; k < m_neighbours.size(); ++k) {
                xShape* const n = m_neighbours[k];
                xBody* const body = n->getMainBody();
                // Two active shapes meet twice; the pair is taken once, from its later shape.
                if (body != nullptr && body->isActive() && !(n->serial() < s->serial()))
                    continue;
                // Skips the shape itself, shapes of one body and pairs of static shapes.
                if (body == s->getMainBody())
                    continue;
                m_candidates.append(n);
            }
            for (int k = 0; k < m_candidates.size(); ++k) {
                xShape* const c = m_candidates[k];
                if (c != nullptr && bscReachBoxesMeet(s->reachBox(), c->reachBox()) && !categories->shouldIgnore(s, c))
                    colliders->collide(s, c);
            }
            m_neighbours.clear();
            m_candidates.clear();
        }
    } else {
        for (int i = 0; i < m_activeShapes.size(); ++i) {
            for (int j = i + 1; j < m_activeShapes.size(); ++j) {
                xShape* const a = m_activeShapes[i];
                xShape* const b = m_activeShapes[j];
                if (a == nullptr || b == nullptr)
                    continue;
                if (a->getMainBody() == nullptr && b->getMainBody() == nullptr)
                    continue;
                if (!categories->shouldIgnore(a, b))
                    colliders->collide(a, b);
            }
        }
    }

    int kept = 0;
    for (int i = 0; i < m_activeShapes.size(); ++i) {
        if (m_activeShapes[i] != nullptr)
            m_activeShapes[kept++] = m_activeShapes[i];
    }
    m_activeShapes.resize(kept);
    m_gridCurrent = false;
    m_generating = false;
}

bool xCollisionContext::createTempContact(xShape* a, xShape* b, xMaterial* materialA, xMaterial* materialB,
                                          const Vec2& point, float depth, const Vec2& normal)
{
    if (a == nullptr || b == nullptr)
        return false;
    const xCollisionCategory* const categoryA = a->getCollisionCategory();
    const xCollisionCategory* const categoryB = b->getCollisionCategory();
    // A shape without a category takes part in no contact.
    if (categoryA == nullptr || categoryB == nullptr)
        return false;

    const bool letGo = xCategoryDispatcher::Instance()->shouldLetGoThrough(a, b);
    // The own flags decide who hears; pair entries do not apply here.
    const uint32_t fa = categoryA->categoryFlags();
    const uint32_t fb = categoryB->categoryFlags();
    const uint32_t notify = xCollisionCategory::kNotify;
    const uint32_t through = xCollisionCategory::kLetGoThrough;

    bool vetoed = false;
    xEntity* const ownerA = a->getOwner();
    if (ownerA != nullptr && (fa & notify) != 0 && ((fa & through) != 0 || (fb & through) == 0)) {
        if (!ownerA->notifyCollision(a, b, point, depth, normal))
            vetoed = true;
    }
    xEntity* const ownerB = b->getOwner();
    if (ownerB != nullptr && (fb & notify) != 0 && ((fb & through) != 0 || (fa & through) == 0)) {
        if (!ownerB->notifyCollision(b, a, point, depth, -normal))
            return false;
    }
    if (vetoed || letGo)
        return false;

    xBody* const bodyA = a->getMainBody();
    xBody* const bodyB = b->getMainBody();
    if (bodyA == nullptr && bodyB == nullptr)
        return false;
    xBody* const body = bodyA != nullptr ? bodyA : bodyB;
    xBody* const other = bodyA != nullptr ? bodyB : nullptr;
    const Vec2 n = bodyA != nullptr ? normal : -normal;

    xPhysicsContext* const world = bscWorldPhysicsContext();
    if (world == nullptr)
        return false;
    body->activate();
    if (other != nullptr)
        other->activate();
    world->tempContacts().append(xTempContact(body, other, materialA, materialB, point, n, depth, false));
    return true;
}

}  // namespace BriscaPHX2D
