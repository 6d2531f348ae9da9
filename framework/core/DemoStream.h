// The demo stream: everything that entered a recorded run from outside, as entries packed bit by
// bit (lowest bit first) into a Buffer. Every entry starts with the number of updates since the
// entry before (4 bits; longer gaps are bridged by filler entries), a kind bit (1 mouse, 0 a
// command) and a mouse sub-kind (1 bit) or a command code (5 bits).
//
// Reading never trusts the file: a length beyond the bytes left ends the stream, and the few
// padding bits after the last entry are never taken for an entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Buffer.h"
#include "framework/core/DemoFile.h"

namespace Quor {

namespace DemoCode {
enum : int {
    MousePosition = 0,
    Activate = 1,
    Minimise = 2,
    KeyDown = 3,
    KeyUp = 4,
    Char = 5,
    WindowClosed = 6,
    MouseEntered = 7,
    MouseLeft = 8,
    LoadingDone = 9,
    RegistryRead = 11,
    RegistryWrite = 12,
    FileExists = 14,
    FileRead = 15,
    FileWrite = 16,
    HttpResult = 17,
    SyncData = 18,
    MouseWheel = 21,
    ScreenSetting = 23,
    Filler = 31,
};
}  // namespace DemoCode

// Mouse buttons as the stream and the widget manager number them.
namespace DemoButton {
enum : int { Left = 1, Right = -1, Middle = 3, LeftDouble = 2, RightDouble = -2 };
}

// What the replayed input entries drive (the application; a fake in tests).
class DemoInputSink {
public:
    virtual ~DemoInputSink() = default;
    virtual void DemoMouseMove(int x, int y) = 0;
    virtual void DemoMouseButton(int x, int y, int button, bool down) = 0;
    virtual void DemoActivated(bool active) = 0;
    virtual void DemoMinimised(bool minimised) = 0;
    virtual void DemoKeyDown(int keyCode) = 0;
    virtual void DemoKeyUp(int keyCode) = 0;
    virtual void DemoChar(int c) = 0;
    virtual void DemoWindowClosed() = 0;
    virtual void DemoMouseEntered() = 0;
    virtual void DemoMouseLeft() = 0;
    virtual void DemoLoadingDone() = 0;
    virtual void DemoMouseWheel(int notches) = 0;
    virtual void DemoScreenSetting(bool windowed, int refreshRate) = 0;
    // True once the program shut down: nothing more is executed.
    virtual bool DemoStopped() = 0;
    // True once the program asked to quit; it shuts down at its next frame.
    virtual bool DemoQuitRequested() { return false; }
};

class DemoStream {
public:
    static constexpr int kMaxDelta = 15;
    // A command without payload: delta, kind and code. Fewer unread bits are padding.
    static constexpr int kSmallestEntryBits = 10;
    // The mouse position fields are 12 bits wide.
    static constexpr int kMaxCoordinate = 4095;
    // Relative moves carry 6-bit signed deltas.
    static constexpr int kRelativeLimit = 32;

    // Empty, positioned at the start, mouse at (0, 0).
    void Reset();
    // Playback of recorded bytes from their start.
    void Load(const uint8_t* data, size_t size);
    const Buffer& GetBuffer() const { return mBuffer; }

    // ---- Recording
    // Starts an entry at the update count: fillers for a gap above 15, then the delta.
    void WriteDelta(int64_t updateCount);
    // Delta, kind 0 and the code; the caller adds the payload.
    void WriteCommand(int64_t updateCount, int code);
    void PutBits(uint32_t value, int count) { mBuffer.PutBits(value, count); }
    // A 32-bit length, then the bytes.
    void PutCountedBytes(const void* data, size_t size);
    // A mouse position in client coordinates (clamped to the fields): a relative move when
    // both deltas are below 32 in size (none when both are 0), else command 0.
    void WriteMousePosition(int64_t updateCount, int x, int y);
    void WriteMouseButton(int64_t updateCount, int button, bool down);

