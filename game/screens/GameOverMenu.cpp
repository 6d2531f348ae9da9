#include "game/screens/GameOverMenu.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

GameOverMenu::GameOverMenu()
    : PlaceholderScreen("",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->CloseGameOverMenu();
                        },
                        nullptr)
{
    Resize(0, 0, 800, 600);
}
