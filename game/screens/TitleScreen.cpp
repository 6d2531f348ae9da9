/*
 * Shows the title, the logo and up to two splash pictures in turn while the game's resources load,
 * then hands over to the application. UpdateSmooth drives it: mState says what is happening to the
 * current picture and mPicture which one it is, and the end of a fade-out picks the next. The
 * title waits for a click, offered once loading is complete, and the final handover waits for
 * loading too. Draw reads the same state but is asked for only when CurrentLook reports a visible
 * change.
 */
#include "game/screens/TitleScreen.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/LegalLine.h"
#include "game/shell/GameServices.h"
#include "game/shell/MenuItem.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

// The two splash pictures belong to this screen, unlike those GetPicture takes from the IMAGE_
// globals. Either may be null, and the sequence then passes it over.
TitleScreen::TitleScreen()
{
    if (GameServices* services = GetGameServices()) {
        mSplash2.reset(services->LoadProgramPicture(kSplash2File));
        mSplash1.reset(services->LoadProgramPicture(kSplash1File));
    }
}

TitleScreen::~TitleScreen() { ReleaseClickHere(mManager); }

// Clearing the pointer lets OnDetached and the destructor both call this without handling the same
// button twice.
void TitleScreen::ReleaseClickHere(Quor::WidgetManager* manager)
{
    RemoveAndDefer(manager, mClickHere);
    mClickHere = nullptr;
}

void TitleScreen::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    Quor::Widget::OnAttached(manager);
}

void TitleScreen::OnDetached(Quor::WidgetManager* manager)
{
    ReleaseClickHere(manager);
    Quor::Widget::OnDetached(manager);
}

Quor::Image* TitleScreen::GetPicture() const
{
    switch (mPicture) {
    case TitlePicture:
        return IMAGE_TITLE_BACKGROUND;
    case LogoPicture:
        return IMAGE_TITLE_COMPANY_LOGO;
    case Splash1Picture:
        return mSplash1.get();
    case Splash2Picture:
        return mSplash2.get();
    default:
        return nullptr;
    }
}

// Cut to a whole number, so 0.425 gives 42. The value 100 doubles as the signal that resources are
// in place and that the services exist, since without them the result is 0.
int TitleScreen::LoadingPercent() const
{
    GameServices* services = GetGameServices();
    if (!services)
        return 0;
    const int percent = static_cast<int>(services->GetLoadingProgress() * 100.0);
    // The count of loaded files reaches its total before the group is bound, and a failed load
    // also ends there: nothing goes on until the resources are really in place.
    return services->HasGameResources() ? std::min(percent, 100) : std::min(percent, 99);
}

int TitleScreen::LoadingBarWidth() const
{
    Quor::Image* const bar = IMAGE_LOADING_PROGRESS_BAR;
    GameServices* const services = GetGameServices();
    if (!bar || !services)
        return 0;
    return static_cast<int>(services->GetLoadingProgress() * bar->GetWidth());
}

// Gathers what Draw depends on. Anything new that Draw shows has to be added here as well, or its
// changes would not be redrawn.
TitleScreen::Look TitleScreen::CurrentLook() const
{
    return Look{mState == LogoStart || mState == Logo, mPicture, mAlpha, LoadingPercent() < 100, LoadingBarWidth()};
}

void TitleScreen::UpdateSmooth(float)
{
    ++mFrameCounter;
    const int p = LoadingPercent();
    switch (mState) {
    case FadeIn:
        // From 0 the 128th call reaches 256, cut to 255; the fade-out takes 128 calls as well,
        // going from 255 to -1.
        mAlpha += 2;
        if (mAlpha >= 255) {
            mAlpha = 255;
            mFrameCounter = 0;
            mState = mPicture == TitlePicture ? Title : Hold;
        }
        break;
    case Title:
        if (!mClickHere && p == 100)
            ShowClickHere();
        break;
    case Hold:
        if (mFrameCounter > 150 && p == 100)
            mState = mPicture == LogoPicture ? Done : FadeOut;
        break;
    case FadeOut:
        mAlpha -= 2;
        // The jingle starts while the title fades, once.
        if (mPicture == TitlePicture && mAlpha < 64 && !mLogoSoundPlayed) {
            mLogoSoundPlayed = true;
            if (GameServices* services = GetGameServices())
                services->PlaySoundById(SOUND_LOGO);
        }
        if (mAlpha < 0) {
            mAlpha = 0;
            // The order is title, logo, second splash, first splash. A missing splash is skipped,
            // and the title falls under default, which starts the logo.
            switch (mPicture) {
            case Splash2Picture:
                if (mSplash1) {
                    mPicture = Splash1Picture;
                    mState = FadeIn;
                } else {
                    mState = Done;
                }
                break;
            case Splash1Picture:
                mState = Done;
                break;
            case LogoPicture:
                if (mSplash2) {
                    mPicture = Splash2Picture;
                    mState = FadeIn;
                } else if (mSplash1) {
                    mPicture = Splash1Picture;
                    mState = FadeIn;
                } else {
                    mState = Done;
                }
                break;
            default:
                mPicture = LogoPicture;
                mState = LogoStart;
                mAlpha = 0;
                break;
            }
        }
        break;
    case LogoStart:
        mState = Logo;
        mFrameCounter = 0;
        mAlpha = 0;
        break;
    case Logo:
        mAlpha = std::min(mAlpha + 1, 255);
        // LogoStart has zeroed the counter, so the logo leaves on its 551st call, well after its
        // alpha is full at the 255th.
        if (mFrameCounter > 550 && mAlpha == 255)
            mState = FadeOut;
        break;
    default:
        break;
    }
    // While loading, a full-screen redraw every frame took the processor from the loading thread
    // for a picture that changes a few times a second: only a change is drawn.
    const Look look = CurrentLook();
    if (look != mMarkedLook) {
        mMarkedLook = look;
        MarkDirty();
    }

    // Done may be reached before loading ends, so the screen stays until p is 100. That also
    // guarantees services below is not null. The flag keeps a further update from handing over
    // twice, and the deletion is deferred because this method is still running on the object.
    if (mState == Done && p == 100 && !mHandedOver) {
        mHandedOver = true;
        GameServices* services = GetGameServices();
        if (mParent)
            mParent->RemoveWidget(this);
        services->DeferDelete(this);
        services->OnTitleScreenDone();
    }
}

