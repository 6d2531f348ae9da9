// Demo recording and playback: the demo file, the recording of queued input, the execution of
// recorded input at its update counts, the synchronised values, and the playback keys.
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "framework/audio/SoundManager.h"
#include "framework/core/AppHostAdapters.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/QuorAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/FileSystem.h"
#include "platform/ReplaceTarget.h"
#include "platform/TextCodec.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

// One flag for the whole process, set by WriteDemoFile on either kind of failure and read through
// DemoWriteFailed. Nothing here clears it again. It is atomic because the crash catcher can also
// cause a write, through FinishDemoForCrash.
std::atomic<bool> gDemoWriteFailed{false};

// Why a recording may not write its demo where it was asked to, for the message.
std::string WhyNoDemoThere(const plat::ReplaceTarget& target)
{
    switch (target.kind) {
    case plat::ReplaceTargetKind::Folder:
        return "it is a folder";
    case plat::ReplaceTargetKind::Link:
        return "it is a symbolic link";
    case plat::ReplaceTargetKind::NotRegular:
        return "it is not a regular file (a device, a FIFO or a socket)";
    case plat::ReplaceTargetKind::OtherContent:
        return "it is a file but not a demo, and a recording replaces nothing but an earlier demo";
    case plat::ReplaceTargetKind::Unreadable:
        return "it cannot be read to tell whether it is a demo (" + plat::SystemErrorText(target.error) + ")";
    case plat::ReplaceTargetKind::NoFolder:
        return "its folder does not exist (a recording makes no folders)";
    case plat::ReplaceTargetKind::NotAFolder:
        return "a file stands where its folder should be";
    case plat::ReplaceTargetKind::CannotCreate:
        return "no file can be made there (" + plat::SystemErrorText(target.error) + ")";
    // The two kinds a recording may write to have no reason to give. Callers come here only after
    // MayReplace has refused, so the empty text does not reach a message. Without a default, a
    // compiler's switch warning can point out a kind added later.
    case plat::ReplaceTargetKind::Free:
    case plat::ReplaceTargetKind::OwnFile:
        break;
    }
    return std::string();
}

}  // namespace

// ---- The file

bool QuorAppBase::ReadDemoFile(std::string& error)
{
    std::vector<uint8_t> bytes;
    // The name holds the system's UTF-8 bytes; the message is 1252 text.
    const std::string shownName = plat::SystemTextForMessage(mDemoFileName);
    // Each status but Read sets its own message and leaves before anything is parsed. The size
    // limit is passed to the reader, so an oversized file is refused there.
    switch (plat::ReadWholeFile(mDemoFileName, kMaxDemoFileBytes, bytes)) {
    case plat::WholeFileStatus::Read:
        break;
    case plat::WholeFileStatus::Missing:
        error = "Demo file not found: " + shownName;
        return false;
    case plat::WholeFileStatus::NotAFile:
        error = "Demo file is not a regular file: " + shownName;
        return false;
    case plat::WholeFileStatus::TooLarge:
        error = "Demo file is too large: " + shownName;
        return false;
    case plat::WholeFileStatus::Unreadable:
        error = "Could not read demo file: " + shownName;
        return false;
    }
    DemoFileContents contents;
    const bool parsed = ParseDemoFile(bytes, mProductVersion, contents, error);
    // The file's bytes are not kept beside the stream taken from them.
    std::vector<uint8_t>().swap(bytes);
    if (!parsed)
        return false;
    // Nothing of the application's state changes before this point, so a file that fails to read
    // or parse leaves the seed, markers and stream as they were. The recorded seed is both kept
    // and fed to the generator, so that replayed random numbers follow the recorded run.
    mRandSeed = contents.seed;
    SeedRandom(contents.seed);
    mDemoMarkers = contents.markers;
    mDemoTotalUpdates = contents.totalUpdates;
    mDemoStream.Load(contents.stream.data(), contents.stream.size());
    return true;
}

