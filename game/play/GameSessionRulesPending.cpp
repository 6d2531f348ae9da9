// Session members the rules own but the session's own lifetime needs.
#include "game/play/GameSession.h"
#include "game/play/ScorePopup.h"

// rules: the pop-ups are the scoring's records; the session deletes what is left at its end.
void GameSession::DeleteScorePopups()
{
    for (ScorePopup* popup : mPopups)
        delete popup;
    mPopups.clear();
}
