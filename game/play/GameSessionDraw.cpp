#include "game/play/GameSession.h"

void GameSession::Draw(Quor::Graphics*) {}
void GameSession::DrawOverlay(Quor::Graphics*) {}
void GameSession::DrawScore(Quor::Graphics*) {}
void GameSession::DrawGoals(Quor::Graphics*) {}
void GameSession::DrawHabitatProgress(Quor::Graphics*) {}
void GameSession::DrawModeLabel(Quor::Graphics*) {}
void GameSession::DrawToolFlashes(Quor::Graphics*) {}
void GameSession::DrawScanLines(Quor::Graphics*) {}
void GameSession::DrawEffectAt(Quor::Graphics*, AnimatedWidget&, float, float) {}
