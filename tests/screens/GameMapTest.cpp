/*
 * Opens the map screen over a recording music player, advances it with UpdateSmooth, draws it into
 * recording images, and compares logs, frame counts and draw calls with expected numbers.
 * MapPictures fills the global picture slots, and the fixture adds the music, a pointer to the
 * current map and helpers to open it and wait for its button. Time moves only through
 * UpdateSmooth, while DrawOverlay only shows the state reached, so a test must step first and draw
 * afterwards. Most tests loop over a table and open a new map for each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/play/PlayTypes.h"
#include "game/screens/GameMap.h"
#include "game/shell/GameShell.h"
#include "game/shell/content/Habitat.h"
#include "tests/game/TestGameShell.h"
#include "tests/screens/InLevelScreenFixture.h"

namespace {

using Log = std::vector<std::string>;

// Points the global resource slots at its own members for as long as it lives. The members exist
// before the constructor body runs, so the addresses are valid, and the destructor empties the
// slots so that no later test finds pointers to destroyed pictures.
struct MapPictures {
    MapPictures()
    {
        IMAGE_GAME_GAMEMAP = &map;
        IMAGE_GAME_FLAG = &flag;
        IMAGE_GAME_LINE_DASH = &dash;
        IMAGE_GAME_AEROPLANE = &plane;
        // The number only has to be recognisable: the travel test looks for 77 at the end of
        // app.sounds.
        SOUND_CAGE_RELEASE = 77;
    }
    ~MapPictures()
    {
        IMAGE_GAME_GAMEMAP = IMAGE_GAME_FLAG = IMAGE_GAME_LINE_DASH = IMAGE_GAME_AEROPLANE = nullptr;
        SOUND_CAGE_RELEASE = 0;
    }
    RecordingImage map{800, 600};
    RecordingImage flag{30, 40};
    RecordingImage dash{8, 4};
    RecordingImage plane{40, 40};
};

struct GameMapTest : InLevelScreenFixture {
    MapPictures pictures;
    RecordingMusic music;
    // The map opened last. OpenMap overwrites the pointer and nothing in this struct deletes the
    // screen.
    GameMap* map = nullptr;

    // Set before any map is built, because the expected logs begin with what opening a map does to
    // the music.
    GameMapTest() { app.music = &music; }

    void OpenMap(int continueSaved, bool travelling, int habitatIndex)
    {
        map = new GameMap(continueSaved, travelling, habitatIndex);
        Open(map);
    }
    // Drawn frames until the done button shows (or the limit passes); the frame it showed in.
    int FramesUntilButton(int limit = 2000)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            // Every third frame stands for 2.5 steps instead of 1, so the returned number matches
            // only if the map counts calls rather than steps.
            map->UpdateSmooth(frame % 3 ? 1.0f : 2.5f);
            if (!map->mMenuItems.empty())
                return frame;
        }
        // A negative result lets a caller write "> 0" for "the button came".
        return -1;
    }
};

}  // namespace

// A flight puts 600 frames in front of the 30 that a map without one waits, hence 630 against 30.
// A continued game has its button as soon as the map is open.
TEST_F(GameMapTest, TravelsOnlyAfterAFinishedHabitatOfAFreshGame)
{
    struct Case {
        int continueSaved;
        bool travelling;
        int habitatIndex;
        int buttonFrame;  // 0: at attachment
        Log music;
    };
    const Case cases[] = {
        {0,
         true,
         3,
         630,
         {"stop all", "load 11 music/fly_orchestra.ogg", "fade in 11 looping", "load 12 music/plane_engine.ogg",
          "fade in 12 once"}},
        {0, false, 0, 30, {"stop all", "load 13 music/medal_loop.ogg", "fade in 13 looping"}},
        {1, false, 3, 0, {"stop all", "load 13 music/medal_loop.ogg", "fade in 13 looping"}},
        // The first habitat has no route to fly, whatever the opener asks.
        {0, true, 0, 30, {"stop all", "load 13 music/medal_loop.ogg", "fade in 13 looping"}},
    };
    for (const Case& c : cases) {
        // Habitat and continue flag in one number: 31 is habitat 3 of a continued game, 30 the
        // same habitat of a fresh one.
        SCOPED_TRACE(c.habitatIndex * 10 + c.continueSaved);
        // Each opening appends to the same log, so what the previous case wrote must go first.
        music.log.clear();
        OpenMap(c.continueSaved, c.travelling, c.habitatIndex);
        EXPECT_EQ(music.log, c.music);
        // Five log entries mean that two songs were started, and the engine, loaded last as 12, is
        // then the current one. Otherwise only 13 was loaded.
        EXPECT_EQ(app.currentSong, c.music.size() == 5 ? 12 : 13);
        if (c.buttonFrame == 0)
            EXPECT_EQ(map->mMenuItems.size(), 1u);
        else
            EXPECT_EQ(FramesUntilButton(), c.buttonFrame);
        EXPECT_TRUE(map->mArrived);
        EXPECT_EQ(app.sounds.back(), 77);
        // Asks the map and not the table: the last case requests a flight from habitat 0 and does
        // not get one, so its count must stay 0.
        EXPECT_EQ(map->mShownSteps, map->mTravelling ? 20 : 0);
    }
}

TEST_F(GameMapTest, ThePlaneFliesTheRouteInSixHundredFrames)
{
    // The route to habitat 4 starts at the point of habitat 3, the one just before it.
    OpenMap(0, true, 4);
    const MapPoint from = GameShell::GetMapPosition(3);
    const MapPoint to = GameShell::GetMapPosition(4);
    // 600 frames of 3 steps are 1800 steps. The plane must stand on the target after exactly these
    // 600 calls, and the button is still 30 frames away.
    for (int frame = 0; frame < 600; ++frame)
        map->UpdateSmooth(3.0f);  // per frame, not scaled by the steps
    EXPECT_NEAR(map->mPlane.x, to.x, 0.05);
    EXPECT_NEAR(map->mPlane.y, to.y, 0.05);
    EXPECT_EQ(map->mShownSteps, 20);
    EXPECT_FLOAT_EQ(map->mStart.x, from.x);
    EXPECT_FLOAT_EQ(map->mFlag.x, to.x - 5);
    EXPECT_FLOAT_EQ(map->mFlag.y, to.y - 35);

    // Dashes 1 to 19 along the route, the plane still drawn until the button shows.
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    map->DrawOverlay(&g);
    EXPECT_EQ(dest.CountDrawsOf(&pictures.dash), 19);
    EXPECT_EQ(dest.CountDrawsOf(&pictures.plane), 1);
}

TEST_F(GameMapTest, TheDoneButtonIsAddedOnceAndClosesTheMap)
{
    OpenMap(1, false, 2);
    // A continued game already has its button here, so this is a second request. The 90 frames
    // after it run well past the 30-frame mark, and still only one button may exist.
    map->ShowDoneButton();
    for (int frame = 0; frame < 90; ++frame)
        map->UpdateSmooth(1.0f);
    ASSERT_EQ(map->mMenuItems.size(), 1u);
    MenuItem* done = map->mMenuItems[0];
    EXPECT_EQ(done->GetRect(), Quor::Rect((800 - 176) / 2, 600 - 50, 176, 40));
    EXPECT_EQ(done->mOverlayPriority, 55);
    EXPECT_TRUE(InTree(done));
    Press(done);
    EXPECT_EQ(session.state, SessionMapClosed);

    // Leaving the tree takes the button along.
    app.widgetManager.RemoveWidget(map);
    EXPECT_FALSE(InTree(done));
}

TEST_F(GameMapTest, AMissingSongLeavesTheCurrentSongAndTheMapWorksOn)
{
    music.loadSucceeds = false;
    // Gives the current song a known value, so that a change made by the failed loads would show.
    app.currentSong = 0;
    OpenMap(0, true, 5);
    // Both songs are still tried, but no "fade in" follows a load that failed.
    EXPECT_EQ(music.log, (Log{"stop all", "load 11 music/fly_orchestra.ogg", "load 12 music/plane_engine.ogg"}));
    EXPECT_EQ(app.currentSong, 0);
    // The same 630 as with music: the flight does not wait for a song.
    EXPECT_EQ(FramesUntilButton(), 630);
}

// The number of flags is the stored value held between 0 and 10, plus one for the target: -1 gives
// 1, 3 gives 4, and both 10 and 1000000 give 11.
TEST_F(GameMapTest, FinishedHabitatsFromTheFileStopAtTen)
{
    struct Case {
        int finished;
        int flags;  // finished habitats plus the target's
        bool button;
    };
    // After the last habitat the map stands still; a number far out of range draws ten.
    for (const Case c :
         {Case{-1, 1, true}, Case{3, 4, true}, Case{9, 10, true}, Case{10, 11, false}, Case{1000000, 11, false}}) {
        SCOPED_TRACE(c.finished);
        profile->finishedHabitat = c.finished;
        OpenMap(0, false, 0);
        // 100 frames are enough for the 30-frame wait and keep the cases without a button short,
        // where the helper returns -1.
        EXPECT_EQ(FramesUntilButton(100) > 0, c.button);
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        map->DrawOverlay(&g);
        EXPECT_EQ(dest.CountDrawsOf(&pictures.flag), c.flags);
    }
}

TEST_F(GameMapTest, EveryLabelStandsWholeInsideTheMapsBorder)
{
    // Labels as wide as the widest name plate, one per habitat.
    std::vector<std::unique_ptr<RecordingImage>> labels;
    for (int i = 0; i < GameMap::kHabitatCount; ++i) {
        const std::string name = "habitat " + std::to_string(i);
        auto habitat = std::make_unique<Habitat>(name);
        // One picture per habitat, so the source of a draw call tells which habitat it belongs to.
        // The vector holds pointers, so the pictures stay at their addresses while it grows.
        labels.push_back(std::make_unique<RecordingImage>(140, 28));
        habitat->labelImage = labels.back().get();
        app.habitats.RegisterHabitat(name, std::move(habitat));
        app.habitats.SetHabitatNameAtIndex(i, name);
    }
    struct Case {
        int finished;
        int target;
    };
    // First every habitat finished with target 0, then each habitat as the target with exactly
    // those before it finished.
    std::vector<Case> cases = {{GameMap::kHabitatCount, 0}};
    for (int target = 0; target < GameMap::kHabitatCount; ++target)
        cases.push_back({target, target});
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", finished " + std::to_string(c.finished));
        profile->finishedHabitat = c.finished;
        OpenMap(1, false, c.target);
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        map->DrawOverlay(&g);
        int drawn = 0;
        for (const DrawCall& call : dest.mCalls) {
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [&](const auto& picture) { return picture.get() == call.source; });
            if (label == labels.end())
                continue;
            ++drawn;
            // Labels were added in index order, so the position in the vector is the habitat's
            // index.
            const int index = static_cast<int>(label - labels.begin());
            const float pointX = GameShell::GetMapPosition(index).x;
            // Inside the map's 6-px border, a few pixels clear of it.
            EXPECT_GE(call.x1, 10.0) << "habitat " << index;
            EXPECT_LE(call.x1 + 140.0, 790.0) << "habitat " << index;
            // Centred under its point where that fits; moved in only as far as needed.
            const double centred = std::clamp(pointX - 70.0, 10.0, 650.0);
            // Half of the 140-pixel label is 70, and 650 is 790 - 140. A point at x = 60 would
            // centre the label at -10, so it is moved to 10; one at 400 keeps its 330.
            EXPECT_NEAR(call.x1, centred, 0.5) << "habitat " << index;
        }
        // With target 4 and 4 finished, five labels are drawn. With all finished the count is one
        // more than there are pictures, so one label appears twice.
        EXPECT_EQ(drawn, std::min(c.finished, GameMap::kHabitatCount) + 1);
    }
}
