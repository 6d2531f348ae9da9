/*
 * Builds the panel's controls on attaching, fills them from the current options and passes their
 * changes on to the options and services. The controls are added to the widget manager beside the
 * panel, so they are placed in the manager's coordinates and must be released when the panel
 * leaves. Sliders and boxes report back through the two listener methods, told apart by control
 * id. The panel queues its drawing at priority 51 and its controls at 52. Going to the credits
 * takes the panel out of the tree without deleting it, and returning adds the same object again.
 */
#include "game/shell/OptionsMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

CustomOptionsSlider::CustomOptionsSlider(Quor::SliderListener* listener, int id)
    : Quor::Slider(IMAGE_GAME_SLIDER_RAIL, IMAGE_GAME_SLIDER_THUMB, id, listener)
{
}

void CustomOptionsSlider::Draw(Quor::Graphics*) { QueueOverlay(52); }

void CustomOptionsSlider::DrawOverlay(Quor::Graphics* g)
{
    if (!mOwner || !mTrackImage)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, static_cast<int>(mOwner->mAlpha)));
    // The rail picture holds left cap, middle and right cap side by side, each a third of its
    // width: 30 pixels give pieces of 10. The offset c centres the rail in the slider's height.
    const int a = mTrackImage->GetWidth() / 3;
    const int b = mTrackImage->GetHeight();
    const int c = (mHeight - b) / 2;
    // A picture under 3 pixels wide gives a piece width of 0, which would divide by zero below.
    if (a > 0) {
        g->DrawImage(mTrackImage, 0, c, Quor::Rect(0, 0, a, b));
        g->SaveState();
        // The middle is tiled in whole pieces, so the clip stops the last one at the right cap. At
        // width 105 with pieces of 10, nine tiles cover 10 to 100 and the clip ends at 95.
        g->ClipRect(a, c, mWidth - 2 * a, b);
        const int pieces = (mWidth - a - 1) / a;
        for (int i = 0; i < pieces; ++i)
            g->DrawImage(mTrackImage, a + i * a, c, Quor::Rect(a, 0, a, b));
        g->RestoreState();
        g->DrawImage(mTrackImage, mWidth - a, c, Quor::Rect(2 * a, 0, a, b));
    }
    // The thumb's own width is taken off its travel, so values from 0 to 1 keep it inside the
    // slider: width 200, thumb 20 and value 0.5 put it at 90.
    if (mThumbImage)
        g->DrawImageF(mThumbImage, static_cast<float>((mWidth - mThumbImage->GetWidth()) * mVal),
                      static_cast<float>((mHeight - mThumbImage->GetHeight()) * 0.5));
}

CustomOptionsCheckbox::CustomOptionsCheckbox(Quor::CheckboxListener* listener, int id)
    : Quor::Checkbox(IMAGE_GAME_CHECKBOX_UNCHECKED, IMAGE_GAME_CHECKBOX_CHECKED, id, listener)
{
}

void CustomOptionsCheckbox::Draw(Quor::Graphics*) { QueueOverlay(mOverlayPriority == -1 ? 52 : mOverlayPriority); }

void CustomOptionsCheckbox::DrawOverlay(Quor::Graphics* g)
{
    if (!mOwner)
        return;
    Quor::Image* image = mChecked ? mCheckedImage : mUncheckedImage;
    if (!image)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, static_cast<int>(mOwner->mAlpha)));
    g->DrawImage(image, (mWidth - image->GetWidth()) / 2 + 1, (mHeight - image->GetHeight()) / 2 + 1);
}

void CustomOptionsCheckbox::MouseDown(int x, int y, int)
{
    if (x < 0 || x > mWidth || y < 0 || y > mWidth)
        return;
    if (GameServices* services = GetGameServices())
        services->PlaySoundById(SOUND_CHECKBOX_CHECK);
    mLastClickX = x;
    mLastClickY = y;
    // Flipped before the listener is told, so a listener that looks at the box finds the new
    // state.
    mChecked = !mChecked;
    MarkDirty();
    if (mListener)
        mListener->OnCheckboxToggled(mId, mChecked);
}

// The sliders and boxes hold this panel as listener and owner, so they must not outlive it in the
// tree. After a detach the pointers are already null.
OptionsMenu::~OptionsMenu() { ReleaseControls(mMenuManager); }

