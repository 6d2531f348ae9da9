#include "game/play/GameSession.h"

void GameSession::UpdateSmooth(float) {}
void GameSession::ShowTravelMap() {}
void GameSession::CloseTravelMap() {}
void GameSession::StartLevel() {}
void GameSession::StartMiniGame() {}
void GameSession::RestartLevel() {}
void GameSession::RebuildBoard() {}
void GameSession::UpdatePlaying() {}
void GameSession::SpawnFeatureCarrier(int) {}
