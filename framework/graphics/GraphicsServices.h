// What images need of the application object: the live-image set, the display's pixel format,
// its 3D flag and texture read-back, and the shared-image cleanup flag. The application object
// implements this and publishes itself with Set() while it exists; until then (and in tests
// that install nothing) Get() is null and images simply skip these services.
#pragma once

namespace Quor {

class MemoryImage;
class NativeDisplay;

class GraphicsServices {
public:
    virtual ~GraphicsServices() = default;

    // Enters the set of live memory images, under the display lock. Called by every memory
    // image's constructor.
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    // Leaves the set under the display lock, then has the display forget the image's texture.
    // Called by the memory image's destructor.
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
    // Has the display free the image's texture data (its pieces on the 3D device).
    virtual void ForgetImageOnDisplay(MemoryImage* image) = 0;
    // Frames are drawn through the 3D renderer (the display's 3D flag).
    virtual bool IsHardware3DOn() const = 0;
    // The current display's pixel format, or null while there is no display.
    virtual const NativeDisplay* GetNativeDisplay() const = 0;
    // Reads the image's pixels back from its texture into its bits (already allocated at
    // width x height); false when the texture is missing or older than the pixels.
    virtual bool RecoverBits(MemoryImage* image) = 0;
    // Raises the shared-image cleanup flag: unreferenced cache entries go after the next
    // update. Called by whichever thread drops the last use of an entry, so it must be safe
    // from any thread.
    virtual void RequestSharedImagePrune() = 0;

    // The process-wide instance (the application object), or null.
    static GraphicsServices* Get();
    static void Set(GraphicsServices* services);
};

}  // namespace Quor
