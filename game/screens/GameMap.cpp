/*
 * Draws the world map between habitats and runs its flight on frame counts. The constructor fixes
 * the whole route: flag position, start, step, speed and songs. UpdateSmooth then moves the plane
 * and counts dashes until ShowDoneButton sets mArrived, which switches DrawOverlay from the plane
 * to the target and keeps the button single. Pressing that button reports SessionMapClosed to the
 * session, if there is one.
 */
#include "game/screens/GameMap.h"

#include <algorithm>
#include <cmath>

#include "framework/audio/MusicInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/play/PlayTypes.h"
#include "game/play/SessionPort.h"
#include "game/screens/AwardCatalogue.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/GameServices.h"
#include "game/shell/GameShell.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

constexpr int kFlightSong = 11;
constexpr int kEngineSong = 12;
constexpr int kMedalSong = 13;

// The map picture's parchment border is 6 px wide; a label keeps a few pixels clear of it.
constexpr float kLabelLeftmost = 10.0f;
constexpr float kLabelRightmost = 790.0f;

// The index goes to GetMapPosition unchecked, so callers keep it within 0 to 9.
GameMap::Point MapPointOf(int habitatIndex)
{
    const ::MapPoint p = GameShell::GetMapPosition(habitatIndex);
    return {p.x, p.y};
}

// The profile's finished-habitat number, -1 read as none. It comes from the profiles file, so
// anything above the ten habitats is cut to them.
int FinishedHabitats()
{
    const PlayerProfile* profile = GetGameServices()->GetProfiles().GetCurrentProfile();
    if (!profile)
        return 0;
    return std::min(std::max(profile->finishedHabitat, 0), GameMap::kHabitatCount);
}

// The number as the profile holds it, uncut. Without a profile it is -1, so the kHabitatCount test
// in UpdateSmooth lets the map run.
int RawFinishedHabitat()
{
    const PlayerProfile* profile = GetGameServices()->GetProfiles().GetCurrentProfile();
    return profile ? profile->finishedHabitat : -1;
}

// The registry finds a habitat by name, so the index is turned into one first. No habitat gives
// null, and both callers then draw no label.
Quor::Image* HabitatLabel(int habitatIndex)
{
    GameServices* services = GetGameServices();
    HabitatRegistry& habitats = services->GetHabitats();
    const Habitat* habitat = habitats.GetHabitat(habitats.GetHabitatName(habitatIndex));
    return habitat ? habitat->labelImage : nullptr;
}

// A label stands centred under its point where it fits; the points at the map's sides lie
// closer to the border than half a label, so there it is moved in to stand whole on the map.
void DrawMapLabel(Quor::Graphics* g, Quor::Image* label, float centredX, float y)
{
    if (!label)
        return;
    // A label 120 px wide may start at 670 at most: 700 becomes 670, 300 stays, -20 becomes 10.
    // The left limit is applied last, so it wins for a label too wide for both.
    const float rightmost = kLabelRightmost - static_cast<float>(label->GetWidth());
    g->DrawImageF(label, std::max(kLabelLeftmost, std::min(centredX, rightmost)), y);
}

}  // namespace