void QuorAppBase::BeginDemoRecording()
{
    if (!mRecordingDemo)
        return;
    const plat::ReplaceTarget target = plat::CheckReplaceTarget(mDemoFileName, DemoFileSignature());
    if (!plat::MayReplace(target)) {
        // Nothing was recorded: the exit writes no demo, and no setting either. A message box
        // does not wrap: the path has a line of its own.
        mRecordingDemo = false;
        KeepSettingsOffDisk();
        ShowErrorPopup("Cannot record the demo to\n" + plat::SystemTextForMessage(mDemoFileName) + "\n" +
                       WhyNoDemoThere(target) + ".");
        ExitWithCode(1);
    }
    // Called for its deletion alone; the new file's name was already chosen by the command line.
    // Keeping 5 with five demos present, 4 < 5 holds and the lowest number is removed, making room
    // for this one. With four present nothing goes. At most one file is removed per recording.
    if (mDemoNumbersToKeep > 0)
        NextDemoNumber(mDemoFilePrefix, mDemoNumbersToKeep, true);
}

bool QuorAppBase::DemoWriteFailed() { return gDemoWriteFailed; }

// True means there is no failure to report, which includes a run that was not recording. Both
// failures set gDemoWriteFailed and print the reason to stderr without opening a box.
bool QuorAppBase::WriteDemoFile()
{
    if (!mRecordingDemo)
        return true;
    // Looked at again: the path may have changed while the run was recorded.
    const plat::ReplaceTarget target = plat::CheckReplaceTarget(mDemoFileName, DemoFileSignature());
    if (!plat::MayReplace(target)) {
        std::fprintf(stderr, "%s: the demo was not written to %s: %s.\n", mProductName.c_str(), mDemoFileName.c_str(),
                     WhyNoDemoThere(target).c_str());
        gDemoWriteFailed = true;
        return false;
    }
    DemoFileContents contents;
    contents.seed = mRandSeed;
    contents.productVersion = mProductVersion;
    contents.markers = mDemoMarkers;
    // The length of the run is the update count at the moment of writing, and playback measures
    // its jumps from the end by it.
    contents.totalUpdates = uint32_t(mUpdateCount);
    const Buffer& stream = mDemoStream.GetBuffer();
    // An empty stream leaves the contents empty, without doing pointer arithmetic on a buffer that
    // holds nothing.
    if (stream.GetSize() > 0)
        contents.stream.assign(stream.GetData(), stream.GetData() + stream.GetSize());
    const std::vector<uint8_t> bytes = SerializeDemoFile(contents);
    int error = 0;
    // Mode 0600 lets only the file's owner read and write the demo.
    if (!plat::ReplaceFileAtomically(mDemoFileName, bytes.data(), bytes.size(), 0600, &error)) {
        std::fprintf(stderr, "%s: the demo could not be written to %s: %s.\n", mProductName.c_str(),
                     mDemoFileName.c_str(), plat::SystemErrorText(error).c_str());
        gDemoWriteFailed = true;
        return false;
    }
    return true;
}

// ---- The stream

void QuorAppBase::WriteDemoDelta() { mDemoStream.WriteDelta(mUpdateCount); }

bool QuorAppBase::ReadDemoHeader() { return mDemoStream.ReadHeader(mUpdateCount); }

// Called while recording and while replaying, so in both cases the application's demo position is
// the one the stream holds.
void QuorAppBase::PublishDemoMousePosition()
{
    mDemoMouseX = mDemoStream.GetMouseX();
    mDemoMouseY = mDemoStream.GetMouseY();
}

void QuorAppBase::PlaybackDemoCommands()
{
    if (!mPlayingDemo || mShutdown || mWindowClosed)
        return;
    // The stream works through the entries due by this update and hands each to the Demo...
    // methods of AppHostAdapters below, which act on the application.
    mDemoStream.PlayDue(mUpdateCount, *mHosts);
}

// An ended stream alone is not enough. If the last entry belongs to update 500 and the run is at
// 480, playback goes on to 500 first. It also waits while the run's own loading state and the
// recorded one disagree, since one of them is still to catch up.
void QuorAppBase::EndPlaybackIfDemoRanOut()
{
    // A whole recording ends with its run's quit (the window closed, the game's own quit), which
    // shuts the playback down. Without it the replay would wait on its last update for ever.
    if (!mPlayingDemo || mShutdown || mWindowClosed || !mDemoStream.IsEnded() ||
        mUpdateCount < mDemoStream.GetLastEntryCount() || mLoadingHandedOver != mDemoLoadingDone)
        return;
    EndCutShortPlayback();
}

