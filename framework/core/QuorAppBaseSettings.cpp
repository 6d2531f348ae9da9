// Registry values, the settings table and the file operations. Each operation passes through
// the demo: a recording stores its outcome (and what a read returned), a playback takes the
// outcome from the stream and leaves the system alone.
#include <algorithm>
#include <cstring>

#include "framework/core/Buffer.h"
#include "framework/core/PakInterface.h"
#include "framework/core/QuorAppBase.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace Quor {

namespace {

// "Sub\Name" is the value Name of the subkey Sub; a name without '\' is in the key itself.
void SplitValueName(const std::string& name, std::string& subkey, std::string& value)
{
    const size_t slash = name.rfind('\\');
    if (slash == std::string::npos) {
        subkey.clear();
        value = name;
    } else {
        subkey = name.substr(0, slash);
        value = name.substr(slash + 1);
    }
}

// Volumes are stored as whole percent, rounded toward zero. The small allowance keeps 0.85
// (84.999... in binary) at 85, so a volume does not creep down by one at every run.
uint32_t VolumePercent(const double volume) { return uint32_t(std::clamp(volume, 0.0, 1.0) * 100.0 + 1e-6); }

}  // namespace

plat::SettingsStore* QuorAppBase::Settings()
{
    const std::string folder = mSettingsFolder.empty() ? plat::SettingsStore::DefaultFolder() : mSettingsFolder;
    if (!mSettings || mSettings->Key() != mRegKey || mSettingsFolderInUse != folder) {
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey, folder);
        mSettingsFolderInUse = folder;
        if (mSettingsOffDisk)
            mSettings->KeepOffDisk();
    }
    return mSettings.get();
}

void QuorAppBase::KeepSettingsOffDisk()
{
    // The store is where every settings write ends, through the operations below or directly
    // (the 3D test and device, the playback dialogs): holding it there catches them all.
    mSettingsOffDisk = true;
    Settings()->KeepOffDisk();
}

bool QuorAppBase::TakeDemoEntry(const int code, const bool optional)
{
    // An entry of another kind here, or none before a later update, means the replay went its own
    // way: the file was damaged or recorded by another version, and nothing read from here on
    // would be the recorded run's answer. No entry at all means the demo was cut short.
    bool due = mDemoStream.ReadHeader(mUpdateCount);
    // Once shut down the run asks what its shutdown and the end of its loop asked, in the order
    // recorded; the recorded run may have finished its last frame with an update more than this
    // one ran, which put the later of those entries at the next count.
    if (!due && mShutdown && !mDemoStream.NeedsHeader() && mDemoStream.GetLastEntryCount() > mUpdateCount)
        due = true;
    EndPlaybackIfDemoRanShort();
    if (!due || mDemoStream.IsMouseEntry() || mDemoStream.GetCode() != code) {
        // An ended stream has no entry to disagree with: one cut short ended the playback above,
        // and one never loaded has nothing to answer.
        if (optional || mDemoStream.IsEnded())
            return false;
        const std::string asked = DemoCodeName(code);
        if (!due)
            EndMismatchedPlayback("nothing until update " + std::to_string(mDemoStream.GetLastEntryCount()) +
                                  " where the run asked for " + asked);
        EndMismatchedPlayback(mDemoStream.DescribeEntry() + " where the run asked for " + asked);
    }
    mDemoStream.TakeEntry();
    return true;
}

// ---- Registry

bool QuorAppBase::WriteRegValue(const std::string& name, const uint32_t type, const void* data, const uint32_t size)
{
    if (mRegKey.empty())
        return false;
    if (mPlayingDemo) {
        if (DemoAnswersGone())
            return true;
        const bool written = TakeDemoEntry(DemoCode::RegistryWrite) && mDemoStream.GetBits(1) != 0;
        EndPlaybackIfDemoRanShort();
        return written;
    }
    std::string subkey;
    std::string value;
    SplitValueName(name, subkey, value);
    const bool written = Settings()->WriteValue(subkey, value, type, data, size);
    if (mRecordingDemo) {
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::RegistryWrite);
        mDemoStream.PutBits(written ? 1 : 0, 1);
    }
    return written;
}

bool QuorAppBase::WriteRegString(const std::string& name, const std::string& text)
{
    return WriteRegValue(name, plat::REG_SZ, text.data(), uint32_t(text.size()));
}

bool QuorAppBase::WriteRegInt(const std::string& name, const int value)
{
    const uint32_t number = uint32_t(value);
    uint8_t bytes[4];
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(number >> (8 * i));
    return WriteRegValue(name, plat::REG_DWORD, bytes, 4);
}

