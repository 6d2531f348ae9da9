#include "game/screens/NewAwardTransition.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

NewAwardTransition::NewAwardTransition(int awardId)
    : PlaceholderScreen("LABEL_NEWAWARD",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->CloseNewAwardTransition();
                        },
                        nullptr),
      mAwardId(awardId)
{
    Resize(0, 0, 800, 600);
}
