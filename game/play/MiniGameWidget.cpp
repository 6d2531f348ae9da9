/*
 * Plays one mini-game as a state machine that UpdateSmooth steps: the curtain falls, the intro
 * waits for its start button, rounds alternate between Playing and NextRound, and success or an
 * early end leads through Finishing to the result panel. Mouse movement aims the cannon and a
 * button release fires it, while entities report hits, catches and defeat back to the widget. The
 * entities stand in the session's list, and counts taken over that list decide when a round is
 * over. The score gathers in the widget until CloseMiniGame passes it to the session.
 */
#include "game/play/MiniGameWidget.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CannonEntity.h"
#include "game/play/SessionHost.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xCollectable.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "xConfigurator.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
// Strips times strip width has to give the screen width, 20 * 40 = 800, or the curtain would leave
// a gap.
constexpr int kStrips = 20;
constexpr int kStripWidth = 40;
using MiniGameHabitats::kAfrica;
using MiniGameHabitats::kAlaska;
using MiniGameHabitats::kArctic;
constexpr int kBearsPerfectCatch = 60;  // every fish of the three rounds: 10 + 20 + 30
constexpr int kBonus = 100000;

// The type alone is not enough: the bars of a bouncer course are of the same class and differ by
// their category, "solid_geometry".
bool IsAmmo(xVrennEntity* e)
{
    return dynamic_cast<xPhysicsPrimitiveEntity*>(e) != nullptr && CategoryOf(e->GetShape()) == "ammo";
}

Quor::Image* HabitatBackground(int habitat)
{
    // Not static on purpose of timing: the array is filled from the image globals at each call, so
    // it follows their current values. A static array would keep the pointers found at the first
    // call.
    Quor::Image* const backgrounds[] = {IMAGE_MINI_GAME_AMAZON, IMAGE_MINI_GAME_GRANDCANYON, IMAGE_MINI_GAME_ALASKA,
                                        IMAGE_MINI_GAME_ARCTIC, IMAGE_MINI_GAME_EUROPE,      IMAGE_MINI_GAME_DESERT,
                                        IMAGE_MINI_GAME_AFRICA, IMAGE_MINI_GAME_ASIA,        IMAGE_MINI_GAME_AUSTRALIA,
                                        IMAGE_MINI_GAME_PACIFIC};
    return habitat >= 0 && habitat < 10 ? backgrounds[habitat] : nullptr;
}

void DrawImageIf(Quor::Graphics* g, Quor::Image* image, float x, float y)
{
    if (image != nullptr)
        g->DrawImageF(image, x, y);
}
}  // namespace

// The entries follow the same habitat order as HabitatBackground, and DrawResult relies on the
// spider games being at 0, 1 and 8. Clearing first lets the table be built again without doubling
// it.
void BuildMiniGameTable(std::vector<MiniGameSpec>& table)
{
    table.clear();
    table.push_back({MiniGameSpiders, 3, 8});   // Amazon
    table.push_back({MiniGameSpiders, 4, 8});   // Grand Canyon
    table.push_back({MiniGameBears, 3, 0});     // Alaska
    table.push_back({MiniGameBears, 3, 0});     // Arctic
    table.push_back({MiniGameBouncer, 10, 1});  // Europe
    table.push_back({MiniGameBouncer, 10, 1});  // Desert
    table.push_back({MiniGameBouncer, 10, 1});  // Africa
    table.push_back({MiniGameBouncer, 10, 1});  // Asia
    table.push_back({MiniGameSpiders, 5, 8});   // Australia
    table.push_back({MiniGameBouncer, 10, 1});  // Pacific
}

// Hands over the score first, since the widget may be gone after the delete. The caller's pointer
// is set to null, so a second call does nothing and the score is not added twice.
void CloseMiniGame(SessionHost& session, MiniGameWidget*& widget)
{
    if (widget == nullptr)
        return;
    session.GetStats().miniGameScore = widget->mScore;
    session.AddScore(widget->mScore);
    if (Quor::WidgetContainer* parent = widget->GetParent())
        parent->RemoveWidget(widget);
    if (GameServices* app = GetGameServices())
        app->DeferDelete(widget);
    else
        delete widget;
    widget = nullptr;
}

