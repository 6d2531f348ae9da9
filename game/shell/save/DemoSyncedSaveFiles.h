// The save files as the application sees them: every read, existence check and write passes
// through the application's demo, so a recording holds what the files held and what the game
// wrote, and a playback gets the recorded contents and outcomes while the disk is left alone.
// The real disk work is the wrapped store's (atomic replace, files for the user only).
#pragma once

#include "game/shell/save/SaveFiles.h"

namespace Quor {
class QuorAppBase;
}

class DemoSyncedSaveFiles : public SaveFileStore {
public:
    DemoSyncedSaveFiles(Quor::QuorAppBase& app, SaveFileStore& disk) : mApp(app), mDisk(disk) {}

    // Stored in the demo as a file-exists entry followed, for a file that is there, by a
    // whole-file read entry.
    SaveReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override;
    // The disk's reason when the disk was read; nothing is known of a failure played back.
    std::string LastReadFailure() const override { return mLastReadFailure; }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    // The disk's reason when the disk was written; of a failure played back only that it was the
    // recorded run's.
    SaveWriteFailure LastWriteFailure() const override { return mLastFailure; }
    // Not part of the demo (nothing depends on its outcome); a playback never moves a file.
    bool MoveAside(const std::string& path, const std::string& keptPath) override;

private:
    Quor::QuorAppBase& mApp;
    SaveFileStore& mDisk;
    SaveWriteFailure mLastFailure;
    std::string mLastReadFailure;
};
