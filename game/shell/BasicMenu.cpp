/*
 * Runs the fades, background and buttons that game screens share. Buttons are separate widgets in
 * the manager, not children of the screen, so the screen lists them in mMenuItems and releases
 * them when it is detached or destroyed. UpdateSmooth moves the alpha that Draw uses and, after a
 * closing fade-out, takes the screen out of its parent and defers its deletion. The remaining
 * methods build the standard button and paint panel titles and full-screen effects.
 */
#include "game/shell/BasicMenu.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"

BasicMenu::~BasicMenu() { ReleaseItems(mMenuManager); }

// Can run twice for one screen, on detaching and again in the destructor; the second run finds an
// empty list and touches neither the manager nor the items.
void BasicMenu::ReleaseItems(Quor::WidgetManager* manager)
{
    GameServices* services = GetGameServices();
    for (MenuItem*& item : mMenuItems) {
        if (!item)
            continue;
        if (manager && manager->HasWidget(item))
            manager->RemoveWidget(item);
        // Deferring keeps the item alive while one of its own calls, such as a click that closes
        // the screen, may still be running.
        if (services)
            services->DeferDelete(item);
        else
            delete item;  // no application left to defer to (end of the process)
        item = nullptr;
    }
    mMenuItems.erase(std::remove(mMenuItems.begin(), mMenuItems.end(), nullptr), mMenuItems.end());
}

void BasicMenu::OnAttached(Quor::WidgetManager* manager)
{
    Quor::Widget::OnAttached(manager);
    mMenuManager = manager;
}

void BasicMenu::OnDetached(Quor::WidgetManager* manager)
{
    Quor::Widget::OnDetached(manager);
    ReleaseItems(manager);
}

MenuItem* BasicMenu::AddMenuItem(MenuItem* item)
{
    mMenuItems.push_back(item);
    Quor::WidgetManager* manager = mMenuManager;
    // A screen may add buttons before it is attached, so the application's manager is the
    // fallback. With neither, the item is only listed, and attaching later does not add it.
    if (!manager) {
        if (GameServices* services = GetGameServices())
            manager = services->GetWidgetManager();
    }
    if (manager)
        manager->AddWidget(item);
    return item;
}

void BasicMenu::UpdateSmooth(float steps)
{
    // At the default speed of 4, a fade from 0 passes 255 on the 64th whole step (256) and is
    // clamped there.
    if (mFadeState == FadingIn) {
        mAlpha += steps * mFadeSpeed;
        if (mAlpha > 255.0f) {
            mAlpha = 255.0f;
            mFadeState = FadeIdle;
        }
    } else if (mFadeState == FadingOut) {
        mAlpha -= steps * mFadeSpeed;
        if (mAlpha < 0.0f) {
            mAlpha = 0.0f;
            // Going idle before the close steps keeps later updates from running them again.
            mFadeState = FadeIdle;
            if (mCloseAfterFade) {
                // OnCloseStart runs while the screen is still in its parent, OnCloseEnd once it is
                // out.
                OnCloseStart();
                // Whoever holds the menu (the owner's manager, or the manager it was added to
                // without an owner) lets go of it before it is deleted.
                if (mParent && mParent->HasWidget(this))
                    mParent->RemoveWidget(this);
                OnCloseEnd();
                // This method is still running on the object, so it cannot be deleted on the spot.
                if (GameServices* services = GetGameServices())
                    services->DeferDelete(this);
            }
        }
    }
}

void BasicMenu::Draw(Quor::Graphics* g)
{
    if (!mBackground)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, static_cast<int>(mAlpha)));
    g->DrawImage(mBackground, 0, 0);
}

// Only builds the button: the caller sets the action and passes it to AddMenuItem, which takes
// ownership.
MenuItem* BasicMenu::MakeStandardButton(const std::string& labelId, int x, int y, int overlayPriority, bool mirrored)
{
    auto* item = new MenuItem();
    // An image that is not bound gives a button of size 0 instead of a null access.
    const int w = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    const int h = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetHeight() : 0;
    item->Resize(x, y, w, h);
    item->SetImage(IMAGE_GAME_BUTTON_LARGE);
    item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
    item->mLabelFont = FONT_IN_GAME_LABELS;
    if (GameServices* services = GetGameServices())
        item->mLabel = services->GetStrings().GetString(labelId);
    item->SetLabelCenterY(25);
    item->mLabelJustify = 0;
    item->mOverlayPriority = overlayPriority;
    item->SetTextColor(GetTextColor());
    item->SetTextHoverColor(GetTextHoverColor());
    item->mClickSound = SOUND_BUTTON_ACTION;
    item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    if (mirrored)
        item->mFacing = -1.0f;
    return item;
}

void BasicMenu::DrawPanelTitle(Quor::Graphics* g, const std::string& text, int y)
{
    // White goes first, so the coloured text covers all but its one-pixel edge.
    g->SetColor(Quor::Color::White);
    DrawTaggedString(g, text, 1, y + 1, mWidth, 0);
    g->SetColor(GetTitleColor());
    DrawTaggedString(g, text, 0, y, mWidth, 0);
}

void BasicMenu::DarkenScreen(Quor::Graphics* g, int alpha)
{
    g->SetColor(Quor::Color(0, 0, 0, alpha));
    // Drawing is relative to the widget: for one at (200, 150), the screen's corner is at (-200,
    // -150).
    g->FillRect(-mX, -mY, 800, 600);
}

void BasicMenu::DrawScanLines(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    if (!services || !services->GetOptions().scanLines || !IMAGE_GAME_SCAN_LINES)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(200, 200, 200, 64));
    g->DrawImage(IMAGE_GAME_SCAN_LINES, -mX, -mY);
}