// Rounds times columns is the real shot count for the bouncer game only: 10 * 1 = 10. Bear games
// start at 0 and get their fish in BuildBearRound.
MiniGameWidget::MiniGameWidget(int type, int rounds, int columns)
    : mType(type), mShots(rounds * columns), mRounds(rounds), mColumns(columns)
{
    Quor::Image* picture = type == MiniGameSpiders ? IMAGE_GAME_GOLDENSPIDER
                           : type == MiniGameBears ? IMAGE_MINI_GAME_FISH
                                                   : IMAGE_GAME_GOLDENMONKEY;
    for (int i = 0; i < kStrips; ++i) {
        // The uneven start makes the strips land at different times. At 3 pixels a frame, a strip
        // from 0 needs 200 frames to reach 600 and one from 99 needs 167.
        const float y = static_cast<float>(RuntimeRand() % 100);
        mCurtain.push_back({Vec2(static_cast<float>(kStripWidth * i), y), false, picture});
    }
}

MiniGameWidget::~MiniGameWidget()
{
    // A start button left behind would call into this widget once it is gone.
    DropIntroButton();
    // The entities point back to this widget through mOwner, so they have to go before it does.
    ClearEntities();
}

// The manager is kept because the start button and the spawned entities are added to it directly,
// not to this widget.
void MiniGameWidget::OnAttached(Quor::WidgetManager* manager)
{
    mWidgetManager = manager;
    BasicMenu::OnAttached(manager);
}

// Without a session this falls back to 0, the first habitat, so callers get a valid index either
// way.
int MiniGameWidget::HabitatIndex() const
{
    SessionHost* session = GetSessionHost();
    return session != nullptr ? session->GetHabitatIndex() : 0;
}

// The frames argument scales the curtain and the pop-ups, while mFrameCounter goes up by one per
// call. The tests for exactly 101 depend on that single step.
void MiniGameWidget::UpdateSmooth(float frames)
{
    SessionHost* session = GetSessionHost();
    if (session != nullptr)
        session->UpdateScorePopups(frames);

    switch (mState) {
    case MiniGameOpening: {
        ++mFrameCounter;
        bool allLanded = true;
        for (CurtainStrip& strip : mCurtain) {
            if (!strip.landed) {
                strip.position.y += 3.0f * frames;
                strip.landed = strip.position.y >= 600.0f;
            }
            allLanded = allLanded && strip.landed;
        }
        if (allLanded) {
            mState = MiniGameIntro;
            ShowIntro();
        }
        break;
    }
    case MiniGamePlaying:
        // RoundOver can clear mShotFired, so it is not a plain query: call it once per update and
        // act on the answer.
        if (RoundOver()) {
            ++mRound;
            // The game is won after the last round, not at its start: with three rounds this holds
            // when mRound reaches 4.
            if (mRound > mRounds) {
                mFinished = true;
                mSuccess = true;
                mState = MiniGameSuccess;
                // Success measures its waits from zero with the counter the curtain also used.
                mFrameCounter = 0;
            } else {
                mState = MiniGameNextRound;
            }
        }
        UpdateAimPreview();
        break;
    case MiniGameNextRound:
        // Comes before BuildNextRound so that a state set in there is not overwritten.
        mState = MiniGamePlaying;
        BuildNextRound();
        break;
    case MiniGameSuccess:
        ++mFrameCounter;
        UpdateAimPreview();
        if (mType == MiniGameBouncer) {
            // With targets left, the game moves on at the sixth update and gives no bonus. With
            // none left, it waits for update 101, grants the bonus and stays until update 201.
            if (mFrameCounter > 5 && CountCollectables(-1) > 0)
                mState = MiniGameFinishing;
            else if (mFrameCounter == 101 && CountCollectables(-1) == 0)
                GrantBonus();
        } else if (mType == MiniGameSpiders) {
            if (mFrameCounter == 101)
                GrantBonus();
        } else if (mType == MiniGameBears) {
            // A missed fish costs the bonus but not the success: mSuccess was set when the rounds
            // ran out.
            if (mFrameCounter == 101 && mCatches == kBearsPerfectCatch)
                GrantBonus();
        }
        if (mFrameCounter > 200)
            mState = MiniGameFinishing;
        break;
    case MiniGameFinishing:
        UpdateAimPreview();
        // Runs once, because the state moves on to Done below; otherwise a Done button would be
        // added at each update. The cursor is put back here after the bouncer game changed it.
        if (mFinished) {
            ClearEntities();
            if (GameServices* app = GetGameServices())
                app->SetCursorKind(0);
            const int width = IMAGE_GAME_BUTTON_LARGE != nullptr ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
            AddStandardButton("BTN_DONE", (800 - width) / 2, 450, 55, this, &MiniGameWidget::OnDoneClicked);
        }
        mState = MiniGameDone;
        PlayGameSound(SOUND_AWARD_CONGRATS);
        break;
    default:
        break;
    }

    // Comes after the state step, when the loops that queue removals have finished walking the
    // session's list. Spent shots and old bears queued by BuildNextRound go in the same update.
    if (session != nullptr)
        session->FlushEntityRemovals();
    UpdateCover();
}

