#include "game/screens/HowToPlay.h"

#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"

HowToPlay::HowToPlay()
    : PlaceholderScreen("BTN_HOWTOPLAY",
                        [] {
                            GameServices* services = GetGameServices();
                            if (MainMenu* menu = services->GetMainMenu())
                                menu->RestoreButtonImages();
                            services->HideHowToPlay();
                        },
                        IMAGE_GAME_STORY_BACK)
{
    PlaceCentred();
}
