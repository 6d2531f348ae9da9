/*
 * Asks for a new player's name in an edit field and turns it into a profile. The done button calls
 * CreateProfile directly, while the field's commit arrives through OnEditCommitted; both end in
 * the same steps and the same blank check. The field belongs to this panel and outlives a detach,
 * so it is made once and put back on the next attach, whereas the button is made anew. The panel
 * is drawn inside a widget that covers the whole screen, so positions here add mPanelX and
 * mPanelY.
 */
#include "game/screens/PlayerNameEntry.h"

#include <memory>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CustomEditWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectProfile.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

PlayerNameEntry::PlayerNameEntry()
{
    if (IMAGE_GAME_SUBMENU) {
        mPanelX = (800 - IMAGE_GAME_SUBMENU->GetWidth()) / 2;
        mPanelY = (600 - IMAGE_GAME_SUBMENU->GetHeight()) / 2;
    }
    // The widget covers the screen; the panel is drawn at its place.
    Resize(0, 0, 800, 600);
}

PlayerNameEntry::~PlayerNameEntry()
{
    // The field may still be in the tree if the panel is destroyed without being detached, and it
    // must leave before it is deleted, or the manager would keep a dangling pointer.
    if (mNameField && mManager && mManager->HasWidget(mNameField))
        mManager->RemoveWidget(mNameField);
    delete mNameField;
}

void PlayerNameEntry::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    mMenuManager = manager;
    const int left = mX + mPanelX;
    const int top = mY + mPanelY;

    // On a second attach the existing field is used again, with the text it held, and the default
    // name is not set over it.
    if (!mNameField) {
        mNameField = new CustomEditWidget(0, this);
        mNameField->SetFont(FONT_IN_GAME_LABELS);
        mNameField->Resize(left + 60, top + 130, 280, 60);
        mNameField->SetColor(0, Quor::Color(0, 0, 0, 128));
        mNameField->SetColor(1, Quor::Color(55, 55, 55, 255));
        mNameField->SetColor(2, Quor::Color::White);
        mNameField->SetColor(3, Quor::Color(0, 0, 55, 255));
        mNameField->mMaxChars = kMaxNameLength;
        mNameField->SetText(GetGameServices()->GetStrings().GetString("LABEL_DEFAULTNAME"));
    }
    manager->AddWidget(mNameField);
    // With the focus set the player can type at once, without clicking the field.
    manager->SetFocus(mNameField);

    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    mDoneButton = AddStandardButton("BTN_DONE", (mPanelWidth - buttonWidth) / 2 + left, mPanelHeight + top - 80, -1,
                                    this, &PlayerNameEntry::CreateProfile);
    BasicMenu::OnAttached(manager);
}

void PlayerNameEntry::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    // The next attach makes another button, so the old pointer must not be kept.
    mDoneButton = nullptr;
    // The field stays the panel's own; it only leaves the tree.
    if (mNameField && mManager && mManager->HasWidget(mNameField))
        mManager->RemoveWidget(mNameField);
}

void PlayerNameEntry::Draw(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    // Over the profile selection the screen is darkened already.
    if (!services->GetSelectProfile()) {
        g->SetColor(Quor::Color(0, 0, 0, 75));
        // The negative offset cancels the widget's own position, so the fill starts at the
        // screen's corner wherever the widget lies.
        g->FillRect(-mX, -mY, 800, 600);
    }
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, mPanelX, mPanelY);
    const StringLookup& strings = services->GetStrings();
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        const std::string title = strings.GetString("LABEL_ENTERNAME");
        g->SetColor(Quor::Color::White);
        // A white copy one pixel right and down goes first; the coloured title drawn over it
        // leaves a thin white edge. In the other order the white would cover the title.
        DrawTaggedString(g, title, 1, mPanelY + 36, mWidth, 0);
        g->SetColor(GetTitleColor());
        DrawTaggedString(g, title, 0, mPanelY + 35, mWidth, 0);
    }
    if (FONT_STORY_TEXT) {
        g->SetFont(FONT_STORY_TEXT);
        g->SetColor(GetTextColor());
        DrawTaggedString(g, strings.GetString("LABEL_MAX_NAME_CHARACTERS"), mPanelX, mPanelY + 210, mPanelWidth, 0);
    }
    DrawScanLines(g);
}

// Characters not listed here are accepted, the space among them, so a name of nothing but spaces
// can be typed and has to be caught by IsBlankName.
bool PlayerNameEntry::AcceptsChar(int, char c)
{
    switch (c) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case ':':
    case '@':
    case '^':
        return false;
    default:
        return true;
    }
}

bool PlayerNameEntry::IsBlankName(const std::string& name)
{
    // An empty name never enters the loop and counts as blank; one other character is enough to
    // make a name, so " Al" passes. The cast matters where char is signed: the byte 0xA0 would
    // read as -96 and never match.
    for (const char c : name) {
        // Space, tab and the no-break space of Windows-1252.
        if (c != ' ' && c != '\t' && static_cast<unsigned char>(c) != 0xA0)
            return false;
    }
    return true;
}

void PlayerNameEntry::OnEditCommitted(int, const std::string& text)
{
    // This tests the text handed in, but CreateProfile reads the field again and makes its own
    // check, which the done button relies on.
    if (!IsBlankName(text))
        CreateProfile();
}

void PlayerNameEntry::CreateProfile()
{
    // A player without a name could not be told apart in the list: the panel stays.
    if (!mNameField || IsBlankName(mNameField->mString))
        return;
    GameServices* services = GetGameServices();
    // The profile must be in the list before RefreshList runs, or the selection would not show the
    // new player. The name is passed on as typed, without trimming spaces at its ends.
    services->GetProfiles().AddProfile(std::make_unique<PlayerProfile>(mNameField->mString));
    // With the selection open its list is refreshed and the main menu's buttons are left alone;
    // they come back here only when the panel was opened without it.
    if (SelectProfile* select = services->GetSelectProfile())
        select->RefreshList();
    else if (MainMenu* menu = services->GetMainMenu())
        menu->RestoreButtonImages();
    // Removed and deferred: this may run inside the field's own key handling.
    services->HidePlayerNameEntry();
    // Written last, with the new profile already in the list. It goes through the local services
    // pointer, so no member of the panel is used once it has been hidden.
    services->WriteProfiles();
}
