/*
 * Routes save file access through the application's Sync calls, handing each the real disk work as
 * a callback. Reading asks first whether the file exists and then for its contents, and both
 * callbacks share one disk read. The last failure reasons are cleared at the start of each read or
 * replace, so they describe the latest call only.
 */
#include "game/shell/save/DemoSyncedSaveFiles.h"

#include "framework/core/QuorAppBase.h"

SaveReadStatus DemoSyncedSaveFiles::ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // One real read answers both questions the demo keeps.
    bool diskRead = false;
    SaveReadStatus status = SaveReadStatus::Missing;
    std::vector<uint8_t> read;
    mLastReadFailure.clear();
    // Whichever callback runs first does the read; the second reuses its status and bytes.
    const auto readDisk = [&] {
        if (!diskRead) {
            status = mDisk.ReadFile(path, read);
            mLastReadFailure = mDisk.LastReadFailure();
        }
        diskRead = true;
    };
    // An unreadable file still counts as existing, so it ends as Unreadable below, not as Missing.
    if (!mApp.SyncFileExists([&] {
            readDisk();
            return status != SaveReadStatus::Missing;
        })) {
        bytes.clear();
        return SaveReadStatus::Missing;
    }
    const bool loaded = mApp.SyncFileRead(
        [&](std::vector<uint8_t>& out) {
            readDisk();
            out = read;
            return status == SaveReadStatus::Read;
        },
        bytes);
    return loaded ? SaveReadStatus::Read : SaveReadStatus::Unreadable;
}

bool DemoSyncedSaveFiles::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    mLastFailure = SaveWriteFailure();
    const bool written = mApp.SyncFileWrite([&] {
        const bool done = mDisk.ReplaceFile(path, bytes);
        if (!done)
            mLastFailure = mDisk.LastWriteFailure();
        return done;
    });
    // With the reason cleared above, this flag is what tells a played-back failure from a disk
    // one.
    mLastFailure.playedBack = !written && mApp.IsPlayingDemo();
    return written;
}

// Playback answers true before the disk store is reached.
bool DemoSyncedSaveFiles::MoveAside(const std::string& path, const std::string& keptPath)
{
    return mApp.IsPlayingDemo() || mDisk.MoveAside(path, keptPath);
}
