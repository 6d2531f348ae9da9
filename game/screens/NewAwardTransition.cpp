/*
 * Bridges the fall of the medal ball and the awards screen. UpdateSmooth counts its calls and,
 * through ReadBall, waits for the ball to come to rest before it asks the services for the awards
 * screen, which it does once. DrawOverlay reads the ball afresh when it draws, so the darkness and
 * the two words follow the physics and not the counter.
 */
#include "game/screens/NewAwardTransition.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameBoard.h"
#include "game/play/SessionPort.h"
#include "game/screens/AwardsScreen.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"

namespace {

// The board's medal ball; without a board or its physics it rests where it lands.
struct Ball {
    float y = static_cast<float>(GameBoard::kBallRestY);
    float vy = 0.0f;
};

Ball ReadBall()
{
    Ball ball;
    SessionPort* session = GetGameServices()->GetSessionPort();
    GameBoard* board = session ? session->GetBoard() : nullptr;
    if (BoardPhysics* physics = board ? board->GetPhysics() : nullptr) {
        ball.y = physics->GetBallPlacement().y;
        ball.vy = physics->GetBallVelocity().y;
    }
    return ball;
}

}  // namespace

NewAwardTransition::NewAwardTransition(int awardId) : mAwardId(awardId) {}

bool NewAwardTransition::AwardsScreenOpen() const
{
    const Quor::WidgetManager* manager = GetGameServices()->GetWidgetManager();
    if (!manager)
        return false;
    const auto& children = manager->GetChildren();
    // Searches the manager's direct children. While an awards screen is among them UpdateSmooth
    // leaves mOpened false and tries again on its next call, so this award's screen follows once
    // the other has gone.
    return std::any_of(children.begin(), children.end(),
                       [](const Quor::Widget* w) { return dynamic_cast<const AwardsScreen*>(w) != nullptr; });
}

void NewAwardTransition::UpdateSmooth(float)
{
    ++mFrameCounter;
    if (mOpened)
        return;
    const Ball ball = ReadBall();
    // A low speed is not enough: at the top of a bounce vy is near 0 too, so the ball must also be
    // low.
    const bool resting = mFrameCounter > kMinFrames && ball.y > kRestY && std::fabs(ball.vy) < kRestSpeed;
    if ((resting || mFrameCounter > kGiveUpFrames) && !AwardsScreenOpen()) {
        GetGameServices()->ShowAwardsScreen(mAwardId);
        mOpened = true;
    }
}

void NewAwardTransition::Draw(Quor::Graphics*) { QueueOverlay(299); }

void NewAwardTransition::DrawOverlay(Quor::Graphics* g)
{
    // At y 460 the alpha is 128 - 29 = 99; at y 100 it would be -9 and is clamped to 0.
    const float y = ReadBall().y;
    // Darkest once the ball has landed; never below clear for a ball still high up.
    const int alpha = std::clamp(128 - static_cast<int>((560.0f - y) / 3.35f), 0, 255);
    g->SetColor(Quor::Color(32, 32, 32, alpha));
    g->FillRect(0, 0, 800, 600);
    g->SetTintImages(false);
    g->SetColor(Quor::Color::White);
    // Centred over the board (x 256, 532 wide): "new" comes down with the ball, "award" rises.
    if (Quor::Image* word = IMAGE_GAME_CHEER_LABEL_NEW)
        g->DrawImageF(word, static_cast<float>((532 - word->GetWidth()) / 2 + 256),
                      y - 300.0f - static_cast<float>(word->GetHeight()));
    // With the ball at 560 "new" ends at y 260 and "award" starts at 300; at 500 they stand at 200
    // and 360.
    if (Quor::Image* word = IMAGE_GAME_CHEER_LABEL_AWARD)
        g->DrawImageF(word, static_cast<float>((532 - word->GetWidth()) / 2 + 256), 560.0f - y + 300.0f);
}
