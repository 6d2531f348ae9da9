// Image handles as the content records hold them. The records only carry the pictures for the
// screens that draw them, so a handle may be null (nothing bound yet, or no picture at all).
#pragma once

#include <string>

namespace Quor {
class Image;
}

using ImageHandle = Quor::Image*;

// Turns a bound resource name such as "IMAGE_TILE_GRASS" into its image; null when none is bound.
class ImageResolver {
public:
    virtual ~ImageResolver() = default;
    virtual ImageHandle FindImage(const std::string& resourceName) const = 0;
};