    // ---- Playback
    // Reads the next header when one is needed; true when the current entry is due at the
    // update count. False at the end of the stream.
    bool ReadHeader(int64_t updateCount);
    // The current entry's payload was taken: the next call reads a new header.
    void TakeEntry() { mNeedHeader = true; }
    // Bits beyond the end read as 0 and mark the stream as run short.
    uint32_t GetBits(int count, bool signExtend = false);
    // A 32-bit length and that many bytes. A length beyond the bytes left ends the stream.
    bool GetCountedBytes(std::vector<uint8_t>& bytes);
    // The stream is used up: no header waits and no further entry can follow, or a bad length
    // ended it.
    bool IsEnded() const;
    // Nothing more is read (the replay went beyond what was recorded).
    void End()
    {
        mEnded = true;
        mRanShort = true;
    }
    // The replay asked for more than the stream holds: an entry after its last one, bits beyond
    // its end or a length beyond the bytes left. A whole recording answers everything its run
    // asks, so only a file cut short comes here. A stream never loaded (no demo read yet) has
    // nothing to run short of.
    bool RanShort() const { return mLoaded && mRanShort; }
    // Executes the input entries due at the update count; stops at the first one that is not
    // due, at the end, or once the sink stopped. Once the sink asked to quit, an entry that a
    // synchronised operation takes is left for it: the shutdown's saves come next. Before that,
    // such an entry (or one of no known kind) means the run did not ask what the recorded run
    // asked here: it is left unread and noted (MetUnaskedEntry).
    void PlayDue(int64_t updateCount, DemoInputSink& sink);
    // The executor stopped at an entry the run never asked for.
    bool MetUnaskedEntry() const { return mUnasked; }
    // Executes the current (due) entry: input goes to the sink; codes the synchronised
    // operations take, and unknown ones, are skipped without their payload.
    void ExecuteEntry(DemoInputSink& sink);

    // The update count of the last entry written or read.
    int64_t GetLastEntryCount() const { return mLastEntryCount; }
    int64_t GetEntryCount() const { return mEntries; }
    bool NeedsHeader() const { return mNeedHeader; }
    bool IsMouseEntry() const { return mIsMouse; }
    // The command code, or for a mouse entry its sub-kind.
    int GetCode() const { return mCode; }
    int GetMouseX() const { return mMouseX; }
    int GetMouseY() const { return mMouseY; }
    void SetMousePosition(int x, int y);
    // What the current entry is, for a message: "a key press", "a file write".
    std::string DescribeEntry() const;

private:
    void WriteMouseKind(int64_t updateCount, int subKind);

    Buffer mBuffer;
    int64_t mLastEntryCount = 0;
    int64_t mEntries = -1;
    bool mNeedHeader = true;
    bool mEnded = false;
    bool mRanShort = false;
    bool mLoaded = false;
    bool mUnasked = false;
    bool mIsMouse = false;
    int mCode = 0;
    int mMouseX = 0;
    int mMouseY = 0;
};

// What an entry of that command code is, for a message: "a settings write".
std::string DemoCodeName(int code);
// The update count a jump ends at: msBeforeEnd milliseconds of play before the recording's
// end, never below 0 nor beyond the end.
int64_t DemoJumpTarget(int64_t totalUpdates, int64_t msBeforeEnd, int frameTime);
// The target of the "Jump To Time" text "h:m:s" (any number of ':'-separated fields), the time
// the demo clock shows as remaining.
int64_t DemoJumpTargetForText(const std::string& text, int64_t totalUpdates, int frameTime);
// "hh:mm:ss" of the remaining play time of a recording.
std::string DemoClockText(int64_t updatesLeft, int frameTime);
// The "Marker List" lines: each marker still ahead as "name (hh:mm:ss)" with the time from it to
// the end; targets, when given, receives each line's update count.
std::vector<std::string> DemoMarkerLines(const std::vector<DemoMarker>& markers, int64_t updateCount,
                                         int64_t totalUpdates, int frameTime, std::vector<int64_t>* targets = nullptr);

}  // namespace Quor
