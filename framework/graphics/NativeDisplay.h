// The display as images see it: the screen's pixel format (depth, channel masks, widths and
// shifts) that memory and surface images convert colours through, the one answer to "are frames
// drawn through the 3D renderer", and the set of live memory images with their textures. The
// display device derives from it; tests use it as it stands.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>

#include "framework/core/CriticalLock.h"

namespace Quor {

class MemoryImage;

class NativeDisplay {
public:
    NativeDisplay() = default;
    // Images still alive are cut loose: they live on outside any display.
    virtual ~NativeDisplay();
    NativeDisplay(const NativeDisplay&) = delete;
    NativeDisplay& operator=(const NativeDisplay&) = delete;

    // Depth and masks as the primary surface reports them; each shift is the index of the
    // lowest set bit of its mask and each width the count from there to the highest set bit.
    void SetPixelFormat(int depth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // False until a pixel format is set: images then keep their 32-bit pixels.
    bool HasPixelFormat() const { return mRGBBits != 0; }

    // Frames are drawn through the 3D renderer. Read by the loading thread too.
    bool Is3D() const { return mIs3D.load(); }
    void Set3D(bool on) { mIs3D.store(on); }

    // The live-image set. Every memory image made for this display enters in its constructor
    // and leaves in its destructor, taking its texture along. Leaving takes the display lock, so
    // a walk over the live images under that lock never meets a deleted one; entering takes only
    // the set's own lock, so the loading thread's new images never wait for a frame's present.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    std::set<MemoryImage*> GetMemoryImages();
    // Frees the image's texture data (its pieces on the 3D device); nothing without a renderer.
    virtual void RemoveImageTexture(MemoryImage* image);
    // Reads the image's pixels back from its texture into its bits (already allocated at
    // width x height); false when the texture is missing or older than the pixels.
    virtual bool RecoverBits(MemoryImage* image);

    CriticalLock& GetDisplayLock() { return mDisplayLock; }

    int mRGBBits = 0;  // 16 or 32 once set
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int mRedBits = 0;
    int mGreenBits = 0;
    int mBlueBits = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;

protected:
    CriticalLock mDisplayLock;  // the surfaces and the cursor areas; leaving a live-image set
    // The live-image sets (this one and the display's surface images): entering one takes only
    // this lock, leaving one takes the display lock first. Never taken before the display lock.
    CriticalLock mImageSetsLock;
    std::atomic<bool> mIs3D{false};

private:
    std::set<MemoryImage*> mMemoryImages;
};

// The display that memory images made without one join: the application installs its display
// here while it exists; null in tests and tools that install none.
NativeDisplay* GetNativeDisplay();
void SetNativeDisplay(NativeDisplay* display);

}  // namespace Quor
