#include "game/screens/AwardsScreen.h"

#include "game/shell/GameServices.h"

AwardsScreen::AwardsScreen(int awardId)
    : PlaceholderScreen("BTN_VIEWMYAWARDS", [] { GetGameServices()->HideAwardsScreen(); }, nullptr),
      mAwardId(awardId)
{
    Resize(0, 0, 800, 600);
}
