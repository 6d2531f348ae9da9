// A recording stand-in for the running session, for board, tile, entity and mini-game tests. It
// installs itself as the session host, keeps the level record, counters and flags that tests set
// directly, and logs every call by name in order (`calls`). ResolveChain runs `onResolve` when a
// test gives one (tests/play/BoardTestSupport.h removes chains as the session does).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/play/SessionHost.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/save/PlayerProfile.h"

// Stands between the code under test and the assertions: getters return the public fields as they
// are, and calls that change something write to those fields or to the lists at the end. The hooks
// are optional, and an unset one leaves the call as a plain record.
class FakeSessionHost : public SessionHost {
public:
    // Registers a raw pointer to itself, so the fake must outlive whatever still asks for the
    // session host. With two fakes alive, the one built last is the host.
    FakeSessionHost() { SetSessionHost(this); }
    ~FakeSessionHost() override
    {
        // Clears the host only if it is still this fake, so destroying an older one does not
        // unhook a newer one.
        if (GetSessionHost() == this)
            SetSessionHost(nullptr);
    }

    int GetGameMode() const override { return mode; }
    int GetSessionState() const override { return state; }
    void SetSessionState(int s) override
    {
        Log("SetSessionState");
        state = s;
    }
    bool IsSurvivorActive() const override { return survivor; }
    bool IsToolArmed() const override { return toolArmed; }
    int GetArmedTool() const override { return armedTool; }
    LevelInfo& GetLevel() override { return level; }
    SessionStats& GetStats() override { return stats; }
    int GetScore() const override { return score; }
    // Changes the score without a log entry, so tests check it through score and not through
    // Count.
    void AddScore(int amount) override { score += amount; }

    struct Resolve {
        bool forced, countGoals, playerMade;
        // Lets a test compare a whole record in one expectation. The three flags have the same
        // type, so their order in a braced list matters.
        bool operator==(const Resolve& o) const
        {
            return forced == o.forced && countGoals == o.countGoals && playerMade == o.playerMade;
        }
    };
    void ResolveChain(bool forced, bool countGoals, bool playerMade) override
    {
        Log("ResolveChain");
        // Recorded before the hook runs, so a hook that looks at resolves finds its own call as
        // the last entry.
        resolves.push_back({forced, countGoals, playerMade});
        if (onResolve)
            onResolve(forced, countGoals, playerMade);
    }
    void RefreshBonusPattern() override
    {
        Log("RefreshBonusPattern");
        if (onRefresh)
            onRefresh();
    }
    void CheckPlateBonus() override { Log("CheckPlateBonus"); }
    void StartWebBurstEffect(const BriscaPHX2D::Vec2& tileTopLeft) override
    {
        Log("StartWebBurstEffect");
        webBursts.push_back(tileTopLeft);
    }
    int GetFireballFrame() const override { return fireballFrame; }
    int GetFireballState() const override { return fireballState; }
    void RewardUnlock(const BoardTile& tile) override
    {
        Log("RewardUnlock");
        // Keeps the tile's address, not a copy, so the entry may be dereferenced only while the
        // board still holds that tile. The fixed 750 makes rewards visible in the score too: two
        // unlocks give 1500.
        unlockRewards.push_back(&tile);
        score += 750;
    }
    void RewardCageRelease(const BoardTile& tile) override
    {
        Log("RewardCageRelease");
        cageRewards.push_back(&tile);
        score += 100;
    }
    void ConsumeToolUse() override { Log("ConsumeToolUse"); }
    void DisarmTool() override
    {
        Log("DisarmTool");
        // Both fields that the tool getters read are reset, so the next press on the board finds
        // no armed tool.
        toolArmed = false;
        armedTool = -1;
    }

