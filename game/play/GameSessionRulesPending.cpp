// Session members the rules own but the session's own lifetime needs before they land.
#include "game/play/GameSession.h"

// rules: the pop-up record is not complete here yet; the placeholder rules never create one.
void GameSession::DeleteScorePopups()
{
    mPopups.clear();
}
