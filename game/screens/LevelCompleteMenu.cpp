#include "game/screens/LevelCompleteMenu.h"

#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"

LevelCompleteMenu::LevelCompleteMenu(const SessionStats& stats)
    : PlaceholderScreen("",
                        [] {
                            if (SessionPort* session = GetGameServices()->GetSessionPort())
                                session->CloseLevelCompleteMenu();
                        },
                        nullptr),
      mStats(stats)
{
    Resize(0, 0, 800, 600);
}