GameMap::GameMap(int continueSaved, bool travelling, int habitatIndex)
    : mContinueSaved(continueSaved), mHabitatIndex(habitatIndex), mTravelling(travelling)
{
    Resize(0, 0, 800, 600);
    mRainbow.SetUpFromImage(IMAGE_GAME_EFFECTANIM_RAINBOW);
    // Without its picture the rainbow never plays.
    if (!mRainbow.mImage)
        mRainbow.mPlayState = AnimatedWidget::Finished;
    if (Quor::MusicInterface* music = GetGameServices()->GetMusic())
        music->StopAllMusic();
    // Clamped for the map point only; mHabitatIndex keeps the value as given. DrawTarget takes the
    // 5 and 35 back off mFlag to place the label under the point.
    const Point to = MapPointOf(std::min(std::max(habitatIndex, 0), kHabitatCount - 1));
    mFlag = {to.x - 5.0f, to.y - 35.0f};
    // Index 0 has no earlier habitat to fly from, so it goes the way of a map without a flight.
    if (mTravelling && habitatIndex > 0) {
        const Point from = MapPointOf(std::min(habitatIndex - 1, kHabitatCount - 1));
        mStart = mPlane = from;
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        // A route 300 px right and 400 px down is 500 px long: a step is (15, 20) and the speed
        // 500 / 600, about 0.83 px a frame. Twenty steps of 30 frames are also 600 frames, so the
        // dash count and the plane reach the target together.
        mStep = {dx / kRouteSteps, dy / kRouteSteps};
        mRouteSteps = kRouteSteps;
        mSpeed = std::sqrt(dx * dx + dy * dy) / kFlightFrames;
        StartSong(kFlightSong, "music/fly_orchestra.ogg", false);
        StartSong(kEngineSong, "music/plane_engine.ogg", true);
    } else {
        // mStep and mRouteSteps stay zero here, so the first step count, at frame 30, already
        // brings the button.
        mTravelling = false;
        StartSong(kMedalSong, "music/medal_loop.ogg", false);
    }
}

// Nothing is stopped here; the constructor did that once beforehand, so the flight music and the
// engine are started side by side.
void GameMap::StartSong(int songId, const char* file, bool once)
{
    GameServices* services = GetGameServices();
    Quor::MusicInterface* music = services->GetMusic();
    if (!music || !music->LoadMusic(songId, file))
        return;
    services->SetCurrentSong(songId);
    music->FadeIn(songId, 0, 0.7, once);
}

void GameMap::OnAttached(Quor::WidgetManager* manager)
{
    mWidgetManager = manager;
    BasicMenu::OnAttached(manager);
    // A restored game skips the flight and the wait.
    if (mContinueSaved != 0)
        ShowDoneButton();
}

void GameMap::UpdateSmooth(float)
{
    // Stands before the return below, so a rainbow once started plays on even after the last
    // habitat.
    if (mRainbow.mPlayState == AnimatedWidget::Stepping)
        mRainbow.Update();
    // After the last habitat the map stands still and builds no button.
    if (RawFinishedHabitat() >= kHabitatCount)
        return;
    // Dividing by the step's length leaves only the direction. The length is 0 without a flight,
    // or when both ends share a point, and the plane then stays where it is.
    const float length = std::sqrt(mStep.x * mStep.x + mStep.y * mStep.y);
    if (length > 0.0f) {
        // Per drawn frame, not scaled by the frame's length.
        mPlane.x += mStep.x / length * mSpeed;
        mPlane.y += mStep.y / length * mSpeed;
    }
    ++mFrameCounter;
    // On a flight the twentieth step is counted at frame 600 and the button comes at frame 630.
    if (mFrameCounter % kFramesPerStep == 0) {
        if (mShownSteps < mRouteSteps)
            ++mShownSteps;
        else
            ShowDoneButton();
    }
}

void GameMap::ShowDoneButton()
{
    // UpdateSmooth comes here again every 30 frames after arrival, and OnAttached may have been
    // here first; a second pass would add another button and repeat the sound.
    if (mArrived)
        return;
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    const int mapHeight = IMAGE_GAME_GAMEMAP ? IMAGE_GAME_GAMEMAP->GetHeight() : mHeight;
    MenuItem* button = MakeStandardButton("BTN_DONE", (800 - buttonWidth) / 2, mY + mapHeight - 50, 55, false);
    button->SetAction(this, &GameMap::OnDone);
    AddMenuItem(button);
    mArrived = true;
    if (mRainbow.mImage) {
        mRainbow.Rewind();
        mRainbow.mPlayState = AnimatedWidget::Stepping;
    }
    GetGameServices()->PlaySoundById(SOUND_CAGE_RELEASE);
}

void GameMap::OnDone()
{
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->SetSessionState(SessionMapClosed);
}

