// The options panel: music and sound sliders, six check boxes (full screen, animal names, hint,
// scan lines, tutorial tips, mute on pause), the credits and done buttons. Every change takes
// effect at once except the screen mode, applied on Done. The controls exist only while the
// panel is in the tree, so coming back to it shows the current values.
#pragma once

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetListeners.h"
#include "game/shell/BasicMenu.h"

class OptionsMenu;

// A slider drawn from the game's three-piece rail, faded with its panel.
class CustomOptionsSlider : public Quor::Slider {
public:
    CustomOptionsSlider(Quor::SliderListener* listener, int id);
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Slider::DrawOverlay;

    OptionsMenu* mOwner = nullptr;
};

// A check box faded with its panel. Its hit test bounds y by the width too, so a click below a
// square box does not toggle it.
class CustomOptionsCheckbox : public Quor::Checkbox {
public:
    CustomOptionsCheckbox(Quor::CheckboxListener* listener, int id);
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Checkbox::DrawOverlay;
    void MouseDown(int x, int y, int clickCount) override;
    using Quor::Checkbox::MouseDown;

    int mOverlayPriority = -1;    // -1: 52
    BasicMenu* mOwner = nullptr;  // the panel whose fade it follows
    int mLastClickX = 0;
    int mLastClickY = 0;
};

class OptionsMenu : public BasicMenu, public Quor::SliderListener, public Quor::CheckboxListener {
public:
    enum ControlId : int {
        MusicSliderId = 0,
        SoundSliderId = 1,
        FullScreenId = 2,
        TutorialTipsId = 3,
        MuteOnPauseId = 4,
        AnimalNamesId = 5,
        HintId = 6,
        ScanLinesId = 7,
    };

    OptionsMenu() = default;
    ~OptionsMenu() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the panel itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;
    void OnSliderMoved(int id, double value) override;
    void OnCheckboxToggled(int id, bool checked) override;

    void OnDone();
    void OnCredits();
    // The credits opened from this panel were left: the panel comes back.
    void ReturnFromCredits();

    CustomOptionsCheckbox* mFullScreenBox = nullptr;
    MenuItem* mDoneButton = nullptr;
    MenuItem* mCreditsButton = nullptr;
    CustomOptionsSlider* mMusicSlider = nullptr;
    CustomOptionsSlider* mSoundSlider = nullptr;
    CustomOptionsCheckbox* mTutorialTipsBox = nullptr;
    CustomOptionsCheckbox* mAnimalNamesBox = nullptr;
    CustomOptionsCheckbox* mHintBox = nullptr;
    CustomOptionsCheckbox* mScanLinesBox = nullptr;
    CustomOptionsCheckbox* mMuteOnPauseBox = nullptr;

private:
    void ReleaseControls(Quor::WidgetManager* manager);
};