// Catches a read that went past the end of the data, without waiting for an update count. Since
// ExitWithCode may bring further reads during the shutdown, mDemoCutShort keeps the message and
// the exit from being repeated.
void QuorAppBase::EndPlaybackIfDemoRanShort()
{
    if (mPlayingDemo && !mDemoCutShort && mDemoStream.RanShort())
        EndCutShortPlayback();
}

void QuorAppBase::EndCutShortPlayback()
{
    // From here the shutdown's saves get no answer from the stream: none of them is a save of
    // the player's, so none fails.
    mDemoCutShort = true;
    std::fprintf(stderr,
                 "%s: the demo file %s ran out at update %d, before its recorded run ended (the file was cut "
                 "short); the playback stops here\n",
                 mProductName.c_str(), mDemoFileName.c_str(), mUpdateCount);
    ExitWithCode(1);
}

// Turns one window message into stream entries stamped with the current update count. The code and
// the bit widths after it are the file's layout, so a change here needs the same change in the
// reader, and old demos would no longer read correctly. Messages with no case below leave no
// trace.
void QuorAppBase::RecordQueuedMessage(const plat::WindowMessage& record)
{
    const uint32_t message = record.message;
    // The test for 0 keeps a message without a window from matching while no main window exists,
    // when both ids would be 0.
    const bool mainWindow = record.window != 0 && record.window == GetMainWindowId();
    switch (message) {
    case plat::WM_ACTIVATEAPP:
        if (mainWindow) {
            mDemoStream.WriteCommand(mUpdateCount, DemoCode::Activate);
            mDemoStream.PutBits(record.wParam != 0 ? 1 : 0, 1);
        }
        return;
    case plat::WM_CLOSE:
        // A close also counts when it is sent to the hidden window or while there is no main
        // window. A close of some other window does not end the recorded run.
        if (mainWindow || record.window == plat::HIDDEN_WINDOW_ID || GetMainWindowId() == 0)
            mDemoStream.WriteCommand(mUpdateCount, DemoCode::WindowClosed);
        return;
    case plat::WM_SIZE:
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::Minimise);
        // This flag takes 8 bits, while the one for activation takes a single bit.
        mDemoStream.PutBits(record.wParam == plat::SIZE_MINIMIZED ? 1 : 0, 8);
        return;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::KeyDown);
        mDemoStream.PutBits(uint32_t(record.wParam), 8);
        return;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::KeyUp);
        mDemoStream.PutBits(uint32_t(record.wParam), 8);
        return;
    case plat::WM_CHAR:
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::Char);
        // One zero bit stands before the character code and belongs to the entry: leaving it out
        // would shift the code and everything after it by one bit.
        mDemoStream.PutBits(0, 1);
        mDemoStream.PutBits(uint32_t(record.wParam), 8);
        return;
    case plat::WM_MOUSEWHEEL:
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::MouseWheel);
        // Stores whole notches: a high word of -240 divided by 120 gives -2, whose low 8 bits are
        // FE. The division drops fractions, so a movement of 60 is stored as 0.
        mDemoStream.PutBits(uint32_t(plat::HighWordSigned(intptr_t(record.wParam)) / plat::WHEEL_DELTA), 8);
        return;
    default:
        break;
    }
    // In the Windows numbering this range runs from the mouse move through the left and right
    // buttons to the middle button's release. The middle double-click comes just after it and is
    // not recorded.
    if (message < plat::WM_MOUSEMOVE || message > plat::WM_MBUTTONUP)
        return;
    // Written before the position, so that the replay marks the mouse as inside before it moves
    // it. The flag itself is only read here and has to be set elsewhere.
    if (!mMouseInWindow)
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::MouseEntered);
    // Written for clicks as well as moves, because a button entry carries no coordinates of its
    // own. The words are read as signed: a mouse held down and dragged past the left edge gives
    // FFFB, which is -5 and not 65531.
    mDemoStream.WriteMousePosition(mUpdateCount, plat::LowWordSigned(record.lParam),
                                   plat::HighWordSigned(record.lParam));
    PublishDemoMousePosition();
    int button = 0;
    // Only the three release cases clear this. A double-click is a press with its own button code,
    // and the release after it is recorded as that of the plain button.
    bool down = true;
    switch (message) {
    case plat::WM_LBUTTONDOWN:
        button = DemoButton::Left;
        break;
    case plat::WM_LBUTTONUP:
        button = DemoButton::Left;
        down = false;
        break;
    case plat::WM_LBUTTONDBLCLK:
        button = DemoButton::LeftDouble;
        break;
    case plat::WM_RBUTTONDOWN:
        button = DemoButton::Right;
        break;
    case plat::WM_RBUTTONUP:
        button = DemoButton::Right;
        down = false;
        break;
    case plat::WM_RBUTTONDBLCLK:
        button = DemoButton::RightDouble;
        break;
    case plat::WM_MBUTTONDOWN:
        button = DemoButton::Middle;
        break;
    case plat::WM_MBUTTONUP:
        button = DemoButton::Middle;
        down = false;
        break;
    default:
        // A plain move ends here: its position is already in the stream.
        return;
    }
    mDemoStream.WriteMouseButton(mUpdateCount, button, down);
}

