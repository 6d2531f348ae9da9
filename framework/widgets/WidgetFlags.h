// The capability flags handed down the widget tree, and the small records that carry them.
#pragma once

namespace Quor {

enum WidgetFlags {
    WF_UPDATE = 0x01,
    WF_MARK_DIRTY = 0x02,
    WF_DRAW = 0x04,
    WF_CLIP = 0x08,
    WF_ALLOW_MOUSE = 0x10,
    WF_ALLOW_FOCUS = 0x20,
};

// Flags to add and flags to remove: (f | add) & ~remove.
struct FlagsChange {
    int mAddFlags = 0;
    int mRemoveFlags = 0;

    FlagsChange() = default;
    FlagsChange(int add, int remove) : mAddFlags(add), mRemoveFlags(remove) {}
    int Apply(const int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

// Passed down the update and draw walks: widgets at or above the base modal widget use the
// over flags, those below it the under flags.
struct ModalFlags {
    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;

    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
    void Apply(const FlagsChange& change)
    {
        mOverFlags = change.Apply(mOverFlags);
        mUnderFlags = change.Apply(mUnderFlags);
    }
};

struct Insets {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;

    Insets() = default;
    Insets(int left, int top, int right, int bottom) : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {}
};

}  // namespace Quor
