// The world map shown before the first level of a habitat. After a finished habitat a plane
// flies a dashed route from its map point to the next one; otherwise (the first habitat, a
// restored game) the target's flag shows at once. Finished habitats carry their flag, label and
// award. The done button lets the session start the level.
#pragma once

#include "game/shell/AnimatedWidget.h"
#include "game/shell/BasicMenu.h"

class GameMap : public BasicMenu {
public:
    static constexpr int kRouteSteps = 20;
    static constexpr int kFlightFrames = 600;  // the plane covers the route in this many frames
    static constexpr int kFramesPerStep = 30;  // one more dash, then the button
    static constexpr int kHabitatCount = 10;

    // continueSaved non-zero: a restored game. The session travels exactly when continueSaved is
    // 0 and habitatIndex is above 0.
    GameMap(int continueSaved, bool travelling, int habitatIndex);
    ~GameMap() override = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void Update() override {}
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the map itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    // Adds the done button once, starts the rainbow over the flag and plays the arrival sound.
    void ShowDoneButton();
    void OnDone();

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    Quor::WidgetManager* mWidgetManager = nullptr;
    bool mArrived = false;
    int mFrameCounter = 0;
    int mContinueSaved;
    int mShownSteps = 0;
    int mRouteSteps = 0;
    Point mStep;
    Point mStart;
    Point mPlane;
    Point mFlag;
    float mSpeed = 0.0f;
    AnimatedWidget mRainbow;
    int mHabitatIndex;
    bool mTravelling;

private:
    // Stops what plays, then fades the song in when it loads; a missing file keeps the current song.
    void StartSong(int songId, const char* file, bool once);
    void DrawFinishedHabitats(Quor::Graphics* g);
    void DrawTarget(Quor::Graphics* g);
    float RouteAngle() const;
};
