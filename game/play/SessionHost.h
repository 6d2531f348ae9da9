// The running level as the board, its tiles, the physics entities and the mini-game see it.
// GameSession implements it; tests install a recording fake. Everything that scores, costs or
// changes the level's flow goes through here, so the board never needs the session's class.
#pragma once

#include <vector>

#include "bscMath.h"
#include "game/play/PlayTypes.h"

namespace Quor {
class Graphics;
class Image;
}  // namespace Quor

class BoardTile;
class LevelInfo;
class xVrennEntity;
struct SessionStats;

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // --- what the level is and where its flow stands ---
    virtual int GetGameMode() const = 0;  // GameMode of the running level
    virtual int GetSessionState() const = 0;
    virtual void SetSessionState(int state) = 0;
    virtual bool IsSurvivorActive() const = 0;  // the survivor game runs
    virtual bool IsToolArmed() const = 0;
    virtual int GetArmedTool() const = 0;  // ToolKind
    // The running level's own record (goals decrement here) and the game's counters.
    virtual LevelInfo& GetLevel() = 0;
    virtual SessionStats& GetStats() = 0;
    virtual int GetScore() const = 0;
    virtual void AddScore(int amount) = 0;

    // --- decisions the board hands over ---
    // Resolves the board's chain: scores it, counts it toward the goals and removes its tiles
    // (or drops a chain that does not count).
    virtual void ResolveChain(bool forced, bool countGoals, bool playerMade) = 0;
    // Resolves a completed bonus pattern and places a new one, where the level has them.
    virtual void RefreshBonusPattern() = 0;
    // Pays the plate bonus once the last plate of the level's kind is cleared.
    virtual void CheckPlateBonus() = 0;
    // The fireballs of a burning web, flying onto the tile whose top-left corner is given.
    virtual void StartWebBurstEffect(const BriscaPHX2D::Vec2& tileTopLeft) = 0;
    virtual int GetFireballFrame() const = 0;
    virtual int GetFireballState() const = 0;                   // play state of the first fireball (0 playing)
    virtual void RewardUnlock(const BoardTile& tile) = 0;       // a web or bananas are gone
    virtual void RewardCageRelease(const BoardTile& tile) = 0;  // a cage opened in the bottom row
    virtual void ConsumeToolUse() = 0;
    virtual void DisarmTool() = 0;

    // --- floating score pictures (screen coordinates of the picture's centre) ---
    virtual void AddPopup(const BriscaPHX2D::Vec2& point, int amount) = 0;  // number row + score
    virtual void AddDiamondPopup(const BriscaPHX2D::Vec2& point) = 0;       // no score
    virtual void AddShootCheer(const BriscaPHX2D::Vec2& point) = 0;
    // Motion kind 0 rises, 1 stays and grows, 3 stays and never fades.
    virtual void AddImagePopup(Quor::Image* image, int kind, float x, float y) = 0;
    // Called with the graphics translated to screen coordinates.
    virtual void DrawScorePopups(Quor::Graphics* g) = 0;
    // Moves and fades the pop-ups by one drawn frame (the mini-game drives them while it runs).
    virtual void UpdateScorePopups(float frames) = 0;
    // Where the last mini-game hit landed.
    virtual void SetLastHitPoint(const BriscaPHX2D::Vec2& point) = 0;

    // --- the habitat's mini-game ---
    virtual int GetHabitatIndex() const = 0;  // of the running game, 0..9
    // The done button of the mini-game: the session takes its score and finishes the level.
    virtual void OnMiniGameFinished() = 0;

    // --- the level's physics entities ---
    virtual void AddEntity(xVrennEntity* entity) = 0;
    // The listed entities in order; a removed one leaves a null slot.
    virtual std::vector<xVrennEntity*> GetEntities() const = 0;
    // Entities never destroy themselves inside a physics step: they queue here and the session
    // destroys them after the step.
    virtual void QueueEntityRemoval(xVrennEntity* entity) = 0;
    virtual void FlushEntityRemovals() = 0;
    virtual void DestroyAllEntities() = 0;
};

// The running session (null between sessions); tiles and entities reach it through here.
SessionHost* GetSessionHost();
void SetSessionHost(SessionHost* host);
