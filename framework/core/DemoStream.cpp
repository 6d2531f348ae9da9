/*
 * Records outside input as bit-packed entries and plays it back at the same update counts.
 * Recording goes through WriteDelta, which turns update counts into deltas from the entry before;
 * playback adds the deltas up again in ReadHeader, and mLastEntryCount holds that running sum in
 * both directions. PlayDue hands due input entries to the sink, while entries of synchronised
 * operations are left to be taken through ReadHeader and TakeEntry. Entries carry no overall
 * length, so each payload must be read with exactly the widths it was written with, or everything
 * after it is misread.
 */
#include "framework/core/DemoStream.h"

#include <algorithm>
#include <cstdio>

namespace Quor {

void DemoStream::Reset()
{
    mBuffer.Clear();
    mLastEntryCount = 0;
    // Starting at -1 makes this the index of the latest entry: 0 once the first is written or
    // read.
    mEntries = -1;
    mNeedHeader = true;
    mEnded = false;
    mRanShort = false;
    mLoaded = false;
    mUnasked = false;
    mIsMouse = false;
    mCode = 0;
    mMouseX = 0;
    mMouseY = 0;
}

void DemoStream::Load(const uint8_t* data, const size_t size)
{
    Reset();
    mBuffer.SetBytes(data, size);
    mBuffer.RewindRead();
    // Set after Reset, which clears it. RanShort reports nothing without it.
    mLoaded = true;
}

// Moves the base for relative moves without writing or reading an entry.
void DemoStream::SetMousePosition(const int x, const int y)
{
    mMouseX = x;
    mMouseY = y;
}

// ---- Recording

void DemoStream::WriteDelta(const int64_t updateCount)
{
    // A gap of 40 becomes two fillers of 15 and a final delta of 10; a gap of exactly 15 needs no
    // filler.
    while (updateCount - mLastEntryCount > kMaxDelta) {
        mBuffer.PutBits(kMaxDelta, 4);
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(DemoCode::Filler, 5);
        mLastEntryCount += kMaxDelta;
        mEntries++;
    }
    // A count behind the last entry (never expected) is written as 0 rather than wrapping.
    mBuffer.PutBits(uint32_t(std::max<int64_t>(0, updateCount - mLastEntryCount)), 4);
    mEntries++;
    // Never moves back, so it stays equal to the sum of the deltas written.
    mLastEntryCount = std::max(mLastEntryCount, updateCount);
}

void DemoStream::WriteCommand(const int64_t updateCount, const int code)
{
    WriteDelta(updateCount);
    mBuffer.PutBits(0, 1);
    mBuffer.PutBits(uint32_t(code), 5);
}

void DemoStream::PutCountedBytes(const void* data, const size_t size)
{
    // Entries are not byte-aligned, so the bytes are packed bit by bit instead of being copied.
    mBuffer.PutBits(uint32_t(size), 32);
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i++)
        mBuffer.PutBits(bytes[i], 8);
}

// The mouse counterpart of WriteCommand: a kind bit of 1, then a single sub-kind bit where a
// command has a five-bit code.
void DemoStream::WriteMouseKind(const int64_t updateCount, const int subKind)
{
    WriteDelta(updateCount);
    mBuffer.PutBits(1, 1);
    mBuffer.PutBits(uint32_t(subKind), 1);
}

void DemoStream::WriteMousePosition(const int64_t updateCount, int x, int y)
{
    x = std::clamp(x, 0, kMaxCoordinate);
    y = std::clamp(y, 0, kMaxCoordinate);
    const int dx = x - mMouseX;
    const int dy = y - mMouseY;
    // From (100, 100), a move to (131, 90) has deltas 31 and -10 and goes out as a relative move;
    // a move to (132, 100) has a delta of 32 and needs the full position.
    if (dx > -kRelativeLimit && dx < kRelativeLimit && dy > -kRelativeLimit && dy < kRelativeLimit) {
        // Without movement not even the delta is written, so no entry is left without a purpose.
        if (dx != 0 || dy != 0) {
            WriteMouseKind(updateCount, 0);
            mBuffer.PutBits(uint32_t(dx), 6);
            mBuffer.PutBits(uint32_t(dy), 6);
        }
    } else {
        WriteCommand(updateCount, DemoCode::MousePosition);
        mBuffer.PutBits(uint32_t(x), 12);
        mBuffer.PutBits(uint32_t(y), 12);
    }
    // Remembers the clamped position, which is the one the replay arrives at; the next relative
    // move starts from it.
    mMouseX = x;
    mMouseY = y;
}

