#include "game/screens/SelectProfile.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/ProfileList.h"

SelectProfile::SelectProfile()
{
    // Sized to its panel and centred, as the application places it.
    if (IMAGE_GAME_SUBMENU) {
        const int w = IMAGE_GAME_SUBMENU->GetWidth();
        const int h = IMAGE_GAME_SUBMENU->GetHeight();
        Resize((800 - w) / 2, (600 - h) / 2, w, h);
    }
}

SelectProfile::~SelectProfile() { ReleaseControls(mManager); }

void SelectProfile::ReleaseControls(Quor::WidgetManager* manager)
{
    GameServices* services = GetGameServices();
    for (Quor::Widget* widget : {static_cast<Quor::Widget*>(mProfileList), static_cast<Quor::Widget*>(mScrollbar)}) {
        if (!widget)
            continue;
        if (manager && manager->HasWidget(widget))
            manager->RemoveWidget(widget);
        if (services)
            services->DeferDelete(widget);
        else
            delete widget;
    }
    mProfileList = nullptr;
    mScrollbar = nullptr;
}

void SelectProfile::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    mMenuManager = manager;

    mProfileList = new Quor::ListWidget(kListId, FONT_IN_GAME_LABELS, this);
    mProfileList->mDrawOutline = true;
    mProfileList->mDrawSelectWhenHilited = true;
    mProfileList->mJustify = 1;  // centred
    static const int kColors[6][3] = {{105, 80, 10}, {255, 155, 0}, {0, 0, 0},
                                      {255, 155, 0}, {60, 18, 0},   {255, 155, 0}};
    mProfileList->SetColors(kColors, 6);
    // The olive shows only as a wash over the panel's cream: black names do not read on it
    // at full strength.
    mProfileList->SetColor(0, Quor::Color(kColors[0][0], kColors[0][1], kColors[0][2], kListWash));
    // Fifteen wide letters do not fit the 200-px list in the label font.
    mProfileList->mNarrowerFonts = {FONT_STORY_TEXT, FONT_LEGALS};
    mScrollbar = new Quor::ScrollbarWidget(mProfileList);
    mProfileList->mScrollbar = mScrollbar;
    mProfileList->Resize(mX + (mWidth - 200) / 2, mY + 160, 200, 140);
    mScrollbar->FitToRect(mProfileList->mX + mProfileList->mWidth, mProfileList->mY, 15, mProfileList->mHeight);
    mScrollbar->SetHideWhenUnneeded(false);
    manager->AddWidget(mProfileList);
    manager->AddWidget(mScrollbar);
    RefreshList();

    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    const int bx = mX + (mWidth - buttonWidth) / 2;
    AddStandardButton("BTN_DONE", bx, mY + mHeight - 80, -1, this, &SelectProfile::OnDone);
    AddStandardButton("BTN_DELETE", bx, mY + mHeight - 130, -1, this, &SelectProfile::OnDelete, true);
    AddStandardButton("BTN_CREATENEWPROFILE", bx, mY + 95, -1, this, &SelectProfile::OnCreateNew);
    BasicMenu::OnAttached(manager);
}

void SelectProfile::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    ReleaseControls(manager);
}

void SelectProfile::Draw(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GetGameServices()->GetStrings().GetString("LABEL_SELECTPROFILE"), 35);
    }
}

void SelectProfile::OnListLineClicked(int id, int index, int)
{
    if (id == kListId && mProfileList)
        mProfileList->SelectLine(index);
}

void SelectProfile::RefreshList()
{
    if (!mProfileList)
        return;
    const ProfileList& profiles = GetGameServices()->GetProfiles();
    mProfileList->RemoveAll();
    for (const std::string& name : profiles.GetNames())
        mProfileList->AddLine(name, false);
    // Done and Delete act on the selected line: it must be the player who plays, never simply
    // the first one listed.
    const int current = profiles.GetCurrentIndex();
    mProfileList->SelectLine(current);
    ScrollToLine(current);
}

void SelectProfile::ScrollToLine(const int line)
{
    if (!mScrollbar || line < 0)
        return;
    // Delete acts on the selected line without asking, so it is never left out of sight.
    const int shown = std::max(1, static_cast<int>(mProfileList->mPageSize));
    const double first = mProfileList->mPosition;
    if (line < first)
        mScrollbar->SetValue(line);
    else if (line >= first + shown)
        mScrollbar->SetValue(line - shown + 1);
}

void SelectProfile::OnDone()
{
    GameServices* services = GetGameServices();
    if (mProfileList)
        services->GetProfiles().SetCurrentIndex(mProfileList->mSelectIdx);
    if (MainMenu* menu = services->GetMainMenu())
        menu->RestoreButtonImages();
    services->HideSelectProfile();
}

void SelectProfile::OnDelete()
{
    GameServices* services = GetGameServices();
    if (!mProfileList || mProfileList->mSelectIdx < 0)
        return;
    ProfileList& profiles = services->GetProfiles();
    const int deleted = mProfileList->mSelectIdx;
    const int playing = profiles.GetCurrentIndex();
    // Without a profile left the player is asked for a new name at once.
    if (profiles.DeleteProfile(deleted))
        services->ShowPlayerNameEntry();
    // Deleting a line above the player who plays moves their line up, not the turn to another.
    else if (deleted < playing)
        profiles.SetCurrentIndex(playing - 1);
    RefreshList();
}

void SelectProfile::OnCreateNew() { GetGameServices()->ShowPlayerNameEntry(); }
