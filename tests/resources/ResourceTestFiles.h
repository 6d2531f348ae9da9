// A private folder per test for manifests and image files written by the test itself.
#pragma once

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace restest {

class TestFolder : public testsupport::TempFolder {
public:
    // A manifest whose root holds the given sections.
    std::string WriteManifest(const std::string& sections) const
    {
        return Write("resources.xml",
                     "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + sections + "</ResourceManifest>\n");
    }

    // A PNG of width x height pixels, all of the given colour unless pixels are given.
    std::string WritePng(const std::string& name, int width, int height, uint32_t color,
                         const std::vector<uint32_t>& pixels = {}) const
    {
        ImageLib::DecodedImage image;
        image.mWidth = width;
        image.mHeight = height;
        image.mBits = ImageLib::AllocatePixels(size_t(width) * size_t(height), false);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            image.mBits[i] = pixels.empty() ? color : pixels[i];
        EXPECT_TRUE(ImageLib::SavePNG(Path(name), image)) << name;
        return Path(name);
    }
};

}  // namespace restest
