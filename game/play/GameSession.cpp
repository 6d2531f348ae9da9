#include "game/play/GameSession.h"

#include "game/shell/PlayerProfile.h"

GameSession::GameSession(int continueSaved, int habitatIndex)
    : mContinueSaved(continueSaved), mHabitatIndex(habitatIndex), mStats(new SessionStats())
{
    SetSessionHost(this);
}

GameSession::~GameSession()
{
    delete mStats;
    if (GetSessionHost() == this)
        SetSessionHost(nullptr);
}

void GameSession::OnAttached(Quor::WidgetManager* manager)
{
    mManager = manager;
    Quor::Widget::OnAttached(manager);
}

void GameSession::OnDetached(Quor::WidgetManager* manager)
{
    Quor::Widget::OnDetached(manager);
}

void GameSession::Freeze() {}
void GameSession::Unfreeze() {}
void GameSession::AddScore(int amount)
{
    mScore += amount;
}
void GameSession::AddEntity(xVrennEntity* entity)
{
    mEntities.push_back(entity);
}
std::vector<xVrennEntity*> GameSession::GetEntities() const
{
    return mEntities;
}
void GameSession::QueueEntityRemoval(xVrennEntity*) {}
void GameSession::FlushEntityRemovals() {}
void GameSession::DestroyAllEntities() {}
void GameSession::CreateControls() {}
void GameSession::CreateBackpackButton() {}
void GameSession::CreateElementsButton() {}
void GameSession::SetElementsHintBlink(bool) {}
void GameSession::SetBackpackHintBlink(bool) {}
void GameSession::OnPauseClicked() {}
void GameSession::ClosePauseMenu(bool) {}
void GameSession::OnFoodWebClicked() {}
void GameSession::CloseFoodWebScreen() {}
void GameSession::OnBackpackClicked() {}
void GameSession::OnElementsClicked() {}
void GameSession::ShowLevelCompleteMenu() {}
void GameSession::CloseLevelCompleteMenu() {}
void GameSession::FinishLevel() {}
void GameSession::ShowGameOverMenu() {}
void GameSession::CloseGameOverMenu() {}
void GameSession::ShowNewAwardTransition(int) {}
void GameSession::CloseNewAwardTransition() {}
void GameSession::OnMiniGameFinished() {}
PlayerProfile* GameSession::Profile() const
{
    return nullptr;
}
void GameSession::AddChild(Quor::Widget*, int, int, int, int) {}
void GameSession::UpdatePulse(HintPulse&, void (GameSession::*)(bool)) {}
