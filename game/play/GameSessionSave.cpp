#include "game/play/GameSession.h"

void GameSession::SaveProgress() {}