// The entry carries no position: the replay presses at the last one it reached, so the mouse
// position has to be recorded first. Negative buttons survive as three-bit signed values: -1 is
// stored as 7 and read back as -1.
void DemoStream::WriteMouseButton(const int64_t updateCount, const int button, const bool down)
{
    WriteMouseKind(updateCount, 1);
    mBuffer.PutBits(down ? 1 : 0, 1);
    mBuffer.PutBits(uint32_t(button), 3);
}

// ---- Playback

bool DemoStream::IsEnded() const { return mEnded || (mNeedHeader && mBuffer.GetBitsLeft() < kSmallestEntryBits); }

bool DemoStream::ReadHeader(const int64_t updateCount)
{
    // A header is read once and then kept until its entry is taken, so asking again for a later
    // update only repeats the comparison below.
    if (mNeedHeader) {
        if (IsEnded()) {
            End();
            return false;
        }
        // Added to the running count, which is how fillers bridge a gap without any handling of
        // their own.
        mLastEntryCount += mBuffer.GetBits(4, false);
        mIsMouse = mBuffer.GetBits(1, false) != 0;
        mCode = int(mBuffer.GetBits(mIsMouse ? 1 : 5, false));
        mEntries++;
        mNeedHeader = false;
    }
    // Only an exact match is due, so an entry has to be taken during its own update.
    return mLastEntryCount == updateCount;
}

uint32_t DemoStream::GetBits(const int count, const bool signExtend)
{
    // Checked before the read, which moves the position this depends on. The read still goes
    // ahead, so the caller gets a value and learns of the shortage from IsEnded or RanShort.
    if (count > mBuffer.GetBitsLeft())
        End();
    return mBuffer.GetBits(count, signExtend);
}

bool DemoStream::GetCountedBytes(std::vector<uint8_t>& bytes)
{
    const uint32_t size = GetBits(32, false);
    // Tested before the resize, so a damaged length cannot ask for gigabytes. The product needs 64
    // bits: a size of 0x20000000 times 8 would wrap to 0 in 32.
    if (mEnded || int64_t(size) * 8 > mBuffer.GetBitsLeft()) {
        End();
        return false;
    }
    bytes.resize(size);
    for (uint32_t i = 0; i < size; i++)
        bytes[i] = uint8_t(mBuffer.GetBits(8, false));
    return true;
}

