// The player's cannon of the mini-games: a static box that fires "ammo" balls. Mode 0 stands
// at the bottom and shoots straight up (a hanging spider reaching it ends the game); mode 1 is
// a barrel on wheels that throws in an arc and lets everything pass through it.
#pragma once

#include <string>

#include "game/play/xVrennEntity.h"
#include "game/shell/AnimatedWidget.h"

class MiniGameHost;

class CannonEntityDesc : public BriscaPHX2D::xEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    std::string categoryName = "default";
    BriscaPHX2D::Vec2 position{0.0f, 0.0f};
    Quor::Image* cannonImage = nullptr;  // also sizes the box: half its width, its height
    Quor::Image* ammoImage = nullptr;
    float thrust = 0.0f;       // force pushed into a mode 0 shot
    float launchSpeed = 0.0f;  // speed of every shot
    int shotMode = 0;          // 0 straight up, 1 in an arc
};

class CannonEntity : public xVrennEntity {
public:
    CannonEntity();
    ~CannonEntity() override;

    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;
    // Moves the box; the base placement stays zero since the box is not the base's shape.
    void setAbsPlacement(const BriscaPHX2D::Vec3& placement) override;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;
    virtual void Fire();

    // The box's placement, zero without one.
    BriscaPHX2D::Vec3 GetPlacement() const;
    BriscaPHX2D::xShape* GetCannonShape() const { return mCannonShape; }
    float GetLaunchSpeed() const { return mLaunchSpeed; }
    int GetShotMode() const { return mShotMode; }
    Quor::Image* GetAmmoImage() const { return mAmmoImage; }
    const AnimatedWidget& GetFlash() const { return mFlash; }
    BriscaPHX2D::Vec2 GetFlashPosition() const { return mFlashPosition; }

    MiniGameHost* mOwner = nullptr;
    bool mArmed = false;  // set and read by the mini-game only

private:
    int mShotMode = 0;
    Quor::Image* mCannonImage = nullptr;
    Quor::Image* mAmmoImage = nullptr;
    float mLaunchSpeed = 0.0f;
    float mThrust = 0.0f;
    BriscaPHX2D::xShape* mCannonShape = nullptr;
    AnimatedWidget mFlash;
    BriscaPHX2D::Vec2 mFlashPosition{0.0f, 0.0f};
};
