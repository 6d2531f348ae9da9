// The generic one-shape entity (board walls and medal ball, cannon shots, bouncer bars): a
// circle, box or line segment, with or without a body, drawn as its image or its outline, and
// optionally a bumper that throws whatever touches it away.
#pragma once

#include <string>
#include <vector>

#include "game/play/xVrennEntity.h"

namespace BriscaPHX2D {
class xMaterial;
class xPrimitive;
}  // namespace BriscaPHX2D

class xPhysicsPrimitiveEntityDesc : public BriscaPHX2D::xEntityDesc {
public:
    enum ShapeKind : int { Circle = 0, Box = 1, LineSegment = 2 };
    enum BodyKind : int { Rotating = 0, Translating = 1 };

    xPhysicsPrimitiveEntityDesc() = default;
    virtual ~xPhysicsPrimitiveEntityDesc() = default;
    BriscaPHX2D::xEntity* createEntity() override;

    int dynamic = 1;  // 0: a static shape without a body
    int bodyKind = Rotating;
    int shapeKind = Circle;
    float mass = 1000.0f;
    float restDelay = 0.2f;
    std::string materialName;  // unknown or empty: the default material
    std::string categoryName;  // empty: "default" with a body, none without
    BriscaPHX2D::Vec3 placement{0.0f, 0.0f, 0.0f};
    BriscaPHX2D::Vec2 size{0.0f, 0.0f};  // circle: x is the radius; box: width and height
    BriscaPHX2D::Vec2 segmentStart{0.0f, 0.0f};
    BriscaPHX2D::Vec2 segmentEnd{0.0f, 0.0f};
    Quor::Image* image = nullptr;
    float bounceFactor = -1.0f;  // above 0: touching bodies are thrown off at this speed
    int outline = 1;
    int overlayPriority = 100;
};

class xPhysicsPrimitiveEntity : public xVrennEntity {
public:
    xPhysicsPrimitiveEntity() = default;
    // Deletes the body, then the shape (which deletes its envelope).
    ~xPhysicsPrimitiveEntity() override;

    // Builds shape and body from an xPhysicsPrimitiveEntityDesc; nothing for another descriptor.
    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    // The bumper; the contact is always kept.
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;

    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    const std::vector<BriscaPHX2D::Vec2>& GetOutline() const { return mOutline; }
    float GetBounceFactor() const { return mBounceFactor; }
    int GetOverlayPriority() const { return mOverlayPriority; }

protected:
    std::vector<BriscaPHX2D::Vec2> mOutline;  // in the shape's own frame
    float mBounceFactor = -1.0f;
    bool mDrawOutline = true;
    int mOverlayPriority = 100;
};

// The material of that name, else the default one.
BriscaPHX2D::xMaterial* MaterialOrDefault(const std::string& name);
// A primitive shape of the entity (its owner), initialised, at the origin and without a body.
BriscaPHX2D::xShape* MakeEntityShape(BriscaPHX2D::xEntity* owner, BriscaPHX2D::xPrimitive* envelope,
                                     const std::string& material);