// ---- Synchronised values

void QuorAppBase::SyncBufferWithDemo(Buffer& buffer)
{
    if (mPlayingDemo) {
        // With no answer to take from the demo, the buffer keeps the value the caller put in, so
        // the run goes on with its live value. TakeDemoEntry is not even tried once the answers
        // are gone.
        if (DemoAnswersGone() || !TakeDemoEntry(DemoCode::SyncData))
            return;
        std::vector<uint8_t> bytes;
        const bool taken = mDemoStream.GetCountedBytes(bytes);
        // Checked before the result is used, so that an entry cut off in the middle stops the
        // playback. The buffer is replaced only when all its bytes were there.
        EndPlaybackIfDemoRanShort();
        if (!taken)
            return;
        buffer.Clear();
        buffer.SetBytes(bytes.data(), bytes.size());
        // The recorded bytes have taken the place of the live ones, and the caller must be able to
        // read them from the start.
        buffer.RewindRead();
    } else if (mRecordingDemo) {
        // Recording stores the live bytes and leaves the buffer as it is. In a run that neither
        // records nor plays, the whole call does nothing.
        mDemoStream.WriteCommand(mUpdateCount, DemoCode::SyncData);
        mDemoStream.PutCountedBytes(buffer.GetData(), size_t(buffer.GetSize()));
    }
}

void QuorAppBase::SyncStringWithDemo(std::string& text)
{
    Buffer buffer;
    buffer.PutString(text);
    SyncBufferWithDemo(buffer);
    // Needed for the runs in which SyncBufferWithDemo leaves the buffer alone; after a replayed
    // entry it merely repeats the rewind. The text then comes back from the buffer in every mode,
    // live or recorded.
    buffer.RewindRead();
    text = buffer.GetString();
}

void QuorAppBase::SyncBoolWithDemo(bool& value)
{
    Buffer buffer;
    buffer.PutBool(value);
    SyncBufferWithDemo(buffer);
    buffer.RewindRead();
    value = buffer.GetBool();
}

void QuorAppBase::SyncScreenSettingWithDemo()
{
    // The rate is refreshed from the display in every run, recorded or not; only the stream entry
    // depends on recording.
    if (mDisplay)
        mRefreshRate = int(mDisplay->GetRefreshRate());
    if (!mRecordingDemo)
        return;
    mDemoStream.WriteCommand(mUpdateCount, DemoCode::ScreenSetting);
    mDemoStream.PutBits(mWantWindowed ? 1 : 0, 8);
    // The entry has 8 bits for the rate. Clamping stores 300 as 255, where cutting it to 8 bits
    // would give 44. The member keeps the full value.
    mDemoStream.PutBits(uint32_t(std::clamp(mRefreshRate, 0, 255)), 8);
}

// ---- Playback keys, jumps and sound