void MiniGameWidget::UpdateCover()
{
    // Past the curtain the overlay starts with the habitat's picture over the whole screen; when
    // that picture is opaque, nothing under the mini-game needs drawing. That holds on both
    // drawing paths because the picture is drawn at whole pixels: in software the plain blit
    // copies every opaque pixel, where a float position would go through the rotated blit,
    // which leaves the outer column and row and blends one step short of opaque.
    auto* background = dynamic_cast<Quor::MemoryImage*>(HabitatBackground(HabitatIndex()));
    // A picture that is missing, of another image class or smaller than the screen fails this
    // test. So does the opening, when the strips cover only part of the screen.
    bool covers = mState != MiniGameOpening && background != nullptr && background->GetWidth() >= kScreenWidth &&
                  background->GetHeight() >= kScreenHeight;
    if (covers) {
        // The two flags read below are brought up to date by this scan, so it has to come first.
        background->ScanAlphaFlags();
        covers = !background->HasTransparency() && !background->HasPartialAlpha();
    }
    mOpaqueOverlayPriority = covers ? kOverlayPriority : -1;
}

// Spider rounds end when no spider is left, bear rounds when the last fish has been fired and has
// gone. A bouncer round is a single shot.
bool MiniGameWidget::RoundOver()
{
    switch (mType) {
    case MiniGameSpiders:
        return CountSpiders() == 0;
    case MiniGameBears:
        return mShots == 0 && !AnyAmmoInFlight();
    case MiniGameBouncer:
        if (mShots == -1)
            return true;
        // Holds again at each Playing update once all targets are hit. The remaining rounds then
        // run out quickly, each taking one Playing and one NextRound update, until Success is
        // reached.
        if (CountCollectables(-1) == 0)
            return true;
        // Waits for a first shot, for the ball to leave the scene and for running bursts to end.
        if (AnyAmmoInFlight() || !mShotFired || CountCollectables(xCollectable::Bursting) > 0)
            return false;
        // Uses up the shot. If the flag stayed set, the next Playing update would end another
        // round without a new shot.
        mShotFired = false;
        return true;
    default:
        return true;
    }
}

// Leaves mScore alone; the bonus amount goes to the session's pop-up. The won count also rises
// here, so a bouncer game with targets left does not count as won.
void MiniGameWidget::GrantBonus()
{
    if (SessionHost* session = GetSessionHost()) {
        session->AddPopup(Vec2(400.0f, 300.0f), kBonus);
        session->GetStats().miniGamesWon += 1;
    }
    PlayGameSound(SOUND_AWARD_SURVIVOR);
}