void OptionsMenu::OnAttached(Quor::WidgetManager* manager)
{
    GameServices* services = GetGameServices();
    const GameOptions& options = services->GetOptions();
    const int x = mX, y = mY, w = mWidth, h = mHeight;
    const int railWidth = ImageWidth(IMAGE_GAME_SLIDER_RAIL);

    auto makeSlider = [&](int id, int top, double value) {
        auto* slider = new CustomOptionsSlider(this, id);
        slider->Resize(0, 0, railWidth, 40);
        // The panel's own x and y are added because the slider is not its child. A panel 400 wide
        // with a rail of 200 puts it 100 in from the panel's left edge.
        slider->Move((w - railWidth) / 2 + x, y + top);
        slider->SetValue(value);
        slider->mOwner = this;
        manager->AddWidget(slider);
        return slider;
    };
    mMusicSlider = makeSlider(MusicSliderId, 100, options.musicVolume);
    mSoundSlider = makeSlider(SoundSliderId, 190, options.soundVolume);

    auto makeBox = [&](int id, int left, int top, bool checked, bool tell) {
        auto* box = new CustomOptionsCheckbox(this, id);
        box->Resize(x + left, y + top, ImageWidth(IMAGE_GAME_CHECKBOX_UNCHECKED),
                    ImageHeight(IMAGE_GAME_CHECKBOX_UNCHECKED));
        box->mOwner = this;
        manager->AddWidget(box);
        box->SetChecked(checked, tell);
        return box;
    };
    // The tick comes from the actual screen mode, not from the options. False goes to the three
    // boxes whose toggle does more than store an option: it moves the focus, clears the tutorial's
    // seen marks or changes the muting. Merely opening the panel should not count as such a
    // toggle.
    mFullScreenBox = makeBox(FullScreenId, 40, 260, !services->IsWindowed(), false);
    mAnimalNamesBox = makeBox(AnimalNamesId, 220, 260, options.animalNames, true);
    mHintBox = makeBox(HintId, 40, 300, options.hint, true);
    mScanLinesBox = makeBox(ScanLinesId, 220, 300, options.scanLines, true);
    mTutorialTipsBox = makeBox(TutorialTipsId, 40, 340, options.tutorialTips, false);
    mMuteOnPauseBox = makeBox(MuteOnPauseId, 220, 340, options.muteOnPause, false);

    mMenuManager = manager;  // the buttons join the manager the panel is entering
    const int buttonX = (w - ImageWidth(IMAGE_GAME_BUTTON_LARGE)) / 2 + x;
    mCreditsButton = AddStandardButton("BTN_CREDITS", buttonX, y + h - 120, 110, this, &OptionsMenu::OnCredits);
    mDoneButton = AddStandardButton("BTN_DONE", buttonX, y + h - 70, 110, this, &OptionsMenu::OnDone);

    BasicMenu::OnAttached(manager);
}

void OptionsMenu::ReleaseControls(Quor::WidgetManager* manager)
{
    for (Quor::Widget** control :
         {reinterpret_cast<Quor::Widget**>(&mMusicSlider), reinterpret_cast<Quor::Widget**>(&mSoundSlider)}) {
        RemoveAndDefer(manager, *control);
        *control = nullptr;
    }
    for (CustomOptionsCheckbox** box :
         {&mFullScreenBox, &mTutorialTipsBox, &mAnimalNamesBox, &mHintBox, &mScanLinesBox, &mMuteOnPauseBox}) {
        RemoveAndDefer(manager, *box);
        *box = nullptr;
    }
}

void OptionsMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);  // the two buttons go with the menu's items
    mDoneButton = nullptr;
    mCreditsButton = nullptr;
    ReleaseControls(manager);
}

void OptionsMenu::Draw(Quor::Graphics*) { QueueOverlay(51); }

