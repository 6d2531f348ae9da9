// Shapes: registration with the collision context, descriptors, categories and bounding boxes.
#include "xShape.h"

#include "bscWorldAccess.h"
#include "xCollisionCategory.h"
#include "xCollisionContext.h"
#include "xMaterial.h"
#include "xPrimitive.h"

#include <atomic>
#include <cmath>
#include <new>

namespace BriscaPHX2D {

namespace {
// Serials start at 1 and rise by one per constructed shape. Relaxed order is enough because just
// the uniqueness of the number matters, and the atomic add ensures that across threads.
std::atomic<uint64_t> g_nextShapeSerial{1};
}  // namespace

xShape::xShape()
    : m_mainBody(nullptr),
      m_queried(0),
      m_category(nullptr),
      m_csPos{0, 0, -1, -1},
      m_csLevel(-1),
      m_serial(g_nextShapeSerial.fetch_add(1, std::memory_order_relaxed))
{
}

xShape::~xShape()
{
    // A shape that never registered has nothing to leave (and may outlive the world).
    if (!isAddedToCS() && !isActive())
        return;
    if (!bscWorldMayChange())
        return;
    if (xCollisionContext* const collision = bscWorldCollisionContext())
        collision->removeShape(this);
    // Inside a destructor this call runs xShape's own version, not a derived override. It returns
    // at once if the shape is no longer active.
    deactivate();
}

void xShape::initialize()
{
    xParagon::initialize();
    if (!bscWorldMayChange())
        return;
    if (xCollisionContext* const collision = bscWorldCollisionContext())
        collision->addShape(this);
}

void xShape::activate()
{
    if (isActive())
        return;
    xCollisionContext* const collision = bscWorldCollisionContext();
    // Without a context the active flag stays clear, so a later call can still activate the shape.
    if (collision == nullptr)
        return;
    setActive();
    collision->addToActive(this);
    xParagon::activate();
}

void xShape::deactivate()
{
    if (!isActive())
        return;
    // Cleared before the calls below, so a nested deactivate returns at its guard. Unlike
    // activation, this goes through even without a context.
    clearActive();
    if (xCollisionContext* const collision = bscWorldCollisionContext())
        collision->removeFromActive(this);
    xParagon::deactivate();
}

void xShape::notifyMoved(const Vec3& from, const Vec3& to)
{
    if (xCollisionContext* const collision = bscWorldCollisionContext())
        collision->moveShape(this, from, to);
    xParagon::notifyMoved(from, to);
}

void xShape::render() {}
int xShape::getColliderID() { return -1; }

void xShape::setBody(xBody* body)
{
    // Each descendant that is a shape passes the body on to its own descendants in turn; one that
    // is not a shape gets no call from here.
    for (xParagon* c = getFirstDescendant(); c != nullptr; c = c->getNextDescendant()) {
        if (xShape* const s = dynamic_cast<xShape*>(c))
            s->setBody(body);
    }
    m_mainBody = body;
}

void xShape::setCollisionCategory(const std::string& name)
{
    m_category = xCategoryDispatcher::Instance()->findCategoryByName(name);
}

void xShape::updateReachBox()
{
    // The margin grows with the coordinates: a box from (100, 50) to (102, 52) sums to 304, so
    // each side moves out by 0.0304 + 0.000001. The constant keeps the margin above zero for a box
    // at the origin. The result is a snapshot and does not follow later moves.
    const Box2 b = getAbsBoundingBox();
    // Far above the rounding of any collider's arithmetic at these coordinates, and still tight.
    const float reach =
        1e-4f * (std::fabs(b.vMin.x) + std::fabs(b.vMin.y) + std::fabs(b.vMax.x) + std::fabs(b.vMax.y)) + 1e-6f;
    m_reachBox = Box2(b.vMin.x - reach, b.vMin.y - reach, b.vMax.x + reach, b.vMax.y + reach);
}

void xShape::setCSPos(const int position[4], int level)
{
    for (int i = 0; i < 4; ++i)
        m_csPos[i] = position[i];
    m_csLevel = level;
}

void xShape::getCSPos(int position[4], int& level) const
{
    for (int i = 0; i < 4; ++i)
        position[i] = m_csPos[i];
    level = m_csLevel;
}

xPrimitiveShape::xPrimitiveShape() : m_envelope(nullptr), m_material(xMaterialDispatcher::Instance()->defaultMaterial())
{
    m_isPrimitiveShape = true;
}

xPrimitiveShape::~xPrimitiveShape()
{
    delete m_envelope;  // through its virtual destructor: freed by the side that made it
    m_envelope = nullptr;
}

// A ratio of 1 lets the solver accept the whole move on its first try.
float xPrimitiveShape::getTunnelingFreeMoveRatio(const Vec3&, const Vec3&) { return 1.0f; }

Box2 xPrimitiveShape::getAbsBoundingBox()
{
    if (m_envelope == nullptr)
        return g_b2Empty;
    // The envelope's box is local, so the result follows the shape's current absolute transform.
    return bscTransformBox2Mtx23(absTransform(), m_envelope->getBoundingBox());
}

int xPrimitiveShape::getColliderID() { return m_envelope != nullptr ? m_envelope->getType() : -1; }

xShapeDesc::xShapeDesc() : m_category("default"), m_placement(g_v3Zero) {}
xShapeDesc::~xShapeDesc() = default;

xPrimitiveShapeDesc::xPrimitiveShapeDesc()
    : m_envelope(nullptr), m_material(xMaterialDispatcher::Instance()->defaultMaterial())
{
}
xPrimitiveShapeDesc::~xPrimitiveShapeDesc() = default;

// Returns null when the allocation fails. The descriptor's placement is not applied here, and the
// shape joins the collision context only through initialize().
xShape* xPrimitiveShapeDesc::createShape()
{
    xPrimitiveShape* const shape = new (std::nothrow) xPrimitiveShape();
    if (shape == nullptr)
        return nullptr;
    shape->setCollisionCategory(m_category);
    shape->setEnvelope(m_envelope);
    shape->setMaterial(m_material);
    return shape;
}

}  // namespace BriscaPHX2D
