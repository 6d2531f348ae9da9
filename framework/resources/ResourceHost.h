// What the resource manager needs of the application: the shared-image cache and image
// loading, the display's 3D flag, the sound manager's slots and the font makers. The
// application object implements it; tests give a fake. Fonts cross this boundary only as
// pointers, so the manager deletes, duplicates and tags them through here as well.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/ImageRef.h"

namespace Quor {

class Font;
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

    // --- fonts (the caller owns every font returned) ---
    virtual Font* MakeSysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline,
                              bool drawShadow, bool simulateBold) = 0;
    // An image font read from its descriptor; returned even when the descriptor failed to load
    // (FinishImageFont tells).
    virtual Font* MakeImageFont(const std::string& descriptorPath) = 0;
    // A legacy image font over a glyph strip that the caller keeps owning.
    virtual Font* MakeLegacyImageFont(Image* glyphs, const std::string& metricsPath) = 0;
    virtual Font* DuplicateFont(const Font* font) = 0;
    // For an image font: false when its data did not load; otherwise adds the tags in order
    // and, when there were any, prepares the font. Any other font: true, nothing done.
    virtual bool FinishImageFont(Font* font, const std::vector<std::string>& tags) = 0;
    virtual void DeleteFont(Font* font) = 0;
};

}  // namespace Quor
