#include "framework/core/DemoStreamCheck.h"

#include "framework/core/DemoFile.h"
#include "framework/core/DemoStream.h"

namespace Quor {

namespace {

// Reads the stream's entries as the playback will, from any bit on. Running out of bits is no
// fault by itself: a file cut short does, and the playback tells that where it happens.
class StreamWalk {
public:
    StreamWalk(const uint8_t* bytes, const int64_t bitCount, const int64_t totalUpdates)
        : mBytes(bytes), mBitCount(bitCount), mTotalUpdates(totalUpdates)
    {
    }

    // Walks from the bit given, with the entries before it adding up to the update count given.
    // True when it reached the end with no fault and no entry left unfinished.
    bool Run(const int64_t fromBit, const int64_t updateCount)
    {
        mPos = fromBit;
        mCount = updateCount;
        mFault.clear();
        while (mBitCount - mPos >= DemoStream::kSmallestEntryBits) {
            if (!Entry())
                return false;
        }
        return true;
    }

    DemoStreamFault Fault() const
    {
        DemoStreamFault fault;
        if (!mFault.empty()) {
            fault.updateCount = mCount;
            fault.what = mFault;
        }
        return fault;
    }

private:
    bool Has(const int64_t bits) const { return bits <= mBitCount - mPos; }
    // The next bits, lowest first, as Buffer packs them; with signExtend from the last bit read.
    uint32_t Get(const int count, const bool signExtend = false)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; i++, mPos++)
            value |= uint32_t((mBytes[mPos >> 3] >> (mPos & 7)) & 1) << i;
        if (signExtend && count > 0 && count < 32 && (value >> (count - 1)) & 1)
            value |= ~uint32_t(0) << count;
        return value;
    }
    bool Fail(const std::string& what)
    {
        mFault = what;
        return false;
    }

    // A recording whose entries, from here, are whole and reach its run's end: the recorder
    // stores the run's last update as its length, and its last entries (the saves at the quit)
    // stand at that update or the one before, followed by nothing but zero padding.
    bool ReachesTheRunsEnd(const int64_t fromBit, const int64_t updateCount) const
    {
        StreamWalk rest(mBytes, mBitCount, mTotalUpdates);
        rest.mLooksPastOverruns = false;  // one damaged length is looked past, not a second
        if (!rest.Run(fromBit, updateCount) || rest.mCount + 1 < mTotalUpdates)
            return false;
        for (int64_t bit = rest.mPos; bit < mBitCount; bit++) {
            if ((mBytes[bit >> 3] >> (bit & 7)) & 1)
                return false;
        }
        return true;
    }

    // Skips a payload of that many bytes; false when the walk stops in it.
    bool SkipBytes(const uint32_t count)
    {
        // No demo file holds more: such a length was damaged, not cut off.
        if (count > kMaxDemoFileBytes)
            return Fail("a length of " + std::to_string(count) + " bytes");
        if (!Has(int64_t(count) * 8)) {
            if (!mLooksPastOverruns)
                return false;
            // A file cut inside the payload ends there. A whole one goes on after its real
            // payload to the recorded run's end: then the length was damaged.
            for (int64_t start = mPos; start <= mBitCount - DemoStream::kSmallestEntryBits; start += 8) {
                if (ReachesTheRunsEnd(start, mCount))
                    return Fail("a length of " + std::to_string(count) + " bytes, beyond the end of the file");
            }
            return false;
        }
        mPos += int64_t(count) * 8;
        return true;
    }

    // One entry; false once the walk stops (a fault, or the stream ends inside it).
    bool Entry()
    {
        const int delta = int(Get(4));
        const bool mouse = Get(1) != 0;
        const int code = int(Get(mouse ? 1 : 5));
        mCount += delta;
        // The recorder writes every entry at or before the count it stores as the run's length.
        if (mCount > mTotalUpdates)
            return Fail("an entry after update " + std::to_string(mTotalUpdates) + ", where the recorded run ended");
        if (mouse)
            return MouseEntry(code);
        return CommandEntry(code, delta);
    }

    bool MouseEntry(const int subKind)
    {
        if (subKind == 0) {
            if (!Has(12))
                return false;
            const uint32_t dx = Get(6);
            const uint32_t dy = Get(6);
            return dx != 0 || dy != 0 || Fail("a mouse move by nothing");
        }
        if (!Has(4))
            return false;
        Get(1);
        const int button = int32_t(Get(3, true));
        switch (button) {
        case DemoButton::Left:
        case DemoButton::Right:
        case DemoButton::Middle:
        case DemoButton::LeftDouble:
        case DemoButton::RightDouble:
            return true;
        default:
            return Fail("a press of mouse button " + std::to_string(button));
        }
    }

    // A flag the recorder writes as 0 or 1 in a wider field.
    bool Flag(const int bits, const char* what)
    {
        if (!Has(bits))
            return false;
        return Get(bits) <= 1 || Fail(std::string("a ") + what + " flag other than 0 or 1");
    }

    bool Skip(const int bits)
    {
        if (!Has(bits))
            return false;
        mPos += bits;
        return true;
    }

    bool CountedBytes() { return Has(32) && SkipBytes(Get(32)); }

    bool CommandEntry(const int code, const int delta)
    {
        switch (code) {
        case DemoCode::MousePosition:
            return Skip(24);
        case DemoCode::Activate:
        case DemoCode::RegistryWrite:
        case DemoCode::FileExists:
        case DemoCode::FileWrite:
            return Skip(1);
        case DemoCode::Minimise:
            return Flag(8, "minimised");
        case DemoCode::KeyDown:
        case DemoCode::KeyUp:
        case DemoCode::MouseWheel:
            return Skip(8);
        case DemoCode::Char:
            return Has(1) && Skip(Get(1) != 0 ? 16 : 8);
        case DemoCode::WindowClosed:
        case DemoCode::MouseEntered:
        case DemoCode::MouseLeft:
        case DemoCode::LoadingDone:
            return true;
        case DemoCode::RegistryRead:
            // Found (1 bit), then the value's type (any: a settings file may hold any) and bytes.
            if (!Has(1))
                return false;
            return Get(1) == 0 || (Skip(32) && CountedBytes());
        case DemoCode::FileRead:
            if (!Has(1))
                return false;
            return Get(1) == 0 || CountedBytes();
        case DemoCode::HttpResult:
            return Skip(40) && Has(16) && SkipBytes(Get(16));
        case DemoCode::SyncData:
            return CountedBytes();
        case DemoCode::ScreenSetting:
            return Flag(8, "windowed") && Skip(8);
        case DemoCode::Filler:
            // Fillers bridge gaps longer than one entry can: each stands for the longest delta.
            return delta == DemoStream::kMaxDelta || Fail("a filler entry that bridges no gap");
        default:
            return Fail(DemoCodeName(code));
        }
    }

    const uint8_t* mBytes;
    const int64_t mBitCount;
    const int64_t mTotalUpdates;
    int64_t mPos = 0;
    int64_t mCount = 0;
    std::string mFault;
    bool mLooksPastOverruns = true;
};

}  // namespace

DemoStreamFault FindDemoStreamFault(const Buffer& stream, const int64_t totalUpdates)
{
    StreamWalk walk(stream.GetData(), stream.GetSize() * 8, totalUpdates);
    walk.Run(0, 0);
    return walk.Fault();
}

}  // namespace Quor
