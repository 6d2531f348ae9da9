// The one screen for every page of text that interrupts a running level: the opening story of a
// new game (three items to collect while the game's panels appear), the habitat's story before
// its mini-game, the two help pages and the tutorial pages. The session is frozen while a page
// is open; closing the page tells it how to go on (by page) and lets the application remove the
// screen. One page per screen object.
#pragma once

#include "framework/widgets/WidgetListeners.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/BasicMenu.h"

class CustomOptionsCheckbox;

class StoryScreens : public BasicMenu, public Quor::CheckboxListener {
public:
    enum State : int { Shown = 0, Opening = 1, Building = 2, Closing = 3, Closed = 4 };

    // What page 0 shows: the greeting (also between two items), an item, or the final note.
    enum StoryStep : int { StepFinalNote = -2, StepGreeting = -1, StepTubes = 0, StepDiary = 1, StepBackpack = 2 };

    static constexpr int kStoryX = 248;  // where a story page rests
    static constexpr int kStoryY = 12;
    static constexpr int kHiddenY = -600;  // a story page slides in from here and back out to it
    static constexpr int kSlidePerStep = 8;
    static constexpr int kFadePerFrame = 8;
    static constexpr int kDisableBoxId = 0;
    // Page 6 places its chain demonstration up from this far above its frame's bottom: the
    // tiles (86 px from 55 above that line) and the mouse picture (to 43 below it) end above
    // the controls, 60 above the frame's bottom.
    static constexpr int kFoodChainDemoLift = 110;
    // Under an item of the opening story; not in the string table.
    static constexpr const char* kCollectHint = "( click on item to collect it )";

    // Sized to the story panel at its resting place, then opens the page.
    explicit StoryScreens(int page);
    ~StoryScreens() override = default;

    void ShowPage(int page);
    void OnContinue();
    void OnCheckboxToggled(int id, bool checked) override;
    void SetState(int state) { mState = state; }

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the page itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    int GetPage() const { return mPage; }
    bool IsTutorial() const { return mPage >= 5; }

    // Page 0's items, each collected by a click.
    void OnIntroContinue();
    void OnTubesCollected();
    void OnDiaryCollected();
    void OnBackpackCollected();

    int mState = Shown;
    int mPanelY = 0;
    Quor::WidgetManager* mWidgetManager = nullptr;
    int mPage = 0;
    int mStoryStep = StepGreeting;
    int mTutorialAlpha = 0;
    AnimatedWidget mItemGlow;
    float mRainbowX = 0.0f;
    float mRainbowY = 0.0f;
    AnimatedWidget mRainbow;
    MenuItem* mContinueButton = nullptr;
    MenuItem* mTubesItem = nullptr;
    MenuItem* mDiaryItem = nullptr;
    MenuItem* mBackpackItem = nullptr;
    MenuItem* mIntroContinueButton = nullptr;  // also the tutorial pages' continue button
    CustomOptionsCheckbox* mDisableBox = nullptr;
    int mTick = 0;
    int mDemoStep = 3;

private:
    void Build();
    void ActOnClose();
    // The continue button at the place under the story text, or at (x, y).
    MenuItem* AddContinueButton(int x, int y);
    MenuItem* AddItem(Quor::Image* image);
    int IntroButtonX() const;
    int IntroButtonY() const;
    void Remove(Quor::Widget*& widget);
    template <typename T>
    void Remove(T*& widget)
    {
        Quor::Widget* w = widget;
        Remove(w);
        widget = nullptr;
    }
    void StartRainbow(float x, float y);
    // The height the tutorial controls are placed against: page 6 uses the smaller frame.
    int ControlsHeight() const;
    // The line the page's pictures are placed up from.
    int PicturesBottom() const;

    void DrawOpeningStory(Quor::Graphics* g);
    // Baseline of the caption under the item to collect, in page coordinates.
    int CollectHintY(int ascent) const;
    void DrawMiniGameStory(Quor::Graphics* g);
    void DrawInventoryHelp(Quor::Graphics* g);
    void DrawSamplingHelp(Quor::Graphics* g);
    void DrawTutorial(Quor::Graphics* g);
    void DrawTutorialPictures(Quor::Graphics* g, int bottom);
    void DrawChainDemo(Quor::Graphics* g, int bottom);

    bool mCloseHandled = false;
};