void MiniGameWidget::ShowIntro()
{
    const int width = IMAGE_GAME_BUTTON_LARGE != nullptr ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    MenuItem* button = MakeStandardButton("BTN_START", (800 - width) / 2, 450, 55, false);
    button->SetAction(this, &MiniGameWidget::OnStartClicked);
    if (mWidgetManager != nullptr)
        mWidgetManager->AddWidget(button);
    // The button is kept even when no manager was there to take it, so DropIntroButton can still
    // free it.
    mIntroButton = button;
    mFrameCounter = 0;
}

// Called by the start click and again by the destructor, so it has to accept a button that is
// already gone. The click runs from this button's own action, which is why the delete is deferred
// where services exist.
void MiniGameWidget::DropIntroButton()
{
    if (mIntroButton == nullptr)
        return;
    if (Quor::WidgetContainer* parent = mIntroButton->GetParent())
        parent->RemoveWidget(mIntroButton);
    if (GameServices* app = GetGameServices())
        app->DeferDelete(mIntroButton);
    else
        delete mIntroButton;
    mIntroButton = nullptr;
}

void MiniGameWidget::OnStartClicked()
{
    xConfigurator::Instance()->sleepEnabled = false;
    // Set before the branches below: SkipToFinish replaces it with Finishing, and setting it
    // afterwards would undo that.
    mState = MiniGamePlaying;
    DropIntroButton();
    if (mSkipPlay) {
        SkipToFinish();
        return;
    }
    switch (mType) {
    case MiniGameSpiders:
        BuildSpiderRound();
        break;
    case MiniGameBears:
        BuildBearRound();
        break;
    case MiniGameBouncer:
        BuildBouncerCourse();
        break;
    default:
        SkipToFinish();
        break;
    }
}

// The widget does not close itself; the session is told and decides what follows.
void MiniGameWidget::OnDoneClicked()
{
    if (SessionHost* session = GetSessionHost())
        session->OnMiniGameFinished();
}

// Leaves mSuccess as it is, so a game skipped from the start shows the finished-early text.
void MiniGameWidget::SkipToFinish()
{
    mState = MiniGameFinishing;
    mFinished = true;
}

void MiniGameWidget::AddHitScore(const Vec2& point)
{
    mScore += 100;
    if (SessionHost* session = GetSessionHost()) {
        session->AddDiamondPopup(point);
        session->SetLastHitPoint(point);
    }
}

void MiniGameWidget::CountCatch() { ++mCatches; }

// Only changes the state. The entities are destroyed in the Finishing step of UpdateSmooth, not
// during the call of the spider that reports the defeat.
void MiniGameWidget::EndEarly()
{
    mFinished = true;
    mState = MiniGameFinishing;
}

bool MiniGameWidget::IsSpiderCannonArmed() const { return mSpiderCannon != nullptr && mSpiderCannon->mArmed; }

// An entity goes to both the widget manager and the session's list. The counts and removals in
// this class see only the list.
void MiniGameWidget::SpawnEntity(xVrennEntity* entity)
{
    if (entity == nullptr)
        return;
    if (mWidgetManager != nullptr)
        mWidgetManager->AddWidget(entity);
    if (SessionHost* session = GetSessionHost())
        session->AddEntity(entity);
}

void MiniGameWidget::MouseMove(int, int) { Aim(); }

void MiniGameWidget::MouseDrag(int, int) { Aim(); }

void MiniGameWidget::Aim()
{
    if (mState == MiniGameIntro)
        return;
    GameServices* app = GetGameServices();
    if (app == nullptr)
        return;
    float mx = 0.0f, my = 0.0f;
    app->GetMousePos(mx, my);
    if (mType == MiniGameSpiders) {
        // Outside 64 to 736 the cannon keeps its last place instead of being clamped, so a fast
        // mouse can leave it short of the limit.
        if (mSpiderCannon != nullptr && mSpiderCannon->mArmed && mx >= 64.0f && mx <= 736.0f)
            mSpiderCannon->setAbsPlacement(Vec3(mx, mSpiderCannon->GetPlacement().y, 0.0f));
    } else if (mType == MiniGameBears || mType == MiniGameBouncer) {
        TiltCannon();
    }
}

