#include "game/screens/SelectProfile.h"

#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"

SelectProfile::SelectProfile()
    : PlaceholderScreen("BTN_CHANGE_PROFILE",
                        [] {
                            GameServices* services = GetGameServices();
                            if (MainMenu* menu = services->GetMainMenu())
                                menu->RestoreButtonImages();
                            services->HideSelectProfile();
                        },
                        IMAGE_GAME_SUBMENU)
{
    PlaceCentred();
    mOverlayPriority = 50;
}
