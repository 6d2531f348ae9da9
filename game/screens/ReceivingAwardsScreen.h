// The ceremony after a habitat is finished: a telephone exchange between the two story
// characters over the world map, the habitat's closing letter with its award, then the awards
// screen for that award. When the awards screen closes the next habitat's game starts; after the
// last habitat a golden monkey swings the plaque in on a rope, and the game ends in the main
// menu with the credits, the player's score entered in the score table (shown beneath them when
// it earned a row).
#pragma once

#include "game/play/FeatureCarrier.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/save/PlayerProfile.h"

class ReceivingAwardsScreen : public BasicMenu, public PlaqueLandingListener {
public:
    enum Mode : int { Dialogue = 0, Letter = 1, AwardsShown = 2, PlaqueScene = 3 };
    static constexpr int kDesertNumber = 6;        // its letter has a second page
    static constexpr int kLastHabitatNumber = 10;  // its award brings the plaque scene
    static constexpr int kFlightSong = 11;
    static constexpr int kSuccessSong = 14;
    static constexpr const char* kFlightMusic = "music/fly_orchestra.ogg";
    static constexpr const char* kSuccessMusic = "music/success.ogg";
    static constexpr const char* kNoHabitat = PlayerProfile::kNoSavedHabitat;

    explicit ReceivingAwardsScreen(int habitatNumber);  // finished habitat index + 1
    ~ReceivingAwardsScreen() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    // Replaces the menu fade: the screen does not fade in.
    void UpdateSmooth(float frames) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    // One press further through the pages; the awards screen calls it as it closes (awards 0-8).
    void OnContinue();
    // The plaque scene; the awards screen calls it as it closes for the last habitat's award.
    void SpawnPlaque();
    void OnPlaqueLanded() override;
    // The program ends during the ceremony: the finished habitat's award is the player's even
    // when its page has not been reached yet; after the last habitat the score is entered too.
    void KeepAwardAtExit();
    // Marks the award of the finished habitat (1-10) earned.
    static void KeepHabitatAward(PlayerProfile& profile, int habitatNumber);
    // The finished habitat is behind the player: Continue starts the next habitat (none after
    // the last one) at the given score.
    static void SaveNextHabitatStart(PlayerProfile& profile, int habitatNumber, int score);

    int GetHabitatNumber() const { return mHabitatNumber; }
    int GetMode() const { return mMode; }
    int GetPresses() const { return mPresses; }
    bool IsSpeakerFlagSet() const { return mSpeakerFlag; }
    bool HasPlaqueLanded() const { return mPlaqueLanded; }
    FeatureCarrier* GetPlaque() const { return mPlaque; }
    MenuItem* GetContinueButton() const { return mContinueButton; }
    // Presses that reach the awards screen: one more for the Desert's second letter page.
    int GetPageCount() const { return mHabitatNumber == kDesertNumber ? 4 : 3; }

private:
    // The button's own press: nothing while the awards screen covers it.
    void OnContinueClicked();
    static bool HasNextHabitat(int habitatNumber);
    // After the last habitat: the score entered in the table, which opens over the main menu.
    static void EndAdventure();
    void DestroyPlaque();
    void DrawDialogue(Quor::Graphics* g);
    void DrawLetter(Quor::Graphics* g);
    void DrawPlaqueScene(Quor::Graphics* g);

    Quor::WidgetManager* mManager = nullptr;
    bool mPlaqueLanded = false;
    int mHabitatNumber;  // 1..10
    int mMode = Dialogue;
    int mPresses = 0;
    bool mSpeakerFlag = true;  // flips at every press
    AnimatedWidget mShine;
    FeatureCarrier* mPlaque = nullptr;  // only in the plaque scene, until it has landed
    MenuItem* mContinueButton = nullptr;
};
