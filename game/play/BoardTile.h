// One creature or power-item tile of the 6 x 6 board: its game facts (creature, food level,
// lock, gender variant, selection, highlight, infection, search target), its own small state
// machine for sliding, falling off, fading, appearing, infection and unlocking, and eight effect
// layers. The board owns it outside the widget tree: it updates it once per drawn frame, draws it
// translated to its position and forwards mouse events. Positions are screen coordinates.
#pragma once

#include <array>

#include "bscMath.h"
#include "framework/widgets/Widget.h"
#include "game/play/PlayTypes.h"
#include "game/shell/AnimatedWidget.h"

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

class Creature;
class GameBoard;

enum TileLayer : int {
    LayerAppear = 0,
    LayerFallPuff,
    LayerLockPuff,
    LayerWebFire,
    LayerGlow,
    LayerVirus,
    LayerWater,
    LayerSpareGlow,
    kTileLayerCount
};

class BoardTile : public Quor::Widget {
public:
    static constexpr int kLeaveY = 580;           // a falling tile is gone below this
    static constexpr int kInfectionFrames = 150;  // an untreated infection loses the animal

    BoardTile(Creature* creature, GameBoard* board);
    ~BoardTile() override = default;

    void UpdateSmooth(float frames) override;
    void Draw(Quor::Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    using Quor::Widget::MouseDown;

    void SetState(int state);
    int GetState() const { return mState; }
    void SetSelected(bool selected);
    void SetHighlighted(bool highlighted) { mHighlighted = highlighted; }
    // -1 takes the lock off (a burning web starts the session's burst); 0..2 put one on quietly.
    void SetLock(int lock);
    // The lock as carriers and the hunter put it on: with its sound and a puff.
    void SetLockImage(Quor::Image* image);
    void SetInfected(bool infected);
    // 0 burns a web, 1 washes bananas.
    void StartUnlockEffect(int kind);

    BriscaPHX2D::Vec2 Centre() const;
    bool HitTest(int x, int y) const;  // within 43 px of the centre
    bool IsAppearing() const;
    bool IsPowerItem() const { return mFoodLevel < 0; }
    bool IsHunter() const { return mFoodLevel == -2; }

    // The tile's picture by its state; DrawBody is the plain picture with its marks.
    void DrawBody(Quor::Graphics* g);

    AnimatedWidget& Layer(TileLayer layer) { return mLayers[static_cast<size_t>(layer)]; }
    const AnimatedWidget& Layer(TileLayer layer) const { return mLayers[static_cast<size_t>(layer)]; }
    bool LayerPlaying(TileLayer layer) const { return Layer(layer).mPlayState == AnimatedWidget::Stepping; }
    // Rewinds and plays a layer; one without a picture counts as finished, so nothing waits on it.
    void RestartLayer(TileLayer layer);

    int mFoodLevel = 0;
    Quor::Image* mTileImage = nullptr;
    Quor::Image* mLabelImage = nullptr;
    Quor::Image* mLockImage = nullptr;
    int mLock = LockNone;
    int mPreviousLock = LockNone;   // the lock being taken off while Unlocking
    Creature* mCreature = nullptr;  // not owned
    int mSavedValue = 0;            // only written back into the stored board
    int mVariant = 0;               // 0 male, 1 female
    int mFallStartY = 0;
    float mClock = 0.0f;
    int mFallDirection = 1;
    int mAlpha = 255;
    bool mSelected = false;
    int mDropRows = 0;  // rows to fall after a chain; above 0 keeps it out of chains
    int mSlideTargetY = 0;
    int mSlideRemaining = 0;
    GameBoard* mBoard = nullptr;
    bool mHighlighted = false;
    bool mInfected = false;
    int mInfectionTimer = 0;
    bool mLost = false;
    bool mSearchTarget = false;

private:
    void Advance(TileLayer layer);
    void UpdateIdle();
    void UpdateSliding();
    void UpdateFallingOff();
    void UpdateUnlocking(float frames);
    void DrawLayer(Quor::Graphics* g, TileLayer layer, float raise = 0.0f);
    void DrawGenderMark(Quor::Graphics* g);
    bool ShowNames() const;
    void OfferToChain();

    int mState = TileHidden;
    std::array<AnimatedWidget, kTileLayerCount> mLayers;
};