void GameMap::Draw(Quor::Graphics*) { QueueOverlay(55); }

// With x first, atan2 measures from straight down: a route to the right gives 90 + 90 = 180
// degrees, one straight down 0 + 90 = 90. The plane's picture is turned another 90 degrees in
// DrawOverlay.
float GameMap::RouteAngle() const
{
    const float length = std::sqrt(mStep.x * mStep.x + mStep.y * mStep.y);
    const float dx = length > 0.0f ? mStep.x / length : 0.0f;
    const float dy = length > 0.0f ? mStep.y / length : 0.0f;
    return std::atan2(dx, dy) + DegreesToRadians(90.0f);
}

void GameMap::DrawOverlay(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_GAMEMAP)
        g->DrawImage(IMAGE_GAME_GAMEMAP, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GetGameServices()->GetStrings().GetString("LABEL_GAMEMAP"), 30);
    }
    DrawFinishedHabitats(g);
    if (mTravelling) {
        g->SetColor(Quor::Color::White);
        g->SetTintImages(true);
        const float angle = RouteAngle();
        if (IMAGE_GAME_LINE_DASH) {
            g->SetLinearBlend(true);
            // The start point gets no dash, and a full count of 20 draws 19, ending one step short
            // of the target.
            for (int i = 1; i < mShownSteps; ++i)
                g->DrawImageRotatedF(IMAGE_GAME_LINE_DASH, mStart.x + i * mStep.x, mStart.y + i * mStep.y, angle);
        }
        if (!mArrived) {
            if (IMAGE_GAME_AEROPLANE) {
                Quor::Transform2D turn;
                turn.RotateRad(angle + DegreesToRadians(90.0f));
                g->SetColor(Quor::Color::White);
                g->DrawImageTransformF(IMAGE_GAME_AEROPLANE, turn, mPlane.x, mPlane.y);
            }
        } else {
            DrawTarget(g);
        }
    } else {
        DrawTarget(g);
    }
    DrawScanLines(g);
}

void GameMap::DrawFinishedHabitats(Quor::Graphics* g)
{
    const int finished = FinishedHabitats();
    for (int i = 0; i < finished; ++i) {
        const Point p = MapPointOf(i);
        // Set again for each habitat, so a flag doesn't depend on the colour left by the award
        // before it.
        g->SetColor(Quor::Color::White);
        if (IMAGE_GAME_FLAG)
            g->DrawImageF(IMAGE_GAME_FLAG, p.x - 5.0f, p.y - 35.0f);
        if (Quor::Image* label = HabitatLabel(i))
            DrawMapLabel(g, label, p.x - static_cast<float>(label->GetWidth() / 2), p.y + 5.0f);
        DrawAwardIcon(i, g, p.x, p.y + 50.0f, true, GetTextColor(), false);
    }
}

void GameMap::DrawTarget(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    Quor::Image* label = HabitatLabel(mHabitatIndex);
    const auto drawLabel = [&] {
        if (label)
            DrawMapLabel(g, label, mFlag.x + 5.0f - label->GetWidth() * 0.5f, mFlag.y + 40.0f);
    };
    const auto drawFlag = [&] {
        if (IMAGE_GAME_FLAG)
            g->DrawImageF(IMAGE_GAME_FLAG, mFlag.x, mFlag.y);
    };
    // What is drawn last lies on top: the label before arrival, the flag after it.
    if (mArrived) {
        drawLabel();
        drawFlag();
    } else {
        drawFlag();
        drawLabel();
    }
    if (mRainbow.mPlayState == AnimatedWidget::Stepping && mRainbow.mImage) {
        // The same shift is undone after drawing, so the scan lines drawn later start from the old
        // origin.
        g->TranslateF(mFlag.x - mRainbow.mWidth / 2, mFlag.y - mRainbow.mHeight / 2);
        mRainbow.Draw(g);
        g->TranslateF(-(mFlag.x - mRainbow.mWidth / 2), -(mFlag.y - mRainbow.mHeight / 2));
    }
}