    // One record for four kinds of popup, told apart by what. The image is set only for "image"
    // and the amount only for "number"; the others leave null and 0 there.
    struct Popup {
        std::string what;
        Quor::Image* image;
        int kind;
        float x, y;
        int amount;
    };
    void AddPopup(const BriscaPHX2D::Vec2& p, int amount) override
    {
        popups.push_back({"number", nullptr, 0, p.x, p.y, amount});
        // Of the popup calls this is the one that also scores; the others leave the score alone.
        score += amount;
    }
    void AddDiamondPopup(const BriscaPHX2D::Vec2& p) override
    {
        popups.push_back({"diamond", nullptr, 0, p.x, p.y, 0});
    }
    void AddShootCheer(const BriscaPHX2D::Vec2& p) override { popups.push_back({"cheer", nullptr, 1, p.x, p.y, 0}); }
    void AddImagePopup(Quor::Image* image, int kind, float x, float y) override
    {
        popups.push_back({"image", image, kind, x, y, 0});
    }
    void DrawScorePopups(Quor::Graphics*) override { Log("DrawScorePopups"); }
    void UpdateScorePopups(float) override { Log("UpdateScorePopups"); }
    void SetLastHitPoint(const BriscaPHX2D::Vec2& point) override { lastHitPoint = point; }
    int GetHabitatIndex() const override { return habitatIndex; }
    void OnMiniGameFinished() override
    {
        Log("OnMiniGameFinished");
        if (onMiniGameFinished)
            onMiniGameFinished();
    }

    // The entity list keeps its slots: a removal only nulls one, as the session's does.
    void AddEntity(xVrennEntity* entity) override { entities.push_back(entity); }
    // Returns a copy, so a caller can walk it while entities are added or removed. Slots of
    // removed entities come back as null and must be skipped.
    std::vector<xVrennEntity*> GetEntities() const override { return entities; }
    // One entry per entity, as the session keeps it.
    void QueueEntityRemoval(xVrennEntity* entity) override
    {
        if (std::find(removalQueue.begin(), removalQueue.end(), entity) == removalQueue.end())
            removalQueue.push_back(entity);
    }
    void FlushEntityRemovals() override
    {
        // The hook must not queue further removals, because growing the list during this loop
        // would invalidate it. An entity that was queued but never listed is noted in flushed and
        // not passed to onDestroy.
        for (xVrennEntity* doomed : removalQueue) {
            const bool listed = std::find(entities.begin(), entities.end(), doomed) != entities.end();
            // The slot is nulled before the entity is destroyed, so the list never holds a dead
            // pointer: {a, b} with a queued becomes {null, b}, still two long. The cast is needed
            // because std::replace takes both values as one type.
            std::replace(entities.begin(), entities.end(), doomed, static_cast<xVrennEntity*>(nullptr));
            flushed.push_back(doomed);
            if (listed && onDestroy)
                onDestroy(doomed);
        }
        removalQueue.clear();
    }
    void DestroyAllEntities() override
    {
        Log("DestroyAllEntities");
        if (onDestroy)
            for (xVrennEntity* entity : entities)
                if (entity != nullptr)
                    onDestroy(entity);
        // Unlike a flush, this empties the list itself. The queue goes too, so a later flush
        // cannot reach an entity that was just destroyed.
        entities.clear();
        removalQueue.clear();
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }

    // What tests set.
    int mode = FoodChain;
    int state = SessionPlaying;
    bool survivor = false;
    bool toolArmed = false;
    int armedTool = ToolNone;
    int fireballFrame = 0;
    // With 2 no fireball is playing and a burning web goes ahead at once. A test that wants the
    // web to wait sets 0 and a frame number.
    int fireballState = 2;
    LevelInfo level;
    SessionStats stats;
    int score = 0;
    int habitatIndex = 0;
    std::function<void()> onMiniGameFinished;
    std::function<void(bool, bool, bool)> onResolve;
    std::function<void()> onRefresh;
    // Runs for each entity the session would destroy (tests on the real physics world pass
    // DestroyGameEntity); without it the fake only forgets them.
    std::function<void(xVrennEntity*)> onDestroy;

    // What the fake saw.
    std::vector<std::string> calls;
    std::vector<Resolve> resolves;
    std::vector<BriscaPHX2D::Vec2> webBursts;
    std::vector<const BoardTile*> unlockRewards;
    std::vector<const BoardTile*> cageRewards;
    std::vector<Popup> popups;
    std::vector<xVrennEntity*> entities;
    std::vector<xVrennEntity*> removalQueue;
    std::vector<xVrennEntity*> flushed;
    BriscaPHX2D::Vec2 lastHitPoint{0.0f, 0.0f};

private:
    void Log(const char* name) { calls.emplace_back(name); }
};
