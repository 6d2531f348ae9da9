// The base of every physics object the game shows: one object that is both a widget in the
// tree (updated every 10 ms, drawn through the overlay queue, in the physics world's coordinates,
// which are the scene's screen coordinates) and an entity of the physics library (told about its
// contacts, asked for its placement). The library owns it once created and deletes it through
// the virtual destructor; each derived class deletes the bodies, shapes and joints it made.
#pragma once

#include <string>

#include "bscMath.h"
#include "framework/widgets/Widget.h"
#include "xEntity.h"

namespace BriscaPHX2D {
class xBody;
class xEntityDesc;
class xShape;
}  // namespace BriscaPHX2D

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

class xVrennEntity : public Quor::Widget, public BriscaPHX2D::xEntity {
public:
    xVrennEntity() = default;
    // Frees nothing of the physics world; leaves the widget tree if it is still in one, so that
    // an entity deleted by the library never stays behind as a dangling widget.
    ~xVrennEntity() override;

    // Every contact is kept.
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;
    // The body's placement, else the shape's, else zero.
    BriscaPHX2D::Vec3 absPlacement() override;
    // Forwarded to the body, else to the shape.
    void setAbsPlacement(const BriscaPHX2D::Vec3& placement) override;

    void Update() override {}
    void Draw(Quor::Graphics*) override {}
    void DrawOverlay(Quor::Graphics*) override {}
    using Quor::Widget::DrawOverlay;

    BriscaPHX2D::xBody* GetBody() const { return mBody; }
    void SetBody(BriscaPHX2D::xBody* body) { mBody = body; }
    BriscaPHX2D::xShape* GetShape() const { return mShape; }
    Quor::Image* GetImage() const { return mImage; }

protected:
    Quor::Image* mImage = nullptr;        // a resource, not owned
    BriscaPHX2D::xBody* mBody = nullptr;  // null for a static entity
    BriscaPHX2D::xShape* mShape = nullptr;
};

// The game entity behind a library entity (null for null or a foreign entity).
xVrennEntity* AsGameEntity(BriscaPHX2D::xEntity* entity);
// The game entity owning a shape, if any.
xVrennEntity* OwnerOf(const BriscaPHX2D::xShape* shape);

// Creates an entity through the running physics world and readies its widget at (0, 0). Null
// without a world, when the descriptor makes nothing, or when it makes something that is not a
// game entity (that one is destroyed again).
xVrennEntity* CreateGameEntity(BriscaPHX2D::xEntityDesc& desc);
// Takes the entity's widget out of its parent, then lets the world delete it. Without a world
// there is nothing left to delete: its destructor already ran with the world.
void DestroyGameEntity(xVrennEntity* entity);
// Queues the entity for removal after the step on the running session (nothing without one).
void QueueRemoval(xVrennEntity* entity);
// Draws an effect animation centred on the point (its integer half size back from it).
class AnimatedWidget;
void DrawEffectAt(Quor::Graphics* g, AnimatedWidget& effect, const BriscaPHX2D::Vec2& centre);
// The category name of a shape, empty when it has none.
std::string CategoryOf(const BriscaPHX2D::xShape* shape);