namespace {

// Codes whose entries are consumed by the operation that asks for them, not by PlayDue. A code in
// neither this list nor IsExecuted is unknown.
bool IsTakenByOperation(const int code)
{
    switch (code) {
    case DemoCode::RegistryRead:
    case DemoCode::RegistryWrite:
    case DemoCode::FileExists:
    case DemoCode::FileRead:
    case DemoCode::FileWrite:
    case DemoCode::HttpResult:
    case DemoCode::SyncData:
        return true;
    default:
        return false;
    }
}

// Input and the fillers: what the executor itself carries out.
bool IsExecuted(const int code)
{
    switch (code) {
    case DemoCode::MousePosition:
    case DemoCode::Activate:
    case DemoCode::Minimise:
    case DemoCode::KeyDown:
    case DemoCode::KeyUp:
    case DemoCode::Char:
    case DemoCode::WindowClosed:
    case DemoCode::MouseEntered:
    case DemoCode::MouseLeft:
    case DemoCode::LoadingDone:
    case DemoCode::MouseWheel:
    case DemoCode::ScreenSetting:
    case DemoCode::Filler:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string DemoStream::DescribeEntry() const
{
    // The kind is tested first because mCode 0 and 1 mean different things for mouse entries and
    // commands.
    if (mIsMouse)
        return mCode == 0 ? "a mouse move" : "a mouse button";
    return DemoCodeName(mCode);
}

void DemoStream::PlayDue(const int64_t updateCount, DemoInputSink& sink)
{
    while (!sink.DemoStopped()) {
        // The next header is read as soon as the last due entry has run, so its count already
        // waits in mLastEntryCount: after an entry at 5 and a delta of 4 it is 9, and the calls
        // for 6 to 8 return here. Testing IsEnded here lets a complete stream finish without
        // ReadHeader marking it as run short.
        if (mLastEntryCount != updateCount || IsEnded())
            return;
        if (!ReadHeader(updateCount))
            continue;  // not due: the loop ends on the count check
        // The recorded run quit through a request (a button), so its shutdown ran at the next
        // frame and its saves took the entries that follow. Skipped here, they would be lost to
        // those saves and every later entry misread.
        if (!mIsMouse && IsTakenByOperation(mCode) && sink.DemoQuitRequested())
            return;
        if (!mIsMouse && !IsExecuted(mCode)) {
            mUnasked = true;
            return;
        }
        // Marked as taken before it runs. ExecuteEntry reads the whole payload before calling the
        // sink, so a handler that itself reads from the stream finds the next entry there.
        mNeedHeader = true;
        ExecuteEntry(sink);
    }
}

void DemoStream::ExecuteEntry(DemoInputSink& sink)
{
    if (mIsMouse) {
        if (mCode == 0) {
            mMouseX += int32_t(GetBits(6, true));
            mMouseY += int32_t(GetBits(6, true));
            sink.DemoMouseMove(mMouseX, mMouseY);
        } else {
            // Read in stream order, although the sink takes the button first.
            const bool down = GetBits(1, false) != 0;
            const int button = int32_t(GetBits(3, true));
            sink.DemoMouseButton(mMouseX, mMouseY, button, down);
        }
        return;
    }
    switch (mCode) {
    case DemoCode::MousePosition:
        mMouseX = int(GetBits(12, false));
        mMouseY = int(GetBits(12, false));
        sink.DemoMouseMove(mMouseX, mMouseY);
        break;
    case DemoCode::Activate:
        sink.DemoActivated(GetBits(1, false) != 0);
        break;
    case DemoCode::Minimise:
        sink.DemoMinimised(GetBits(8, false) != 0);
        break;
    case DemoCode::KeyDown:
        sink.DemoKeyDown(int(GetBits(8, false)));
        break;
    case DemoCode::KeyUp:
        sink.DemoKeyUp(int(GetBits(8, false)));
        break;
    case DemoCode::Char: {
        // The first bit selects a 16-bit or 8-bit field. Only the low byte reaches the sink, so
        // 0x0141 arrives as 0x41.
        const bool wide = GetBits(1, false) != 0;
        sink.DemoChar(int(GetBits(wide ? 16 : 8, false) & 0xFF));
        break;
    }
    case DemoCode::WindowClosed:
        sink.DemoWindowClosed();
        break;
    case DemoCode::MouseEntered:
        sink.DemoMouseEntered();
        break;
    case DemoCode::MouseLeft:
        sink.DemoMouseLeft();
        break;
    case DemoCode::LoadingDone:
        sink.DemoLoadingDone();
        break;
    case DemoCode::MouseWheel:
        sink.DemoMouseWheel(int32_t(GetBits(8, true)));
        break;
    case DemoCode::ScreenSetting: {
        // Read in a statement of its own because C++ does not fix the order in which arguments are
        // evaluated, and the two fields must be read in this order.
        const bool windowed = GetBits(8, false) != 0;
        sink.DemoScreenSetting(windowed, int(GetBits(8, false)));
        break;
    }
    // A filler ends here with nothing left to do: its delta was already added by ReadHeader.
    default:
        break;
    }
}

std::string DemoCodeName(const int code)
{
    switch (code) {
    case DemoCode::MousePosition:
        return "a mouse position";
    case DemoCode::Activate:
        return "an activation";
    case DemoCode::Minimise:
        return "a minimising";
    case DemoCode::KeyDown:
        return "a key press";
    case DemoCode::KeyUp:
        return "a key release";
    case DemoCode::Char:
        return "a typed character";
    case DemoCode::WindowClosed:
        return "a window close";
    case DemoCode::MouseEntered:
        return "the mouse entering";
    case DemoCode::MouseLeft:
        return "the mouse leaving";
    case DemoCode::LoadingDone:
        return "the end of loading";
    case DemoCode::RegistryRead:
        return "a settings read";
    case DemoCode::RegistryWrite:
        return "a settings write";
    case DemoCode::FileExists:
        return "a file check";
    case DemoCode::FileRead:
        return "a file read";
    case DemoCode::FileWrite:
        return "a file write";
    case DemoCode::HttpResult:
        return "a transfer result";
    case DemoCode::SyncData:
        return "a synchronised value";
    case DemoCode::MouseWheel:
        return "a mouse wheel turn";
    case DemoCode::ScreenSetting:
        return "a screen setting";
    case DemoCode::Filler:
        return "a filler";
    default:
        return "an entry of unknown kind " + std::to_string(code);
    }
}

// ---- Jumps and the clock

int64_t DemoJumpTarget(const int64_t totalUpdates, const int64_t msBeforeEnd, const int frameTime)
{
    const int64_t step = std::max(1, frameTime);
    // With 10000 updates of 10 ms, 60000 ms before the end is 6000 updates back, so the target is
    // 4000. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return std::clamp<int64_t>(totalUpdates - msBeforeEnd / step, 0, std::max<int64_t>(0, totalUpdates));
}

int64_t DemoJumpTargetForText(const std::string& text, const int64_t totalUpdates, const int frameTime)
{
    // Beyond a century the target is 0 anyway; the cap keeps the arithmetic in range.
    constexpr int64_t kSecondsCap = int64_t(100) * 365 * 24 * 3600;
    int64_t seconds = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(':', start);
        const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int64_t number = 0;
        size_t i = 0;
        while (i < field.size() && field[i] == ' ')
            i++;
        const bool negative = i < field.size() && field[i] == '-';
        if (negative || (i < field.size() && field[i] == '+'))
            i++;
        // Stops at the first character that is not a digit and ignores the rest of the field; an
        // empty field counts as 0. Capping after each digit keeps long numbers from overflowing.
        for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; i++)
            number = std::min(kSecondsCap, number * 10 + (field[i] - '0'));
        // Each further field shifts the earlier ones up by 60: "1:30" gives 1, then 1 * 60 + 30 =
        // 90. A minus sign applies to its own field only.
        seconds = std::clamp(seconds * 60 + (negative ? -number : number), -kSecondsCap, kSecondsCap);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The clock drops fractions, so it shows 00:01:30 from just under 91 seconds left down to 90.
    // The extra second lands the jump where that display is about to begin.
    return DemoJumpTarget(totalUpdates, (seconds + 1) * 1000, frameTime);
}

std::string DemoClockText(const int64_t updatesLeft, const int frameTime)
{
    const int64_t seconds = std::max<int64_t>(0, updatesLeft) * std::max(1, frameTime) / 1000;
    char text[48];
    // Hours are not wrapped into days, so from 100 hours on the first field grows wider. 366100
    // updates of 10 ms give 3661 seconds, shown as 01:01:01.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::vector<std::string> DemoMarkerLines(const std::vector<DemoMarker>& markers, int64_t updateCount,
                                         int64_t totalUpdates, int frameTime, std::vector<int64_t>* targets)
{
    std::vector<std::string> lines;
    for (const DemoMarker& marker : markers) {
        // A marker at the current update counts as passed.
        if (marker.updateCount <= updateCount)
            continue;
        lines.push_back(marker.name + " (" + DemoClockText(totalUpdates - marker.updateCount, frameTime) + ")");
        // Appended in step with lines and never cleared here, so the indexes match only if the
        // caller passes an empty vector.
        if (targets)
            targets->push_back(marker.updateCount);
    }
    return lines;
}

}  // namespace Quor
