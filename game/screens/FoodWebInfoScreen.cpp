#include "game/screens/FoodWebInfoScreen.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

FoodWebInfoScreen::FoodWebInfoScreen(const Habitat* habitat)
    : PlaceholderScreen("BTN_FOODWEB",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->CloseFoodWebScreen();
                        },
                        nullptr),
      mHabitat(habitat)
{
    Resize(0, 0, 800, 600);
}
