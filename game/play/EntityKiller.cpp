/*
 * Builds one shape from its descriptor and queues the entity behind a touching shape for removal.
 * The creator has to set mOwner afterwards, since notifyCreated does not.
 */
#include "game/play/EntityKiller.h"

#include "game/play/xPhysicsPrimitiveEntity.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

xEntity* EntityKillerDesc::createEntity() { return new EntityKiller(); }

EntityKiller::~EntityKiller() { delete mKillerShape; }

void EntityKiller::notifyCreated(xEntityDesc* descriptor)
{
    auto* d = dynamic_cast<EntityKillerDesc*>(descriptor);
    if (d == nullptr)
        return;
    // A shape kind other than 0 or 1 leaves the killer without a shape, so it touches nothing.
    xPrimitive* envelope = nullptr;
    if (d->shapeKind == 0)
        envelope = new xPrimitiveCircle(d->size.x);
    else if (d->shapeKind == 1)
        envelope = new xPrimitiveBox(d->size);
    else
        return;
    mKillerShape = MakeEntityShape(this, envelope, "default");
    mKillerShape->setAbsPlacement(d->placement);
    mKillerShape->setCollisionCategory("entity_killer");
}

bool EntityKiller::notifyCollision(xShape*, xShape* other, const Vec2&, float, const Vec2&)
{
    if (mOwner == nullptr)
        return true;
    // Shapes with no entity behind them are skipped.
    if (xVrennEntity* victim = OwnerOf(other))
        QueueRemoval(victim);
    return true;
}
