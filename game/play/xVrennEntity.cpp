/*
 * Joins the widget side and the physics side of a game entity. CreateGameEntity and
 * DestroyGameEntity go through the global SDK pointer, while QueueRemoval hands the entity to the
 * running session for later. Placement calls go to the body first and then the shape, and the
 * remaining helpers get from a shape to its entity or category.
 */
#include "game/play/xVrennEntity.h"

#include "BriscaPhysicsSDK.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/graphics/Graphics.h"
#include "game/play/SessionHost.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/GameServices.h"
#include "xBody.h"
#include "xCollisionCategory.h"
#include "xShape.h"

using namespace BriscaPHX2D;

xVrennEntity::~xVrennEntity()
{
    if (mParent != nullptr)
        mParent->RemoveWidget(this);
}

bool xVrennEntity::notifyCollision(xShape*, xShape*, const Vec2&, float, const Vec2&) { return true; }

Vec3 xVrennEntity::absPlacement()
{
    if (mBody != nullptr)
        return mBody->absPlacement();
    if (mShape != nullptr)
        return mShape->absPlacement();
    return xEntity::absPlacement();
}

// With neither body nor shape the placement is dropped, not stored.
void xVrennEntity::setAbsPlacement(const Vec3& placement)
{
    if (mBody != nullptr)
        mBody->setAbsPlacement(placement);
    else if (mShape != nullptr)
        mShape->setAbsPlacement(placement);
}

xVrennEntity* AsGameEntity(xEntity* entity) { return dynamic_cast<xVrennEntity*>(entity); }

xVrennEntity* OwnerOf(const xShape* shape) { return shape != nullptr ? AsGameEntity(shape->getOwner()) : nullptr; }

xVrennEntity* CreateGameEntity(xEntityDesc& desc)
{
    // Creation is refused during a physics step as well, so code called from a contact gets null
    // and must create its entity after the step.
    if (g_ptrSDK == nullptr || g_ptrSDK->isStepping())
        return nullptr;
    xEntity* made = g_ptrSDK->createEntity(&desc);
    if (made == nullptr)
        return nullptr;
    xVrennEntity* entity = AsGameEntity(made);
    // An entity of a foreign type would have no owner here who knows of it, so it is destroyed at
    // once.
    if (entity == nullptr) {
        g_ptrSDK->destroyEntity(made);
        return nullptr;
    }
    entity->Move(0, 0);
    return entity;
}

void DestroyGameEntity(xVrennEntity* entity)
{
    if (entity == nullptr || g_ptrSDK == nullptr)
        return;
    if (Quor::WidgetContainer* parent = entity->GetParent())
        parent->RemoveWidget(entity);
    // Comes last because the pointer is dead afterwards; the parent had to be read from it before.
    g_ptrSDK->destroyEntity(entity);
}

void QueueRemoval(xVrennEntity* entity)
{
    if (SessionHost* session = GetSessionHost())
        session->QueueEntityRemoval(entity);
}

std::string CategoryOf(const xShape* shape)
{
    if (shape == nullptr || shape->getCollisionCategory() == nullptr)
        return std::string();
    return shape->getCollisionCategory()->categoryID();
}

void DrawEffectAt(Quor::Graphics* g, AnimatedWidget& effect, const Vec2& centre)
{
    // The half size is an integer division: a width of 65 gives 32, so a centre at 100 puts the
    // left edge at 68.
    const float dx = centre.x - static_cast<float>(effect.GetRect().mWidth / 2);
    const float dy = centre.y - static_cast<float>(effect.GetRect().mHeight / 2);
    g->TranslateF(dx, dy);
    effect.Draw(g);
    g->TranslateF(-dx, -dy);
}