bool QuorAppBase::WriteRegBool(const std::string& name, const bool value) { return WriteRegInt(name, value ? 1 : 0); }

bool QuorAppBase::ReadRegValue(const std::string& name, uint32_t& type, void* data, uint32_t& size)
{
    if (mRegKey.empty())
        return false;
    if (mPlayingDemo) {
        if (DemoAnswersGone() || !TakeDemoEntry(DemoCode::RegistryRead))
            return false;
        const bool found = mDemoStream.GetBits(1) != 0;
        EndPlaybackIfDemoRanShort();
        if (!found)
            return false;
        const uint32_t recordedType = mDemoStream.GetBits(32);
        const uint32_t recordedSize = mDemoStream.GetBits(32);
        const bool beyond = int64_t(recordedSize) * 8 > mDemoStream.GetBuffer().GetBitsLeft();
        if (beyond)
            mDemoStream.End();  // a length beyond the recording ends it
        EndPlaybackIfDemoRanShort();
        if (beyond)
            return false;
        const bool fits = recordedSize <= size;
        uint8_t* const out = static_cast<uint8_t*>(data);
        for (uint32_t i = 0; i < recordedSize; i++) {
            const uint8_t byte = uint8_t(mDemoStream.GetBits(8));
            if (fits)
                out[i] = byte;
        }
        if (!fits)
            return false;
        type = recordedType;
        size = recordedSize;
        return true;
    }

    std::string subkey;
    std::string value;
    SplitValueName(name, subkey, value);
    std::vector<uint8_t> bytes;
    uint32_t readType = 0;
    const bool read = Settings()->ReadValue(subkey, value, readType, bytes) && bytes.size() <= size;
    if (read) {
        if (!bytes.empty())
            std::memcpy(data, bytes.data(), bytes.size());
        type = readType;
        size = uint32_t(bytes.size());
    }
    if (mRecordingDemo) {
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::RegistryRead);
        mDemoStream.PutBits(read ? 1 : 0, 1);
        if (read) {
            mDemoStream.PutBits(type, 32);
            mDemoStream.PutBits(size, 32);
            for (uint32_t i = 0; i < size; i++)
                mDemoStream.PutBits(static_cast<const uint8_t*>(data)[i], 8);
        }
    }
    return read;
}