void OptionsMenu::DrawOverlay(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    const StringLookup& strings = services->GetStrings();
    DarkenScreen(g, 75);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    g->SetFont(FONT_IN_GAME_LABELS);
    // Without the font the panel ends at its background: no title, labels or scan lines.
    if (!FONT_IN_GAME_LABELS)
        return;
    DrawPanelTitle(g, strings.GetString("LABEL_OPTIONS"), 35);
    g->SetColor(GetTextColor());
    DrawTaggedString(g, strings.GetString("LABEL_MUSICVOL"), 0, 90, mWidth, 0);
    DrawTaggedString(g, strings.GetString("LABEL_SOUNDVOL"), 0, 180, mWidth, 0);
    struct Label {
        // Each label stands 40 right of and 20 below its box's corner in OnAttached, as 80, 280
        // for the box at 40, 260. Move the two together.
        const char* id;
        int x, y;
    };
    for (const Label& label : {Label{"LABEL_FULLSCREEN", 80, 280}, Label{"LABEL_ANIMALNAMES", 260, 280},
                               Label{"LABEL_HINTFEATURE", 80, 320}, Label{"LABEL_SCANLINESFEATURE", 260, 320},
                               Label{"LABEL_TUTORIALTIPS", 80, 360}, Label{"LABEL_MUTEONPAUSE", 260, 360}})
        DrawTaggedString(g, strings.GetString(label.id), label.x, label.y, 0, -1);
    DrawScanLines(g);
}

void OptionsMenu::OnSliderMoved(int id, double value)
{
    GameServices* services = GetGameServices();
    GameOptions& options = services->GetOptions();
    if (id == MusicSliderId) {
        options.musicVolume = value;
        services->SetMusicVolume(value);
    } else if (id == SoundSliderId) {
        options.soundVolume = value;
        services->SetSfxVolume(value);
        // The new volume is heard once, when the thumb is let go.
        if (!(mSoundSlider && mSoundSlider->mDragging))
            services->PlaySoundById(SOUND_BUTTON_ACTION);
    }
}

void OptionsMenu::OnCheckboxToggled(int id, bool checked)
{
    GameServices* services = GetGameServices();
    GameOptions& options = services->GetOptions();
    switch (id) {
    case FullScreenId:
        // The screen mode is left alone here; OnDone reads the box later.
        if (mWidgetManager)
            mWidgetManager->SetFocus(this);
        break;
    case TutorialTipsId:
        options.tutorialTips = checked;
        // Switching the tips on also forgets which were seen in the current profile; switching
        // them off keeps that record.
        if (checked) {
            if (PlayerProfile* profile = services->GetProfiles().GetCurrentProfile())
                profile->ClearTutorialSeen();
        }
        break;
    case MuteOnPauseId:
        options.muteOnPause = checked;
        // A running game follows the change at once. Unticking unmutes, but ticking mutes only if
        // the pause menu is open, since the option concerns paused play alone.
        if (services->IsGameRunning()) {
            if (!checked)
                services->Unmute(false);
            else if (services->IsPauseMenuOpen())
                services->Mute(false);
        }
        break;
    case AnimalNamesId:
        options.animalNames = checked;
        break;
    case HintId:
        options.hint = checked;
        break;
    case ScanLinesId:
        options.scanLines = checked;
        break;
    default:
        break;
    }
}

void OptionsMenu::OnDone()
{
    GameServices* services = GetGameServices();
    if (MainMenu* mainMenu = services->GetMainMenu())
        mainMenu->RestoreButtonImages();
    if (mFullScreenBox) {
        // SetScreenMode takes true for windowed, the opposite of the box, and is called only when
        // the mode differs. This comes before hiding the panel, because detaching sets the box
        // pointer to null.
        const bool fullScreen = mFullScreenBox->mChecked;
        if (fullScreen && services->IsWindowed())
            services->SetScreenMode(false);
        else if (!fullScreen && !services->IsWindowed())
            services->SetScreenMode(true);
    }
    services->HideOptionsMenu();
}

void OptionsMenu::OnCredits()
{
    GetGameServices()->ShowCreditsMenu();
    // Leaving the tree releases the controls, so a full screen tick not yet confirmed with Done is
    // lost: the box is set from the actual mode on return.
    if (mParent)
        mParent->RemoveWidget(this);
}

void OptionsMenu::ReturnFromCredits()
{
    GameServices* services = GetGameServices();
    services->HideCreditsMenu();
    // Entering the tree runs OnAttached again, which makes new controls from the current options.
    services->GetWidgetManager()->AddWidget(this);
}
