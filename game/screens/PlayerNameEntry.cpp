#include "game/screens/PlayerNameEntry.h"

#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"

PlayerNameEntry::PlayerNameEntry()
    : PlaceholderScreen("LABEL_WELCOME",
                        [] {
                            GameServices* services = GetGameServices();
                            if (MainMenu* menu = services->GetMainMenu())
                                menu->RestoreButtonImages();
                            services->HidePlayerNameEntry();
                        },
                        IMAGE_GAME_SUBMENU)
{
    PlaceCentred();
    mOverlayPriority = 70;
}
