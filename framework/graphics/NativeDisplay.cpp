/*
 * Tracks live memory images under locks, publishes one display through an atomic pointer, and
 * derives channel shifts and widths from colour masks. Destruction detaches the images still in
 * the set. The texture hooks do nothing here unless a derived class overrides them.
 */
#include "framework/graphics/NativeDisplay.h"

#include "framework/graphics/MemoryImage.h"

namespace Quor {

namespace {

void MaskToShiftAndWidth(uint32_t mask, int& shift, int& width)
{
    shift = 0;
    width = 0;
    // Without a set bit the scans below would never stop.
    if (mask == 0)
        return;
    int low = 0;
    while (((mask >> low) & 1u) == 0)
        ++low;
    int high = 31;
    while (((mask >> high) & 1u) == 0)
        --high;
    shift = low;
    // Mask 0x07E0 has low 5 and high 10, giving shift 5 and width 6.
    width = high - low + 1;
}

// Read by the loading thread's images while the main thread makes or ends the display.
std::atomic<NativeDisplay*> gNativeDisplay{nullptr};

}  // namespace

NativeDisplay* GetNativeDisplay() { return gNativeDisplay.load(std::memory_order_acquire); }

void SetNativeDisplay(NativeDisplay* display) { gNativeDisplay.store(display, std::memory_order_release); }

NativeDisplay::~NativeDisplay()
{
    const LockScope hold(mDisplayLock);
    const LockScope holdSet(mImageSetsLock);
    for (MemoryImage* image : mMemoryImages)
        image->mNativeDisplay = nullptr;
    NativeDisplay* self = this;
    // Clears the global only while it still points here, so a display installed since stays.
    gNativeDisplay.compare_exchange_strong(self, nullptr);
}

void NativeDisplay::AddMemoryImage(MemoryImage* image)
{
    const LockScope hold(mImageSetsLock);
    mMemoryImages.insert(image);
}

void NativeDisplay::RemoveMemoryImage(MemoryImage* image)
{
    {
        const LockScope hold(mDisplayLock);
        const LockScope holdSet(mImageSetsLock);
        mMemoryImages.erase(image);
    }
    // Runs after the block has released both locks.
    RemoveImageTexture(image);
}

std::set<MemoryImage*> NativeDisplay::GetMemoryImages()
{
    const LockScope hold(mImageSetsLock);
    // The copy is taken under the lock; later entries do not appear in it.
    return mMemoryImages;
}

void NativeDisplay::RemoveImageTexture(MemoryImage*) {}

bool NativeDisplay::RecoverBits(MemoryImage*) { return false; }

void NativeDisplay::SetPixelFormat(int depth, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mRGBBits = depth;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    MaskToShiftAndWidth(redMask, mRedShift, mRedBits);
    MaskToShiftAndWidth(greenMask, mGreenShift, mGreenBits);
    MaskToShiftAndWidth(blueMask, mBlueShift, mBlueBits);
}

}  // namespace Quor
