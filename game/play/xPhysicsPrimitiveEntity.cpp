/*
 * Builds, bounces and draws an entity made of one circle, box or line segment. notifyCreated turns
 * the descriptor into an envelope and an outline, wraps the envelope in a shape and, for a dynamic
 * entity, ties the shape to a new body. Draw queues the overlay with the stored priority, and
 * DrawOverlay later reads the envelope and the current placement to paint the image or the
 * outline. The outline stays in the shape's own frame, so it is never rebuilt when the entity
 * moves.
 */
#include "game/play/xPhysicsPrimitiveEntity.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "xBody.h"
#include "xConfigurator.h"
#include "xMaterial.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
constexpr Quor::Color kRestingGrey{120, 120, 120, 255};

// The casts cut off the fraction, so 10.9 is drawn at 10.
void DrawLineBetween(Quor::Graphics* g, const Vec2& a, const Vec2& b)
{
    g->DrawLine(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
}
}  // namespace

xMaterial* MaterialOrDefault(const std::string& name)
{
    xMaterialDispatcher* materials = xMaterialDispatcher::Instance();
    xMaterial* material = materials->obtainMaterialByName(name);
    return material != nullptr ? material : materials->defaultMaterial();
}

// The envelope passes to the shape, so a caller hands over a fresh one and must not delete it. The
// caller still has to set placement, category and any body.
xShape* MakeEntityShape(xEntity* owner, xPrimitive* envelope, const std::string& material)
{
    xPrimitiveShapeDesc desc;
    desc.setEnvelope(envelope);
    desc.setMaterial(MaterialOrDefault(material));
    xShape* shape = desc.createShape();
    shape->setOwner(owner);
    shape->initialize();
    return shape;
}

xEntity* xPhysicsPrimitiveEntityDesc::createEntity() { return new xPhysicsPrimitiveEntity(); }

xPhysicsPrimitiveEntity::~xPhysicsPrimitiveEntity()
{
    delete mBody;
    mBody = nullptr;
    delete mShape;
    mShape = nullptr;
}

// Meant to run once per entity: a second call would overwrite mShape and mBody without deleting
// the old ones.
void xPhysicsPrimitiveEntity::notifyCreated(xEntityDesc* descriptor)
{
    auto* d = dynamic_cast<xPhysicsPrimitiveEntityDesc*>(descriptor);
    if (d == nullptr)
        return;

    xPrimitive* envelope = nullptr;
    mOutline.clear();
    switch (d->shapeKind) {
    case xPhysicsPrimitiveEntityDesc::Circle: {
        const float r = d->size.x;
        envelope = new xPrimitiveCircle(r);
        // A decagon with ten spokes reaching in to 0.6 r, so the turning shows.
        for (int k = 0; k < 10; ++k) {
            const float a = bscDegToRad(36.0f * static_cast<float>(k));
            const Vec2 rim(r * std::cos(a), r * std::sin(a));
            const Vec2 inner(0.6f * r * std::cos(a), 0.6f * r * std::sin(a));
            // Going rim, inner, rim draws each spoke in and back out, so the next line starts on
            // the rim and follows the decagon's edge. With r = 10 and k = 1 the rim point is about
            // (8.1, 5.9) and the inner one (4.9, 3.5). Ten rounds give 30 points.
            mOutline.push_back(rim);
            mOutline.push_back(inner);
            mOutline.push_back(rim);
        }
        break;
    }
    case xPhysicsPrimitiveEntityDesc::Box: {
        const float w = d->size.x, h = d->size.y;
        envelope = new xPrimitiveBox(w, h);
        // Four corners around the centre; the side from the last back to the first is added when
        // drawing.
        mOutline = {Vec2(-w / 2, -h / 2), Vec2(w / 2, -h / 2), Vec2(w / 2, h / 2), Vec2(-w / 2, h / 2)};
        break;
    }
    case xPhysicsPrimitiveEntityDesc::LineSegment:
        envelope = new xPrimitiveLineSeg(d->segmentStart, d->segmentEnd);
        mOutline = {d->segmentStart, d->segmentEnd};
        break;
    // Leaves before a shape exists, so mShape stays null and DrawOverlay paints nothing.
    default:
        return;  // creators only pass the three kinds
    }

    mShape = MakeEntityShape(this, envelope, d->materialName);

    if (d->dynamic != 0) {
        xBody* body = nullptr;
        // Any kind other than Translating gets the body with three degrees of freedom, which can
        // also turn.
        if (d->bodyKind == xPhysicsPrimitiveEntityDesc::Translating) {
            xBody2DOFDesc bodyDesc;
            bodyDesc.mass = d->mass;
            // The envelope's inertia is taken per unit of mass and scaled here: a value of 50 with
            // mass 1000 gives 50000.
            bodyDesc.inertia = envelope->inertia() * d->mass;
            body = bodyDesc.createBody();
        } else {
            xBody3DOFDesc bodyDesc;
            bodyDesc.mass = d->mass;
            bodyDesc.inertia = envelope->inertia() * d->mass;
            body = bodyDesc.createBody();
        }
        body->setOwner(this);
        body->initialize();
        mShape->setBody(body);
        mShape->setAscendant(body);
        mBody = body;
        // With a body, the placement goes to the body, which is also where absPlacement reads it;
        // a static entity uses its shape for both.
        body->setAbsPlacement(d->placement);
        body->setRestDelay(d->restDelay);
        if (!d->categoryName.empty())
            mShape->setCollisionCategory(d->categoryName);
    } else {
        mShape->setAbsPlacement(d->placement);
        mShape->setCollisionCategory(d->categoryName);
    }

    mImage = d->image;
    mBounceFactor = d->bounceFactor;
    mDrawOutline = d->outline != 0;
    mOverlayPriority = d->overlayPriority;
}

