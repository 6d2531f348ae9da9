#include "game/screens/ReceivingAwardsScreen.h"

#include "game/shell/GameServices.h"

ReceivingAwardsScreen::ReceivingAwardsScreen(int habitatNumber)
    : PlaceholderScreen("LABEL_AWARDS",
                        [] {
                            GameServices* services = GetGameServices();
                            services->HideReceivingAwardsScreen();
                            services->ReturnToMainMenu();
                        },
                        nullptr),
      mHabitatNumber(habitatNumber)
{
    Resize(0, 0, 800, 600);
}

void ReceivingAwardsScreen::OnContinue() { OnBack(); }

void ReceivingAwardsScreen::SpawnPlaque() { OnBack(); }