void MiniGameWidget::TiltCannon()
{
    GameServices* app = GetGameServices();
    if (mLaunchCannon == nullptr || app == nullptr)
        return;
    float mx = 0.0f, my = 0.0f;
    app->GetMousePos(mx, my);
    const Vec3 p = mLaunchCannon->GetPlacement();
    // Maps the mouse to a tilt of 0 to 80 degrees: x 128 gives 0, x 400 gives 40 and x 672 gives
    // 80. A mouse left of the cannon or beyond the screen changes nothing.
    if (p.x <= mx && mx <= 800.0f)
        mLaunchCannon->setAbsPlacement(Vec3(p.x, p.y, bscDegToRad(bscClamp((mx - 128.0f) / 6.8f, 0.0f, 80.0f))));
}

void MiniGameWidget::MouseUp(int, int, int button, int)
{
    if (button != 0 || mState == MiniGameIntro)
        return;
    if (mType == MiniGameSpiders) {
        if (mSpiderCannon != nullptr) {
            mSpiderCannon->Fire();
            mShotFired = true;
        }
    } else if (mType == MiniGameBears) {
        if (mShots > 0) {
            --mShots;
            if (mLaunchCannon != nullptr) {
                mLaunchCannon->Fire();
                mShotFired = true;
            }
        }
    } else if (mType == MiniGameBouncer) {
        // One ball at a time, and only while playing, so a click between rounds or after the end
        // costs no shot.
        if (mLaunchCannon != nullptr && !AnyAmmoInFlight() && mState == MiniGamePlaying) {
            mLaunchCannon->Fire();
            --mShots;
            mShotFired = true;
        }
    }
}

// The dots are rebuilt from nothing at each call, so an early return leaves no preview on the
// screen.
void MiniGameWidget::UpdateAimPreview()
{
    mAimDots.clear();
    if (mType == MiniGameSpiders || mType == MiniGameNone || mState != MiniGamePlaying || AnyAmmoInFlight() ||
        mLaunchCannon == nullptr)
        return;
    const Vec3 p = mLaunchCannon->GetPlacement();
    // The tilt counts down from 80 degrees: tilt 0 is the steepest shot and tilt 80 is level. The
    // clamp in TiltCannon keeps the cosine above zero, so k does not become zero through the
    // angle.
    const float a = bscDegToRad(80.0f) - p.angle;
    const float g = xConfigurator::Instance()->gravity.y;
    const float h = mLaunchCannon->GetLaunchSpeed() * std::cos(a);
    const float k = 2.0f * h * h;
    for (int i = 0; i < 6; ++i) {
        const float d = 75.0f * static_cast<float>(i);
        // The usual throwing parabola: at distance d the height is d * tan(a) - g * d * d / (2 * h
        // * h), subtracted because y grows downward. The six dots reach from the cannon to 375
        // pixels ahead.
        mAimDots.push_back(Vec2(p.x + d, p.y - (d * std::tan(a) - d * d * g / k)));
    }
}

int MiniGameWidget::CountSpiders() const
{
    int n = 0;
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            n += dynamic_cast<SpiderEntity*>(e) != nullptr;
    return n;
}

int MiniGameWidget::CountAmmoInFlight() const
{
    int n = 0;
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            n += IsAmmo(e);
    return n;
}

bool MiniGameWidget::AnyAmmoInFlight() const { return CountAmmoInFlight() > 0; }

// Key -1 counts the targets not yet hit; another key counts those in that burst state.
int MiniGameWidget::CountCollectables(int key) const
{
    int n = 0;
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            if (auto* target = dynamic_cast<xCollectable*>(e))
                n += key == -1 ? !target->mHit : target->mBurstState == key;
    return n;
}

void MiniGameWidget::RemoveSpentAmmo()
{
    if (SessionHost* session = GetSessionHost())
        for (xVrennEntity* e : session->GetEntities())
            if (IsAmmo(e))
                session->QueueEntityRemoval(e);
}

