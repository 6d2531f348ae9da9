// What the mini-game's entities (cannon, bears, spiders, targets, killer bars) need of the
// running mini-game. MiniGameWidget implements it; entity tests install a recording stand-in.
#pragma once

#include "bscMath.h"

class xVrennEntity;

enum MiniGameType : int { MiniGameSpiders = 0, MiniGameBears = 1, MiniGameBouncer = 2, MiniGameNone = 3 };

enum MiniGameState : int {
    MiniGameOpening = 0,
    MiniGameIntro = 1,
    MiniGamePlaying = 2,
    MiniGameFinishing = 4,
    MiniGameNextRound = 5,
    MiniGameSuccess = 6,
    MiniGameDone = 7,
};

class MiniGameHost {
public:
    virtual ~MiniGameHost() = default;

    // 100 points and a diamond pop-up at the point.
    virtual void AddHitScore(const BriscaPHX2D::Vec2& point) = 0;
    // A bear caught a fish.
    virtual void CountCatch() = 0;
    // A hanging spider reached the cannon: the game is over, and lost.
    virtual void EndEarly() = 0;
    virtual void ClearSuccess() = 0;
    // Spiders creep down only while this holds and the game is playing.
    virtual bool IsSpiderCannonArmed() const = 0;
    virtual int GetMiniGameState() const = 0;
    // Puts a new entity (a shot) into the scene and the session's list.
    virtual void SpawnEntity(xVrennEntity* entity) = 0;
};
