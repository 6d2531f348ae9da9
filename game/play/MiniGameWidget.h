// The mini-game that ends every habitat: a curtain of strips falls, an intro panel waits for
// the start button, then rounds of the habitat's kind (spiders, bears or the bouncer course) are
// built and played with a cannon the mouse aims and fires, until a result panel hands the score
// back to the session. The widget holds no physics objects: every piece is an entity in the
// session's list, which it counts and finds there.
#pragma once

#include <vector>

#include "game/play/MiniGameHost.h"
#include "game/shell/BasicMenu.h"

namespace BriscaPHX2D {
class xEntityDesc;
}

class CannonEntity;
class SessionHost;

// Habitat indexes whose mini-games differ from the others'.
namespace MiniGameHabitats {
constexpr int kAlaska = 2, kArctic = 3, kEurope = 4, kDesert = 5, kAfrica = 6, kAsia = 7, kPacific = 9;
}

// One habitat's mini-game: its kind, rounds and spiders per row.
struct MiniGameSpec {
    int type;
    int rounds;
    int columns;
};

// Empties the table and fills the ten habitats' games, by habitat index.
void BuildMiniGameTable(std::vector<MiniGameSpec>& table);

class MiniGameWidget;
// The session's side of the done button: the score goes into the stats and, once more, straight
// into the session score; the widget leaves the tree and is deleted later; the pointer is
// cleared. The session then finishes the level.
void CloseMiniGame(SessionHost& session, MiniGameWidget*& widget);

struct CurtainStrip {
    BriscaPHX2D::Vec2 position;
    bool landed;
    Quor::Image* picture;  // not owned
};

class MiniGameWidget : public BasicMenu, public MiniGameHost {
public:
    MiniGameWidget(int type, int rounds, int columns);
    // Destroys the session's entities, while there is a session.
    ~MiniGameWidget() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float frames) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    using Quor::Widget::MouseUp;

    // What the entities call.
    void AddHitScore(const BriscaPHX2D::Vec2& point) override;
    void CountCatch() override;
    void EndEarly() override;
    void ClearSuccess() override { mSuccess = false; }
    bool IsSpiderCannonArmed() const override;
    int GetMiniGameState() const override { return mState; }
    void SpawnEntity(xVrennEntity* entity) override;

    // The running game's habitat, 0 without a session.
    int HabitatIndex() const;
    void ShowIntro();
    void OnStartClicked();
    void OnDoneClicked();
    void SkipToFinish();
    void UpdateAimPreview();
    void TiltCannon();

    // Queries over the session's entity list.
    int CountSpiders() const;
    int CountAmmoInFlight() const;
    bool AnyAmmoInFlight() const;
    // -1: targets not yet hit; otherwise targets in that burst state.
    int CountCollectables(int key) const;
    void RemoveSpentAmmo();
    void ClearEntities();

    // The rounds (built in MiniGameCourses.cpp).
    void BuildSpiderRound();
    void LaySpiders(int rows);
    void BuildBearRound();
    void SpawnBears(int count, bool white);
    void RemoveBears();
    void BuildBouncerCourse();
    void SpawnCollectables(int habitatIndex);
    void BurstHitCollectables();
    void BuildNextRound();
    xVrennEntity* SpawnCourseEntity(BriscaPHX2D::xEntityDesc& desc);
    void SpawnKillers();

    MenuItem* mIntroButton = nullptr;
    Quor::WidgetManager* mWidgetManager = nullptr;
    CannonEntity* mSpiderCannon = nullptr;
    CannonEntity* mLaunchCannon = nullptr;
    bool mFinished = false;
    bool mSuccess = false;
    int mType;
    int mShots;
    int mRounds;
    int mColumns;
    int mScore = 0;
    int mState = MiniGameOpening;
    int mFrameCounter = 0;
    std::vector<CurtainStrip> mCurtain;
    int mRound = 1;
    bool mShotFired = false;
    std::vector<BriscaPHX2D::Vec2> mAimDots;
    int mCatches = 0;
    // The start button goes straight to the result, without rounds (shortened levels).
    bool mSkipPlay = false;

private:
    // Takes the intro's start button out of the tree and deletes it after the dispatch.
    void DropIntroButton();
    bool RoundOver();
    // Declares the overlay opaque over the whole screen once it starts with an opaque picture.
    void UpdateCover();
    static constexpr int kOverlayPriority = 55;
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    void GrantBonus();
    void Aim();
    void DrawIntro(Quor::Graphics* g, Quor::Image* background);
    void DrawResult(Quor::Graphics* g);
};