// The default factor of -1 turns the bumper off. With a factor of 5 and a normal of (0, 1), the
// other body's velocity is set to (0, 5). A shape without a main body is left alone.
bool xPhysicsPrimitiveEntity::notifyCollision(xShape*, xShape* other, const Vec2&, float, const Vec2& normal)
{
    if (mBounceFactor > 0.0f && other != nullptr) {
        if (xBody* b = other->getMainBody()) {
            b->addForce(normal * 10.0f);
            b->setVelocity(normal * mBounceFactor);
        }
    }
    return true;
}

void xPhysicsPrimitiveEntity::Draw(Quor::Graphics*) { QueueOverlay(mOverlayPriority); }

void xPhysicsPrimitiveEntity::DrawOverlay(Quor::Graphics* g)
{
    // The cast also yields null for a null mShape, which covers an entity whose creation stopped
    // early.
    auto* prim = dynamic_cast<xPrimitiveShape*>(mShape);
    if (prim == nullptr || prim->getEnvelope() == nullptr)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    const Vec3 p = absPlacement();
    // Maps points from the shape's frame to the world: at placement (100, 50) with angle 0, the
    // corner (-10, -5) of a 20 by 10 box lands on (90, 45).
    const Mtx23 m = bscVec3ToMtx23(p);

    xPrimitive* envelope = prim->getEnvelope();
    Vec2 half(0.0f, 0.0f);
    if (auto* circle = dynamic_cast<xPrimitiveCircle*>(envelope)) {
        half = Vec2(circle->radius, circle->radius);
    } else if (auto* box = dynamic_cast<xPrimitiveBox*>(envelope)) {
        half = Vec2(box->width / 2, box->height / 2);
    } else if (auto* seg = dynamic_cast<xPrimitiveLineSeg*>(envelope)) {
        // A segment is drawn as a line here and returns, so neither its image nor the outline
        // switch has any effect.
        DrawLineBetween(g, m * seg->a, m * seg->b);
        return;
    }

    if (mImage != nullptr) {
        g->SetLinearBlend(true);
        // A static entity has no body and therefore keeps the white tint.
        if (xConfigurator::Instance()->showRestingBodies && mBody != nullptr && !mBody->isActive())
            g->SetColor(kRestingGrey);
        // The half size comes from the envelope, not from the image, so the picture should have
        // the size of the shape.
        g->DrawImageRotatedF(mImage, p.x - half.x, p.y - half.y, -p.angle);
        return;
    }
    // The size test also protects front() and back() below, which need a point to exist.
    if (!mDrawOutline || mOutline.size() < 2)
        return;
    for (size_t i = 0; i + 1 < mOutline.size(); ++i)
        DrawLineBetween(g, m * mOutline[i], m * mOutline[i + 1]);
    // Closes the outline: a box's four points give three lines in the loop, and this is the
    // fourth.
    DrawLineBetween(g, m * mOutline.front(), m * mOutline.back());
}
