// A real game session over the fake application: the built habitat database, one current
// profile, the board's pictures bound, and drawn frames run through the widget manager (board,
// screens and session alike), freeing what each frame deferred.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/HabitatBuilder.h"
#include "game/shell/content/HabitatRegistry.h"
#include "tests/game/ContentFakes.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/BoardTestSupport.h"

// The fake application, with a hook that runs when the profiles file is written.
class SessionApp : public FakeGameServices {
public:
    bool WriteProfiles() override
    {
        if (onWriteProfiles)
            onWriteProfiles();
        return FakeGameServices::WriteProfiles();
    }
    std::function<void()> onWriteProfiles;
};

class SessionFixture {
public:
    SessionFixture()
    {
        SeedRuntimeRand(7);
        GameRandomState() = 11;
        BuildHabitatDatabase(HabitatSources{app.strings, images, app.habitats});
        app.profiles.AddProfile(std::make_unique<PlayerProfile>("tester"));
        app.profiles.SetCurrentIndex(0);
        app.options.tutorialTips = false;
    }
    ~SessionFixture()
    {
        Close();
        app.Flush();
    }

    PlayerProfile& Profile() { return *app.profiles.GetCurrentProfile(); }
    int IndexOf(const std::string& habitatName) const { return app.habitats.GetHabitatIndex(habitatName); }

    // Opens a session as the application does: full screen, beside the other screens.
    GameSession& Open(int continueSaved, int habitatIndex)
    {
        Close();
        session = new GameSession(continueSaved, habitatIndex);
        session->Resize(0, 0, 800, 600);
        app.widgetManager.AddWidget(session);
        return *session;
    }
    // Takes the session out of the tree and deletes it with what it deferred.
    void Close()
    {
        if (!session)
            return;
        app.widgetManager.RemoveWidget(session);
        app.DeferDelete(session);
        session = nullptr;
        app.Flush();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            app.widgetManager.RunFrameUpdateSmooth(1.0f);
            app.Flush();
        }
    }
    // Runs frames until the condition holds; false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // From a fresh session to its first Playing frame: the map is closed as its done button
    // does, and the board fills and settles.
    bool PlayToFirstBoard()
    {
        Frames(1);
        EXPECT_EQ(session->GetSessionState(), SessionMapShown);
        session->SetSessionState(SessionMapClosed);
        return RunUntil([this] { return session->GetSessionState() == SessionPlaying; });
    }

    // The stored board of the profile: every cell one creature of the habitat.
    void StoreUniformBoard(const std::string& creatureName)
    {
        for (SavedTile& cell : Profile().board) {
            cell = SavedTile();
            cell.creatureName = creatureName;
            cell.variant = 0;
            cell.mark = 0;
            cell.lock = LockNone;
        }
        Profile().bonusPatternKind = PatternNone;
        Profile().bonusPatternAnchor = 0;
        Profile().cellStatuses.fill(-1);
    }
    // A saved game in the habitat's level, as a save would leave it.
    void StoreSavedGame(const std::string& habitatName, int levelIndex)
    {
        Habitat* habitat = app.habitats.GetHabitat(habitatName);
        ASSERT_NE(habitat, nullptr);
        ASSERT_LT(levelIndex, static_cast<int>(habitat->levels.size()));
        PlayerProfile& p = Profile();
        p.adventuresStarted = 1;
        p.habitatName = habitatName;
        p.level = habitat->levels[static_cast<size_t>(levelIndex)];
        p.levelIndex = levelIndex;
    }
    // What chain resolution does when the last goal of the level is met and the habitat has a
    // further level: the level is done, the next one runs, the board clears everything.
    void MeetGoalsOfLevel()
    {
        GameSession& s = *session;
        Habitat* habitat = s.GetHabitat();
        habitat->MarkLevelDone(s.GetLevel().index);
        ASSERT_TRUE(habitat->StartNextLevel(s.GetLevel()));
        s.mGameMode = s.GetLevel().mode;
        s.mRebuildBoardTiles = true;
        s.SetSessionState(SessionGoalsMetNextLevel);
        s.GetBoard()->mKeepCellStatus = false;
        s.GetBoard()->SetBoardState(BoardClearingAll);
    }
    // The board's creatures by cell, "" for an empty one.
    std::vector<std::string> BoardNames() const
    {
        std::vector<std::string> names;
        GameBoard* board = session->GetBoard();
        for (int k = 0; k < BoardGeometry::kCells; ++k) {
            const BoardTile* tile = board ? board->TileAtIndex(k) : nullptr;
            names.push_back(tile && tile->mCreature ? tile->mCreature->name : std::string());
        }
        return names;
    }

    BoundBoardResources resources;
    SessionApp app;
    RecordingImages images;
    GameSession* session = nullptr;
};
