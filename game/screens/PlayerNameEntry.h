// The panel that asks a new player's name and creates the profile: opened when the main menu
// finds no player, from the profile selection's create button, and after the last profile was
// deleted. It covers the screen (darkened unless the profile selection lies under it, which is
// disabled meanwhile) and stays until a profile is made; there is no cancel. A name is up to 15
// Windows-1252 characters, without # $ % & ( ) * + - . : @ ^; an empty or blank name makes none.
#pragma once

#include <string>

#include "framework/widgets/WidgetListeners.h"
#include "game/shell/BasicMenu.h"

class CustomEditWidget;

class PlayerNameEntry : public BasicMenu, public Quor::EditListener {
public:
    static constexpr int kMaxNameLength = 15;

    PlayerNameEntry();
    ~PlayerNameEntry() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;

    // Enter in the name field.
    void OnEditCommitted(int id, const std::string& text) override;
    bool AcceptsChar(int id, char c) override;
    // The Done button's action (and Enter's): the profile is made current and written at once.
    void CreateProfile();

    // Only blanks (or nothing at all): no name.
    static bool IsBlankName(const std::string& name);

    int mPanelWidth = 415;
    int mPanelHeight = 500;
    int mPanelX = 0;
    int mPanelY = 0;
    Quor::WidgetManager* mManager = nullptr;
    CustomEditWidget* mNameField = nullptr;
    MenuItem* mDoneButton = nullptr;
};