void QuorAppBase::HandlePlaybackKey(const int c)
{
    const auto jumpBeforeEnd = [this](int64_t ms) {
        // The total comes from the loaded demo, and mFrameTime relates milliseconds to updates.
        // The digits 4 to 9 ask for points from two minutes down to five seconds before the end,
        // and 0 for the end itself.
        mDemoJumpTarget = DemoJumpTarget(mDemoTotalUpdates, ms, mFrameTime);
    };
    switch (c) {
    case '+':
        // Steps multiply: three presses from 1.0 give 3.375, and three of '-' lead back. '=' sets
        // exactly 1.0, whatever rounding has gathered.
        mUpdateMultiplier *= 1.5;
        break;
    case '-':
        mUpdateMultiplier /= 1.5;
        break;
    case '=':
        mUpdateMultiplier = 1.0;
        break;
    case '0':
        jumpBeforeEnd(0);
        break;
    case '4':
        jumpBeforeEnd(120000);
        break;
    case '5':
        jumpBeforeEnd(90000);
        break;
    case '6':
        jumpBeforeEnd(60000);
        break;
    case '7':
        jumpBeforeEnd(30000);
        break;
    case '8':
        jumpBeforeEnd(10000);
        break;
    case '9':
        jumpBeforeEnd(5000);
        break;
    case 'J':
    case 'j':
        ShowJumpToTime();
        break;
    case 'L':
    case 'l':
        ShowMarkerList();
        break;
    case 'M':
    case 'm':
        mDemoJumpToEnd = true;
        break;
    case 'N':
    case 'n':
        mDemoSingleStep = true;
        // The target is the very next update: at update 200 it is 201. Widening before the
        // addition keeps the largest int from overflowing.
        mDemoJumpTarget = int64_t(mUpdateCount) + 1;
        break;
    case 'P':
    case 'p':
        mDemoPaused = !mDemoPaused;
        // Done on pausing and on resuming alike.
        RestartFrameTiming();
        break;
    case 'S':
    case 's':
        ToggleSilence();
        break;
    default:
        break;
    }
}

void QuorAppBase::ToggleSilence()
{
    // Music and effects are each judged by their own volume. A volume that is not zero is saved
    // first and then silenced; the other order would risk saving the zero. A volume of zero is set
    // back to the saved one.
    if (mMusicVolume != 0.0) {
        mSavedMusicVolume = mMusicVolume;
        SetMusicVolume(0.0);
    } else {
        SetMusicVolume(mSavedMusicVolume);
    }
    if (mSfxVolume != 0.0) {
        mSavedSfxVolume = mSfxVolume;
        SetSfxVolume(0.0);
    } else {
        SetSfxVolume(mSavedSfxVolume);
    }
}

// ---- What replayed input does (the application as the stream's sink)

void AppHostAdapters::DemoMouseMove(int x, int y)
{
    // Published from the stream before the mapping, so the application keeps window coordinates
    // while the widgets get x and y changed to their own space.
    mApp.PublishDemoMousePosition();
    mApp.mWidgetManager->MapMouseToWidgetSpace(x, y);
    mApp.mWidgetManager->MouseMove(x, y);
}

void AppHostAdapters::DemoMouseButton(int x, int y, const int button, const bool down)
{
    mApp.mWidgetManager->MapMouseToWidgetSpace(x, y);
    if (down)
        mApp.mWidgetManager->MouseDown(x, y, button);
    else
        mApp.mWidgetManager->MouseUp(x, y, button);
}

void AppHostAdapters::DemoActivated(const bool active)
{
    // Set before the notification, so that OnActiveStateChanged finds the new state.
    mApp.mActive = active;
    mApp.OnActiveStateChanged();
    if (active && !mApp.mWantWindowed)
        mApp.mWidgetManager->MarkAllDirty();
    // While a URL is being opened, losing the activation is taken as the sign that it has opened.
    if (mApp.mOpeningUrl && !active)
        mApp.OnUrlOpened(mApp.mOpeningUrlText);
}

void AppHostAdapters::DemoMinimised(const bool minimised)
{
    // Only a real change mutes or unmutes, so a repeated entry for the same state cannot unbalance
    // the two. The notification below still runs for every entry, changed or not.
    if (!mApp.mShutdown && minimised != mApp.mMinimised) {
        mApp.mMinimised = minimised;
        if (minimised) {
            mApp.Mute(true);
        } else {
            mApp.Unmute(true);
            mApp.mWidgetManager->MarkAllDirty();
        }
    }
    mApp.OnActiveStateChanged();
}

void AppHostAdapters::DemoKeyDown(const int keyCode) { mApp.mWidgetManager->KeyDown(keyCode); }

void AppHostAdapters::DemoKeyUp(const int keyCode) { mApp.mWidgetManager->KeyUp(keyCode); }

void AppHostAdapters::DemoChar(const int c) { mApp.mWidgetManager->KeyChar(char(c)); }

// This is the recorded quit that ends a complete demo; the shutdown it starts keeps
// EndPlaybackIfDemoRanOut from calling the file cut short.
void AppHostAdapters::DemoWindowClosed() { mApp.Shutdown(); }

