#include "game/screens/GameMap.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

GameMap::GameMap(int continueSaved, bool travelling, int habitatIndex)
    : PlaceholderScreen("LABEL_GAMEMAP",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->CloseTravelMap();
                        },
                        nullptr),
      mContinueSaved(continueSaved), mTravelling(travelling), mHabitatIndex(habitatIndex)
{
    Resize(0, 0, 800, 600);
}
