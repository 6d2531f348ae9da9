#include "game/screens/PanicGameTally.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

PanicGameTally::PanicGameTally()
    : PlaceholderScreen("LABEL_SURVIVORGAME",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->OnSurvivorTallyClosed(1);
                        },
                        nullptr)
{
    Resize(0, 0, 800, 600);
}
