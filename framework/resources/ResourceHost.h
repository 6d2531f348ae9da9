// What the resource manager needs of the application: the shared-image cache and image
// loading, the display's 3D flag, the sound manager's slots and what image fonts load through.
// The application object implements it; tests give a fake.
#pragma once

#include <string>

#include "framework/graphics/ImageRef.h"

namespace Quor {

class FontHost;
class Image;

class ResourceHost {
public:
    virtual ~ResourceHost() = default;

    // --- images ---
    // Frames are drawn through the 3D renderer.
    virtual bool IsHardware3DOn() const = 0;
    // A use of the cache entry for (path, variant); isNew tells whether this call made its
    // image. The handle holds no image when loading failed.
    virtual ImageRef AcquireSharedImage(const std::string& path, const std::string& variant, bool& isNew) = 0;
    // A new display image owned by the caller, or null.
    virtual Image* LoadImageFile(const std::string& path, bool scanAlphaNow) = 0;

    // --- sounds (the application's sound manager) ---
    // Lowest free slot, -1 when every slot is taken.
    virtual int FindFreeSoundSlot() = 0;
    virtual bool LoadSound(unsigned id, const std::string& path) = 0;
    virtual bool SetSoundVolumeFactor(unsigned id, double volume) = 0;
    virtual bool SetSoundPanOffset(unsigned id, int pan) = 0;
    virtual void ReleaseSound(unsigned id) = 0;

    // --- fonts ---
    // What image fonts load their descriptors and glyph images through.
    virtual FontHost* GetFontHost() = 0;
};

}  // namespace Quor
