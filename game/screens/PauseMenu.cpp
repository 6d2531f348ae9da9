#include "game/screens/PauseMenu.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

PauseMenu::PauseMenu()
    : PlaceholderScreen("LABEL_PAUSEMENU",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->ClosePauseMenu(false);
                        },
                        nullptr)
{
    Resize(0, 0, 800, 600);
}
