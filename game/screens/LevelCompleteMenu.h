// The field report at the end of a habitat: four bonus lines count up one after another with a
// counting sound, each finished line is stamped, a signature slides in, the total shows and a
// done button comes. Done pays the bonuses, keeps the statistics in the profile, ends the game
// session and opens the ceremony for the finished habitat.
#pragma once

#include "game/shell/AnimatedWidget.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/save/PlayerProfile.h"

class LevelCompleteMenu : public BasicMenu {
public:
    enum Phase : int {
        CountingSpecies = 0,
        CountingCombos = 1,
        CountingBiggest = 2,
        CountingMiniGame = 6,  // 3..5 are not used
        SigningIn = 7,
        ShowingDone = 8,
        Finished = 9,
    };
    static constexpr int kSignatureUpdates = 75;  // the phase ends on the update after this
    // The score card's rim: the sliding signature shows only inside it.
    static constexpr int kCardRim = 18;

    // One bonus line of the report.
    struct Line {
        int phase;
        int y;
        const char* labelId;
        const char* rateFormat;
        int rate;        // points per counted unit
        int countStep;   // added to the counter per update
        int soundEvery;  // the counting sound when the counter is a multiple of this
    };
    static const Line kLines[4];

    explicit LevelCompleteMenu(const SessionStats& stats);
    ~LevelCompleteMenu() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnDone();
    // The program ends at the report: the profile keeps what the done button would hand in
    // (bonuses, statistics, the finished habitat and its award) and the next habitat's start,
    // as the ceremony saves it.
    void SaveFinishedHabitat();

    int GetPhase() const { return mPhase; }
    int GetCounter() const { return mCounter; }
    MenuItem* GetDoneButton() const { return mDoneButton; }
    const AnimatedWidget& GetStamp() const { return mStamp; }
    // The points of a line, and of all four.
    int LinePoints(int line) const;
    int TotalPoints() const;
    // What a line shows now: the running count while it counts, its points once reached, and
    // -1 while its phase has not come yet.
    int ShownValue(int line) const;

private:
    void ShowDoneButton();
    void DrawOnCardFace(Quor::Graphics* g, Quor::Image* image, float x, float y) const;
    int LineOfPhase(int phase) const;
    int StatOfLine(int line) const;

    int mCounter = 0;
    Quor::WidgetManager* mManager = nullptr;
    MenuItem* mDoneButton = nullptr;
    SessionStats mStats;  // a copy: the report outlives nothing it reads
    int mPhase = CountingSpecies;
    AnimatedWidget mStamp;
};