void MiniGameWidget::ClearEntities()
{
    // Without a session its detach has destroyed the entities already.
    if (SessionHost* session = GetSessionHost())
        session->DestroyAllEntities();
    // The cannons were among the destroyed entities. Aiming, firing and the preview test these
    // pointers, so they must not keep their old values.
    mSpiderCannon = nullptr;
    mLaunchCannon = nullptr;
}

void MiniGameWidget::Draw(Quor::Graphics*) { QueueOverlay(kOverlayPriority); }

void MiniGameWidget::DrawOverlay(Quor::Graphics* g)
{
    const int habitat = HabitatIndex();
    Quor::Image* background = HabitatBackground(habitat);
    g->SetColor(Quor::Color::White);

    if (mState == MiniGameOpening) {
        // Each strip uncovers its own column of the picture down to where it has fallen. Strip 3
        // at y 250 shows x 120 to 159 and the top 250 rows.
        for (const CurtainStrip& strip : mCurtain) {
            const int x = static_cast<int>(strip.position.x);
            if (background != nullptr)
                g->DrawImage(background, x, 0, Quor::Rect(x, 0, kStripWidth, static_cast<int>(strip.position.y)));
            if (strip.picture != nullptr) {
                const int w = strip.picture->GetWidth(), h = strip.picture->GetHeight();
                g->DrawImageF(strip.picture, strip.position.x + static_cast<float>((kStripWidth - w) / 2),
                              strip.position.y - static_cast<float>(std::abs((kStripWidth - h) / 2)));
            }
        }
        DrawScanLines(g);
        return;
    }

    // At whole pixels: the cover declared in UpdateCover relies on it.
    if (background != nullptr)
        g->DrawImage(background, 0, 0);
    if (habitat == kAlaska || habitat == kArctic) {
        Quor::Image* fish = habitat == kAlaska ? IMAGE_MINI_GAME_FISH : IMAGE_MINI_GAME_FISH_GRAY;
        if (fish != nullptr)
            for (int i = 0; i < mShots; ++i) {
                const float x = static_cast<float>(250 + 30 * (i % 10));
                // Fish stand in rows of ten: fish 13 is at x 340 in the second row. The image
                // width gives the row height because the fish is drawn turned by 90 degrees.
                const float y = i < 10 ? 20.0f : static_cast<float>(20 + (i / 10) * (fish->GetWidth() + 2));
                g->DrawImageRotatedF(fish, x, y, DegreesToRadians(90.0f));
            }
    } else if (habitat == kAfrica) {
        g->SetFont(FONT_IN_GAME_LABELS);
        g->SetColor(Quor::Color::White);
        DrawTaggedString(g, GameText("MINIGAME_GL_LABEL"), 0, 30, 800, 0);
    }

    // Returns before the shots, the preview and the result, which belong to a started game.
    if (mState == MiniGameIntro) {
        DrawIntro(g, background);
        DrawScanLines(g);
        return;
    }

    if (SessionHost* session = GetSessionHost())
        session->DrawScorePopups(g);
    if (mType == MiniGameBouncer) {
        // The pop-ups leave their fading colour behind; the shots row keeps full strength.
        g->SetColor(Quor::Color::White);
        for (int i = 0; i < mShots; ++i)
            DrawImageIf(g, IMAGE_GAME_AMMO_GOLD, static_cast<float>(30 + 25 * i), 15.0f);
    }
    if ((mType == MiniGameBears || mType == MiniGameBouncer) && mAimDots.size() > 1 && mLaunchCannon != nullptr &&
        mLaunchCannon->GetAmmoImage() != nullptr) {
        const int n = static_cast<int>(mAimDots.size());
        // Six dots give a step of 21, so the alpha falls from 119 at dot 1 to 35 at dot 5. Dot 0
        // is left out because it lies at the cannon's own position.
        const int step = 128 / n;
        g->SetTintImages(true);
        for (int i = 1; i < n; ++i) {
            g->SetColor(Quor::Color(255, 255, 255, 140 - step * i));
            g->DrawImageF(mLaunchCannon->GetAmmoImage(), mAimDots[static_cast<size_t>(i)].x - 8.0f,
                          mAimDots[static_cast<size_t>(i)].y - 8.0f);
        }
    }
    if (mFinished && (mState == MiniGameFinishing || mState == MiniGameDone))
        DrawResult(g);
    DrawScanLines(g);
}

