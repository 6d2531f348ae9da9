// The save files through the application's demo: a recording keeps what each file gave and how
// each write went; a playback gets the same answers from the demo alone, the disk untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/QuorAppBase.h"
#include "game/shell/save/DemoSyncedSaveFiles.h"
#include "tests/game/SaveFakes.h"
#include "tests/support/TempFolder.h"

namespace {

struct SaveRun {
    std::vector<SaveReadStatus> statuses;
    std::vector<std::vector<uint8_t>> contents;
    bool written = false;
    bool movedAside = false;
};

// What the game does with its files: reads each, writes one, moves a damaged one aside.
SaveRun UseSaveFiles(SaveFileStore& files)
{
    SaveRun run;
    for (const char* path : {"/saves/profiles.dat", "/saves/empty.dat", "/saves/options.dat", "/saves/missing.dat"}) {
        std::vector<uint8_t> bytes{0xEE};
        run.statuses.push_back(files.ReadFile(path, bytes));
        run.contents.push_back(bytes);
    }
    run.written = files.ReplaceFile("/saves/profiles.dat", {9, 8, 7});
    run.movedAside = files.MoveAside("/saves/options.dat", "/saves/options.dat.bad");
    return run;
}

TEST(DemoSyncedSaveFiles, APlaybackGetsTheRecordedFilesAndLeavesTheDiskAlone)
{
    testsupport::TempFolder folder;
    MemorySaveFiles disk;
    disk.files["/saves/profiles.dat"] = {1, 2, 3};
    disk.files["/saves/empty.dat"] = {};
    disk.unreadable.insert("/saves/options.dat");

    SaveRun recorded;
    {
        Quor::QuorAppBase recorder;
        recorder.mProductVersion = "test 1";
        recorder.mDemoFileName = folder.path() + "saves.dmo";
        recorder.mRecordingDemo = true;
        DemoSyncedSaveFiles files(recorder, disk);
        recorded = UseSaveFiles(files);
        recorder.WriteDemoFile();
        recorder.mRecordingDemo = false;
    }
    const std::vector<SaveReadStatus> expected = {SaveReadStatus::Read, SaveReadStatus::Read,
                                                  SaveReadStatus::Unreadable, SaveReadStatus::Missing};
    EXPECT_EQ(recorded.statuses, expected);
    EXPECT_EQ(recorded.contents, (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {}, {}, {}}));
    EXPECT_TRUE(recorded.written);
    EXPECT_TRUE(recorded.movedAside);
    EXPECT_EQ(disk.files["/saves/profiles.dat"], (std::vector<uint8_t>{9, 8, 7}));

    Quor::QuorAppBase player;
    player.mProductVersion = "test 1";
    player.mDemoFileName = folder.path() + "saves.dmo";
    std::string error;
    ASSERT_TRUE(player.ReadDemoFile(error)) << error;
    player.mPlayingDemo = true;
    MemorySaveFiles untouched;
    untouched.failWrites = true;  // a write reaching it would be told to fail
    DemoSyncedSaveFiles files(player, untouched);
    const SaveRun replayed = UseSaveFiles(files);
    EXPECT_EQ(replayed.statuses, recorded.statuses);
    EXPECT_EQ(replayed.contents, recorded.contents);
    EXPECT_EQ(replayed.written, recorded.written);
    EXPECT_EQ(untouched.writes, 0);
    EXPECT_TRUE(untouched.movedAside.empty());
    player.mPlayingDemo = false;
}

// A save the recorded run failed fails in its playback too, so that the game goes the same way;
// what the player is told names the recorded run, never a file of theirs, which the playback
// does not write.
TEST(DemoSyncedSaveFiles, ASaveFailedInTheRecordingIsToldAsTheRecordedRunsInItsPlayback)
{
    testsupport::TempFolder folder;
    const std::string path = "/home/player/saves/profiles.dat";
    std::string recordedText;
    {
        Quor::QuorAppBase recorder;
        recorder.mDemoFileName = folder.path() + "failed.dmo";
        recorder.mRecordingDemo = true;
        MemorySaveFiles full;
        full.failWrites = true;
        DemoSyncedSaveFiles files(recorder, full);
        EXPECT_FALSE(files.ReplaceFile(path, {1}));
        recordedText = SaveFileWriteErrorText(path, files.LastWriteFailure());
        recorder.WriteDemoFile();
        recorder.mRecordingDemo = false;
    }
    EXPECT_EQ(recordedText, "Could not save " + path + ".");

    Quor::QuorAppBase player;
    player.mDemoFileName = folder.path() + "failed.dmo";
    std::string error;
    ASSERT_TRUE(player.ReadDemoFile(error)) << error;
    player.mPlayingDemo = true;
    MemorySaveFiles untouched;
    DemoSyncedSaveFiles files(player, untouched);
    EXPECT_FALSE(files.ReplaceFile(path, {1}));
    EXPECT_EQ(SaveFileWriteErrorText(path, files.LastWriteFailure()),
              "In the recorded run of this demo, profiles.dat could not be saved. The playback saves nothing.");
    EXPECT_EQ(untouched.writes, 0);
    player.mPlayingDemo = false;
}

}  // namespace