void AppHostAdapters::DemoMouseEntered()
{
    mApp.mMouseInWindow = true;
    mApp.ApplyCursor();
}

void AppHostAdapters::DemoMouseLeft()
{
    // The widgets are told while the flag still says the mouse is inside; the cursor is applied
    // after the flag has changed.
    mApp.mWidgetManager->MouseLeftWindow();
    mApp.mMouseInWindow = false;
    mApp.ApplyCursor();
}

void AppHostAdapters::DemoLoadingDone() { mApp.mDemoLoadingDone = true; }

void AppHostAdapters::DemoMouseWheel(const int notches) { mApp.mWidgetManager->MouseWheel(notches); }

void AppHostAdapters::DemoScreenSetting(const bool windowed, const int refreshRate)
{
    mApp.mWantWindowed = windowed;
    mApp.mRefreshRate = refreshRate;
}

bool AppHostAdapters::DemoStopped() { return mApp.mShutdown.load(); }

bool AppHostAdapters::DemoQuitRequested() { return mApp.mShutdownRequested.load(); }

// ---- The crash catcher, the HTTP transfer and the 3D test

std::string AppHostAdapters::FinishDemoForCrash()
{
    if (!mApp.mRecordingDemo)
        return std::string();
    // An empty name stands for both no recording and a failed write, so a name that comes back is
    // that of a demo really written.
    return mApp.WriteDemoFile() ? mApp.mDemoFileName : std::string();
}

// With both flags off, the recording and synchronising methods here do nothing more. It has to
// follow FinishDemoForCrash, which would otherwise find no recording and write no file.
void AppHostAdapters::StopDemoForCrash()
{
    mApp.mRecordingDemo = false;
    mApp.mPlayingDemo = false;
}

bool AppHostAdapters::ReadDemoHTTPResult(const int transferId, int& result, std::string& content)
{
    if (!mApp.mPlayingDemo || mApp.DemoAnswersGone() || !mApp.TakeDemoEntry(DemoCode::HttpResult))
        return false;
    // The fields must be read in the order and widths WriteDemoHTTPResult uses: 32 bits of id, 8
    // of result, 16 of length, then the bytes.
    const int recordedId = int32_t(mApp.mDemoStream.GetBits(32));
    result = int(mApp.mDemoStream.GetBits(8));
    const uint32_t length = mApp.mDemoStream.GetBits(16);
    mApp.EndPlaybackIfDemoRanShort();
    // The length is compared with the bits left before any byte is read, so a cut file cannot
    // yield a body padded with made-up bytes. On this path the result is already set, but the
    // content is untouched.
    if (int64_t(length) * 8 > mApp.mDemoStream.GetBuffer().GetBitsLeft()) {
        mApp.mDemoStream.End();
        mApp.EndPlaybackIfDemoRanShort();
        return false;
    }
    content.assign(length, '\0');
    for (uint32_t i = 0; i < length; i++)
        content[i] = char(mApp.mDemoStream.GetBits(8));
    // An entry recorded for another transfer is still used up and its content filled in, but the
    // caller is told that it is not the answer.
    return recordedId == transferId;
}

void AppHostAdapters::WriteDemoHTTPResult(const int transferId, const int result, const std::string& content)
{
    if (!mApp.mRecordingDemo)
        return;
    // The length field has 16 bits, so a longer body is cut: of 70000 bytes the first 65535 are
    // recorded, and a replay gets only those.
    const size_t length = std::min<size_t>(content.size(), 0xFFFF);
    mApp.mDemoStream.WriteCommand(mApp.mUpdateCount, DemoCode::HttpResult);
    mApp.mDemoStream.PutBits(uint32_t(transferId), 32);
    mApp.mDemoStream.PutBits(uint32_t(result), 8);
    mApp.mDemoStream.PutBits(uint32_t(length), 16);
    for (size_t i = 0; i < length; i++)
        mApp.mDemoStream.PutBits(uint8_t(content[i]), 8);
}

bool AppHostAdapters::IsPlayingBack() const { return mApp.mPlayingDemo; }

void AppHostAdapters::SyncString(std::string& value) { mApp.SyncStringWithDemo(value); }

void AppHostAdapters::SyncBool(bool& value) { mApp.SyncBoolWithDemo(value); }

}  // namespace Quor