void MiniGameWidget::DrawIntro(Quor::Graphics* g, Quor::Image*)
{
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU != nullptr)
        g->DrawImage(IMAGE_GAME_SUBMENU, (800 - IMAGE_GAME_SUBMENU->GetWidth()) / 2,
                     (600 - IMAGE_GAME_SUBMENU->GetHeight()) / 2);
    DrawImageIf(g, IMAGE_GAME_STORY_JANEPORTRET, 210.0f, 120.0f);
    // The bouncer text is the default and stays for a type that is neither spiders nor bears.
    const char* text = "MINIGAME_BBALL_INTRO";
    if (mType == MiniGameSpiders) {
        DrawImageIf(g, IMAGE_MINI_GAME_CANNON, 400.0f, 260.0f);
        text = "MINIGAME_SPIDER_INTRO";
    } else if (mType == MiniGameBears) {
        // Later pieces cover earlier ones, so the barrel comes between the back and the front
        // wheel.
        for (Quor::Image* piece : {IMAGE_MINI_GAME_WHEEL_BACK, IMAGE_MINI_GAME_ARROW, IMAGE_MINI_GAME_CANNON_BARREL,
                                   IMAGE_MINI_GAME_WHEEL_FRONT})
            DrawImageIf(g, piece, 360.0f, 205.0f);
        DrawImageIf(g, IMAGE_MINI_GAME_FISH, 470.0f, 205.0f);
        text = HabitatIndex() == kAlaska ? "MINIGAME_FISH_ALASKA_INTRO" : "MINIGAME_FISH_ARCTIC_INTRO";
    } else {
        for (Quor::Image* piece :
             {IMAGE_MINI_GAME_WHEEL_BACK, IMAGE_MINI_GAME_CANNON_BARREL, IMAGE_MINI_GAME_WHEEL_FRONT})
            DrawImageIf(g, piece, 400.0f, 265.0f);
        DrawImageIf(g, IMAGE_GAME_AMMO_GOLD, 470.0f, 265.0f);
    }
    g->SetFont(FONT_STORY_TEXT);
    g->SetColor(GetTextColor());
    DrawWrappedText(g, GameText(text), Quor::Rect(340, 140, 230, 300));
    g->SetFont(FONT_IN_GAME_LABELS);
    DrawPanelTitle(g, GameText("LABEL_MINIGAME_MENU"), 85);
}

void MiniGameWidget::DrawResult(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU != nullptr)
        g->DrawImage(IMAGE_GAME_SUBMENU, (800 - IMAGE_GAME_SUBMENU->GetWidth()) / 2,
                     (600 - IMAGE_GAME_SUBMENU->GetHeight()) / 2);
    g->SetFont(FONT_IN_GAME_LABELS);
    DrawPanelTitle(g, GameText("LABEL_MINIGAME_MENU"), 85);
    g->SetColor(Quor::Color::White);
    DrawImageIf(g, IMAGE_GAME_STORY_JANEPORTRET, 210.0f, 120.0f);
    const char* text = "MINIGAME_FINISHED_EARLY";
    if (mSuccess) {
        // The text is chosen by habitat index, not by mType. The indices have to match
        // BuildMiniGameTable, where 0, 1 and 8 are the spider games.
        const int habitat = HabitatIndex();
        if (habitat == 0 || habitat == 1 || habitat == 8)
            text = "MINIGAME_FINISHED_SUCCESS_SPIDERS";
        else if (habitat == kAlaska || habitat == kArctic)
            text = "MINIGAME_FINISHED_SUCCESS_BEARS";
        else
            text = "MINIGAME_FINISHED_SUCCESS_BOUNCER";
    }
    g->SetFont(FONT_STORY_TEXT);
    g->SetColor(GetTextColor());
    DrawWrappedText(g, GameText(text), Quor::Rect(340, 140, 230, 300));
}