bool QuorAppBase::ReadRegInt(const std::string& name, int& value)
{
    uint8_t bytes[4] = {};
    uint32_t type = 0;
    uint32_t size = sizeof bytes;
    if (!ReadRegValue(name, type, bytes, size) || type != plat::REG_DWORD || size != 4)
        return false;
    value = int(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

bool QuorAppBase::ReadRegBool(const std::string& name, bool& value)
{
    int number = 0;
    if (!ReadRegInt(name, number))
        return false;
    value = number != 0;
    return true;
}

void QuorAppBase::DeleteRegValue(const std::string& name)
{
    if (mRegKey.empty())
        return;
    std::string subkey;
    std::string value;
    SplitValueName(name, subkey, value);
    Settings()->DeleteValue(subkey, value);
}

// ---- The settings table

void QuorAppBase::LoadRegistrySettings()
{
    mRegistryRead = true;
    if (mStrings.count("RegistryKey"))
        mRegKey = LookupString("RegistryKey");
    if (mRegKey.empty())
        return;
    int value = 0;
    if (ReadRegInt("MusicVolume", value))
        mMusicVolume = std::clamp(value, 0, 100) / 100.0;
    if (ReadRegInt("SfxVolume", value))
        mSfxVolume = std::clamp(value, 0, 100) / 100.0;
    if (ReadRegInt("Muted", value))
        mMuteCount = std::max(0, value);
    if (ReadRegInt("ScreenMode", value))
        mWantWindowed = value == 0;
    if (ReadRegInt("PreferredX", value))
        mPreferredX = value;
    if (ReadRegInt("PreferredY", value))
        mPreferredY = value;
    if (ReadRegInt("CustomCursors", value))
        UseCustomCursors(value != 0);
    if (ReadRegInt("WaitForVSync", value))
        mWaitForVSync = value != 0;
    if (ReadRegInt("InProgress", value))
        mLastRunClean = value == 0;
}

void QuorAppBase::MarkRunInProgress()
{
    // Written once the command line is known: a playback leaves the player's settings as they
    // are. Like the reads before it, it is no part of the demo.
    if (mRegKey.empty() || mScreenSaverMode || mPlayingDemo)
        return;
    const uint8_t one[4] = {1, 0, 0, 0};
    Settings()->WriteValue(std::string(), "InProgress", plat::REG_DWORD, one, 4);
}

void QuorAppBase::SaveRegistrySettings()
{
    if (mRegKey.empty())
        return;
    WriteRegInt("MusicVolume", int(VolumePercent(mMusicVolume)));
    WriteRegInt("SfxVolume", int(VolumePercent(mSfxVolume)));
    WriteRegInt("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    WriteRegInt("ScreenMode", mWantWindowed ? 0 : 1);
    WriteRegInt("PreferredX", mPreferredX);
    WriteRegInt("PreferredY", mPreferredY);
    WriteRegInt("CustomCursors", mCustomCursors ? 1 : 0);
    WriteRegInt("InProgress", 0);
    WriteRegInt("WaitForVSync", mWaitForVSync ? 1 : 0);
}

// ---- Files

bool QuorAppBase::SyncFileOutcome(const int code, const std::function<bool()>& run)
{
    if (mPlayingDemo) {
        if (DemoAnswersGone())
            return true;
        const bool outcome = TakeDemoEntry(code) && mDemoStream.GetBits(1) != 0;
        EndPlaybackIfDemoRanShort();
        return outcome;
    }
    const bool outcome = run();
    if (mRecordingDemo) {
        mDemoStream.WriteCommand(mUpdateCount, code);
        mDemoStream.PutBits(outcome ? 1 : 0, 1);
    }
    return outcome;
}

bool QuorAppBase::SyncFileWrite(const std::function<bool()>& write)
{
    return SyncFileOutcome(DemoCode::FileWrite, write);
}

bool QuorAppBase::SyncFileRead(const std::function<bool(std::vector<uint8_t>&)>& read, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (mPlayingDemo) {
        const bool done = !DemoAnswersGone() && TakeDemoEntry(DemoCode::FileRead) && mDemoStream.GetBits(1) != 0 &&
                          mDemoStream.GetCountedBytes(bytes);
        EndPlaybackIfDemoRanShort();
        return done;
    }
    const bool done = read(bytes);
    if (!done)
        bytes.clear();
    if (mRecordingDemo) {
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::FileRead);
        mDemoStream.PutBits(done ? 1 : 0, 1);
        if (done)
            mDemoStream.PutCountedBytes(bytes.data(), bytes.size());
    }
    return done;
}

bool QuorAppBase::SyncFileExists(const std::function<bool()>& exists)
{
    // Once the window of a playback was closed (or its demo found cut short) no answer comes from
    // the recording: a file it never saw counts as missing, so that nothing acts on a file that
    // may not be there (the publisher hooks at exit, a save file that would then fail to read as
    // if damaged).
    if (mPlayingDemo && DemoAnswersGone())
        return false;
    return SyncFileOutcome(DemoCode::FileExists, exists);
}

bool QuorAppBase::WriteBytesToFile(const std::string& path, const void* data, const size_t size)
{
    return SyncFileWrite([&] {
        const size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !plat::MakeDirectories(path.substr(0, slash)))
            return false;
        return plat::ReplaceFileAtomically(path, data, size);
    });
}

bool QuorAppBase::SaveBufferToFile(const Buffer& buffer, const std::string& path)
{
    return WriteBytesToFile(path, buffer.GetData(), size_t(buffer.GetSize()));
}

namespace {

bool ReadWholeFileThroughPak(const std::string& path, std::vector<uint8_t>& bytes)
{
    PakStream* const file = PakFOpen(path.c_str(), "rb");
    if (!file)
        return false;
    PakFSeek(file, 0, SEEK_END);
    const long length = PakFTell(file);
    PakFSeek(file, 0, SEEK_SET);
    // Nothing the program reads whole comes near the cap: a larger file is refused, not allocated.
    bool read = length >= 0 && static_cast<uint64_t>(length) <= plat::kWholeFileDefaultCap;
    if (read) {
        bytes.resize(size_t(length));
        read = length == 0 || PakFRead(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    PakFClose(file);
    return read;
}

}  // namespace

bool QuorAppBase::LoadFileToBuffer(const std::string& path, Buffer& buffer, const bool noSync)
{
    std::vector<uint8_t> bytes;
    const bool read =
        noSync ? ReadWholeFileThroughPak(path, bytes)
               : SyncFileRead([&](std::vector<uint8_t>& out) { return ReadWholeFileThroughPak(path, out); }, bytes);
    if (read) {
        buffer.Clear();
        buffer.SetBytes(bytes.data(), bytes.size());
    }
    return read;
}

bool QuorAppBase::FileExists(const std::string& path)
{
    return SyncFileExists([&] {
        PakStream* const file = PakFOpen(path.c_str(), "rb");
        if (file)
            PakFClose(file);
        return file != nullptr;
    });
}

}  // namespace Quor
