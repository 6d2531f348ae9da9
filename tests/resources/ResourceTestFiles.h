// A private folder per test for manifests and image files written by the test itself.
#pragma once

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace restest {

class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "resmgr-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path(const std::string& name) const { return mPath + "/" + name; }

    std::string WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // A manifest whose root holds the given sections.
    std::string WriteManifest(const std::string& sections) const {
        return WriteText("resources.xml", "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + sections +
                                              "</ResourceManifest>\n");
    }

    // A PNG of width x height pixels, all of the given colour unless pixels are given.
    std::string WritePng(const std::string& name, int width, int height, uint32_t color,
                         const std::vector<uint32_t>& pixels = {}) const {
        ImageLib::DecodedImage image;
        image.mWidth = width;
        image.mHeight = height;
        image.mBits = ImageLib::AllocatePixels(size_t(width) * size_t(height), false);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            image.mBits[i] = pixels.empty() ? color : pixels[i];
        EXPECT_TRUE(ImageLib::SavePNG(Path(name), image)) << name;
        return Path(name);
    }

private:
    std::string mPath;
};

}  // namespace restest