void TitleScreen::ShowClickHere()
{
    auto* button = new MenuItem();
    button->Resize(320, 520, 160, 30);
    button->mLabelFont = FONT_IN_GAME_LABELS;
    if (GameServices* services = GetGameServices())
        button->mLabel = services->GetStrings().GetString("BTN_CLICK_HERE");
    button->mLabelJustify = 0;
    button->SetLabelCenterY(23);
    button->SetTextColor(Quor::Color(239, 234, 135, 255));
    button->SetTextHoverColor(Quor::Color(240, 240, 100, 255));
    // Fading in, it takes no click until it is fully shown.
    button->mAlpha = 0.0f;
    button->mFadeState = FadingIn;
    button->SetAction(this, &TitleScreen::OnClickHere);
    mClickHere = button;
    Quor::WidgetManager* manager = mManager;
    if (!manager) {
        if (GameServices* services = GetGameServices())
            manager = services->GetWidgetManager();
    }
    if (manager)
        manager->AddWidget(button);
}

// The state leaves Title together with the button; otherwise the next update would find no button
// and create another.
void TitleScreen::OnClickHere()
{
    mState = FadeOut;
    ReleaseClickHere(mManager);
}

void TitleScreen::Draw(Quor::Graphics* g)
{
    g->SetColor(Quor::Color::Black);
    g->FillRect(0, 0, 800, 600);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, mAlpha));
    if (mState == LogoStart || mState == Logo) {
        if (IMAGE_TITLE_COMPANY_LOGO)
            g->DrawImage(IMAGE_TITLE_COMPANY_LOGO, 0, 0);
        return;
    }
    if (Quor::Image* picture = GetPicture()) {
        const int w = picture->GetWidth();
        const int h = picture->GetHeight();
        // A picture 800 wide keeps its size and is centred vertically, so one 500 high starts at y
        // 50. Any other width is stretched in both directions, whatever its proportions.
        if (w == 800)
            g->DrawImage(picture, (800 - w) / 2, (600 - h) / 2);
        else if (w > 0 && h > 0)
            g->DrawImage(picture, Quor::Rect(0, 0, 800, 600), Quor::Rect(0, 0, w, h));  // stretched to the screen
    }
    if (mPicture != TitlePicture)
        return;
    if (FONT_LEGALS) {
        g->SetFont(FONT_LEGALS);
        g->SetColor(Quor::Color(239, 234, 135, mAlpha));
        g->DrawTaggedString(kLegalLine, 1, 591, 800, 0);
    }
    g->SetColor(Quor::Color(255, 255, 255, mAlpha));
    if (LoadingPercent() < 100 && IMAGE_LOADING_LABEL)
        g->DrawImageF(IMAGE_LOADING_LABEL, (800 - IMAGE_LOADING_LABEL->GetWidth()) * 0.5f, 520.0f);
    if (Quor::Image* bar = IMAGE_LOADING_PROGRESS_BAR) {
        // The bar is revealed from the left as loading proceeds.
        g->SaveState();
        // At half progress a bar 400 wide is clipped to its left 200 pixels, from x 200 to 400.
        // The saved state is restored so the clip does not outlive the bar.
        g->ClipRect((800 - bar->GetWidth()) / 2, 450, LoadingBarWidth(), bar->GetHeight());
        g->DrawImageF(bar, (800 - bar->GetWidth()) * 0.5f, 450.0f);
        g->RestoreState();
    }
}
