// Placeholder bodies for the session's scoring, power tools, survivor event and tutorial
// triggers, so that the session links while those rules are being written. Each definition
// leaves this file as its real one lands beside it.
#include "game/play/GameSession.h"

// --- scoring ---
void GameSession::ResolveChain(bool, bool, bool) {}
void GameSession::ScoreChain(int, bool) {}
void GameSession::CollectPowerItem(BoardTile*) {}
void GameSession::AddBaseScore(int) {}
void GameSession::AddNumberRow(float, float, int, int) {}
// The amount is added to the score although this body creates no picture, so a caller must not add
// it a second time.
void GameSession::AddPopup(const BriscaPHX2D::Vec2&, int amount)
{
    AddScore(amount);
}
void GameSession::AddDiamondPopup(const BriscaPHX2D::Vec2&) {}
void GameSession::AddShootCheer(const BriscaPHX2D::Vec2&) {}
void GameSession::AddImagePopup(Quor::Image*, int, float, float) {}
void GameSession::CheckPlateBonus() {}
void GameSession::AwardPlateBonus() {}
void GameSession::UpdateScorePopups(float) {}
void GameSession::DrawScorePopups(Quor::Graphics*) {}
void GameSession::SetLastHitPoint(const BriscaPHX2D::Vec2&) {}

// --- power tools ---
void GameSession::OnTorchClicked() {}
void GameSession::OnWaterClicked() {}
void GameSession::OnShuffleClicked() {}
void GameSession::DisarmTool()
{
    // Both members are cleared together, so that no tool stays selected while none counts as
    // armed. The cursor picture is left as it is here.
    mArmedTool = ToolNone;
    mToolArmed = false;
}
void GameSession::ConsumeToolUse() {}
void GameSession::AddTorchUse() {}
void GameSession::AddWaterUse() {}
void GameSession::AddShuffleUse() {}
void GameSession::StartWebBurstEffect(const BriscaPHX2D::Vec2&) {}
int GameSession::GetFireballFrame() const
{
    return 0;
}
int GameSession::GetFireballState() const
{
    // Reports an animation that is not running, which goes with the constant frame 0 above.
    return AnimatedWidget::Finished;
}
void GameSession::RewardUnlock(const BoardTile&) {}
void GameSession::RewardCageRelease(const BoardTile&) {}
void GameSession::RefreshBonusPattern() {}
void GameSession::UpdateWebBurst()
{
    // Gives play back on the first update, so the session does not stay in the burst state waiting
    // for an effect that has no body here.
    mState = SessionPlaying;
}
void GameSession::DrawWebBurst(Quor::Graphics*) {}

// --- survivor event ---
void GameSession::RollSurvivorStart() {}
void GameSession::StartSurvivorIntro() {}
void GameSession::UpdateSurvivorIntro()
{
    // Leaves the intro on its first update without switching the event on, so play goes on as an
    // ordinary level.
    mState = SessionPlaying;
}
void GameSession::DrawSurvivorIntro(Quor::Graphics*) {}
bool GameSession::NoInfectableTileLeft() const
{
    // False means that a tile can still fall ill, so this answer never reports the end of the
    // event.
    return false;
}
void GameSession::ShowSurvivorTally() {}
void GameSession::OnSurvivorTallyClosed(int) {}
void GameSession::EndLevelAfterSurvivorGame() {}

// --- tutorial triggers ---
void GameSession::TestTutorialTriggers() {}
void GameSession::OpenTutorialPage(int) {}
